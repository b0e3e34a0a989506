#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/Sizes.h"

class QuillonAudioProcessor;

namespace quillon
{
class ControlChannelSetter;

// The host parameters a render plays with, read on the message thread when its job starts: the
// render never reads the processor, which a render left to finish alone may outlive.
struct ExportMixSettings
{
    // The engine's send, LFO and track channels, in the order they are set.
    std::vector<std::pair<std::string, double>> channels;
    std::array<int, kNumTracks> chokeGroups {};
    float masterLow = 0.0f, masterMid = 0.0f, masterHigh = 0.0f, masterPunch = 0.0f, masterVolume = 0.0f;
    bool complete = false; // false when the channels could not all be kept

    void setChannels(ControlChannelSetter& engine) const;
};

// Message thread. A dry stem (`dry`) gets its sends and the LFOs that drive them at 0.
ExportMixSettings takeExportMixSettings(QuillonAudioProcessor& processor, bool dry);
} // namespace quillon
