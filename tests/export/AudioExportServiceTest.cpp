/*
 * Tests how AudioExportService queues, answers, cancels and names exports, with scripted renderers
 * in place of real audio rendering. A test puts events on a pad and calls requestExport; the
 * service either answers at once or hands a snapshot to the renderer on a thread, and the listener
 * calls are recorded in order. The fixture pumps the message loop while it waits for a render to
 * end. Later tests cover destruction during a render, the content fingerprint and key behind the
 * export names, and the private pad folders.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include <sys/stat.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportService.h"
#include "export/ContentHash.h"
#include "export/ExportFiles.h"
#include "kits/FactorySampleInstaller.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// Ends each job the way the test says: writes the target (or not), optionally after a gate
// opens, and keeps what it was given.
class ScriptedRenderer final : public ExportRenderer
{
public:
    // Records the job under the mutex before signalling started, so a test that has waited for
    // started finds the record complete. A stop request makes the job fail without a file even
    // when succeed is true.
    juce::Result render(const ExportSnapshot& job, PadAudioFolders&, juce::Thread& thread) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            beats.push_back(job.beat);
            tracks.push_back(job.tracks);
            dryLocks = job.locks->cells[job.track < 0 ? 0 : job.track][locks::kLockSend2][0];
            firstSteps.clear();
            for (const auto& list : job.events)
                firstSteps.push_back(list.empty() ? -1 : list.front().step);
        }
        started.signal();
        // gate.wait returns after 5 ms at the latest, so clearing holding or a stop request ends
        // the loop soon without a signal.
        while (holding && ! thread.threadShouldExit())
            gate.wait(5);
        if (! succeed || thread.threadShouldExit())
            return exportFailure(failureReason);
        const bool written =
            job.target.getParentDirectory().createDirectory().wasOk() && writeSineWav(job.target, 44100.0, 2, 64);
        return written ? juce::Result::ok() : exportFailure();
    }

    std::mutex mutex;
    std::vector<int> beats;
    std::vector<std::vector<int>> tracks;
    std::vector<int> firstSteps;
    uint8_t dryLocks = 0;
    std::atomic<bool> succeed { true }, holding { false };
    juce::String failureReason; // set before the job starts
    juce::WaitableEvent started, gate;
};

// A render stuck in a read that no stop request reaches (a sample on a stalled network folder):
// it opens a FIFO, which waits for a writer. Once let go it uses what it was given.
class ReadStuckRenderer final : public ExportRenderer
{
public:
    // The event and the result are shared because the render can end long after the service is
    // gone; neither the test nor the renderer then depends on the other's lifetime.
    ReadStuckRenderer(const juce::File& stalled, std::shared_ptr<juce::WaitableEvent> onStart,
                      std::shared_ptr<std::atomic<int>> onFinish)
        : fifo(stalled), started(std::move(onStart)), finishedBeat(std::move(onFinish))
    {
    }

    // Signals just before opening the FIFO, which blocks until a writer comes, and ignores the
    // thread it is given, so no stop request gets through. job and folders are used after the
    // block to show that both still exist then; finishedBeat keeps its old value until that point.
    juce::Result render(const ExportSnapshot& job, PadAudioFolders& folders, juce::Thread&) override
    {
        started->signal();
        juce::FileInputStream stuck(fifo);
        const bool made = folders.makeBeatFolder(job.beat);
        finishedBeat->store(job.beat);
        return made ? juce::Result::ok() : exportFailure();
    }

private:
    const juce::File fifo;
    const std::shared_ptr<juce::WaitableEvent> started;
    const std::shared_ptr<std::atomic<int>> finishedBeat;
};

struct Outcome
{
    std::string kind;
    int beat, track;
    juce::String detail;
    bool operator==(const Outcome& o) const
    {
        return kind == o.kind && beat == o.beat && track == o.track && detail == o.detail;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << o.kind << "(" << o.beat << ", " << o.track << ", " << o.detail << ")";
}

struct RecordingListener final : AudioExportService::Listener
{
    std::vector<Outcome> heard;
    void onDidStartExport() override { heard.push_back({ "start", 0, 0, {} }); }
    void onDidFinishExport() override { heard.push_back({ "finish", 0, 0, {} }); }
    void onDidExportFile(int beat, int track, const juce::String& file) override
    {
        heard.push_back({ "file", beat, track, juce::File(file).getFileName() });
    }
    void onDidFailExport(int beat, int track, const juce::String& reason) override
    {
        heard.push_back({ "fail", beat, track, reason });
    }
    int count(const std::string& kind) const
    {
        return (int) std::count_if(heard.begin(), heard.end(), [&](const Outcome& o) { return o.kind == kind; });
    }
};

// service sits in a unique_ptr so tests can destroy or replace it midway. The service owns the
// renderer and the raw pointer just watches it, so whoever replaces the service must also point
// renderer at the new one, which the destructor uses.
struct ExportServiceFixture : testing::Test
{
    TemporaryUserFolder root;
    CapturedOutput quiet;
    HeadlessHost host { 44100.0, 512, HeadlessHost::Preparation::none };
    QuillonAudioProcessor& processor = host.processor();
    ScriptedRenderer* renderer = nullptr;
    std::unique_ptr<AudioExportService> service;
    RecordingListener listener;

    ExportServiceFixture()
    {
        auto owned = std::make_unique<ScriptedRenderer>();
        renderer = owned.get();
        service = std::make_unique<AudioExportService>(processor, *processor.projectState, std::move(owned));
        service->addListener(&listener);
        quiet.finish();
    }

    ~ExportServiceFixture() override
    {
        if (service == nullptr)
            return; // a test that failed half-way
        service->removeListener(&listener);
        renderer->holding = false;
        service.reset();
    }

    // Replaces the track's events and sets the pad's range. Bars are 16 steps and the end bar is
    // included: 0 and 0 cover steps 0 to 15, 1 and 2 cover steps 16 to 47.
    void setPad(int pad, int track, const BeatEventList& events, int startBar = 0, int endBar = 0)
    {
        auto& project = *processor.projectState;
        project.getBeatSlot(pad).tracks[(size_t) track] = events;
        project.getBeat(pad).setProperty(keys::StartBeatKey, startBar, nullptr);
        project.getBeat(pad).setProperty(keys::EndBeatKey, endBar, nullptr);
    }

    bool settle()
    {
        return runMessageLoopUntil([this] { return ! service->isRendering(); }, 5000);
    }

    // The name depends on the project's current sound, so ask for it before changing anything that
    // shapes the export. For a mix, withSends has no effect.
    juce::String nameOf(int beat, int track, bool withSends)
    {
        return service->exportFileFor(beat, track < 0 ? "Mix" : AudioExportService::stemName(track, withSends), ".wav")
            .getFileName();
    }
};
} // namespace

TEST_F(ExportServiceFixture, BadRequestsAndNothingToRenderAreAnsweredAtOnce)
{
    setPad(0, 2, { hit(0) });
    setPad(1, 5, { hit(20) }, 0, 0); // outside the one-bar range
    processor.projectState->setTrackMute(2, true);

    // Track 12 is one past the last, 11; -1 names the mix as a track but is no valid pad. Pad 0's
    // lone hit is on the muted track 2, so its mix is "Muted", while pad 1's hit at step 20 falls
    // outside bar 0 and leaves "Empty". The answers are compared without running the message loop,
    // so they must come from within requestExport.
    service->requestExport(16, -1, true);
    service->requestExport(0, 12, true);
    service->requestExport(-1, 0, true);
    service->requestExport(1, -1, true);
    service->requestExport(0, -1, true);
    service->requestExport(0, 3, true);
    EXPECT_EQ(listener.heard, (std::vector<Outcome> { { "fail", 16, -1, "Failed" },
                                                      { "fail", 0, 12, "Failed" },
                                                      { "fail", -1, 0, "Failed" },
                                                      { "fail", 1, -1, "Empty" },
                                                      { "fail", 0, -1, "Muted" },
                                                      { "fail", 0, 3, "Empty" } }));
    EXPECT_FALSE(service->isRendering());

    // A muted track's stem still renders.
    service->requestExport(0, 2, false);
    EXPECT_TRUE(service->isRendering());
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener.heard.back(), (Outcome { "file", 0, 2, nameOf(0, 2, false) }));
}

TEST_F(ExportServiceFixture, AStoredRangeOutsideThePadIsBroughtIntoIt)
{
    // Start bar 12 and end bar -3 read as bar 7 alone.
    setPad(0, 0, { hit(3), hit(115) }, 12, -3);
    service->requestExport(0, 0, true);
    ASSERT_TRUE(settle());
    // Step 115 is 7 * 16 + 3, so it becomes step 3 once the range starts at bar 7.
    EXPECT_EQ(renderer->firstSteps[0], 3);
    EXPECT_EQ(listener.heard.back().kind, "file");
}

TEST_F(ExportServiceFixture, AZeroOrNonNumericTempoFailsTheRequest)
{
    setPad(0, 0, { hit(0) });
    // NaN compares false with everything, so a plain check for tempo <= 0 would let it through;
    // that is why it stands beside zero and a negative value.
    for (const float tempo : { 0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        listener.heard.clear();
        processor.tempoValue.store(tempo);
        service->requestExport(0, -1, true);
        EXPECT_EQ(listener.heard, (std::vector<Outcome> { { "fail", 0, -1, "Failed" } })) << tempo;
    }
}

TEST_F(ExportServiceFixture, AnUnchangedPadIsAnsweredFromDiskBeforeRequestReturns)
{
    setPad(0, 0, { hit(0) });
    service->requestExport(0, -1, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener.heard,
              (std::vector<Outcome> {
                  { "start", 0, 0, {} }, { "finish", 0, 0, {} }, { "file", 0, -1, nameOf(0, -1, true) } }));
    // The second answer must be there without pumping messages, and without start and finish,
    // since nothing is rendered.
    listener.heard.clear();
    service->requestExport(0, -1, true);
    EXPECT_EQ(listener.heard, (std::vector<Outcome> { { "file", 0, -1, nameOf(0, -1, true) } }));
    EXPECT_EQ(renderer->beats.size(), 1u);
}

TEST_F(ExportServiceFixture, JobsRunFirstInFirstOutAndTheSecondWaits)
{
    setPad(0, 0, { hit(0) });
    setPad(1, 1, { hit(0) });
    // Set before the requests, so that the first job cannot finish before the second is queued.
    // queuedJobs then counts the waiting job and not the running one.
    renderer->holding = true;
    service->requestExport(0, 0, true);
    service->requestExport(1, 1, true);
    EXPECT_EQ(service->queuedJobs(), 1);
    renderer->holding = false;
    ASSERT_TRUE(runMessageLoopUntil([this] { return listener.count("file") == 2; }, 5000));
    EXPECT_EQ(renderer->beats, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(listener.heard[0].beat, 0);
    EXPECT_EQ(listener.heard[1].beat, 1);
}

TEST_F(ExportServiceFixture, ACancelDuringAMixReportsOnlyItsEndAndDropsQueuedJobsSilently)
{
    setPad(0, 0, { hit(0) });
    setPad(1, 1, { hit(0) });
    renderer->holding = true;
    service->requestExport(0, -1, true);
    service->requestExport(1, 1, true);
    // Waiting for the render to begin makes sure that the mix is cancelled while running, instead
    // of being dropped from the queue like the job for pad 1.
    ASSERT_TRUE(renderer->started.wait(5000));
    service->cancelQueuedExports();
    EXPECT_EQ(service->queuedJobs(), 0);
    renderer->holding = false;
    ASSERT_TRUE(settle());
    drainMessages();
    // The mix ends with finish but neither file nor fail, and pad 1 is not mentioned at all; its
    // absence from beats shows that it never reached the renderer.
    EXPECT_EQ(listener.heard, (std::vector<Outcome> { { "start", 0, 0, {} }, { "finish", 0, 0, {} } }));
    EXPECT_EQ(renderer->beats, (std::vector<int> { 0 }));
}

TEST_F(ExportServiceFixture, AFailedRenderIsReportedAsFailed)
{
    setPad(3, 0, { hit(0) });
    // failureReason stays empty here, and the listener still hears "Failed". A stem's failure
    // comes without start and finish, which go with a mix.
    renderer->succeed = false;
    service->requestExport(3, 0, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(listener.heard, (std::vector<Outcome> { { "fail", 3, 0, "Failed" } }));
}

TEST_F(ExportServiceFixture, TheSnapshotHoldsTheRangeAndOnlyTheRenderedTracks)
{
    // Bars 1 to 2 cover steps 16 to 47, and steps in the snapshot count from the start of that
    // range: 17 becomes 1 and 21 becomes 5, while 3 falls outside.
    setPad(2, 0, { hit(3), hit(17), hit(40) }, 1, 2);
    setPad(2, 1, { hit(20) }, 1, 2);
    setPad(2, 2, { hit(21) }, 1, 2);
    processor.projectState->setTrackMute(1, true);
    service->requestExport(2, -1, true);
    ASSERT_TRUE(settle());
    // A mix lists its unmuted tracks even when they have no events, so just track 1 is absent. The
    // event lists stay indexed by track number, with an empty list in the muted place.
    EXPECT_EQ(renderer->tracks.back(), (std::vector<int> { 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ(renderer->firstSteps[0], 1); // step 17 of bar 1
    EXPECT_EQ(renderer->firstSteps[1], -1); // muted: not rendered
    EXPECT_EQ(renderer->firstSteps[2], 5);
}

TEST_F(ExportServiceFixture, ADryStemLosesItsSendLocks)
{
    setPad(0, 3, { hit(0) });
    locks::HeapLane lane;
    processor.projectState->readBeatLocks(lane.cells, 0);
    // Track 3, the send lock, step 0, value 200: the cell that ScriptedRenderer copies into
    // dryLocks. The stem with sends must carry 200 and the dry one 0.
    std::vector<LockChange> changes { { 3, locks::kLockSend2, 0, 200 } };
    processor.projectState->applyLockChanges(0, changes, "lock", false);
    service->requestExport(0, 3, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(renderer->dryLocks, 200);
    service->requestExport(0, 3, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(renderer->dryLocks, 0);
}

TEST_F(ExportServiceFixture, DestroyingTheServiceStopsAHeldRenderWithoutAFile)
{
    setPad(0, 0, { hit(0) });
    renderer->holding = true;
    service->requestExport(0, 0, true);
    ASSERT_TRUE(renderer->started.wait(5000));
    const auto target = service->exportFileFor(0, "Kick", ".wav");
    service->removeListener(&listener);
    service.reset(); // asks the thread to stop and waits
    EXPECT_FALSE(target.exists());
    // The fixture's destructor expects a live service and renderer, so a fresh pair takes the
    // place of the destroyed one.
    auto owned = std::make_unique<ScriptedRenderer>();
    renderer = owned.get();
    service = std::make_unique<AudioExportService>(processor, *processor.projectState, std::move(owned));
}

TEST_F(ExportServiceFixture, DestroyingTheServiceLeavesARenderStuckInAReadAfterItsTimeOut)
{
    const auto fifo = root.root().getChildFile("stalled/kick.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));
    auto started = std::make_shared<juce::WaitableEvent>();
    auto finishedBeat = std::make_shared<std::atomic<int>>(-1);
    // Assigning the new service destroys the first one together with its ScriptedRenderer, so the
    // listener comes off beforehand and renderer must not be used until it is set again at the end
    // of the test.
    service->removeListener(&listener);
    service = std::make_unique<AudioExportService>(processor, *processor.projectState,
                                                   std::make_unique<ReadStuckRenderer>(fifo, started, finishedBeat));
    setPad(3, 0, { hit(0) });
    service->requestExport(3, 0, true);
    ASSERT_TRUE(started->wait(5000));

    // The limit lies two seconds beyond the service's own time-out. A destructor that waited for
    // the render itself would still be blocked then, as the FIFO has no writer.
    const auto destroyed = runWithin(AudioExportService::renderStopTimeoutMs + 2000,
                                     [&] {
                                         service.reset();
                                         return true;
                                     },
                                     { fifo });
    ASSERT_TRUE(destroyed.has_value()) << "the service's destruction waited past its time-out";
    EXPECT_EQ(finishedBeat->load(), -1) << "the render was not stuck";

    // Let go, the render ends alone on what it shares; the processor's tasks count it until then.
    for (int i = 0; i < 500 && ! processor.preloadTasks.waitForAll(10); ++i)
        releaseFifoReader(fifo);
    EXPECT_TRUE(processor.preloadTasks.waitForAll(0));
    // The beat is stored after the render has used its snapshot and the pad folders, so 3 shows
    // that both outlived the service.
    EXPECT_EQ(finishedBeat->load(), 3);
    drainMessages();

    auto owned = std::make_unique<ScriptedRenderer>();
    renderer = owned.get();
    service = std::make_unique<AudioExportService>(processor, *processor.projectState, std::move(owned));
}

TEST_F(ExportServiceFixture, TheFingerprintChangesWithWhatShapesTheSoundAndNothingElse)
{
    const auto sample = root.root().getChildFile("kick.wav");
    ASSERT_TRUE(writeSineWav(sample, 44100.0, 2, 4410));
    // Chosen as the kit's sample, as the sound editor does: the engine has not started, so the
    // kit names what the track plays.
    processor.kitActions.selectKitUserSample(0, sample.getFullPathName());
    setPad(0, 0, { hit(0) });

    const auto base = contenthash::exportContentFingerprint(processor);
    EXPECT_EQ(contenthash::exportContentFingerprint(processor), base);
    processor.projectState->setSelectedBeat(3); // not saved with the project's sound
    EXPECT_EQ(contenthash::exportContentFingerprint(processor), base);

    const auto later = juce::Time::getCurrentTime() + juce::RelativeTime::hours(1);
    // The changes build on one another and are not undone, so each new fingerprint must differ
    // from all those before it, not just from base.
    std::vector<std::function<void()>> changes {
        [&] { sample.setLastModificationTime(later); },
        // Another sound of the same size under the same date, as a copy that keeps dates makes it.
        [&] {
            ASSERT_TRUE(writeSineWav(sample, 22050.0, 2, 4410));
            ASSERT_TRUE(sample.setLastModificationTime(later));
        },
        [&] { host.setParameter(*processor.parameters.volume[4], -3.0f); },
        [&] { processor.projectState->setTrackMute(7, true); },
        [&] { processor.tempoValue.store(121.0f); },
    };
    std::set<uint64_t> fingerprints { base };
    for (auto& change : changes)
    {
        // The size must stay equal, so that a new fingerprint cannot be put down to it. With the
        // date unchanged as well, the second change shows just in the sample's content.
        const auto size = sample.getSize();
        change();
        ASSERT_EQ(sample.getSize(), size);
        fingerprints.insert(contenthash::exportContentFingerprint(processor));
    }
    EXPECT_EQ(fingerprints.size(), changes.size() + 1);
}

namespace
{
// The six hex digits export names used to carry: FNV-1a over the key, folded to 24 bits.
struct SixDigitFold
{
    uint64_t h = 14695981039346656037ull;

    void add(const std::string& bytes)
    {
        for (const auto byte : bytes)
        {
            h ^= (uint8_t) byte;
            h *= 1099511628211ull;
        }
    }
    // Folds bits 24 to 47 and 48 to 63 onto the low 24, so the whole hash has a say in the six
    // digits.
    uint32_t fold() const { return (uint32_t) (((h >> 24) ^ (h >> 48) ^ h) & 0xffffffu); }

    static uint32_t of(const juce::String& key)
    {
        SixDigitFold f;
        f.add(key.toStdString());
        return f.fold();
    }
};

// Two master volumes whose keys differ only in that value but fold to the same six digits,
// found by trying volumes in a fixed order (a 24-bit fold meets a second value within a few
// thousand); empty when none was found.
std::optional<std::pair<float, float>> masterVolumesOfOneSixDigitName(QuillonAudioProcessor& processor)
{
    auto& volume = *processor.parameters.masterVolume;
    // The key holds the parameter state as XML text. The check makes sure that the value found
    // belongs to the MasterVolume element: a closing bracket between id and value would mean that
    // it belongs to a later one.
    const auto key = contenthash::exportContentKey(processor).toStdString();
    const auto element = key.find("id=\"MasterVolume\"");
    const auto valueStart = key.find("value=\"", element);
    if (element == std::string::npos || valueStart == std::string::npos || key.find('>', element) < valueStart)
        return std::nullopt;
    const auto textStart = valueStart + 7;
    // The hash runs from left to right, so its state after the unchanged start can be copied for
    // each volume, and just the new text and the rest of the key need adding. after begins with
    // the closing quote.
    SixDigitFold before;
    before.add(key.substr(0, textStart));
    const auto after = key.substr(key.find('"', textStart));

    std::map<uint32_t, std::pair<std::string, float>> seen;
    for (int k = 0; k <= 65536; ++k)
    {
        const float normalised = (float) k / 65536.0f;
        // This really moves the parameter and nothing here puts it back, so the caller must set
        // the volume it wants afterwards.
        volume.setValueNotifyingHost(normalised);
        // The text the state's XML writes for the value.
        const auto text =
            juce::var((double) processor.parameterState.getRawParameterValue("MasterVolume")->load()).toString();
        auto f = before;
        f.add(text.toStdString());
        f.add(after);
        // try_emplace keeps the first volume seen for a fold. Two settings with the same text make
        // the same key and are no collision, so those are passed over.
        const auto [at, added] = seen.try_emplace(f.fold(), text.toStdString(), normalised);
        if (! added && at->second.first != text.toStdString())
            return std::make_pair(at->second.second, normalised);
    }
    return std::nullopt;
}
} // namespace

// Two mixes whose old six-digit names agree: the second is rendered to a file of its own, and the
// first mix's file, which a host may hold, stays as it was.
TEST_F(ExportServiceFixture, DifferentMixesNeverShareAFile)
{
    setPad(0, 0, { hit(0) });
    const auto pair = masterVolumesOfOneSixDigitName(processor);
    ASSERT_TRUE(pair.has_value());
    auto& volume = *processor.parameters.masterVolume;

    volume.setValueNotifyingHost(pair->first);
    const auto firstKey = contenthash::exportContentKey(processor);
    service->requestExport(0, -1, true);
    ASSERT_TRUE(settle());
    ASSERT_EQ(listener.heard.back().kind, "file");
    const auto first = AudioExportService::getExportsFolder().getChildFile(listener.heard.back().detail);
    juce::MemoryBlock firstBytes;
    ASSERT_TRUE(first.loadFileAsData(firstBytes));

    volume.setValueNotifyingHost(pair->second);
    const auto secondKey = contenthash::exportContentKey(processor);
    // Checked on the real keys, so a mistake in rebuilding the value's text during the search
    // cannot pass for a collision.
    ASSERT_NE(secondKey, firstKey);
    ASSERT_EQ(SixDigitFold::of(secondKey), SixDigitFold::of(firstKey)) << "the pair shares a six-digit name";
    listener.heard.clear();
    service->requestExport(0, -1, true);
    ASSERT_TRUE(settle());

    EXPECT_EQ(renderer->beats.size(), 2u) << "the second mix was rendered, not taken from disk";
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.back().kind, "file");
    EXPECT_NE(listener.heard.back().detail, first.getFileName());
    juce::MemoryBlock keptBytes;
    ASSERT_TRUE(first.loadFileAsData(keptBytes));
    EXPECT_EQ(keptBytes, firstBytes);

    // Each mix keeps answering with its own file.
    volume.setValueNotifyingHost(pair->first);
    listener.heard.clear();
    service->requestExport(0, -1, true);
    EXPECT_EQ(listener.heard, (std::vector<Outcome> { { "file", 0, -1, first.getFileName() } }));
}

// A factory sample sounds as the program ships it: its file written out in the background, or
// missing, changes neither the sound nor the fingerprint that names the export.
TEST_F(ExportServiceFixture, TheFingerprintOfAFactorySampleStaysWhetherItsFileIsWrittenOutOrNot)
{
    setPad(0, 0, { hit(0) });
    const auto kick = processor.trackSamples.customKitSample(0);
    ASSERT_TRUE(kick.has_value());
    const juce::File file(*kick);
    // The sample lies one folder below the factory folder, so this confirms that the track plays a
    // factory sample. For a user's own file the state on disk does count, as the earlier
    // fingerprint test shows.
    ASSERT_EQ(file.getParentDirectory().getParentDirectory(), paths::factorySamplesFolder());

    const auto base = contenthash::exportContentFingerprint(processor);
    ASSERT_EQ(FactorySampleInstaller::install(paths::factorySamplesFolder()).failed, 0);
    EXPECT_EQ(contenthash::exportContentFingerprint(processor), base) << "written out";
    ASSERT_TRUE(file.deleteFile());
    EXPECT_EQ(contenthash::exportContentFingerprint(processor), base) << "missing";
}

TEST_F(ExportServiceFixture, PadFoldersArePrivateAndRefuseAPlantedLink)
{
    auto& folders = service->getPadFolders();
    ASSERT_TRUE(folders.makeBeatFolder(4));
    struct stat info
    {};
    ASSERT_EQ(::stat(folders.root().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(folders.beatFolder(4).getFileName(), "beat_4");

    // Another instance's folder never is this one's.
    auto owned = std::make_unique<ScriptedRenderer>();
    AudioExportService other(processor, *processor.projectState, std::move(owned));
    EXPECT_NE(other.getPadFolders().root(), folders.root());

    const auto elsewhere = root.root().getChildFile("elsewhere");
    ASSERT_TRUE(elsewhere.createDirectory());
    // The link takes the place of the folder that other would make. elsewhere is a real folder, so
    // the refusal comes from the link and not from a missing target.
    ASSERT_TRUE(elsewhere.createSymbolicLink(other.getPadFolders().root(), true));
    EXPECT_FALSE(other.getPadFolders().makeBeatFolder(0));
    EXPECT_FALSE(elsewhere.getChildFile("beat_0").exists());
    other.getPadFolders().root().deleteFile();
}

TEST_F(ExportServiceFixture, AProjectLoadCopiesStoredPadAudioIntoThePadFolder)
{
    const auto stored = root.root().getChildFile("pad.wav");
    ASSERT_TRUE(writeSineWav(stored, 44100.0, 2, 441));
    // Pad 5 has a file and pad 6 names one that does not exist. The copying may still be going on
    // when onDidSetProjectState returns, hence the wait before the checks.
    processor.projectState->renderedBeatFiles[5] = stored.getFullPathName();
    processor.projectState->renderedBeatFiles[6] = root.root().getChildFile("missing.wav").getFullPathName();
    service->onDidSetProjectState();
    service->waitForPadFolderCopies();
    for (const char* name : { "original.wav", "current.wav" })
        EXPECT_EQ(service->_beatFolder(5).getChildFile(name).getSize(), stored.getSize()) << name;
    // A missing source leaves no trace, not even an empty folder.
    EXPECT_FALSE(service->_beatFolder(6).exists());
}
} // namespace quillon::test
