// The kit: its snapshot element, applying one, and kit edits as undo steps; kit generation and
// re-roll, which draw from the tracks' factory samples and the sound pool, each result committed
// as one kit change.

#include "engine/processor/KitActions.h"

#include <mutex>
#include <utility>

#include "engine/processor/KitChangeAction.h"
#include "engine/processor/KitValues.h"
#include "kits/KitFiles.h"
#include "kits/KitGenerator.h"
#include "kits/KitRandom.h"
#include "kits/KitSourceMessages.h"
#include "model/Keys.h"
#include "model/SampleRegion.h"

namespace
{
namespace extra = quillon::extrastate;

using PoolLock = std::lock_guard<std::recursive_mutex>;

using ProjectService = quillon::ProjectStateService;

// A stored user path counts only when it is absolute ('~' is the home folder); anything else
// stands for no file.
juce::String userSamplePathOf(const juce::String& stored)
{
    // A relative path such as "kit/a.wav" gives an empty string, which applyKitXml treats as a
    // user sample with no file.
    if (! stored.startsWithChar('~') && ! stored.startsWithChar('/'))
        return {};
    return juce::File(stored).getFullPathName();
}

// The engine of one operation's uniform picks, seeded from the thread's random source.
std::mt19937 seededEngine()
{
    // The cast to 32 bits unsigned comes first because result_type may be wider, and a negative
    // int would then be sign-extended.
    return std::mt19937((std::mt19937::result_type)(juce::uint32) quillon::kitRandom().nextInt());
}

bool isExistingFolder(const juce::String& path)
{
    // The absolute test comes first because juce::File expects an absolute path; it also turns
    // away an empty setting.
    return juce::File::isAbsolutePath(path) && juce::File(path).isDirectory();
}
} // namespace

namespace quillon
{
// The project is held through a reference to its owner's pointer, so each call works on the
// project in place at that moment.
KitActions::KitActions(Tracks& tracks, Parameters& hostParameters, juce::AudioProcessorValueTreeState& state,
                       juce::ValueTree::Listener& listener, const std::unique_ptr<ProjectStateService>& project)
    : trackSamples(tracks), parameters(hostParameters), parameterState(state), parameterListener(listener),
      projectState(project)
{
}

void KitActions::sendKitSettings()
{
    // Calls the listener directly with an empty property name, so it runs now even if no property
    // of the state tree has changed.
    parameterListener.valueTreePropertyChanged(parameterState.state, juce::Identifier());
}

// Serves for comparison as well as storage: kitComparisonText of this element decides whether an
// edit counts as a change.
std::unique_ptr<juce::XmlElement> KitActions::makeKitXml()
{
    auto kit = std::make_unique<juce::XmlElement>(quillon::kitRootTag());
    kit->setAttribute("version", 1);

    const auto regions = projectState->getSampleRegions();
    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        const auto i = (size_t) t;
        auto* track = kit->createNewChildElement("Track");
        track->setAttribute("index", t);

        // Option 0 means a user file, and 1 up to the list size a factory sample, so option 3 is
        // factory[2]. Any other value falls through to the name of a missing factory sample, which
        // is written so that the choice is not lost.
        const int option = trackSamples.kitOption(t);
        const auto& factory = trackSamples.factorySampleList(t);
        if (option == 0)
            track->setAttribute("path", trackSamples.kitPath(t));
        else if (option >= 1 && option <= factory.size())
            track->setAttribute("sample", factory[option - 1].getFileNameWithoutExtension());
        else if (const auto missing = trackSamples.missingFactorySample(t); missing.isNotEmpty())
            track->setAttribute("sample", missing.upToLastOccurrenceOf(".", false, false));

        extra::writeInstrumentSnapshot(*track, parameters, t);

        if (! regions[i].isDefault())
            track->setAttribute("region", quillon::sample::formatRegion(regions[i]));
    }

    extra::writeGlobalFX(*kit->createNewChildElement("SendBuses"), parameters);
    return kit;
}

