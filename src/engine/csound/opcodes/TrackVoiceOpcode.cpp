#include "engine/csound/opcodes/OpcodeSupport.h"

#include <atomic>

#include "engine/csound/opcodes/OrchestraArithmetic.h"
#include "engine/csound/opcodes/TrackVoice.h"
#include "engine/csound/opcodes/VoiceEnvelope.h"

namespace quillon::opcodes
{
namespace
{
// The engine's own turnoff, looked up when the opcodes are added (a look-up allocates): the voice
// ends its note with it in the period in which it falls silent, as a turnoff line after it would.
std::atomic<SUBR> engineTurnoff { nullptr };

// The parts both forms share: the track's audio and tables, the sample and the cut.
struct VoiceParts
{
    static constexpr int lfoTargets = 11;

    quillon::dsp::TrackVoice voice;
    MYFLT* trackAudio[2];
    MYFLT* cutCount;
    const MYFLT* pitchBend;
    const MYFLT* modulated;
    MYFLT* lastOutput;
    MYFLT* lastStereo;

    // `in` points at the arguments from the track arrays on, in the order both forms take them.
    // With `cutsTrack` the voice first moves its instrument's cut count, which fades out the notes
    // its track has sounding, and then takes the new count as its own.
    int start(csnd::Csound* csound, MYFLT** in, int ksmps, bool cutsTrack)
    {
        enum : int
        {
            trackLeft,
            trackRight,
            tick,
            instrument,
            trackNumber,
            speed,
            ratio,
            table,
            first,
            loop,
            loopStart,
            loopEnd,
            cutTable,
            modulationTable,
            modulatedTable,
            lastTable,
            stereoTable
        };
        const int track = (int) *in[trackNumber];
        const int instr = (int) *in[instrument];
        for (int side = 0; side < 2; ++side)
            if ((trackAudio[side] = trackElement(in[trackLeft + side], track, ksmps)) == nullptr)
                return csound->init_error("trackvoice: no such track in the track arrays");

        FUNC* tables[5];
        const int sizes[5] = { instr + 1, (track + 1) * lfoTargets, track + 1, track + 1, track + 1 };
        for (int t = 0; t < 5; ++t)
            if ((tables[t] = tableOfSize(csound, in[cutTable + t], sizes[t])) == nullptr)
                return csound->init_error("trackvoice: a voice table is missing or too short");
        cutCount = tables[0]->ftable + instr;
        pitchBend = tables[1]->ftable + track * lfoTargets; // the pitch target comes first
        modulated = tables[2]->ftable + track;
        lastOutput = tables[3]->ftable + track;
        lastStereo = tables[4]->ftable + track;

        // An empty or missing sample makes a silent voice: the note ends without an error.
        const auto sample = findSampleTable(csound, *in[table]);
        quillon::dsp::SamplePlayer player;
        player.start(sample.data, sample.format, sample.frames, sample.channels, *in[first], *in[loop] > 0.5,
                     (int) *in[loopStart], (int) *in[loopEnd]);
        if (cutsTrack)
            *cutCount += 1;
        voice.start(player, *in[speed], *in[ratio], *cutCount, csound->kr());
        return OK;
    }

