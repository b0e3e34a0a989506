/*
 * Takes a preset through fixed stages: read its zones, find each zone's sample, merge the zones
 * into sounds, open and classify each sound, then suggest tracks. One JobContext carries the
 * callbacks through the first two stages. Cancelling is polled between items, and such a stop
 * returns early with what was gathered, without setting `failed` or suggesting tracks.
 * runImportJob runs all this on the calling thread and posts progress and outcome to the message
 * thread.
 */
#include "kits/import/ImportJob.h"

#include <juce_events/juce_events.h>

#include "kits/import/AbletonDrumRackReader.h"
#include "kits/import/ExsReader.h"
#include "kits/import/ImportClassification.h"
#include "kits/import/OpenAudioReader.h"
#include "kits/import/ParseError.h"
#include "kits/import/SampleSearch.h"
#include "kits/import/SfzReader.h"
#include "kits/import/SoundMerge.h"
#include "model/Paths.h"
#include "support/SoundFormats.h"

namespace quillon::kitimport
{
namespace
{
// Sounds shorter than this many frames, or longer than maxSeconds, are left out of the result
// without failing the import.
constexpr juce::int64 minFrames = 16;
constexpr double maxSeconds = 30.0;

// The format is picked by extension alone, in either case. Only the drum-rack reader takes the
// whole context; the other two get just the cancel check. An unknown extension throws like a
// reader does, so parsePreset has one failure path for both.
std::vector<Zone> readZones(const juce::File& preset, JobContext& context)
{
    const auto extension = preset.getFileExtension().toLowerCase();
    std::vector<Zone> zones;
    if (extension == ".sfz")
        readSfzZones(preset, zones, context.shouldCancel);
    else if (extension == ".exs")
        readExsZones(preset, zones, context.shouldCancel);
    else if (extension == ".adg")
        zones = parseAbletonDrumRack(preset, context);
    else
        throw ParseError("unknown format");
    return zones;
}

juce::StringArray searchFolders(const juce::File& preset)
{
    auto folders = presetSearchFolders(preset, 5);
    // EXS instruments often use samples from the shared Logic and GarageBand libraries, far from
    // the preset, so these folders are added after the preset's own.
    if (preset.getFileExtension().equalsIgnoreCase(".exs"))
    {
        const auto home = paths::userHomeFolder();
        folders.add("/Library/Application Support/Logic/EXS Factory Samples");
        folders.add("/Library/Application Support/GarageBand/Instrument Library/Sampler/Sampler Files");
        folders.add(home.getChildFile("Music/Logic Pro Library.bundle").getFullPathName());
        folders.add(home.getChildFile("Music/Audio Music Apps/Sampler Instruments").getFullPathName());
    }
    return folders;
}

void deriveRegion(Sound& sound, juce::int64 length)
{
    // A start of 0 or more means the region is already given as fractions; only a negative one is
    // worked out from frames. The divisions below need a length above 0, which parsePreset ensures
    // by skipping files under minFrames first.
    if (sound.startNorm >= 0.0)
        return;
    const auto frames = static_cast<double>(length);
    sound.startNorm = juce::jlimit(0.0, 1.0, static_cast<double>(sound.startFrame) / frames);
    // An end frame below 1 stands for the file's end, as does one past it. With 48000 frames,
    // 12000 to 36000 gives 0.25 to 0.75, while an end of 0 or 60000 gives 1.
    sound.endNorm = sound.endFrame < 1 || static_cast<double>(sound.endFrame) / frames > 1.0
                        ? 1.0
                        : static_cast<double>(sound.endFrame) / frames;
    // This also catches an end before the start: the difference is negative, and the whole file is
    // used.
    if (sound.endNorm - sound.startNorm < 0.001)
        sound.startNorm = 0.0, sound.endNorm = 1.0;
}

} // namespace

Result parsePreset(const juce::File& preset, const std::function<bool()>& shouldCancel,
                   const std::function<void(const juce::String&)>& progress, const SoundClassifier& classify)
{
    Result result;
    result.presetName = preset.getFileNameWithoutExtension();

    JobContext context;
    context.shouldCancel = shouldCancel;
    context.progress = progress;
    context.report("Reading the preset...");

    std::vector<Zone> zones;
    try
    {
        zones = readZones(preset, context);
    }
    catch (const ParseError&)
    {
        result.failed = true; // the reason is not shown
        return result;
    }
    catch (...)
    {
        result.failed = true; // out of memory, or any other failure of a reader
        return result;
    }

    try
    {
        // The folder list and the cache are made once and shared by all zones of the preset.
        const auto folders = searchFolders(preset);
        SearchCache cache;
        const auto count = static_cast<int>(zones.size());
        for (int i = 0; i < count; ++i)
        {
            const auto text = "Finding the samples: " + juce::String(i + 1) + " of " + juce::String(count);
            // The cancel check runs only after findZoneSample returns true. Stopping here returns
            // a result that holds just the preset's name.
            if (findZoneSample(zones[static_cast<std::size_t>(i)], context, folders, cache, text)
                && context.cancelled())
                return result;
        }

        auto candidates = mergeZones(zones);
        juce::AudioFormatManager formats;
        quillon::sample::registerSoundFormats(formats);
        const auto soundCount = static_cast<int>(candidates.size());
        for (int i = 0; i < soundCount; ++i)
        {
            context.report("Reading the sounds: " + juce::String(i + 1) + " of " + juce::String(soundCount));
            auto& sound = candidates[static_cast<std::size_t>(i)];
            const auto reader = openAudioReader(formats, juce::File(sound.foundPath));
            // The rate is tested before the length is divided by it. A sound that fails is skipped
            // and the others go on.
            if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples < minFrames
                || static_cast<double>(reader->lengthInSamples) / reader->sampleRate > maxSeconds)
                continue;

            // The region must be set before the move into the result, as must the category: the
            // candidate is not to be used after it.
            deriveRegion(sound, reader->lengthInSamples);
            classify(sound, *reader);
            result.sounds.push_back(std::move(sound));
            if (context.cancelled())
                return result;
        }

        // Suggestions weigh the sounds against each other, so they wait until the list is
        // complete. A preset without one usable sound counts as failed.
        suggestTracks(result);
        result.failed = result.sounds.empty();
    }
    catch (...)
    {
        // Sounds and suggestions are reset together, so that no suggestion refers to a sound that
        // is gone.
        result.sounds.clear();
        result.suggestions = Result::makeNoSuggestions();
        result.failed = true;
    }
    return result;
}

