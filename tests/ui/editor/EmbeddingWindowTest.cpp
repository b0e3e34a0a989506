#include <gtest/gtest.h>

#include "ui/editor/EmbeddingWindow.h"

namespace quillon::test
{
// A window embedded in another (as a plug-in's in a host's) is cut off where it reaches past it.
TEST(EmbeddingWindow, AWindowLargerThanTheWindowItIsEmbeddedInIsCutOff)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    juce::Component host;
    host.setOpaque(true);
    host.setSize(200, 100);
    host.addToDesktop(0);
    host.setVisible(true);
    ASSERT_NE(host.getPeer(), nullptr);

    juce::Component embedded;
    embedded.setOpaque(true);
    embedded.setSize(300, 100);
    embedded.addToDesktop(0, host.getPeer()->getNativeHandle());
    embedded.setVisible(true);
    ASSERT_NE(embedded.getPeer(), nullptr);

    struct Case
    {
        juce::Rectangle<int> host, embedded;
        bool cutOff;
    };
    const Case cases[] {
        { { 200, 100 }, { 300, 100 }, true },  { { 200, 100 }, { 200, 101 }, true },
        { { 200, 100 }, { 200, 100 }, false }, { { 200, 100 }, { 150, 80 }, false },
        { { 100, 50 }, { 150, 80 }, true },
    };
    for (const auto& c : cases)
    {
        host.setSize(c.host.getWidth(), c.host.getHeight());
        embedded.setSize(c.embedded.getWidth(), c.embedded.getHeight());
        EXPECT_EQ(embedding::isCutOffByItsHost(*embedded.getPeer()), c.cutOff)
            << c.embedded.toString() << " in " << c.host.toString();
    }
    // A window of its own on the desktop is never cut off by a host.
    EXPECT_FALSE(embedding::isCutOffByItsHost(*host.getPeer()));

    embedded.removeFromDesktop();
    host.removeFromDesktop();
}
} // namespace quillon::test
