// An editor destroyed on a host thread while the message thread runs, as an LV2 host does.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
TEST(QuillonAudioProcessorLifetime, AnEditorIsDeletedOnAHostThreadWhileTheMessageThreadRuns)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host;
    auto& processor = host.processor();

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(processor.getActiveEditor(), editor.get());

    runOnHostThread([&] {
        // The changes run through the parameters in turn, wrapping at their count, with values
        // from 0 to 1 in steps of a sixth (i = 8 gives 1/6). They come from the host thread, so
        // updates for the editor may still be waiting on the message thread when it is deleted.
        for (int i = 0; i < 200; ++i)
            processor.getParameters()[i % processor.getParameters().size()]->setValueNotifyingHost((float) (i % 7)
                                                                                                   / 6.0f);
        // Deleted inside the lambda, so the destructor itself runs off the message thread.
        editor.reset();
    });
    quiet.finish();

    EXPECT_EQ(processor.getActiveEditor(), nullptr);
}
} // namespace quillon::test