    // One period of `frames` frames from `offset` times `amp` (an array, or one gain for all);
    // false once the voice has ended.
    template <typename Gain>
    bool perform(Gain amp, MYFLT tickNow, int offset, int frames)
    {
        const double bend = *modulated > 0.0 ? *pitchBend : 0.0;
        const bool alive = voice.perform(amp, *cutCount, bend, trackAudio[0] + offset, trackAudio[1] + offset, frames);
        *lastOutput = tickNow;
        if (voice.player.channels == 2)
            *lastStereo = tickNow;
        return alive;
    }
};

// trackvoice gaTrackL[], gaTrackR[], gkTick, iInstr, iTrack, iSpeed, iRatio, iFn, iFirst, iLoop,
//     iStart, iEnd, giCut, giMod, giModAny, giLast, giStereo, iBent, iAmp, iDur, iRise, iHold,
//     iFall, iEndFade, iSilent
// The sounding part of a track note: sample table iFn (mono or stereo, the host's or the score's)
// from frame iFirst at iSpeed frames per frame, bent by the track's pitch LFO, looping inside
// [iStart, iEnd) when iLoop is 1, times the note's envelope, added into the track's element of
// the track arrays. The envelope rises to iAmp over iRise and holds; straight (iBent 0) it falls
// to 0 over the last iEndFade of iDur; bent it holds for iHold, bends down to 3 % over iFall and
// falls to 0 over iEndFade. A cut of instrument iInstr (its count in giCut moved) fades the voice
// out over 3 ms, after which the note ends; the voice makes that cut itself at its start, so a
// new note of the track fades out the ones sounding without a cut sent before it. Marks the track's last output (and last stereo
// output) period for its bus. With iSilent 1 the note ends in its first period before it sounds.
struct TrackVoiceOpcode : csnd::InPlug<25>
{
    enum : int
    {
        bentForm = 17,
        amp,
        duration,
        rise,
        hold,
        fall,
        endFade,
        silent
    };

    VoiceParts parts;
    quillon::dsp::VoiceEnvelope envelope;

    int init()
    {
        if (engineTurnoff.load(std::memory_order_relaxed) == nullptr)
            return csound->init_error("trackvoice: the engine has no turnoff");
        if (args[bentForm] == 1)
            envelope.startBent(args[amp], args[rise], args[hold], args[fall], args[endFade], csound->sr());
        else
            envelope.startStraight(args[amp], args[rise], args[duration], args[endFade], csound->sr());
        return parts.start(csound, args.begin(), (int) insdshead->ksmps, true);
    }

    int aperf()
    {
        if (args[silent] == 1)
            return engineTurnoff.load(std::memory_order_relaxed)((CSOUND*) csound, this);
        const int frames = (int) (nsmps - offset);
        bool alive;
        // Mostly the envelope holds a value for the whole period: no gain per frame to draw or read.
        if (double held; envelope.holds(frames, held))
            alive = parts.perform(held, args[2], (int) offset, frames);
        else
        {
            double gain[maxPeriodFrames];
            envelope.render(gain, frames);
            alive = parts.perform((const double*) gain, args[2], (int) offset, frames);
        }
        if (! alive)
            engineTurnoff.load(std::memory_order_relaxed)((CSOUND*) csound, this);
        return OK;
    }
};

// kAlive trackvoicegain aAmp, gaTrackL[], gaTrackR[], gkTick, iInstr, iTrack, iSpeed, iRatio, iFn,
//     iFirst, iLoop, iStart, iEnd, giCut, giMod, giModAny, giLast, giStereo
// The same voice times an envelope aAmp drawn by other opcodes, without the cut at its start;
// kAlive is 0 once a cut has faded
// it out, and the orchestra ends the note. (An opcode name has outputs or none, so this one has a
// name of its own.)
struct TrackVoiceWithGainOpcode : csnd::Plugin<1, 18>
{
    VoiceParts parts;

    int init() { return parts.start(csound, inargs.begin() + 1, (int) insdshead->ksmps, false); }

    int aperf()
    {
        outargs[0] = parts.perform(inargs(0) + offset, inargs[3], (int) offset, (int) (nsmps - offset)) ? 1.0 : 0.0;
        return OK;
    }
};
} // namespace

bool addTrackVoice(csnd::Csound* csound)
{
    auto* cs = (CSOUND*) csound;
    char name[] = "turnoff", none[] = "";
    if (const OENTRY* turnoff = cs->find_opcode_new(cs, name, none, none); turnoff != nullptr)
        engineTurnoff.store(turnoff->kopadr, std::memory_order_relaxed);
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<TrackVoiceOpcode>(csound, "trackvoice", "", "a[]a[]kiiiiiiiiiiiiiiiiiiiiii", csnd::thread::ia)
               == 0
           && csnd::plugin<TrackVoiceWithGainOpcode>(csound, "trackvoicegain", "k", "aa[]a[]kiiiiiiiiiiiiii",
                                                     csnd::thread::ia)
                  == 0;
}
} // namespace quillon::opcodes
