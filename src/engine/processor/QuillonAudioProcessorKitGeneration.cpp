// Kit generation and re-roll: draws from the tracks' factory samples and the sound pool, each
// result committed as one kit change.

#include "engine/processor/QuillonAudioProcessor.h"

#include <mutex>

#include "kits/KitGenerator.h"
#include "kits/KitRandom.h"
#include "model/Keys.h"

namespace
{
using PoolLock = std::lock_guard<std::recursive_mutex>;

using ProjectService = quillon::ProjectStateService;

// The engine of one operation's uniform picks, seeded from the thread's random source.
std::mt19937 seededEngine() { return std::mt19937((std::mt19937::result_type) (juce::uint32) quillon::kitRandom().nextInt()); }

// The absolute check comes first because juce::File expects an absolute path; an empty setting
// fails it as well.
bool isExistingFolder(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && juce::File(path).isDirectory();
}
} // namespace

// The folder counts as soon as it exists, even before a scan has shown whether it holds any
// sounds. For factory samples one track with a non-empty list is enough, so a true result does not
// promise a new sound for each track.
bool QuillonAudioProcessor::canGenerateKit() const
{
    if (kitUseExternal && isExistingFolder(kitFolderPath))
        return true;
    if (kitUseFactory)
        for (const auto& list : factorySamples)
            if (! list.isEmpty())
                return true;
    return false;
}

void QuillonAudioProcessor::setKitFolder(const juce::String& folder)
{
    // The path is stored without a check; the methods that use it test whether the folder exists.
    kitFolderPath = folder;
    kitFolderService.restart(folder);
}

// True means the caller can go on now, either because no folder is in use or because its pool is
// ready. False means the caller must return: either a scan has been started that will call retry
// when it finishes, or one was already running.
bool QuillonAudioProcessor::_folderPoolReady(std::function<void()> retry, std::function<void(int)> onDone)
{
    if (! kitUseExternal || ! isExistingFolder(kitFolderPath))
        return true;
    if (kitFolderService.isPoolReady())
        return true;
    // A request made during a scan is not queued: the running scan keeps its own callbacks, and
    // this retry and onDone are dropped.
    if (kitFolderService.isScanning())
        return false;

    kitFolderService.stopScan();
    // The retry goes first, so onDone hears the scan's count after the kit has been changed. The
    // callers pass a retry with an empty onDone, which keeps the callback from being called twice.
    kitFolderService.onScanFinished = [retry = std::move(retry), onDone = std::move(onDone)](int count) {
        retry();
        if (onDone)
            onDone(count);
    };
    kitFolderService.startScan(kitFolderPath);
    return false;
}

std::vector<const quillon::FolderPoolEntry*>
QuillonAudioProcessor::_pickPoolCandidates(const std::vector<quillon::FolderPoolEntry>& list, int pack) const
{
    return quillon::kitgenerator::pickPoolCandidates(list, pack);
}

void QuillonAudioProcessor::generateKit(std::function<void(int)> onDone)
{
    if (! _folderPoolReady([this] { generateKit({}); }, onDone))
        return;

    // The whole draw is one mutation, so a single undo brings back all tracks, and a draw that
    // changes nothing adds no undo step.
    applyKitChange("Generate kit", [this] {
        auto& random = quillon::kitRandom();
        const bool usePool = kitUseExternal && isExistingFolder(kitFolderPath) && kitFolderService.isPoolReady();

        std::array<juce::String, quillon::kNumTracks> picks;
        std::array<int, quillon::kNumTracks> poolSizes {};
        if (usePool)
        {
            // The drawn entries are pointers into the pool, so the lock is held until their paths
            // have been copied into picks. Loading the samples happens later, without the lock.
            const PoolLock lock(kitFolderService.poolMutex);
            const auto& pool = kitFolderService.pool;
            auto engine = seededEngine();
            const auto drawn = quillon::kitgenerator::drawPoolPicks(pool, kitOnePack, kitTrackLocked, engine);
            const auto tomCount = (int) pool.lists[quillon::kUnsizedTomCategory].size();
            for (size_t t = 0; t < drawn.size(); ++t)
                if (drawn[t] != nullptr)
                {
                    picks[t] = juce::String::fromUTF8(drawn[t]->path.c_str());
                    // The size is kept as the weight of the pool against the factory list. Tom
                    // tracks also count the list of unsized toms.
                    poolSizes[t] = (int) pool.lists[t].size() + (quillon::isTomTrack((int) t) ? tomCount : 0);
                }
        }

        for (int t = 0; t < quillon::kNumTracks; ++t)
        {
            const auto i = (size_t) t;
            if (kitTrackLocked[i])
                continue;
            const bool hasPick = picks[i].isNotEmpty();
            // With one-pack on, a track that got a pool pick leaves the factory samples out, so b
            // is 0 and the pick is certain. A track without a pick can still fall back on its
            // factory list.
            const int b = kitUseFactory && ! (hasPick && kitOnePack) ? factorySamples[i].size() : 0;
            const int n = hasPick ? poolSizes[i] : 0;
            if (b + n <= 0)
                continue;

            // One number chooses both the source and the factory sample, in proportion to their
            // sizes. With 8 factory samples and 24 pool sounds, r runs from 0 to 31: 0 to 7 give
            // options 1 to 8, and 8 to 31 all give the one pool pick drawn above, a chance of
            // three in four.
            const int r = random.nextInt(b + n);
            if (r < b)
            {
                if (customKitOption[i] != r + 1)
                    selectKitSample(t, r + 1);
            }
            else if (customKitOption[i] != 0 || customKitPath[i] != picks[i])
                selectKitUserSample(t, picks[i]);
        }
    });

    // No scan was needed on this path, so -1 stands in place of a count.
    if (onDone)
        onDone(-1);
}

