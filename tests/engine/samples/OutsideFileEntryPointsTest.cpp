// Every reader of sound files from outside, driven with files a user can have on disk without
// meaning harm: each must refuse them the way it refuses a bad file, return in bounded time (a
// FIFO included), keep the process's memory bounded and write nothing outside the import folder.
#include <gtest/gtest.h>

#include "engine/commands/EngineCommand.h"
#include "engine/csound/Csound.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/TrackSampleAcceptance.h"
#include "engine/samples/TrackSampleLoader.h"
#include "kits/DrumNameClassification.h"
#include "kits/SoundFolderScan.h"
#include "kits/import/ImportJob.h"
#include "kits/import/ImportPreview.h"
#include "kits/import/ImportedSampleFiles.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/HostileFiles.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "ui/browsers/samplebrowser/FolderScan.h"
#include "ui/browsers/samplebrowser/PreviewRead.h"

namespace quillon::test
{
namespace
{
// Far above what a refusal takes, far below a hang. Under ThreadSanitizer the refusals of a path
// of megabytes take 25 to 45 times as long as in a release build (the import's 0.3 s some 7.5 s).
#if KORVANTA_SANITIZED
constexpr int kCallTimeoutMs = 60000;
#else
constexpr int kCallTimeoutMs = 3000;
#endif
// What the whole table may add to the process's peak memory; a forged header read as it
// claims takes gigabytes.
constexpr juce::int64 kPeakMemoryGrowthBytes = 256LL * 1024 * 1024;

// A name that says nothing of the sound, so the sound-folder scan has to open the file.
const juce::String kStem = "Zq 1";

struct HostileCase
{
    HostileKind kind;
    const char* extension;
};

const HostileCase hostileCases[] = {
    { HostileKind::fifo, ".wav" },
    { HostileKind::fifo, ".aif" },
    { HostileKind::fifo, ".flac" },
    { HostileKind::linkToDevZero, ".wav" },
    { HostileKind::forgedWav, ".wav" },
    { HostileKind::forgedWav, ".ogg" },
    { HostileKind::forgedAiff, ".aif" },
    { HostileKind::truncatedWav, ".wav" },
    { HostileKind::emptyFile, ".wav" },
    { HostileKind::folder, ".wav" },
    { HostileKind::commentFloodAiff, ".aif" },
    { HostileKind::commentFloodAiff, ".wav" },
};

struct Rig
{
    TemporaryUserFolder user;
    Csound live, offline;
    juce::AudioFormatManager formats;
    juce::File conversionFolder = user.root().getChildFile("conversion");
    // Made here, on the message thread; the entry points run on threads of their own.
    std::unique_ptr<HeadlessHost> host;

    Rig()
    {
        quillon::sample::registerSoundFormats(formats);
        CapturedOutput quiet;
        host = std::make_unique<HeadlessHost>(44100.0, 256, HeadlessHost::Preparation::none);
    }

