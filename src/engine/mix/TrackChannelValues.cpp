#include "engine/mix/TrackChannelValues.h"

#include <algorithm>

namespace quillon
{
void readTrackChannelValues(const Parameters& p, TrackChannelValues& values) noexcept
{
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        const auto& band = p.eqBands;
        // The engine's channel words predate the parameter names: "delay" carries the third send,
        // "pitch" the drive, "macroA"/"macroB" the first two sends and "macroC" the pitch.
        const float channel[kNumTrackChannels] = {
            p.volume[t]->get(),     p.send3[t]->get(),      p.pan[t]->get(),        p.drive[t]->get(),
            p.send1[t]->get(),      p.send2[t]->get(),      p.pitch[t]->get(),      p.decay[t]->get(),
            p.djFilter[t]->get(),   p.resonance[t]->get(),  p.crush[t]->get(),      (float) p.driveMode[t]->getIndex(),
            p.attack[t]->get(),     p.bellFreq[t]->get(),   p.bellGain[t]->get(),   p.bellQ[t]->get(),
            band[0].freq[t]->get(), band[0].gain[t]->get(), band[0].q[t]->get(),    band[1].freq[t]->get(),
            band[1].gain[t]->get(), band[1].q[t]->get(),    band[2].freq[t]->get(), band[2].gain[t]->get(),
            band[2].q[t]->get(),    band[3].freq[t]->get(), band[3].gain[t]->get(), band[3].q[t]->get(),
        };
        std::copy(std::begin(channel), std::end(channel), values[t].begin());
    }
}
} // namespace quillon
