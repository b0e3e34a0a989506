#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/csound/opcodes/SendBus.h"

namespace quillon::opcodes
{
namespace
{
// kLevel sendbus gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaMixL, gaMixR, kSlow,
//     kTempo, iBus
// A whole send bus (1..3) in one opcode: it takes its input from its pair of send arrays (and
// clears them), reads its eleven settings every fourth period (kSlow) and on waking, runs slot A,
// slot B, the cuts and the volume into the mix, and sleeps while in- and output have been silent
// for a second. To the bit of the bus instrument's lines it replaces; kLevel is the level of what
// the bus added (held while it sleeps).
struct SendBusOpcode : csnd::Plugin<1, 11>
{
    static_assert(sizeof(MYFLT) == sizeof(double), "the bus runs on the engine's own samples");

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
    static constexpr const char* words[numChannels] = { "sendtype", "senda",   "sendb",     "sendtypeb",
                                                        "sendab",   "sendbb",  "sendkeepb", "sendlc",
                                                        "sendhc",   "sendvol", "sendvolb" };

    MYFLT* channel[numChannels];
    int pair; // the bus's pair of send arrays, 0..2
    AUXCH memory;
    quillon::dsp::SendBus bus;

    // Both slots' memory for every type is taken here, as the bus starts: a change of type later
    // on the audio thread reuses it. Fresh memory comes zeroed and untouched from the engine.
    int init()
    {
        if ((int) insdshead->ksmps > maxPeriodFrames)
            return csound->init_error("sendbus: periods of more than 64 frames");
        quillon::dsp::SlotDelay::Sine sine;
        if (! engineSine(csound, sine))
            return csound->init_error("sendbus: no sine table");
        const int number = (int) inargs[10];
        for (int c = 0; c < numChannels; ++c)
            if ((channel[c] = numberedChannel((CSOUND*) csound, words[c], number)) == nullptr)
                return csound->init_error("sendbus: no such send bus channel");
        pair = number == 1 ? 0 : number == 2 ? 1 : 2;
        auto* cs = (CSOUND*) csound;
        const auto bytes = sizeof(double) * (size_t) quillon::dsp::SendBus::memoryNeeded(csound->sr());
        if (memory.auxp == nullptr || memory.size != bytes)
            cs->AuxAlloc(cs, bytes, &memory);
        else
            std::memset(memory.auxp, 0, bytes);
        bus.reset(dsp::orchestraRound(read(type)), dsp::orchestraRound(read(typeB)), csound->sr(), csound->kr(),
                  (int) insdshead->ksmps, sine, (double*) memory.auxp);
        return OK;
    }

    // As chnget reads a channel the host may write meanwhile.
    double read(int c) const noexcept
    {
        static_assert(sizeof(MYFLT) == sizeof(std::int64_t), "a channel is read as one 64-bit word");
        const std::int64_t bits = __atomic_load_n((const std::int64_t*) channel[c], __ATOMIC_SEQ_CST);
        double value;
        __builtin_memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // The settings as the bus works from them: slot B's type rounded, its keep as 0 or 1, both
    // volumes as gains (-60..12 dB) and the cuts' frequencies in range.
    void readSettings() noexcept
    {
        auto& s = bus.settings;
        s.type = read(type);
        s.a = read(a);
        s.b = read(b);
        s.slotB = dsp::orchestraRound(read(typeB));
        s.aB = read(aB);
        s.bB = read(bB);
        s.keepGain = read(keepB) > 0.5 ? 1.0 : 0.0;
        s.gainBTo = orchestraAmpdb(orchestraLimit(read(volumeB), -60.0, 12.0));
        s.gainTo = orchestraAmpdb(orchestraLimit(read(volume), -60.0, 12.0));
        s.lowCut = read(lowCut);
        s.lowCutHz = orchestraLimit(s.lowCut, 10.0, 2000.0);
        s.highCut = read(highCut);
        s.highCutHz = orchestraLimit(s.highCut, 200.0, 20000.0);
    }

    int kperf()
    {
        MYFLT* sendL = inargs(2 * pair);
        MYFLT* sendR = inargs(2 * pair + 1);
        MYFLT* mixL = inargs(6);
        MYFLT* mixR = inargs(7);
        const auto frames = (int) (nsmps - offset);
        double inL[maxPeriodFrames], inR[maxPeriodFrames];
        std::copy_n(sendL + offset, frames, inL);
        std::copy_n(sendR + offset, frames, inR);
        std::fill_n(sendL, nsmps, 0.0);
        std::fill_n(sendR, nsmps, 0.0);
        if (bus.readsSettings(inL, inR, frames, inargs[8] != 0.0))
            readSettings();
        outargs[0] = bus.process(inL, inR, frames, inargs[9], mixL + offset, mixR + offset);
        return OK;
    }
};
} // namespace

bool addSendBus(csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SendBusOpcode>(csound, "sendbus", "k", "aaaaaaaakki", csnd::thread::ik) == 0;
}
} // namespace quillon::opcodes