// Opens no undo transaction and captures nothing. Callers that want the change undoable must begin
// the transaction and capture KitValues before the call.
void KitActions::applyKitXml(const juce::XmlElement& kit, bool skipLockedTracks, bool applyRegions)
{
    for (const auto* track : kit.getChildWithTagNameIterator("Track"))
    {
        // Without this test a missing index would read as 0 and overwrite the first track.
        if (! track->hasAttribute("index"))
            continue;
        const int t = track->getStringAttribute("index").getIntValue();
        if (! ProjectService::isTrack(t))
            continue;
        const auto i = (size_t) t;
        // A lock keeps the track's sound, instrument settings and region; the global FX below are
        // applied regardless.
        if (skipLockedTracks && kitTrackLocked[i])
            continue;

        if (track->hasAttribute("sample"))
        {
            // An unknown name keeps the sound: the kit may come from a program with other samples.
            const auto name = track->getStringAttribute("sample");
            const auto& list = trackSamples.factorySampleList(t);
            for (int n = 0; n < list.size(); ++n)
                if (list[n].getFileNameWithoutExtension() == name)
                {
                    // Option numbers are one above list positions. A sample already selected is
                    // not loaded again.
                    if (trackSamples.kitOption(t) != n + 1)
                        selectKitSample(t, n + 1);
                    break;
                }
        }
        else if (track->hasAttribute("path"))
        {
            const auto path = userSamplePathOf(track->getStringAttribute("path"));
            if (trackSamples.kitOption(t) != 0 || path != trackSamples.kitPath(t))
                selectKitUserSample(t, path);
        }

        // Read even when the sample name was not found, so the track keeps its sound but takes the
        // kit's settings.
        extra::readInstrumentSnapshot(*track, parameters, t);

        if (applyRegions)
            projectState->setSampleRegion(t, quillon::sample::parseRegion(track->getStringAttribute("region")), false);
    }

    // A kit without a SendBuses child passes null here, so readGlobalFX has to accept that.
    extra::readGlobalFX(kit.getChildByName("SendBuses"), parameters);

    sendKitSettings();
    kitChangeBroadcaster.sendChangeMessage();
}

// Runs the mutation at once and records it afterwards. KitChangeAction is handed only the old
// values, so the mutation must be complete when it returns and must not begin a transaction of its
// own.
void KitActions::applyKitChange(const juce::String& undoName, std::function<void()> mutation)
{
    const auto before = makeKitXml();
    const auto valuesBefore = quillon::KitValues::capture(*this);
    mutation();

    // An edit that ends where it began, such as a re-roll that lands on the same file, adds no
    // undo step; listeners are still told.
    if (quillon::kitComparisonText(*before) == quillon::kitComparisonText(*makeKitXml()))
    {
        kitChangeBroadcaster.sendChangeMessage();
        return;
    }

    // An edit keeps the kit's name and stored text, so the kit now shows as changed.
    const auto identity = kitIdentity();
    auto& undoManager = projectState->undoManager;
    undoManager.beginNewTransaction(undoName);
    // The undo manager takes ownership of the action.
    undoManager.perform(new quillon::KitChangeAction(*this, valuesBefore, identity, identity));
}

void KitActions::markKitSaved(const juce::String& name, const juce::File& file)
{
    // The text is taken from the kit as it stands now, so any later difference from it marks the
    // kit as changed.
    setKitIdentity({ name, true, quillon::kitComparisonText(*makeKitXml()), file });
}

void KitActions::setKitIdentity(const quillon::extrastate::KitIdentity& identity)
{
    kitName = identity.name;
    kitIsUser = identity.isUser;
    kitComparisonText = identity.comparisonText;
    // A factory kit keeps neither a file nor the unknown-file mark, whatever the identity carries.
    kitFile = identity.isUser ? identity.file : juce::File();
    kitFileUnknown = identity.isUser && identity.fileUnknown;
    kitChangeBroadcaster.sendChangeMessage();
}

