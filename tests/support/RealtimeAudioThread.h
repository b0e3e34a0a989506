#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace quillon::test
{
// An audio thread as a host's audio device runs one: it calls processBlock once per block period of
// real time, with a play head of its own at 120 BPM, and keeps for every block how long it took,
// how many allocations and file opens it made, its peak and the phase the test had set. Nothing it
// does around processBlock allocates.
class RealtimeAudioThread
{
public:
    struct Block
    {
        double milliseconds = 0.0;
        // Allocations of the processor's own (see attributeAllocationsToModulesIn), and the rest.
        int allocations = 0;
        int outsideAllocations = 0;
        int fileOpens = 0;
        float peak = 0.0f;
        int phase = 0;
        // Where the block's first own allocation, or else its first other one, was made.
        std::array<void*, 32> allocationStack {};
        int allocationStackDepth = 0;
    };

    RealtimeAudioThread(juce::AudioProcessor& processor, double sampleRate, int blockSize, int maxBlocks = 1 << 15);
    ~RealtimeAudioThread();

    // Installs the play head and starts calling processBlock (prepareToPlay is the caller's).
    void start();
    // Stops after the block in progress and removes the play head.
    void stop();

    // Any thread: the label of the blocks from the next one on, and the transport's state.
    void setPhase(int phase) noexcept { currentPhase.store(phase); }
    void setPlaying(bool playing) noexcept { transportPlaying.store(playing); }

    int blocksPlayed() const noexcept { return played.load(std::memory_order_acquire); }
    // The blocks played so far (read it after stop(), or up to blocksPlayed()).
    const std::vector<Block>& blocks() const noexcept { return record; }
    double blockPeriodMilliseconds() const noexcept { return 1000.0 * blockLength / rate; }

private:
    class PlayHead;

    void run();

    juce::AudioProcessor& plugin;
    const double rate;
    const int blockLength;
    std::unique_ptr<PlayHead> playHead;
    std::vector<Block> record;
    std::atomic<int> played { 0 };
    std::atomic<int> currentPhase { 0 };
    std::atomic<bool> transportPlaying { false };
    std::atomic<bool> keepRunning { false };
    std::thread thread;
};
} // namespace quillon::test
