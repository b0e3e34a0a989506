/*
 * Exercises the keyboard component itself: its width decides how many octaves of key components
 * exist, and the selected note decides which octave they start on. Selecting a note or resizing
 * brings the selection into view, while scrolling moves the view and leaves the selection alone.
 * Mouse events on a key come out as onNoteDown and onNoteUp with that key's note.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/instrument/PitchKeyboardView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
TEST(PitchKeyboardView, ResizingRebuildsTheKeysAndKeepsTheSelectionInView)
{
    PitchKeyboardView keyboard;
    EXPECT_TRUE(keyboard.getWhiteKeys().empty()) << "keys come with the first layout";

    keyboard.setSize(420, 50);
    keyboard.scrollOctaves(4);
    // A width of 420 holds three octaves, so the start is held at 120 - 36 = 84 however far the
    // scroll asks to go.
    EXPECT_EQ(keyboard.getFirstNote(), 84) << "three octaves end at 119";
    keyboard.setSelectedNote(64);
    EXPECT_EQ(keyboard.getOctaveCount(), 3);
    EXPECT_EQ(keyboard.getWhiteKeys().size(), 21u);
    EXPECT_EQ(keyboard.getBlackKeys().size(), 15u);
    EXPECT_EQ(keyboard.getFirstNote(), 48);
    // The 21 white keys take child indices 0 to 20. JUCE paints later children over earlier ones
    // and offers them the mouse first, so black keys must be added last.
    EXPECT_EQ(keyboard.getChildComponent(21), keyboard.getBlackKeys()[0].get()) << "black keys lie on top";

    keyboard.setSize(100, 50);
    EXPECT_EQ(keyboard.getOctaveCount(), 1);
    EXPECT_EQ(keyboard.getWhiteKeys().size(), 7u);
    EXPECT_EQ(keyboard.getFirstNote(), 60) << "the selected note scrolls back into view";

    keyboard.setSelectedNote(-5);
    EXPECT_EQ(keyboard.getSelectedNote(), 0);
    EXPECT_EQ(keyboard.getFirstNote(), 0);
    keyboard.setSelectedNote(200);
    EXPECT_EQ(keyboard.getSelectedNote(), 127);
    // Note 127 is selected although the view ends at 108 + 11 = 119, so a selection is not always
    // visible.
    EXPECT_EQ(keyboard.getFirstNote(), 108);
    keyboard.scrollOctaves(1);
    EXPECT_EQ(keyboard.getFirstNote(), 108);
    keyboard.scrollOctaves(-1);
    EXPECT_EQ(keyboard.getFirstNote(), 96);
    EXPECT_EQ(keyboard.getSelectedNote(), 127);
}

TEST(PitchKeyboardView, KeysReportTheirNotesAndTheSelectedOneIsNeverDotted)
{
    test::ScopedTheme theme(0);
    PitchKeyboardView keyboard;
    keyboard.setSize(140, 50);
    keyboard.setSelectedNote(38);
    keyboard.setMarkedNotes({ 38, 40 });

    std::vector<int> downs, ups;
    keyboard.onNoteDown = [&](int note) { downs.push_back(note); };
    keyboard.onNoteUp = [&](int note) { ups.push_back(note); };
    // Selecting 38 made the view start at 36, so the first black key is 37.
    auto& cSharp = *keyboard.getBlackKeys()[0];
    cSharp.mouseDown(test::mouseEventAt(cSharp, { 3.0f, 3.0f }));
    cSharp.mouseUp(test::mouseEventAt(cSharp, { 3.0f, 3.0f }));
    EXPECT_EQ(downs, std::vector<int>({ 37 }));
    EXPECT_EQ(ups, std::vector<int>({ 37 }));

    const auto paintKey = [](PitchKeyboardView::Key& key) {
        return test::paintImage(key.getWidth(), key.getHeight(), [&](juce::Graphics& g) { key.paint(g); });
    };
    const auto d = paintKey(*keyboard.getWhiteKeys()[1]); // 38, selected and marked
    const auto e = paintKey(*keyboard.getWhiteKeys()[2]); // 40, marked
    EXPECT_TRUE(test::pixelIs(d, 10, 25, theme::Palette::accent));
    // Key 38 is both selected and marked, and selection wins. Key 40 shows that marks are drawn at
    // all, without which the zero would prove nothing.
    EXPECT_EQ(test::countPixels(d, theme::Palette::keyMarkOnWhite), 0);
    EXPECT_GT(test::countPixels(e, theme::Palette::keyMarkOnWhite, 40), 0);
    EXPECT_TRUE(test::pixelIs(e, 10, 25, theme::Palette::keyWhite));
}
} // namespace quillon
