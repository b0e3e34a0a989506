/*
 * Copies the parameters a render needs by handing the engine's channel-pushing code a recorder in
 * place of an engine. takeExportMixSettings fills the list of names and values, and setChannels
 * later replays it in the same order. Order matters, because an override is recorded as a further
 * entry behind the ones it follows.
 */
#include "export/ExportMixSettings.h"

#include "engine/mix/SendAndLfoChannels.h"
#include "engine/mix/TrackChannelValues.h"
#include "engine/processor/QuillonAudioProcessor.h"

namespace quillon
{
namespace
{
// The engine's words for the three send amounts of a track (see readTrackChannelValues).
constexpr int sendChannels[] = { 1, 4, 5 }; // "delay", "macroA", "macroB"
constexpr int firstSendLfoTarget = 7; // "Send 1" .. "Send 3" are 7..9

class ChannelRecorder final : public ControlChannelSetter
{
public:
    explicit ChannelRecorder(ExportMixSettings& into) : mix(into) {}

    void setControlChannel(const char* name, double value) noexcept override
    {
        // The method is noexcept, so an exception from growing the list or copying the name would
        // end the program; it clears the complete flag instead.
        try
        {
            mix.channels.emplace_back(name, value);
        }
        catch (...)
        {
            mix.complete = false;
        }
    }

private:
    ExportMixSettings& mix;
};
} // namespace

void ExportMixSettings::setChannels(ControlChannelSetter& engine) const
{
    for (const auto& [name, value] : channels)
        engine.setControlChannel(name.c_str(), value);
}

ExportMixSettings takeExportMixSettings(QuillonAudioProcessor& processor, bool dry)
{
    const auto& parameters = processor.parameters;
    ExportMixSettings mix;
    // Raised before the first channel is recorded, so that a failed append can lower it for good.
    mix.complete = true;
    ChannelRecorder recorder(mix);

    SendAndLfoChannels channels;
    channels.pushSendChannels(parameters, recorder);
    channels.pushLfoChannels(parameters, recorder);
    if (dry)
        for (int k = 0; k < Parameters::kNumLfos; ++k)
        {
            const int target = parameters.lfoTarget[(size_t) k]->getIndex();
            // If the second LFO has target 8 ("Send 2"), "lfoDepth2" is recorded as 0 after the
            // pushed LFO channels; targets 6 and 10 keep their depth.
            if (target >= firstSendLfoTarget && target < firstSendLfoTarget + 3)
                recorder.setControlChannel(("lfoDepth" + std::to_string(k + 1)).c_str(), 0.0);
        }
    recorder.setControlChannel("lfoLive", 0.0);

    TrackChannelValues values {};
    readTrackChannelValues(parameters, values);
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& track = values[(size_t) t];
        // Zeroes the local copy only, before it is recorded; the user's parameters stay as they
        // are.
        if (dry)
            for (const int c : sendChannels)
                track[(size_t) c] = 0.0f;
        for (int c = 0; c < kNumTrackChannels; ++c)
            recorder.setControlChannel(processor.trackChannelNames[(size_t) t][(size_t) c].c_str(), track[(size_t) c]);
        mix.chokeGroups[(size_t) t] = parameters.choke[(size_t) t]->getIndex();
    }

    // Master values and choke groups are not in the channel list, so setChannels does not pass
    // them on; a render has to take them from these fields.
    mix.masterLow = parameters.masterLow->get();
    mix.masterMid = parameters.masterMid->get();
    mix.masterHigh = parameters.masterHigh->get();
    mix.masterPunch = parameters.masterPunch->get();
    mix.masterVolume = parameters.masterVolume->get();
    return mix;
}
} // namespace quillon
