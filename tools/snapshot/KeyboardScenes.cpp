// Scenes of the piano keyboard and the hoverable name list.
#include "Scenes.h"
#include "ui/browsers/HoverableListBox.h"
#include "ui/browsers/PresetListBoxModel.h"
#include "ui/instrument/PitchKeyboardView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Two separate views in one picture; the first ends at 28 + 44 = 72, above the second caption at
// 88.
void paintKeyboards(juce::Graphics& g)
{
    g.fillAll(theme::Palette::panel);
    label(g, "one octave, C3 selected (accent), marked notes dotted", 16, 8);
    PitchKeyboardView one;
    one.setSize(140, 44);
    one.setSelectedNote(60);
    // Note 60 is both selected and marked, so the picture shows how the two looks combine. 62 and
    // 66 are D3 and F#3.
    one.setMarkedNotes({ 60, 62, 66 });
    paintAt(g, one, 16, 28);

    label(g, "three octaves around E3, F#3 and G2 marked", 16, 88);
    PitchKeyboardView three;
    // Three times the width of the first keyboard, for three octaves in place of one.
    three.setSize(420, 44);
    three.setSelectedNote(64);
    three.setMarkedNotes({ 55, 66 });
    paintAt(g, three, 16, 108);
}

void paintNameList(juce::Graphics& g)
{
    g.fillAll(theme::Palette::panel);
    label(g, "name list: row 1 selected, row 2 hovered", 16, 8);
    // Declared before the list, which only points to it, so the list is destroyed first. The last
    // name is there to show how an overlong entry is drawn.
    PresetListBoxModel model({ "Techno Beats", "House Classics", "Broken Breaks", "Dub Steppers",
                               "A name too long for "
                               "its row to hold" },
                             nullptr);
    HoverableListBox list;
    list.setModel(&model);
    model.hoverBox = &list;
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setRowHeight(19);
    list.setSize(160, 100);
    list.selectRow(1);
    // A made-up mouse event stands in for a real pointer. With rows 19 high, y = 45 falls in row
    // 45 / 19 = 2, counted from zero, next to the selected row 1.
    list.mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 45.0f }, {}, 0.0f, 0.0f,
                                    0.0f, 0.0f, 0.0f, &list, &list, juce::Time(), { 10.0f, 45.0f }, juce::Time(), 1,
                                    false));
    paintAt(g, list, 16, 28);
}

const SceneRegistration keyboardScenesRegistration({
    { "pitch-keyboard", 460, 170, paintKeyboards },
    { "name-list", 200, 140, paintNameList },
});
} // namespace
} // namespace quillon::snapshot
