#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

#include <cmath>

namespace quillon::opcodes
{
namespace
{
// iSilent, iAmp, iDur, iRise, iHold, iFall, iEndFade, iBent, iSpeed, iRatio, iFirst, iLoop, iStart, iEnd
//     tracknote iInstr, iLength, iVelocity, iFn, iFrom, iTo, iReverse, iLoop, iPitchLock, iFilterLock,
//     iDecayLock, iCrushLock, iPanLock, iVolumeLock, iAttackLock, iResoLock, iSend1Lock, iSend2Lock,
//     iSend3Lock, giMod, giHit, giHits
// What a track note works out when it starts (the p-fields of a track instrument in, in order):
// its sample region, speed, gain, length and envelope, and the locks its bus takes from this hit
// (written into giHit, and the track's hit count in giHits moved on). One opcode in place of the
// hundreds of small ones the same sums make in the orchestra, each of which every note instance
// carries. The sums are the orchestra's own, step by step, so every value comes out the same.
struct TrackNoteOpcode : csnd::Plugin<14, 22>
{
    enum : int
    {
        silent,
        ampOut,
        duration,
        rise,
        hold,
        fall,
        endFade,
        bent,
        speed,
        ratioOut,
        first,
        loopOut,
        startOut,
        endOut
    };
    enum : int
    {
        instrument,
        length,
        velocity,
        table,
        from,
        to,
        reverse,
        loop,
        pitchLock,
        filterLock,
        decayLock,
        crushLock,
        panLock,
        volumeLock,
        attackLock,
        resoLock,
        send1Lock,
        send2Lock,
        send3Lock,
        modulationTable,
        hitTable,
        hitsTable
    };
    static constexpr int lfoTargets = 11, lfoDecay = 3, lfoAttack = 10;
    static constexpr int hitValues = 8, hitFilter = 0, hitReso = 1, hitCrush = 2, hitPan = 3, hitSend1 = 4, hitAny = 7;

    // A lock p-field: 0 when not locked, else the value + 2.
    static double locked(double field, double otherwise) noexcept { return field > 0 ? field - 2 : otherwise; }

    double trackValue(const char* word, int track)
    {
        const auto* channel = numberedChannel((CSOUND*) csound, word, track);
        return channel != nullptr ? *channel : 0.0;
    }

    int init()
    {
        const double iTrack = inargs[instrument] - 1;
        const int track = (int) iTrack;
        FUNC* mod = tableOfSize(csound, inargs(modulationTable), (track + 1) * lfoTargets);
        FUNC* hit = tableOfSize(csound, inargs(hitTable), (track + 1) * hitValues);
        FUNC* hits = tableOfSize(csound, inargs(hitsTable), track + 1);
        if (track < 0 || mod == nullptr || hit == nullptr || hits == nullptr)
            return csound->init_error("tracknote: no such track in the note tables");

        const double iFrames = findSampleTable(csound, inargs[table]).frames;
        outargs[silent] = iFrames < 2 || inargs[velocity] <= 0 ? 1.0 : 0.0;

        double iStart = inargs[from];
        double iEnd = inargs[to];
        if (iEnd <= iStart || iEnd > iFrames)
            iEnd = iFrames;
        if (iStart < 0 || iStart >= iEnd - 1)
            iStart = 0;
        const double iLength = iEnd - iStart;
        const double iReverse = inargs[reverse] == 1 ? 1 : 0;
        const double iLoop = inargs[loop] == 1 ? 1 : 0;
        const double iModBase = iTrack * lfoTargets;

        const double iPitch = trackValue("macroC", track);
        double iRatio = iPitch <= 0 ? 1 + 0.5 * iPitch : 1 + iPitch;
        iRatio = inargs[pitchLock] > 0 ? std::pow(2.0, inargs[pitchLock] - 2) : iRatio;
        iRatio = orchestraLimit(iRatio, 0.125, 8);

        const double iVolumeDb = trackValue("volume", track);
        double iGain = iVolumeDb <= -119.5 ? 0 : orchestraAmpdb(iVolumeDb);
        const double volume = inargs[volumeLock];
        iGain = volume > 0 ? (volume - 2 <= -1.5 ? 0 : orchestraAmpdb((volume - 2) * 24)) : iGain;
        const double iAmp = orchestraLimit(inargs[velocity], 0, 1) * iGain;

        const double* modulation = mod->ftable;
        double iDecay = trackValue("decay", track);
        iDecay = orchestraLimit(locked(inargs[decayLock], iDecay) + modulation[(int) (iModBase + lfoDecay)], 0.05, 1);
        double iAttack = trackValue("attack", track);
        iAttack =
            orchestraLimit(locked(inargs[attackLock], iAttack) + modulation[(int) (iModBase + lfoAttack)], 0, 0.95);

        // What the bus takes from this hit while it sounds.
        double* hitValue = hit->ftable + track * hitValues;
        const auto lock = [this](int field, double low, double high) {
            return inargs[field] > 0 ? orchestraLimit(inargs[field] - 2, low, high) : -100;
        };
        hitValue[hitFilter] = lock(filterLock, -1, 1);
        hitValue[hitReso] = lock(resoLock, 0, 1);
        hitValue[hitCrush] = lock(crushLock, 0, 1);
        hitValue[hitPan] = lock(panLock, -1, 1);
        hitValue[hitSend1] = lock(send1Lock, 0, 1);
        hitValue[hitSend1 + 1] = lock(send2Lock, 0, 1);
        hitValue[hitSend1 + 2] = lock(send3Lock, 0, 1);
        bool anyLock = false;
        for (const int field : { filterLock, resoLock, crushLock, panLock, send1Lock, send2Lock, send3Lock })
            anyLock = anyLock || inargs[field] > 0;
        hitValue[hitAny] = anyLock ? 1 : 0;
        hits->ftable[track] = hits->ftable[track] + 1;

        // Length: the region at the played speed, or the loop length the sequencer gave. Decay
        // shortens the note and bends its tail down exponentially.
        const double iNatural = iLoop == 1 ? inargs[length] : iLength / (csound->sr() * iRatio);
        double iDur = iDecay < 0.999 ? iNatural * iDecay : iNatural;
        iDur = iDur < 0.004 ? 0.004 : iDur;
        double iRise = 0.0005 + iAttack * 0.1;
        iRise = iRise > iDur * 0.8 ? iDur * 0.8 : iRise;
        const double iEndFade = 0.003 > iDur - iRise ? iDur - iRise : 0.003;
        const double iHold = (iDur - iRise) * 0.2;
        double iFall = iDur - iRise - iHold - iEndFade;
        iFall = iFall < 0.0005 ? 0.0005 : iFall;

        outargs[ampOut] = iAmp;
        outargs[duration] = iDur;
        outargs[rise] = iRise;
        outargs[hold] = iHold;
        outargs[fall] = iFall;
        outargs[endFade] = iEndFade;
        outargs[bent] = iDecay < 0.999 ? 1.0 : 0.0;
        outargs[speed] = iReverse == 1 ? -iRatio : iRatio;
        outargs[ratioOut] = iRatio;
        outargs[first] = iReverse == 1 ? iEnd - 1 : iStart;
        outargs[loopOut] = iLoop;
        outargs[startOut] = iStart;
        outargs[endOut] = iEnd;
        return OK;
    }
};
} // namespace

bool addTrackNote(csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<TrackNoteOpcode>(csound, "tracknote", "iiiiiiiiiiiiii", "iiiiiiiiiiiiiiiiiiiiii",
                                         csnd::thread::i)
           == 0;
}
} // namespace quillon::opcodes
