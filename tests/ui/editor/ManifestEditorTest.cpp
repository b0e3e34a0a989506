#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"
#include "ui/editor/ManifestEditor.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"

namespace quillon::test
{
// The LV2 bundle's description of the editor (whether a host may resize it) is read from the
// manifest helper's stand-in, so it must resize as the real editor does.
TEST(ManifestEditor, ResizesWithinTheRealEditorsLimitsAtItsDesignSize)
{
    HeadlessHost host;
    MorvaneAudioProcessorEditor real(host.processor());
    ManifestEditor manifest(host.processor());

    EXPECT_TRUE(real.isResizable());
    EXPECT_EQ(manifest.isResizable(), real.isResizable());
    auto* a = manifest.getConstrainer();
    auto* b = real.getConstrainer();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getMinimumWidth(), b->getMinimumWidth());
    EXPECT_EQ(a->getMinimumHeight(), b->getMinimumHeight());
    EXPECT_EQ(a->getMaximumWidth(), b->getMaximumWidth());
    EXPECT_EQ(a->getMaximumHeight(), b->getMaximumHeight());
    EXPECT_EQ(manifest.getLocalBounds(), juce::Rectangle<int>(MorvaneAudioProcessorEditor::canvasWidth,
                                                              MorvaneAudioProcessorEditor::canvasHeight));
}
} // namespace quillon::test