    QuillonAudioProcessor& processor() { return host->processor(); }
};

// An entry point: true when it refused `file` (alone in its folder) as it refuses a bad file.
struct EntryPoint
{
    const char* name;
    std::function<bool(Rig&, const juce::File&)> refuses;
    bool (*appliesTo)(const juce::String& extension);
};

bool always(const juce::String&) { return true; }
bool convertedFormat(const juce::String& extension) { return extension != ".wav" && extension != ".aif"; }

kitimport::Sound soundOf(const juce::File& file)
{
    kitimport::Sound sound;
    sound.foundPath = file.getFullPathName();
    sound.fileName = file.getFileName();
    return sound;
}

const EntryPoint entryPoints[] = {
    { "sound-folder scan and analysis",
      [](Rig& rig, const juce::File& file) {
          const auto pool = scanSoundFolder(
              file.getParentDirectory(), rig.formats, [] { return false; }, 100);
          return pool.has_value() && pool->ready && pool->numEntries() == 0;
      },
      always },
    { "track sample acceptance (drop, browser header)",
      [](Rig&, const juce::File& file) { return ! sample::readTrackSampleInfo(file).has_value(); }, always },
    { "sample browser listing",
      [](Rig&, const juce::File& file) {
          int kept = -1;
          samplebrowser::scanFolder(
              file.getParentDirectory(), [] { return false; },
              [&](samplebrowser::Batch batch, int, bool isFinal) {
                  if (isFinal)
                      kept = (int) batch->size();
              });
          return kept == 0;
      },
      always },
    { "sample browser preview",
      [](Rig&, const juce::File& file) { return samplebrowser::readPreviewClip(file) == nullptr; }, always },
    { "track sample load",
      [](Rig& rig, const juce::File& file) {
          CapturedOutput quiet;
          TrackSampleLoader loader(rig.live, rig.offline, rig.formats, rig.conversionFolder);
          const auto outcome = loader.load(0, 0, file.getFullPathName());
          Csound::ScoreString handed;
          while (rig.live.takeScoreString(handed))
              std::unique_ptr<SampleTable> freed(handed.table);
          return outcome == TrackSampleLoader::Outcome::emptied && rig.live.tableFrames[0][0] == 0;
      },
      always },
    { "kit import parse, analysis and reading",
      [](Rig&, const juce::File& file) {
          const auto preset = file.getSiblingFile("preset.sfz");
          preset.replaceWithText("<region> sample=" + file.getFileName() + " key=36\n");
          const auto result = kitimport::parsePreset(
              preset, [] { return false; }, [](const juce::String&) {});
          return result.failed && result.sounds.empty();
      },
      always },
    { "kit import audition",
      [](Rig&, const juce::File& file) { return kitimport::readPreviewClip(soundOf(file)) == nullptr; }, always },
    { "kit import conversion",
      [](Rig&, const juce::File& file) {
          kitimport::ImportedSampleFiles files("Hostile");
          return files.fileFor(soundOf(file)) == juce::File();
      },
      convertedFormat },
    { "pad preload",
      [](Rig& rig, const juce::File& file) {
          auto& processor = rig.processor();
          processor.preloadAudioBufferForSlot(3, file);
          processor.preloadTasks.waitForAll(-1);
          bool handed = false;
          EngineCommand command;
          while (processor.engineHost.commandQueue.tryDequeue(command))
          {
              handed = handed || command.kind == EngineCommand::SetSlotAudio;
              freeOwnedObjects(command);
          }
          return ! handed;
      },
      always },
};
} // namespace

TEST(OutsideFileEntryPoints, EveryReaderRefusesHostileFilesQuicklyWithinBoundedMemoryAndWritesNothing)
{
    ASSERT_FALSE(classifyDrumName((kStem + ".wav").toStdString()).decided) << "the scan must open the file";
    Rig rig;
    // Deep enough that the import's search of the preset's five nearest folders stays inside.
    const auto root = rig.user.root().getChildFile("hostile/files/of/a/user");
    const auto memoryBefore = (resetPeakMemory(), peakMemoryBytes());

    int index = 0;
    for (const auto& entry : entryPoints)
        for (const auto& hostile : hostileCases)
        {
            if (! entry.appliesTo(hostile.extension))
                continue;
            SCOPED_TRACE(std::string(entry.name) + ": " + describe(hostile.kind) + " named " + hostile.extension);
            const auto file = root.getChildFile(juce::String(++index)).getChildFile(kStem + hostile.extension);
            ASSERT_TRUE(makeHostileFile(hostile.kind, file));
            std::vector<juce::File> fifos;
            if (hostile.kind == HostileKind::fifo)
                fifos.push_back(file);

            const auto refused = runWithin(
                kCallTimeoutMs, [&] { return entry.refuses(rig, file); }, fifos);
            ASSERT_TRUE(refused.has_value()) << "still reading after " << kCallTimeoutMs << " ms";
            EXPECT_TRUE(*refused) << "not refused as a bad file";
        }

    // A path no disk holds (a project or preset naming megabytes of folders) is refused as quickly.
    std::string folders = root.getFullPathName().toStdString();
    while (folders.size() < 2000000)
        folders += "/folder";
    const auto oversize = juce::String(folders);
    for (const auto& entry : entryPoints)
    {
        if (! entry.appliesTo(".wav"))
            continue;
        SCOPED_TRACE(std::string(entry.name) + ": a path of 2 MB");
        const juce::File file(oversize + "/" + kStem + ".wav");
        const auto refused = runWithin(kCallTimeoutMs, [&] { return entry.refuses(rig, file); }, {});
        ASSERT_TRUE(refused.has_value()) << "still reading after " << kCallTimeoutMs << " ms";
        EXPECT_TRUE(*refused) << "not refused as a bad file";
    }

    const auto memoryAfter = peakMemoryBytes();
    if (memoryBefore > 0)
    {
        EXPECT_LT(memoryAfter - memoryBefore, kPeakMemoryGrowthBytes)
            << "peak memory grew by " << memoryAfter - memoryBefore;
    }

    // Nothing converted, nothing left behind by a refused conversion or load.
    EXPECT_TRUE(paths::importedSamplesFolder().findChildFiles(juce::File::findFiles, true).isEmpty());
    EXPECT_TRUE(rig.conversionFolder.findChildFiles(juce::File::findFiles, true).isEmpty());
}
} // namespace quillon::test
