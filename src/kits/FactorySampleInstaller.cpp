#include "kits/FactorySampleInstaller.h"

#include "kits/FactorySampleBytes.h"
#include "model/Paths.h"
#include "support/FileIdentity.h"
#include "support/ThreadLaunch.h"
#include "support/UserFileWriter.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace quillon
{
namespace
{
void report(const juce::String& line)
{
    std::fputs((line + "\n").toRawUTF8(), stderr);
    std::fflush(stderr);
}

// What the last install left, by path: the digest of the bytes each file must hold (made by the
// build and stored in front of each sealed sample) and the file's state on disk right after it was
// written or found right. A file still in that state for the same digest needs no other check.
using Record = std::map<std::string, std::pair<uint64_t, FileIdentity>>;
constexpr juce::int64 maxRecordBytes = 1 << 20;

// Beside the folder, not in it: everything in the folder is a factory sample.
juce::File recordFileOf(const juce::File& folder)
{
    return folder.getSiblingFile("." + folder.getFileName() + ".installed");
}

// Lines of "<digest in hex> <FileIdentity as text>"; lines that are not are left out.
Record readRecord(const juce::File& file)
{
    Record record;
    if (! file.existsAsFile() || file.getSize() > maxRecordBytes)
        return record;
    for (const auto& line : juce::StringArray::fromLines(file.loadFileAsString()))
    {
        const auto text = line.toStdString();
        uint64_t digest = 0;
        int rest = 0;
        if (std::sscanf(text.c_str(), "%16" SCNx64 " %n", &digest, &rest) != 1 || rest <= 0)
            continue;
        if (const auto state = FileIdentity::fromText(text.substr((size_t) rest)))
            record[state->path] = { digest, *state };
    }
    return record;
}

juce::String recordText(const Record& record)
{
    juce::String text;
    for (const auto& [path, entry] : record)
    {
        char digest[24];
        std::snprintf(digest, sizeof(digest), "%016" PRIx64 " ", entry.first);
        text << digest << juce::String::fromUTF8(entry.second.toText().c_str()) << "\n";
    }
    return text;
}

bool holds(const juce::File& file, const juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) bytes.getSize())
        return false;
    juce::MemoryBlock existing;
    return file.loadFileAsData(existing) && existing == bytes;
}

// The background install: one per process at a time, for the folder of the moment.
struct Background
{
    std::mutex lock;
    std::condition_variable changed;
    juce::File target; // the factory folder of the newest instance
    juce::File installed; // the folder whose install went through in this process
    int holders = 0;
    bool running = false;
    bool stopping = false;
    bool playable = false;
};

// Never destroyed: a worker may still be finishing while the process ends.
Background& background()
{
    static auto* state = new Background;
    return *state;
}

// The writes must not compete with the host's work: the worker takes the lowest share of processor
// and disk time. Not the idle classes, which a busy machine can starve for seconds while the last
// instance's end waits for the worker.
void lowerPriority()
{
    const auto thread = (id_t) syscall(SYS_gettid);
    setpriority(PRIO_PROCESS, thread, 19);
#ifdef SYS_ioprio_set
    constexpr int whoThread = 1, classBestEffort = 2, classShift = 13, lowestLevel = 7;
    syscall(SYS_ioprio_set, whoThread, (int) thread, classBestEffort << classShift | lowestLevel);
#endif
}

void runBackgroundInstall()
{
    lowerPriority();
    auto& state = background();
    std::unique_lock<std::mutex> guard(state.lock);
    while (! state.stopping && state.installed != state.target)
    {
        // The start kit plays from memory first: the disk is left alone until it does.
        state.changed.wait_for(guard, std::chrono::milliseconds(FactorySampleInstaller::startKitGraceMs),
                               [&state] { return state.playable || state.stopping; });
        if (state.stopping)
            break;
        const auto folder = state.target;
        guard.unlock();
        const auto result = FactorySampleInstaller::install(folder, [&state] {
            const std::lock_guard<std::mutex> hold(state.lock);
            return state.stopping;
        });
        guard.lock();
        if (! result.stopped && result.failed == 0)
            state.installed = folder;
        else if (! result.stopped && state.target == folder)
            break; // said on standard error; the next instance tries again
    }
    state.running = false;
    state.stopping = false;
    state.changed.notify_all();
}

void releaseBackgroundInstall()
{
    auto& state = background();
    std::unique_lock<std::mutex> guard(state.lock);
    if (--state.holders > 0 || ! state.running)
        return;
    // The program may be unloaded once its last instance has gone: the worker must be done first.
    state.stopping = true;
    state.changed.notify_all();
    state.changed.wait_for(guard, std::chrono::milliseconds(FactorySampleInstaller::stopTimeoutMs),
                           [&state] { return ! state.running || state.holders > 0; });
}
} // namespace

