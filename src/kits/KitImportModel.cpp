/*
 * Turns the result of a preset import into one choice and one display row per track, then applies
 * the taken sounds to a kit. A result, or a launch that fails, goes through showResult, which sets
 * the first choices. Later edits change a choice or the levels option and call refresh, which
 * rebuilds the rows from the choices, the sounds and the current kit before it notifies the owner.
 * The commit reads the choices, not the rows, so a row is display only.
 */
#include "kits/KitImportModel.h"

#include "kits/DrumCategory.h"
#include "kits/import/ImportCommit.h"

namespace quillon
{
namespace
{

// Sources 3 and 4 are also the ones refresh marks as uncertain; an unknown source gives an empty
// word.
juce::String foundByWord(int source)
{
    switch (source)
    {
        case 1:
        case 2: return "name";
        case 3: return "note";
        case 4: return "sound";
        default: return {};
    }
}
} // namespace

// The file's name serves until a result brings its own, and is the name a failed launch reports.
KitImportModel::KitImportModel(const juce::File& presetIn, std::function<KitTracks()> readKitIn)
    : presetName(presetIn.getFileNameWithoutExtension()), preset(presetIn), readKit(std::move(readKitIn))
{
}

KitImportModel::~KitImportModel()
{
    // The launched task has copies of both pointers but only a plain pointer to this object, so
    // the flags are how it learns that the model has gone.
    alive->store(false);
    cancelled->store(true);
}

void KitImportModel::start(DetachedTasks& tasks, kitimport::SoundClassifier classify)
{
    const bool launched = tasks.launch(
        [file = preset, alive = alive, cancelled = cancelled, listener = this, classify = std::move(classify)] {
            kitimport::runImportJob(file, alive, cancelled, listener, classify);
        });
    // A refused launch takes the same path as a failed job, so `onChange` can run before start()
    // returns.
    if (! launched)
    {
        kitimport::Result failure;
        failure.presetName = presetName;
        failure.failed = true;
        showResult(failure);
    }
}

void KitImportModel::importProgress(const juce::String& text)
{
    // Progress that comes after the result must not overwrite the final status text.
    if (finished)
        return;
    statusText = text;
    if (onChange != nullptr)
        onChange();
}

void KitImportModel::importFinished(std::shared_ptr<const kitimport::Result> result)
{
    if (result != nullptr)
        showResult(*result);
}

void KitImportModel::showResult(const kitimport::Result& result)
{
    presetName = result.presetName;
    sounds = result.sounds;
    suggested = result.suggestions;
    failed = result.failed;
    finished = true;

    if (failed)
        statusText = "Could not import this preset.";
    else
    {
        statusText = {};
        // Without a reader the kit counts as all defaults.
        const auto kit = readKit != nullptr ? readKit() : KitTracks {};
        for (int t = 0; t < kNumTracks; ++t)
        {
            auto& choice = choices[static_cast<std::size_t>(t)];
            choice.sound = suggested[static_cast<std::size_t>(t)];
            // A locked track still gets its suggestion but starts untaken, so the user can tick it
            // without choosing a sound again.
            choice.take = choice.sound >= 0 && ! kit[static_cast<std::size_t>(t)].locked;
            choice.pickedByUser = false;
        }
    }
    refresh();
}

// Category and track numbers are compared directly, so the two must stay in the same order. A tom
// track also accepts a tom of another size or an unsized one.
bool KitImportModel::suits(int index, int track) const
{
    if (index < 0 || index >= static_cast<int>(sounds.size()))
        return false;
    const auto category = sounds[static_cast<std::size_t>(index)].category;
    return category == track || (isTomTrack(track) && (isTomTrack(category) || category == kUnsizedTomCategory));
}

void KitImportModel::refresh()
{
    // Until a good result is in, the rows keep their old content and only the listener is told, so
    // that it can show the status text.
    if (! finished || failed)
    {
        if (onChange != nullptr)
            onChange();
        return;
    }

    const auto kit = readKit != nullptr ? readKit() : KitTracks {};
    int count = 0;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& choice = choices[static_cast<std::size_t>(t)];
        auto& row = rows[static_cast<std::size_t>(t)];
        // Cleared first, because the branches below set `foundBy` and `uncertain` only in some
        // cases and old values would stay.
        row = {};
        if (choice.take)
            ++count;
        row.currentSound = kit[static_cast<std::size_t>(t)].currentSound;
        row.locked = kit[static_cast<std::size_t>(t)].locked;
        row.taken = choice.take;
        row.takeEnabled = choice.sound >= 0;
        row.soundButtonEnabled = ! sounds.empty();

        if (choice.sound >= 0 && choice.sound < static_cast<int>(sounds.size()))
        {
            const auto& sound = sounds[static_cast<std::size_t>(choice.sound)];
            row.soundText = juce::File(sound.foundPath).getFileNameWithoutExtension();
            // "you" appears only when the user's pick does not suit the track; a pick that suits
            // still shows how the sound was sorted, along with its uncertainty.
            if (! suits(choice.sound, t) && choice.pickedByUser)
                row.foundBy = "you";
            else
            {
                row.foundBy = foundByWord(sound.categorySource);
                row.uncertain = sound.categorySource == 3 || sound.categorySource == 4;
            }
        }
        else
            row.soundText = sounds.empty() ? "-" : "No sound for this track";
    }