void QuillonAudioProcessor::rollKitTrack(int track, std::function<void(int)> onDone)
{
    if (! ProjectService::isTrack(track))
        return;
    if (! _folderPoolReady([this, track] { rollKitTrack(track, {}); }, onDone))
        return;

    const auto i = (size_t) track;
    const auto undoName = "Re-roll " + quillon::defaultPadNames(track);
    auto& random = quillon::kitRandom();

    const int current = customKitOption[i];
    const int u = kitUseFactory ? factorySamples[i].size() : 0;
    // v is 1 when the current factory sample is to be left out of the draw. A list with a single
    // sample keeps it, as does a track that plays a user file.
    const int v = (u > 1 && current >= 1 && current <= u) ? 1 : 0;

    int c = 0;
    if (kitUseExternal && isExistingFolder(kitFolderPath))
    {
        const PoolLock lock(kitFolderService.poolMutex);
        const auto& pool = kitFolderService.pool;
        if (pool.ready)
            c = (int) pool.lists[i].size()
                + (quillon::isTomTrack(track) ? (int) pool.lists[quillon::kUnsizedTomCategory].size() : 0);
    }

    const int w = c + u - v;
    if (w > 0)
    {
        // With 5 factory samples, option 3 playing and 6 pool sounds, w is 6 + 5 - 1 = 10. Values
        // 0 to 3 pick a factory sample, giving options 1, 2, 4 and 5, because numbers from the
        // current one upwards move up by one. Values 4 to 9 go to the pool.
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
                // The lock was released after counting, so the lists are read afresh here and the
                // sound is drawn from what they hold now. The path is copied out before the lock
                // ends, as the candidates point into the pool.
                const PoolLock lock(kitFolderService.poolMutex);
                const auto& pool = kitFolderService.pool;
                auto engine = seededEngine();
                auto candidates = _pickPoolCandidates(pool.lists[i], -1);
                if (quillon::isTomTrack(track))
                {
                    const auto toms = _pickPoolCandidates(pool.lists[quillon::kUnsizedTomCategory], -1);
                    candidates.insert(candidates.end(), toms.begin(), toms.end());
                }
                const auto currentPath = customKitPath[i].toStdString();
                std::vector<const quillon::FolderPoolEntry*> others;
                for (const auto* entry : candidates)
                    if (entry->path != currentPath)
                        others.push_back(entry);
                // The stored path is avoided only while something else is left. If it is the sole
                // candidate it is drawn again, and applyKitChange then finds no difference and
                // adds no undo step.
                if (! others.empty())
                    candidates = std::move(others);
                if (! candidates.empty())
                    file = juce::String::fromUTF8(
                        candidates[(size_t) quillon::kitgenerator::uniformPick((int) candidates.size(), engine)]->path.c_str());
            }
            // An empty pool at the second look leaves the name empty, and the track keeps its
            // sound.
            if (file.isNotEmpty())
                applyKitChange(undoName, [this, track, file] { selectKitUserSample(track, file); });
        }
    }

    if (onDone)
        onDone(-1);
}