Result parsePreset(const juce::File& preset, const std::function<bool()>& shouldCancel,
                   const std::function<void(const juce::String&)>& progress)
{
    return parsePreset(preset, shouldCancel, progress, classifySound);
}

void runImportJob(const juce::File& preset, std::shared_ptr<std::atomic<bool>> alive,
                  std::shared_ptr<std::atomic<bool>> cancelled, ImportJobListener* listener,
                  const SoundClassifier& classify)
{
    // The flag is captured as a shared pointer, so it stays valid even if the job's owner lets go
    // of it first.
    auto shouldCancel = [cancelled] { return cancelled->load(); };
    auto progress = [alive, listener](const juce::String& text) {
        // `alive` is read when the message runs, not when it is posted, since the listener may go
        // away in between. This protects the raw pointer only if `alive` is cleared on the message
        // thread before the listener is destroyed.
        juce::MessageManager::callAsync([alive, listener, text] {
            if (alive->load())
                listener->importProgress(text);
        });
    };

    std::shared_ptr<const Result> result;
    try
    {
        result = std::make_shared<Result>(parsePreset(preset, shouldCancel, progress, classify));
    }
    catch (...)
    {
        // Out of memory even for the result: the view still hears that the import failed.
        auto failure = std::make_shared<Result>();
        failure->presetName = preset.getFileNameWithoutExtension();
        failure->failed = true;
        result = failure;
    }
    // Posted after success, failure and cancelling alike, so a listener that is still alive learns
    // that the job has ended.
    juce::MessageManager::callAsync([alive, listener, result] {
        if (alive->load())
            listener->importFinished(result);
    });
}
} // namespace quillon::kitimport