    importEnabled = count > 0;
    // Gives "Import", "Import 1 sound" or "Import 3 sounds".
    importText =
        count == 0 ? juce::String("Import") : "Import " + juce::String(count) + (count == 1 ? " sound" : " sounds");
    optionsHint = useLevels ? "The tracks take the preset's volume, pan and pitch."
                            : "Off: the tracks keep their own volume, pan and pitch.";
    if (onChange != nullptr)
        onChange();
}

void KitImportModel::setTake(int track, bool take)
{
    if (track < 0 || track >= kNumTracks)
        return;
    choices[static_cast<std::size_t>(track)].take = take;
    refresh();
}

void KitImportModel::pickFromMenu(int track, int menuId)
{
    // Id 0 is a dismissed menu, 1 means no sound, and 2 onwards are the sounds in order. With five
    // sounds, 6 selects the last one and 7 is refused.
    if (track < 0 || track >= kNumTracks || menuId <= 0 || menuId - 2 >= static_cast<int>(sounds.size()))
        return;
    auto& choice = choices[static_cast<std::size_t>(track)];
    choice.sound = menuId - 2;
    // Id 1 stores sound -1 and clears the tick; picking a sound ticks the track even when it is
    // locked.
    choice.take = menuId > 1;
    choice.pickedByUser = true;
    refresh();
}

void KitImportModel::setUseLevels(bool use)
{
    useLevels = use;
    refresh();
}

void KitImportModel::commit(const std::function<std::unique_ptr<juce::XmlElement>()>& makeKitXml,
                            const std::function<void(const juce::XmlElement&, const juce::String&)>& applyKit)
{
    // Tracks that are not taken keep the no-suggestion value, so their stored choice never reaches
    // the kit.
    std::array<int, kNumTracks> chosen = kitimport::Result::makeNoSuggestions();
    for (int t = 0; t < kNumTracks; ++t)
        if (choices[static_cast<std::size_t>(t)].take)
            chosen[static_cast<std::size_t>(t)] = choices[static_cast<std::size_t>(t)].sound;

    // The kit is made only when at least one track brings a sound.
    if (std::any_of(chosen.begin(), chosen.end(), [](int s) { return s >= 0; }) && makeKitXml != nullptr)
        if (auto kit = makeKitXml())
        {
            kitimport::ImportedSampleFiles files(presetName);
            if (kitimport::applyImportToKitXml(*kit, chosen, sounds, files, useLevels) > 0 && applyKit != nullptr)
                applyKit(*kit, "Import " + presetName);
            // Reported even when no sound could be applied and `applyKit` was therefore not
            // called.
            if (! files.failures().isEmpty() && onImportFailures != nullptr)
                onImportFailures(files.failures());
        }

    // Runs on every path, including when nothing was taken. It stays last so that no member is
    // used after the owner has reacted to the close.
    if (onClose != nullptr)
        onClose();
}
} // namespace quillon