juce::String FactorySampleInstaller::relativePathOf(const juce::String& resourceName)
{
    if (! resourceName.startsWith(resourcePrefix) || ! resourceName.endsWith(resourceSuffix))
        return {};
    const auto path = resourceName.substring((int) std::strlen(resourcePrefix),
                                             resourceName.length() - (int) std::strlen(resourceSuffix));
    // Exactly a track folder and a file name, neither of them empty or a step out.
    const auto parts = juce::StringArray::fromTokens(path, "/", "");
    if (parts.size() != 2 || path.containsChar('\\'))
        return {};
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return {};
    return path;
}

FactorySampleInstaller::Result FactorySampleInstaller::install(const juce::File& folder,
                                                               const std::function<bool()>& shouldStop)
{
    Result result;
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        report("Cannot create the factory samples folder " + folder.getFullPathName());
        ++result.failed;
        return result;
    }

    const auto recordFile = recordFileOf(folder);
    const auto previous = readRecord(recordFile);
    Record record;
    // The file now holds the bytes of `digest`: its state goes into the record.
    const auto remember = [&record](const juce::File& file, uint64_t digest) {
        if (const auto state = FileIdentity::of(file))
            record[state->path] = { digest, *state };
    };

    for (const auto& relative : FactorySampleBytes::relativePaths())
    {
        if (shouldStop && shouldStop())
        {
            result.stopped = true;
            break;
        }

        const auto destination = folder.getChildFile(relative);
        const auto digest = FactorySampleBytes::digestOf(relative);
        if (const auto state = FileIdentity::of(destination))
        {
            const auto known = previous.find(state->path);
            if (known != previous.end() && known->second.first == digest && known->second.second == *state)
            {
                ++result.unchanged;
                record.insert(*known);
                continue;
            }
        }

        const auto bytes = FactorySampleBytes::of(relative);
        jassert(bytes != nullptr);
        if (bytes != nullptr && holds(destination, *bytes))
        {
            ++result.unchanged;
            remember(destination, digest);
            continue;
        }
        const auto trackFolder = destination.getParentDirectory();
        if (bytes != nullptr && (trackFolder.isDirectory() || trackFolder.createDirectory().wasOk()))
        {
            const auto written = userfile::writeBytes(destination, bytes->getData(), bytes->getSize());
            if (written.wasOk())
            {
                ++result.written;
                remember(destination, digest);
                continue;
            }
            report(written.getErrorMessage());
        }
        report("Cannot write the factory sample " + destination.getFullPathName());
        ++result.failed;
    }

    // Only a help for the next check: one that cannot be written leaves the next check a full one.
    // A stopped install keeps what the last one vouched for of the files it did not reach.
    if (result.stopped)
        for (const auto& entry : previous)
            record.insert(entry);
    if (record != previous)
        userfile::writeText(recordFile, recordText(record));
    return result;
}

bool FactorySampleInstaller::repair(const juce::File& folder, const juce::File& file)
{
    const auto path = FactorySampleBytes::relativePathIn(folder, file);
    const auto bytes = path.isEmpty() ? nullptr : FactorySampleBytes::of(path);
    if (bytes == nullptr)
        return false;
    if (holds(file, *bytes))
        return true;
    const auto trackFolder = file.getParentDirectory();
    if (! trackFolder.isDirectory() && ! trackFolder.createDirectory().wasOk())
        return false;
    const auto written = userfile::writeBytes(file, bytes->getData(), bytes->getSize());
    if (! written.wasOk())
        report(written.getErrorMessage());
    return written.wasOk();
}

std::shared_ptr<const void> FactorySampleInstaller::installInBackground()
{
    struct Hold
    {
        ~Hold() { releaseBackgroundInstall(); }
    };

    auto& state = background();
    const auto folder = paths::factorySamplesFolder();
    const std::lock_guard<std::mutex> guard(state.lock);
    ++state.holders;
    state.target = folder;
    if (state.running)
        state.stopping = false; // a worker told to stop by the last instance's end goes on
    else if (state.installed != folder)
    {
        state.running = launchThread(runBackgroundInstall);
        if (! state.running)
            report("Cannot start writing the factory samples to " + folder.getFullPathName());
    }
    return std::make_shared<Hold>();
}

void FactorySampleInstaller::startKitPlayable()
{
    auto& state = background();
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        state.playable = true;
    }
    state.changed.notify_all();
}

bool FactorySampleInstaller::waitForBackgroundInstall(int timeoutMs)
{
    auto& state = background();
    std::unique_lock<std::mutex> guard(state.lock);
    return state.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&state] { return ! state.running; });
}

} // namespace quillon
