/*
 * Calls a processor's processBlock on a thread of its own at the pace of an audio device, and
 * records the time, allocations, file opens and peak of each block. start attaches the play head
 * and launches run, which works until stop is called or the record is full. Other threads steer it
 * through transportPlaying and currentPhase, each read once per block, and played counts the
 * finished entries.
 */
#include "support/RealtimeAudioThread.h"

#include <algorithm>
#include <chrono>

#include "support/AllocationCounter.h"
#include "support/FileAccessCounter.h"

namespace quillon::test
{
class RealtimeAudioThread::PlayHead : public juce::AudioPlayHead
{
public:
    // Reports the fields as they stand; run moves them on between blocks, so they hold still
    // during one processBlock call.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature { 4, 4 });
        info.setPpqPosition(ppq);
        info.setTimeInSamples(samples);
        info.setTimeInSeconds(seconds);
        info.setIsPlaying(playing);
        return info;
    }

    static constexpr double bpm = 120.0;
    double ppq = 0.0, seconds = 0.0;
    juce::int64 samples = 0;
    bool playing = false;
};

// The record gets its full size here, so storing a block never has to grow it; maxBlocks is also
// where run ends by itself.
RealtimeAudioThread::RealtimeAudioThread(juce::AudioProcessor& processor, double sampleRate, int blockSize,
                                         int maxBlocks)
    : plugin(processor), rate(sampleRate), blockLength(blockSize), playHead(std::make_unique<PlayHead>()),
      record((size_t) maxBlocks)
{
    primeStackCapture();
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined first.
RealtimeAudioThread::~RealtimeAudioThread() { stop(); }

void RealtimeAudioThread::start()
{
    // The thread stays joinable after run has ended by itself, so a new start takes effect only
    // after stop. played is not reset, and a second run carries on behind the earlier entries.
    if (thread.joinable())
        return;
    plugin.setPlayHead(playHead.get());
    keepRunning.store(true);
    thread = std::thread([this] { run(); });
}

void RealtimeAudioThread::stop()
{
    keepRunning.store(false);
    // The join comes before the play head is detached, so no block is still running when it goes.
    if (thread.joinable())
        thread.join();
    plugin.setPlayHead(nullptr);
}

void RealtimeAudioThread::run()
{
    using Clock = std::chrono::steady_clock;
    juce::AudioBuffer<float> buffer(2, blockLength);
    juce::MidiBuffer midi;
    // Reserves room up front, outside the counted section.
    midi.ensureSize(64 * 1024);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(blockLength / rate));
    auto due = Clock::now();

    while (keepRunning.load() && played.load() < (int) record.size())
    {
        const bool wasPlaying = playHead->playing;
        playHead->playing = transportPlaying.load();
        // Starting the transport rewinds the musical position and the seconds; the sample counter
        // runs on.
        if (playHead->playing && ! wasPlaying)
            playHead->ppq = playHead->seconds = 0.0;

        buffer.clear();
        midi.clear();
        Block block;
        block.phase = currentPhase.load();
        {
            // The counters live only in this scope, so the bookkeeping after it is not charged to
            // the processor.
            ScopedAllocationCount allocations;
            ScopedFileOpenCount fileOpens;
            const auto begin = Clock::now();
            plugin.processBlock(buffer, midi);
            block.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            block.allocations = allocations.ownCount();
            block.outsideAllocations = allocations.outsideCount();
            // The captured stack may be deeper than the array in the block, so the copy is cut to
            // what fits.
            block.allocationStackDepth = std::min(allocations.firstStackDepth(), (int) block.allocationStack.size());
            std::copy(allocations.firstStack(), allocations.firstStack() + block.allocationStackDepth,
                      block.allocationStack.begin());
            block.fileOpens = fileOpens.count();
        }
        block.peak = buffer.getMagnitude(0, blockLength);
        record[(size_t) played.load()] = block;
        // Raised only after the entry is written. With release order, a reader that loads the
        // count with acquire sees complete entries below it.
        played.fetch_add(1, std::memory_order_release);

        playHead->samples += blockLength;
        if (playHead->playing)
        {
            playHead->seconds += blockLength / rate;
            // Seconds times beats per second: 512 samples at 44100 Hz move the position by about
            // 0.0232 quarter notes.
            playHead->ppq += blockLength / rate * PlayHead::bpm / 60.0;
        }

        // A device that fell behind drops the time it lost, as an xrun does.
        due += period;
        const auto now = Clock::now();
        // With a 10 ms period and a block due at 100 ms, reaching this at 105 ms keeps the
        // schedule and the next block follows at once to catch up. At 115 ms the schedule restarts
        // from now.
        if (now > due + period)
            due = now;
        std::this_thread::sleep_until(due);
    }
}
} // namespace quillon::test
