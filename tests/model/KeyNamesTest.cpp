/*
 * Checks the rewriting of Cmd to Ctrl in texts, first directly and then through the platform
 * function, which leaves the text alone on a Mac.
 */
#include <gtest/gtest.h>

#include "model/KeyNames.h"

namespace quillon::test
{
TEST(KeyNames, WholeWordsCmdBecomeCtrl)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // A neighbouring letter or digit makes it another word, so Cmd2 stays; cmd keeps its small
    // first letter.
    const Case cases[] = {
        { "Key: Cmd+Z.", "Key: Ctrl+Z." },
        { "Key: Shift+Cmd+Z.", "Key: Shift+Ctrl+Z." },
        { "Cmd-click to add one; cmd-click again.", "Ctrl-click to add one; ctrl-click again." },
        { "Hold Cmd to edit. Cmd", "Hold Ctrl to edit. Ctrl" },
        { "Cmdx and xCmd and Cmd2 stay.", "Cmdx and xCmd and Cmd2 stay." },
        { "No key here.", "No key here." },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(withCtrlKeyNames(c.text), juce::String(c.expected)) << c.text;

#if JUCE_MAC
    EXPECT_EQ(withPlatformKeyNames("Cmd+Z"), "Cmd+Z");
#else
    EXPECT_EQ(withPlatformKeyNames("Cmd+Z"), "Ctrl+Z");
#endif
}
} // namespace quillon::test