// Makes no undo step, so user edits wrap it in applyKitChange. With 5 samples, option 5 loads the
// last one, while option 6 is stored as given but loads an empty path.
void KitActions::selectKitSample(int track, int option)
{
    if (! ProjectService::isTrack(track))
        return;
    trackSamples.setKitOption(track, option);
    const auto& list = trackSamples.factorySampleList(track);
    trackSamples.loadKitSample(track, option >= 1 && option <= list.size() ? list[option - 1].getFullPathName()
                                                                           : juce::String());
}

void KitActions::selectKitUserSample(int track, const juce::String& path)
{
    if (! ProjectService::isTrack(track))
        return;
    // Option 0 is what makes the stored path count in makeKitXml and kitTrackSoundName, so both
    // are set together.
    trackSamples.setKitOption(track, 0);
    trackSamples.setKitPath(track, path);
    trackSamples.loadKitSample(track, path);
}

// Unlike loadKit, this ignores track locks and leaves the kit's name and comparison text alone, so
// a kit that differs from that text shows as changed.
void KitActions::applyImportedKit(const juce::XmlElement& kit, const juce::String& undoName)
{
    auto& undoManager = projectState->undoManager;
    undoManager.beginNewTransaction(undoName);
    const auto before = quillon::KitValues::capture(*this);
    // The regions join this transaction, so one undo takes the whole import back.
    applyKitXml(kit, false, true);
    const auto identity = kitIdentity();
    undoManager.perform(new quillon::KitChangeAction(*this, before, identity, identity));
}

// Reads the option the same way as makeKitXml, so the name shown matches what would be stored. An
// invalid track or a user slot with no file gives an empty name.
juce::String KitActions::kitTrackSoundName(int track) const
{
    if (! ProjectService::isTrack(track))
        return {};
    const auto option = trackSamples.kitOption(track);
    if (option == 0)
    {
        const auto path = trackSamples.kitPath(track);
        return path.isEmpty() ? juce::String() : juce::File(path).getFileNameWithoutExtension();
    }
    const auto& list = trackSamples.factorySampleList(track);
    if (option >= 1 && option <= list.size())
        return list[option - 1].getFileNameWithoutExtension();
    return trackSamples.missingFactorySample(track).upToLastOccurrenceOf(".", false, false);
}

bool KitActions::loadKit(const quillon::KitListEntry& entry)
{
    // Read first: an unreadable kit leaves the kit and the undo history as they are.
    const auto kit = quillon::loadKitXml(entry);
    if (kit == nullptr)
        return false;

    // Values and identity are both taken before applyKitXml, since undo must bring back the old
    // name along with the old sounds.
    const auto before = quillon::KitValues::capture(*this);
    const auto identityBefore = kitIdentity();

    // The regions join this transaction, so one undo takes the whole load back.
    auto& undoManager = projectState->undoManager;
    undoManager.beginNewTransaction("Load kit " + entry.name);
    applyKitXml(*kit, true, true);

    // The comparison text comes from the kit as applied, not from the file. Locked tracks and
    // unknown samples can make the two differ, and a freshly loaded kit would otherwise show as
    // changed at once.
    const extra::KitIdentity identityAfter { entry.name, ! entry.isFactory, quillon::kitComparisonText(*makeKitXml()),
                                             entry.isFactory ? juce::File() : entry.file };
    undoManager.perform(new quillon::KitChangeAction(*this, before, identityBefore, identityAfter));
    return true;
}

bool KitActions::canGenerateKit() const
{
    // An existing folder is enough even before it is scanned, because generateKit starts the scan
    // itself.
    if (kitUseExternal && isExistingFolder(kitFolderPath))
        return true;
    if (kitUseFactory)
        for (int t = 0; t < quillon::kNumTracks; ++t)
            if (! trackSamples.factorySampleList(t).isEmpty())
                return true;
    return false;
}

void KitActions::setKitFolder(const juce::String& folder)
{
    kitFolderPath = folder;
    kitFolderService.restart(folder);
}

