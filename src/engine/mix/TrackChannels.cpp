#include "engine/mix/TrackChannels.h"

#include <cstdint>
#include <cstring>

namespace quillon
{
namespace
{
// Bit for bit, as the send channels compare: -0 and 0 are different values to the engine, and a
// NaN is not sent again every block.
bool sameBits(float a, float b) noexcept
{
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof(x));
    std::memcpy(&y, &b, sizeof(y));
    return x == y;
}
} // namespace

void TrackChannels::push(const Parameters& parameters, ControlChannelSetter& engine, bool all) noexcept
{
    ++pushes;
    readTrackChannelValues(parameters, read);
    all = all || ! sentOnce;
    for (size_t t = 0; t < read.size(); ++t)
        for (size_t k = 0; k < read[t].size(); ++k)
            if (all || ! sameBits(read[t][k], lastSent[t][k]))
            {
                engine.setControlChannel(names[t][k].c_str(), read[t][k]);
                lastSent[t][k] = read[t][k];
            }
    sentOnce = true;
}
} // namespace quillon
