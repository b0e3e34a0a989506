#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"
#include "engine/csound/opcodes/SendSlot.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace quillon::opcodes
{
namespace
{
// kType, kA, kB, kSlotB, kAB, kBB, kKeepGain, kGainBTo, kGainTo, kLowCut, kLowCutHz, kHighCut,
//     kHighCutHz sendsettings iBus
// A send bus's settings from its eleven channels, with the values the bus works from: slot B's
// type rounded, its keep as 0 or 1, both volumes as gains (-60..12 dB) and the cuts' frequencies
// in range, to the bit of the orchestra's chnget, round, ampdb and limit lines. The channels are
// found once at the start, not by a formatted name each time the bus reads them.
struct SendSettingsOpcode : csnd::Plugin<13, 1>
{
    enum Channel
    {
        type,
        a,
        b,
        typeB,
        aB,
        bB,
        keepB,
        lowCut,
        highCut,
        volume,
        volumeB,
        numChannels
    };
    static constexpr const char* words[numChannels] = { "sendtype", "senda",  "sendb",  "sendtypeb",
                                                        "sendab",   "sendbb", "sendkeepb", "sendlc",
                                                        "sendhc",   "sendvol", "sendvolb" };

    MYFLT* channel[numChannels];

    int init()
    {
        const int bus = (int) inargs[0];
        for (int c = 0; c < numChannels; ++c)
            if ((channel[c] = numberedChannel ((CSOUND*) csound, words[c], bus)) == nullptr)
                return csound->init_error ("sendsettings: no such send bus channel");
        return OK;
    }

    // As chnget reads a channel the host may write meanwhile.
    double read (int c) const noexcept
    {
        static_assert (sizeof (MYFLT) == sizeof (std::int64_t), "a channel is read as one 64-bit word");
        const std::int64_t bits = __atomic_load_n ((const std::int64_t*) channel[c], __ATOMIC_SEQ_CST);
        double value;
        __builtin_memcpy (&value, &bits, sizeof (value));
        return value;
    }

    int kperf()
    {
        outargs[0] = read (type);
        outargs[1] = read (a);
        outargs[2] = read (b);
        outargs[3] = dsp::orchestraRound (read (typeB));
        outargs[4] = read (aB);
        outargs[5] = read (bB);
        outargs[6] = read (keepB) > 0.5 ? 1.0 : 0.0;
        outargs[7] = orchestraAmpdb (orchestraLimit (read (volumeB), -60.0, 12.0));
        outargs[8] = orchestraAmpdb (orchestraLimit (read (volume), -60.0, 12.0));
        outargs[9] = read (lowCut);
        outargs[10] = orchestraLimit (outargs[9], 10.0, 2000.0);
        outargs[11] = read (highCut);
        outargs[12] = orchestraLimit (outargs[11], 200.0, 20000.0);
        return OK;
    }
};
} // namespace

bool addSendSettings (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SendSettingsOpcode> (csound, "sendsettings", "kkkkkkkkkkkkk", "i", csnd::thread::ik) == 0;
}
} // namespace quillon::opcodes
