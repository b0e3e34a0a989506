#include <gtest/gtest.h>

#include "support/KitProcessorFixture.h"
#include "support/MessageLoop.h"
#include "ui/instrument/kit/DrumKitView.h"

namespace quillon::test
{
struct DrumKitViewWindowTest : KitProcessorFixture
{};

// A real window (run under xvfb-run): while a name is typed, Escape goes to the name editor and
// only leaves the naming mode; the next Escape reaches the panel and closes it.
TEST_F(DrumKitViewWindowTest, EscapeLeavesNamingBeforeItClosesThePanel)
{
    int doneCalls = 0;
    DrumKitView view(processor(), [&] { ++doneCalls; });
    view.addToDesktop(0);
    view.setVisible(true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return view.isShowing(); }, 5000));
    view.toFront(true);
    // The window takes focus only once the X server has mapped it: ask again until it has.
    ASSERT_TRUE(runMessageLoopUntil(
        [&] {
            if (! view.hasKeyboardFocus(false))
                view.grabKeyboardFocus();
            return view.hasKeyboardFocus(false);
        },
        5000));

    view.saveAsButton.triggerClick();
    ASSERT_TRUE(keyboardComesTo(view, view.nameEditor));
    auto* peer = view.getPeer();
    ASSERT_NE(peer, nullptr);

    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    drainMessages();
    EXPECT_EQ(view.namingMode, DrumKitView::NamingMode::none);
    EXPECT_EQ(doneCalls, 0);
    ASSERT_TRUE(keyboardComesTo(view, view));

    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(doneCalls, 1);
    view.removeFromDesktop();
}
} // namespace quillon::test
