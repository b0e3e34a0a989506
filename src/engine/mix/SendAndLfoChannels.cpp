/*
 * Turns settings into named control-channel writes, skipping those the engine already holds. Each
 * group of channels keeps its names, the last value written to each and the resend generation it
 * was written under. A push for the buses or LFOs reads the settings, stops there if alreadySent
 * finds them unchanged, and otherwise works out the values and hands them to send, which filters
 * again channel by channel. Transport and engine settings go straight to send. A new generation
 * overrides both filters.
 */
#include "engine/mix/SendAndLfoChannels.h"

#include <cstdio>
#include <cstring>

namespace quillon
{
namespace
{
template <typename Name>
void writeName(Name& name, const char* word, int number) noexcept
{
    // A name too long for the array is cut but still ends in a null: 24 bytes hold 23 characters.
    std::snprintf(name.data(), name.size(), "%s%d", word, number);
}

template <typename Name>
void writeName(Name& name, const char* word) noexcept
{
    std::snprintf(name.data(), name.size(), "%s", word);
}
} // namespace

SendAndLfoChannels::SendAndLfoChannels() noexcept
{
    for (size_t bus = 0; bus < sendBuses.size(); ++bus)
        for (size_t c = 0; c < kSendBusChannelBaseNames.size(); ++c)
            writeName(sendBuses[bus].names[c], kSendBusChannelBaseNames[c], (int) bus + 1);

    for (size_t lfo = 0; lfo < lfos.size(); ++lfo)
        for (size_t c = 0; c < kLfoChannelBaseNames.size(); ++c)
            writeName(lfos[lfo].names[c], kLfoChannelBaseNames[c], (int) lfo + 1);

    writeName(transport.names[0], "lfoLive");
    writeName(transport.names[1], "lfoBeat");
    writeName(transport.names[2], "lfoPatternBeats");

    writeName(engineSettings.names[0], "eqtap");
    writeName(engineSettings.names[1], "eqbypass");
    writeName(engineSettings.names[2], "tempo");
}

template <size_t N>
void SendAndLfoChannels::send(Group<N>& group, const std::array<double, N>& values,
                              ControlChannelSetter& engine) noexcept
{
    // Read once, and this same value is stored at the end: a resendAll arriving during the loop
    // leaves the group a generation behind, so the next send writes everything again.
    const auto generation = resendGeneration.load(std::memory_order_acquire);
    const bool all = group.sentGeneration != generation;

    for (size_t c = 0; c < N; ++c)
    {
        if (all || values[c] != group.lastSent[c])
        {
            engine.setControlChannel(group.names[c].data(), values[c]);
            group.lastSent[c] = values[c];
        }
    }
    group.sentGeneration = generation;
}

template <typename Settings, size_t N>
bool SendAndLfoChannels::alreadySent(const Group<N>& group, Settings& read, const Settings& settings) const noexcept
{
    // Bit for bit: a value that compares equal but is not the same (-0 for 0) may give other values.
    // Bytes that differ for no reason (padding) only cost working the values out again.
    if (group.sentGeneration == resendGeneration.load(std::memory_order_acquire)
        && std::memcmp(&read, &settings, sizeof(Settings)) == 0)
        return true;
    // Kept before anything is sent, so a caller that gets false must go on to send: the next call
    // with the same settings may return true.
    read = settings;
    return false;
}

void SendAndLfoChannels::pushSendChannels(const Parameters& parameters, ControlChannelSetter& engine) noexcept
{
    for (size_t bus = 0; bus < sendBuses.size(); ++bus)
    {
        const auto settings = readSendBusSettings(parameters, (int) bus);
        if (! alreadySent(sendBuses[bus], sendBusSettingsRead[bus], settings))
            send(sendBuses[bus], sendBusChannelValues(settings), engine);
    }
}

void SendAndLfoChannels::pushLfoChannels(const Parameters& parameters, ControlChannelSetter& engine) noexcept
{
    for (size_t lfo = 0; lfo < lfos.size(); ++lfo)
    {
        const auto settings = readLfoSettings(parameters, (int) lfo);
        if (! alreadySent(lfos[lfo], lfoSettingsRead[lfo], settings))
            send(lfos[lfo], lfoChannelValues(settings), engine);
    }
}

void SendAndLfoChannels::pushLfoTransport(bool playing, double loopBeat, double patternBeats,
                                          ControlChannelSetter& engine) noexcept
{
    // send pairs names and values by index, so the order here and in pushEngineSettings must
    // follow the names set in the constructor.
    send(transport, std::array<double, 3> { playing ? 1.0 : 2.0, loopBeat, patternBeats }, engine);
}

void SendAndLfoChannels::pushEngineSettings(int eqTapTrack, int eqBypassTrack, double tempo,
                                            ControlChannelSetter& engine) noexcept
{
    send(engineSettings, std::array<double, 3> { (double) eqTapTrack, (double) eqBypassTrack, tempo }, engine);
}
} // namespace quillon
