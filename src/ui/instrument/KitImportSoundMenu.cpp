/*
 * Lists the model's sounds in two passes over the same index range, one per section, with the ids
 * counting through both.
 */
#include "ui/instrument/KitImportSoundMenu.h"

#include "model/Keys.h"

namespace quillon
{
MenuModel makeImportSoundMenu(const KitImportModel& model, int track)
{
    const auto chosen = model.choices[static_cast<std::size_t>(juce::jlimit(0, kNumTracks - 1, track))].sound;
    const auto count = static_cast<int>(model.sounds.size());

    MenuModel menu;
    menu.addItem(1, "No sound for this track", true, chosen == -1);
    // The header waits for the first matching sound, so a section with no sounds leaves no bare
    // heading.
    const auto addSection = [&](bool suiting, const juce::String& header) {
        bool headed = false;
        for (int i = 0; i < count; ++i)
        {
            if (model.suits(i, track) != suiting)
                continue;
            if (! headed)
                menu.addSectionHeader(header), headed = true;
            const juce::File file(model.sounds[static_cast<std::size_t>(i)].foundPath);
            // The id follows the index in model.sounds, not the place in the menu: sound 0 is id 2
            // in either section, clear of id 1 above and of 0, which a dismissed menu returns.
            menu.addItem(i + 2, file.getFileNameWithoutExtension(), true, i == chosen);
        }
    };
    addSection(true, "Suits " + defaultPadNames(track));
    addSection(false, "Other sounds");
    return menu;
}
} // namespace quillon
