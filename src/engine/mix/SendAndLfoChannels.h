#pragma once

#include "engine/csound/ControlChannelSetter.h"
#include "engine/parameters/Parameters.h"
#include "engine/mix/SendAndLfoChannelValues.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace quillon
{
// Sends the send-bus and LFO channels derived from the host parameters, and the LFOs' transport
// channels. It remembers what each channel last received and writes only the channels whose value
// changed, so a block with untouched knobs costs a few comparisons. The channel names are built
// once at construction; pushing never allocates.
//
// One object per engine: the live engine's is used on the audio thread; an offline render makes
// its own, whose first pushes write every channel.
class SendAndLfoChannels
{
public:
    SendAndLfoChannels() noexcept;

    void pushSendChannels(const Parameters& parameters, ControlChannelSetter& engine) noexcept;
    void pushLfoChannels(const Parameters& parameters, ControlChannelSetter& engine) noexcept;

    // "lfoLive" (1 playing, 2 stopped), "lfoBeat" (position in the loop, quarter notes) and
    // "lfoPatternBeats" (loop length, quarter notes).
    void pushLfoTransport(bool playing, double loopBeat, double patternBeats, ControlChannelSetter& engine) noexcept;

    // "eqtap" and "eqbypass" (a track from 1, 0 none) and "tempo" (BPM).
    void pushEngineSettings(int eqTapTrack, int eqBypassTrack, double tempo, ControlChannelSetter& engine) noexcept;

    // Any thread. The next pushes write every channel again: a restarted engine holds its
    // orchestra's initial values, not what was last sent.
    void resendAll() noexcept { resendGeneration.fetch_add(1, std::memory_order_acq_rel); }

    // Whether the send and LFO channels wait for a resendAll() that their pushes have not met yet.
    bool resendWaiting() const noexcept
    {
        const auto generation = resendGeneration.load(std::memory_order_acquire);
        return sendBuses[0].sentGeneration != generation || lfos[0].sentGeneration != generation;
    }

    static constexpr int maxNameLength = 24;

private:
    using Name = std::array<char, maxNameLength>;

    template <size_t N>
    struct Group
    {
        std::array<Name, N> names {};
        std::array<double, N> lastSent {};
        uint32_t sentGeneration = UINT32_MAX; // no generation yet: everything is sent
    };

    template <size_t N>
    void send(Group<N>& group, const std::array<double, N>& values, ControlChannelSetter& engine) noexcept;

    // Whether the group is up to date with these settings, as last read; if not, keeps them.
    template <typename Settings, size_t N>
    bool alreadySent(const Group<N>& group, Settings& read, const Settings& settings) const noexcept;

    std::array<Group<kNumSendBusChannels>, Parameters::kNumSendBuses> sendBuses;
    std::array<Group<kNumLfoChannels>, Parameters::kNumLfos> lfos;
    // The settings each group's values were last worked out from: the same settings give the same
    // values, which need not be worked out again.
    std::array<SendBusSettings, Parameters::kNumSendBuses> sendBusSettingsRead {};
    std::array<LfoSettings, Parameters::kNumLfos> lfoSettingsRead {};
    Group<3> transport;
    Group<3> engineSettings;
    std::atomic<uint32_t> resendGeneration { 0 };
};
} // namespace quillon
