/*
 * Decides which drum each imported sound is and which sound to suggest for each track.
 * classifySound handles one sound: names come first, then the note, and the audio is analysed only
 * when these leave the category open or make it a tom. suggestTracks has to run once all sounds
 * are classified; it picks the best sound per track and then lets spreadToms deal the toms out
 * again. The steps pass their results on through the sound's category, categorySource and
 * brightness.
 */
#include "kits/import/ImportClassification.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/OutsideAudio.h"
#include "kits/DrumCategory.h"
#include "kits/DrumNameClassification.h"
#include "kits/DrumSoundAnalysis.h"
#include "kits/import/SoundMerge.h"

namespace quillon::kitimport
{
namespace
{
// spreadToms walks from lowTom to highTom, so the three must be consecutive and in this order.
constexpr int lowTom = kLowTomTrack, midTom = kMidTomTrack, highTom = kHighTomTrack;

bool isTom(int category) { return isTomTrack(category) || category == kUnsizedTomCategory; }

NameVerdict verdictOf(const DrumNameMatch& match) { return { match.decided, match.category }; }

// Reads the left channel only, from the start of the file. When nothing can be read, the sound
// keeps the category and brightness it had.
void analyse(Sound& sound, juce::AudioFormatReader& reader)
{
    const auto frames = static_cast<int>(
        sample::framesToRead(reader, static_cast<juce::int64>(DrumSoundAnalysis::kReadSeconds * reader.sampleRate),
                             sample::kMaxAnalysisFrames));
    if (frames <= 0)
        return;
    juce::AudioBuffer<float> buffer(1, frames);
    buffer.clear();
    if (! reader.read(&buffer, 0, frames, 0, true, false))
        return;

    // Only the part read counts as the file: the job has already refused sounds over 30 s, and the
    // sound-folder scan's 8 s limit is not the import's.
    const auto analysis = DrumSoundAnalysis::ofSamples(buffer.getReadPointer(0), frames, reader.sampleRate, frames);
    // Set even when the category is already decided, because spreadToms orders toms on the same
    // note by it. The category itself is only filled in when no name or note gave one.
    sound.brightness = analysis.tone;
    if (sound.categorySource == 0 && analysis.category >= 0)
        sound.category = analysis.category, sound.categorySource = 4;
}

// Lower is more trusted: file name, sound name, note, then analysis and nothing alike.
int trustOf(int source)
{
    switch (source)
    {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        default: return 3;
    }
}

// Trust decides first, then the distance to the track's note, then the lower note: for a track on
// 38, notes 36 and 40 are equally far and 36 wins. A full tie is false, so the sound already held
// stays.
bool isBetter(const Sound& candidate, const Sound& held, int trackNote)
{
    const auto candidateTrust = trustOf(candidate.categorySource), heldTrust = trustOf(held.categorySource);
    if (candidateTrust != heldTrust)
        return candidateTrust < heldTrust;
    const auto candidateDistance = std::abs(candidate.note - trackNote), heldDistance = std::abs(held.note - trackNote);
    if (candidateDistance != heldDistance)
        return candidateDistance < heldDistance;
    return candidate.note < held.note;
}

// Replaces the tom suggestions by a spread from low to high when some tom track is empty and there
// are more toms than tom suggestions.
void spreadToms(Result& result)
{
    std::vector<int> toms;
    for (int i = 0; i < static_cast<int>(result.sounds.size()); ++i)
        if (isTom(result.sounds[static_cast<std::size_t>(i)].category))
            toms.push_back(i);

    const auto suggested = static_cast<int>(std::count_if(
        result.suggestions.begin() + lowTom, result.suggestions.begin() + highTom + 1, [](int s) { return s >= 0; }));
    const auto count = static_cast<int>(toms.size());
    // Two toms that both fell on the low track give 1 suggestion for 2 toms and go on; one on each
    // of two tracks gives 2 for 2 and stays. No toms at all also stops here, so count is at least
    // 1 below.
    if (suggested == 3 || suggested >= count)
        return;

    // Lowest note first, then the lower brightness; sounds equal in both keep their import order.
    std::stable_sort(toms.begin(), toms.end(), [&result](int a, int b) {
        const auto& x = result.sounds[static_cast<std::size_t>(a)];
        const auto& y = result.sounds[static_cast<std::size_t>(b)];
        return x.note != y.note ? x.note < y.note : x.brightness < y.brightness;
    });

    // All three are cleared, since one or two toms do not fill every track and an old suggestion
    // would remain on the others.
    for (int t = lowTom; t <= highTom; ++t)
        result.suggestions[static_cast<std::size_t>(t)] = -1;

    const std::vector<int> targets = count == 1   ? std::vector<int> { midTom }
                                     : count == 2 ? std::vector<int> { lowTom, highTom }
                                                  : std::vector<int> { lowTom, midTom, highTom };
    const auto m = static_cast<int>(targets.size());
    for (int j = 0; j < m; ++j)
    {
        // Takes the first and last tom and evenly spaced ones between: five toms on three tracks
        // give positions 0, 2 and 4. A single target is handled apart, as m - 1 would divide by
        // zero. There are never more targets than toms, so no tom is used twice.
        const auto position =
            m == 1 ? 0 : static_cast<int>(roundHalfAwayFromZero(j * (count - 1) / static_cast<double>(m - 1)));
        const auto index = toms[static_cast<std::size_t>(position)];
        const auto track = targets[static_cast<std::size_t>(j)];
        result.suggestions[static_cast<std::size_t>(track)] = index;
        auto& sound = result.sounds[static_cast<std::size_t>(index)];
        // The sound's own category stays as it was; only the flag tells that it was suggested for
        // another track.
        if (sound.category != track)
            sound.reassigned = true;
    }
}
} // namespace

// Notes 35 to 59 index the table from 0, so note 38 reads entry 3; 60 to 81 share one category,
// and any other note has none.
int gmNoteCategory(int note)
{
    if (note >= 35 && note <= 59)
        return gmNoteCategories[static_cast<std::size_t>(note - 35)];
    if (note >= 60 && note <= 81)
        return 11;
    return -1;
}

// Expects categorySource to be 0 on entry, as it is not reset. A refusal counts only when neither
// name gives a category: a refused file name still yields to a sound name with one. The result
// says whether to analyse the audio, which toms need for their brightness.
bool decideByNameAndNote(Sound& sound, NameVerdict fileName, NameVerdict soundName)
{
    if (fileName.decided && fileName.category >= 0)
        sound.category = fileName.category, sound.categorySource = 1;
    else if (soundName.decided && soundName.category >= 0)
        sound.category = soundName.category, sound.categorySource = 2;
    else if (fileName.decided || soundName.decided)
        return false; // refused: a loop, a vocal; never analysed, never suggested
    else if (const auto category = gmNoteCategory(sound.note); category >= 0)
        sound.category = category, sound.categorySource = 3;

    return sound.categorySource == 0 || isTom(sound.category);
}

void classifySound(Sound& sound, juce::AudioFormatReader& reader)
{
    const juce::File found(sound.foundPath);
    const auto byFile =
        classifyDrumName((found.getParentDirectory().getFileName() + "/" + found.getFileName()).toStdString());
    // The "x/" takes the place of the folder, giving the sound name the same folder/name form as
    // the file above.
    const auto byName =
        sound.name.isNotEmpty() ? classifyDrumName(("x/" + sound.name).toStdString()) : DrumNameMatch {};
    if (decideByNameAndNote(sound, verdictOf(byFile), verdictOf(byName)))
        analyse(sound, reader);
}

void suggestTracks(Result& result)
{
    for (int track = 0; track < kNumTracks; ++track)
    {
        // Stays -1 for a track that no sound matches.
        int best = -1;
        for (int i = 0; i < static_cast<int>(result.sounds.size()); ++i)
        {
            const auto& sound = result.sounds[static_cast<std::size_t>(i)];
            if (sound.category != track)
                continue;
            if (best < 0
                || isBetter(sound, result.sounds[static_cast<std::size_t>(best)],
                            gmDrumNotes[static_cast<std::size_t>(track)]))
                best = i;
        }
        result.suggestions[static_cast<std::size_t>(track)] = best;
    }
    // Has to come after the loop, because it counts the tom suggestions made there and may
    // overwrite them.
    spreadToms(result);
}
} // namespace quillon::kitimport