// Returns true when the caller can go ahead, either with a ready pool or with no folder in use.
// False means the caller must stop: either a scan is already running and nothing is stored, or a
// new scan starts and calls retry at its end.
bool KitActions::_folderPoolReady(std::function<void()> retry, std::function<void(int)> onDone)
{
    if (! kitUseExternal || ! isExistingFolder(kitFolderPath))
        return true;
    if (kitFolderService.isPoolReady())
        return true;
    if (kitFolderService.isScanning())
        return false;

    kitFolderService.stopScan();
    waitingDone = std::move(onDone);
    kitFolderService.onScanFinished = [this, retry = std::move(retry)](int count) {
        // Taken out before retry runs, because a retry that has to wait again overwrites
        // waitingDone. Retries carry no callback of their own, so done is called once, with the
        // scan's count.
        const auto done = std::exchange(waitingDone, {});
        retry();
        if (done)
            done(count);
    };
    // Started only after the handler is in place, so that even a very short scan finds it.
    kitFolderService.startScan(kitFolderPath);
    return false;
}

void KitActions::dropWaitingGeneration()
{
    // With the handler gone, the end of the scan no longer runs the stored retry.
    kitFolderService.onScanFinished = nullptr;
    // Posted: the load that drops it is still replacing the project.
    if (auto done = std::exchange(waitingDone, {}))
        juce::MessageManager::callAsync(
            [done = std::move(done)] { done(quillon::kitsourcemessages::generationDropped); });
}

std::vector<const quillon::FolderPoolEntry*>
KitActions::_pickPoolCandidates(const std::vector<quillon::FolderPoolEntry>& list, int pack) const
{
    return quillon::kitgenerator::pickPoolCandidates(list, pack);
}

void KitActions::generateKit(std::function<void(int)> onDone)
{
    if (! _folderPoolReady([this] { generateKit({}); }, onDone))
        return;

    // All tracks change inside one mutation, so one undo takes back the whole generation.
    applyKitChange("Generate kit", [this] {
        auto& random = quillon::kitRandom();
        const bool usePool = kitUseExternal && isExistingFolder(kitFolderPath) && kitFolderService.isPoolReady();

        std::array<juce::String, quillon::kNumTracks> picks;
        std::array<int, quillon::kNumTracks> poolSizes {};
        if (usePool)
        {
            // The drawn entries point into the pool, so the paths are copied out as strings while
            // the lock is held; the loading below then runs without it.
            const PoolLock lock(kitFolderService.poolMutex);
            const auto& pool = kitFolderService.pool;
            auto engine = seededEngine();
            const auto drawn = quillon::kitgenerator::drawPoolPicks(pool, kitOnePack, kitTrackLocked, engine);
            const auto tomCount = (int) pool.lists[quillon::kUnsizedTomCategory].size();
            for (size_t t = 0; t < drawn.size(); ++t)
                if (drawn[t] != nullptr)
                {
                    picks[t] = juce::String::fromUTF8(drawn[t]->path.c_str());
                    // Tom tracks also draw from the unsized toms, so those count towards the size
                    // as well.
                    poolSizes[t] = (int) pool.lists[t].size() + (quillon::isTomTrack((int) t) ? tomCount : 0);
                }
        }

        for (int t = 0; t < quillon::kNumTracks; ++t)
        {
            const auto i = (size_t) t;
            if (kitTrackLocked[i])
                continue;
            const bool hasPick = picks[i].isNotEmpty();
            // In one-pack mode a track with a pool pick gets no factory share, which keeps the kit
            // within the pack.
            const int b = kitUseFactory && ! (hasPick && kitOnePack) ? trackSamples.factorySampleList(t).size() : 0;
            const int n = hasPick ? poolSizes[i] : 0;
            // nextInt needs a range above zero; a track with no source keeps its sound.
            if (b + n <= 0)
                continue;

            // Settles only the source, weighted by size: with 10 factory samples and 30 pool
            // files, 0 to 9 select factory options 1 to 10, and 10 to 39 all take the file already
            // drawn.
            const int r = random.nextInt(b + n);
            if (r < b)
            {
                if (trackSamples.kitOption(t) != r + 1)
                    selectKitSample(t, r + 1);
            }
            else if (trackSamples.kitOption(t) != 0 || trackSamples.kitPath(t) != picks[i])
                selectKitUserSample(t, picks[i]);
        }
    });

    // Here -1 stands where a finished scan would pass its count.
    if (onDone)
        onDone(-1);
}

