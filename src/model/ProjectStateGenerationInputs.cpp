// What the editor, the generator and the variation read from the project: the selected pad and
// prompt, genre, levels, the tracks to generate and a pad's note.
#include "model/ProjectStateService.h"

#include <algorithm>
#include <cmath>

#include "model/GeneratorVocabulary.h"

namespace quillon
{
// Reads as 0, the first pad, when nothing is stored. The value is not limited to existing pads, so
// callers that index with it must check it.
int ProjectStateService::getSelectedBeat() const
{
    return temporaryState.getProperty(keys::SelectedGeneratedBeatSlotID);
}

// Written without undo, so undoing an edit does not move the selection.
void ProjectStateService::setSelectedBeat(int beat)
{
    temporaryState.setProperty(keys::SelectedGeneratedBeatSlotID, beat, nullptr);
}

int ProjectStateService::getSelectedPrompt() const { return temporaryState.getProperty(keys::SelectedPromptBeatID); }

// An unknown prompt gives an invalid tree, whose properties read as 0 or as empty text in the
// getters below.
juce::ValueTree ProjectStateService::getPrompt(int prompt) const
{
    return getProjectState().getChildWithName(keys::Prompts).getChildWithName(promptKey(prompt));
}

juce::String ProjectStateService::getPromptGenre(int prompt) const
{
    const auto genre = getPrompt(prompt).getProperty(keys::PromptGenre).toString();
    // Genres the library no longer has on their own are generated as a mix.
    if (genre == "House" || genre == "Rap" || genre == "Dubstep")
        return "Mixed";
    return genre;
}

// Searches with the genre after its mapping, so "Rap" is looked up as "Mixed". A genre that is not
// in the list, or a missing one, gives index 0.
int ProjectStateService::getPromptGenreIndex() const
{
    const auto genre = getPromptGenre(getSelectedPrompt());
    const auto& names = genreNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == genre)
            return (int) i;
    return 0;
}

int ProjectStateService::getPromptDensityLevel(int prompt) const
{
    return getPrompt(prompt).getProperty(keys::PromptDensityLevel);
}

int ProjectStateService::getPromptIntensityLevel(int prompt) const
{
    return getPrompt(prompt).getProperty(keys::PromptIntensityLevel);
}

// Reads the selected prompt. Any component other than 0 and 1 takes the FX levels, so an
// out-of-range number is not reported.
int ProjectStateService::getGenerationLevel(int component, bool tension) const
{
    const auto prompt = getPrompt(getSelectedPrompt());
    switch (component)
    {
        case 0: return prompt.getProperty(tension ? keys::PromptIntensityLevel : keys::PromptDensityLevel);
        case 1: return prompt.getProperty(tension ? keys::LocksTensionLevel : keys::LocksDensityLevel);
        default: return prompt.getProperty(tension ? keys::FXTensionLevel : keys::FXDensityLevel);
    }
}

// Returns a step from 0 to 3, or -1 when the component is off. For components 1 and 2 the stored
// level counts from 1: 1 gives 0, 4 and above give 3, and 0 or a missing value gives -1.
int ProjectStateService::getMutateLevel(int component) const
{
    if (component == 1 || component == 2)
    {
        const int level = temporaryState.getProperty(component == 1 ? keys::MutateLocksLevel : keys::MutateFXLevel);
        if (level < 1)
            return -1;
        return std::min(level - 1, 3);
    }

    if ((bool) temporaryState.getProperty(keys::MutateNotesOff, false))
        return -1;

    // The amount is a single-precision value; the nearest step wins, a tie goes to the lower one.
    const auto amount = (float) (double) temporaryState.getProperty(keys::RandomiserAmountKey, (double) 0.01f);
    // An amount of 0.08 lies 0.06, 0.03, 0.02 and 0.12 from these steps, so it gives 2. The
    // default of 0.01 gives 0.
    static constexpr float steps[] { 0.02f, 0.05f, 0.1f, 0.2f };
    int best = 0;
    float bestDistance = std::abs(amount - steps[0]);
    for (int i = 1; i < 4; ++i)
    {
        const float distance = std::abs(amount - steps[i]);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Bit t of the mask holds track t: a mask of 5 leaves out tracks 0 and 2. Without a stored mask no
// track is held.
std::vector<int> ProjectStateService::getUnheldTracks() const
{
    const int held = getProjectState().getProperty(keys::HeldTracks, 0);
    std::vector<int> tracks;
    for (int t = 0; t < kNumTracks; ++t)
        if ((held & (1 << t)) == 0)
            tracks.push_back(t);
    return tracks;
}

// The unheld tracks, narrowed to the selected ones if there is a selection. With track 0 held,
// selecting 0 and 3 gives only 3, while selecting nothing gives all but 0.
std::vector<int> ProjectStateService::getTracksToGenerate() const
{
    auto tracks = getUnheldTracks();
    // Held tracks count as selected here, so a selection of held tracks alone gives an empty list
    // and does not fall back to all unheld tracks.
    if (countSelectedTracks() > 0)
        tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [this](int t) { return ! isTrackSelected(t); }),
                     tracks.end());
    return tracks;
}

int ProjectStateService::countSelectedTracks() const
{
    int count = 0;
    for (int t = 0; t < kNumTracks; ++t)
        if (isTrackSelected(t))
            ++count;
    return count;
}

void ProjectStateService::setMessageLabel(const juce::String& text)
{
    superTemporaryState.setProperty(keys::MessageLabel, text, nullptr);
}

bool ProjectStateService::getMidiMode() const { return getProjectState().getProperty(keys::MidiModeKey); }

// A pad that does not exist, or has no stored note, reads as 0.
int ProjectStateService::getBeatPitch(int beat) const { return getBeat(beat).getProperty(keys::BeatPitchKey, 0); }
} // namespace quillon
