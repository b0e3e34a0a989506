/*
 * Checks the menu that makeImportSoundMenu() builds for one track: suitable sounds first, the
 * others below, and a tick on the current choice. A model is filled through showResult() with
 * sounds whose file names carry category and position, and lines() flattens the menu into strings
 * that are compared whole. Ids follow the order of the sounds in the result, not their place in
 * the menu: 1 is the entry for no sound, and sound i has id i + 2.
 */
#include <gtest/gtest.h>

#include "ui/instrument/KitImportSoundMenu.h"

namespace quillon::test
{
namespace
{
using Kind = MenuModel::Kind;

// What a menu shows, one line per entry: "# header", "item text [id]" with "*" for a tick.
std::vector<juce::String> lines(const MenuModel& menu)
{
    // Any kind other than a section header is printed as an item, so an unexpected entry shows up
    // as an extra line.
    std::vector<juce::String> out;
    for (const auto& entry : menu.entries)
        out.push_back(entry.kind == Kind::sectionHeader
                          ? "# " + entry.text
                          : entry.text + " [" + juce::String(entry.id) + "]" + (entry.ticked ? "*" : ""));
    return out;
}

// Sounds named after their category, in an order that mixes them.
struct ModelWithSounds
{
    explicit ModelWithSounds(const std::vector<int>& categories);
    KitImportModel model { juce::File("/presets/Mixed.sfz"), nullptr };
};

ModelWithSounds::ModelWithSounds(const std::vector<int>& categories)
{
    kitimport::Result result;
    // No suggestions are set, so a track starts with "No sound for this track" ticked.
    for (std::size_t i = 0; i < categories.size(); ++i)
    {
        kitimport::Sound sound;
        sound.category = categories[i];
        sound.categorySource = 1;
        // For categories { 0, 6, 12 } the last file is "/s/c12-2.wav", which the menu shows as
        // "c12-2" with id 4.
        sound.foundPath = "/s/c" + juce::String(categories[i]) + "-" + juce::String(static_cast<int>(i)) + ".wav";
        result.sounds.push_back(sound);
    }
    model.showResult(result);
}
} // namespace

TEST(KitImportSoundMenu, EveryTomTrackListsAllTomsUnderItsOwnHeaderAndTheRestBelow)
{
    ModelWithSounds f({ 0, 6, 12, 2, 8, 7 });
    auto& model = f.model;
    const std::vector<juce::String> others { "# Other sounds", "c0-0 [2]", "c2-3 [5]" };
    const std::pair<int, const char*> toms[] = { { 6, "# Suits L TOM" },
                                                 { 7, "# Suits M TOM" },
                                                 { 8, "# Suits H TOM" } };
    for (const auto& [track, header] : toms)
    {
        SCOPED_TRACE(header);
        // The toms keep the order of the result and are not sorted by category. Id 5 is absent
        // here because it belongs to "c2-3", listed under the other sounds.
        std::vector<juce::String> expected {
            "No sound for this track [1]*", header, "c6-1 [3]", "c12-2 [4]", "c8-4 [6]", "c7-5 [7]"
        };
        expected.insert(expected.end(), others.begin(), others.end());
        EXPECT_EQ(lines(makeImportSoundMenu(model, track)), expected);
    }
}

TEST(KitImportSoundMenu, OnlyTheSameCategorySuitsOtherTracksAndTheChoiceIsTicked)
{
    ModelWithSounds f({ 12, 0, 2 });
    auto& model = f.model;
    // Id 4 is the sound at index 2. Being picked moves the tick but not the entry, which stays
    // under the other sounds.
    model.pickFromMenu(0, 4); // the snare on KICK
    EXPECT_EQ(lines(makeImportSoundMenu(model, 0)),
              (std::vector<juce::String> { "No sound for this track [1]", "# Suits KICK", "c0-1 [3]", "# Other sounds",
                                           "c12-0 [2]", "c2-2 [4]*" }));
    // The pick was made for track 0 only, so this track still has "No sound for this track"
    // ticked.
    EXPECT_EQ(lines(makeImportSoundMenu(model, 11)),
              (std::vector<juce::String> { "No sound for this track [1]*", "# Other sounds", "c12-0 [2]", "c0-1 [3]",
                                           "c2-2 [4]" }))
        << "no header for an empty section";

    ModelWithSounds empty({});
    EXPECT_EQ(lines(makeImportSoundMenu(empty.model, 3)),
              (std::vector<juce::String> { "No sound for this track [1]*" }));
}
} // namespace quillon::test