void KitActions::rollKitTrack(int track, std::function<void(int)> onDone)
{
    if (! ProjectService::isTrack(track))
        return;
    if (! _folderPoolReady([this, track] { rollKitTrack(track, {}); }, onDone))
        return;

    const auto i = (size_t) track;
    const auto undoName = "Re-roll " + quillon::defaultPadNames(track);
    auto& random = quillon::kitRandom();

    const int current = trackSamples.kitOption(track);
    const int u = kitUseFactory ? trackSamples.factorySampleList(track).size() : 0;
    // The current factory sample is left out only if there is another; with a single sample, the
    // range would otherwise shrink to nothing.
    const int v = (u > 1 && current >= 1 && current <= u) ? 1 : 0;

    int c = 0;
    if (kitUseExternal && isExistingFolder(kitFolderPath))
    {
        const PoolLock lock(kitFolderService.poolMutex);
        const auto& pool = kitFolderService.pool;
        // A pool that is not ready counts as empty, leaving only factory samples to draw from.
        if (pool.ready)
            c = (int) pool.lists[i].size()
                + (quillon::isTomTrack(track) ? (int) pool.lists[quillon::kUnsizedTomCategory].size() : 0);
    }

    // With 5 factory samples, option 3 playing and 10 pool files, the range is 14. Draws 0 to 3
    // give options 1, 2, 4 and 5, and draws 4 to 13 go to the pool.
    const int w = c + u - v;
    if (w > 0)
    {
        const int r = random.nextInt(w);
        if (r < u - v)
        {
            // Never the factory sample that plays now, when there are others.
            const int option = r + 1 + ((v == 1 && r + 1 >= current) ? 1 : 0);
            applyKitChange(undoName, [this, track, option] { selectKitSample(track, option); });
        }
        else
        {
            juce::String file;
            {
                // The candidates point into the pool, so the chosen path is copied before the lock
                // is released and applyKitChange runs after that.
                const PoolLock lock(kitFolderService.poolMutex);
                const auto& pool = kitFolderService.pool;
                auto engine = seededEngine();
                auto candidates = _pickPoolCandidates(pool.lists[i], -1);
                if (quillon::isTomTrack(track))
                {
                    const auto toms = _pickPoolCandidates(pool.lists[quillon::kUnsizedTomCategory], -1);
                    candidates.insert(candidates.end(), toms.begin(), toms.end());
                }
                const auto currentPath = trackSamples.kitPath(track).toStdString();
                std::vector<const quillon::FolderPoolEntry*> others;
                for (const auto* entry : candidates)
                    if (entry->path != currentPath)
                        others.push_back(entry);
                // If the current file is the only candidate it stays in, and applyKitChange then
                // finds no difference and adds no undo step.
                if (! others.empty())
                    candidates = std::move(others);
                if (! candidates.empty())
                    file = juce::String::fromUTF8(
                        candidates[(size_t) quillon::kitgenerator::uniformPick((int) candidates.size(), engine)]
                            ->path.c_str());
            }
            // The pool was unlocked since it was counted, so it may offer no candidate now; the
            // track then keeps its sound.
            if (file.isNotEmpty())
                applyKitChange(undoName, [this, track, file] { selectKitUserSample(track, file); });
        }
    }

    // Also reached when there was nothing to draw from, so the caller is told in either case.
    if (onDone)
        onDone(-1);
}
} // namespace quillon
