#include "engine/csound/IdleRest.h"

#include <csound/csdl.h>

namespace quillon
{
namespace
{
// The orchestra's highest instrument number.
constexpr int lastInstrument = 230;

// The instruments that run as long as the engine does: the clock (20), the track and send buses
// (30, 40, started by 221 and 201-203), the step-effect stage (99), the output (100) and the EQ
// tap (230). Every other instrument is a note, a cut or a step effect that ends.
bool isAlwaysOn(int instrument) noexcept
{
    switch (instrument)
    {
        case 20:
        case 30:
        case 40:
        case 99:
        case 100:
        case 230: return true;
        default: return false;
    }
}
} // namespace

bool onlyAlwaysOnInstrumentsActive(CSOUND_* csound) noexcept
{
    if (csound == nullptr)
        return false;
    for (int instrument = 1; instrument <= lastInstrument; ++instrument)
    {
        const auto* text = csound->GetInstrument(csound, instrument, nullptr);
        if (text != nullptr && text->active > 0 && ! isAlwaysOn(instrument))
            return false;
    }
    return true;
}
} // namespace quillon
