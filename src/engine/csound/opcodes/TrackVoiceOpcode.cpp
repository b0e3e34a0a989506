#include "engine/csound/opcodes/OpcodeSupport.h"

#include "engine/csound/opcodes/TrackVoice.h"

namespace quillon::opcodes
{
namespace
{
// kAlive trackvoice aAmp, gaTrackL[], gaTrackR[], gkTick, iInstr, iTrack, iSpeed, iRatio,
//     iFn, iFirst, iLoop, iStart, iEnd, giCut, giMod, giModAny, giLast, giStereo
// The sounding part of a track voice: sample table iFn (mono or stereo, the host's or the score's) from frame iFirst at iSpeed
// frames per frame, bent by the track's pitch LFO, looping inside [iStart, iEnd) when iLoop is 1,
// times aAmp, added into the track's element of the track arrays. A cut of instrument iInstr
// (its count in giCut moved) fades it out over 3 ms, after which kAlive is 0. Marks the track's
// last output (and last stereo output) period for its bus.
struct TrackVoiceOpcode : csnd::Plugin<1, 18>
{
    enum : int
    {
        amp, trackLeft, trackRight, tick, instrument, trackNumber, speed, ratio, table, first, loop, loopStart, loopEnd,
        cutTable, modulationTable, modulatedTable, lastTable, stereoTable
    };
    static constexpr int lfoTargets = 11;

    quillon::dsp::TrackVoice voice;
    MYFLT* trackAudio[2];
    const MYFLT* cutCount;
    const MYFLT* pitchBend;
    const MYFLT* modulated;
    MYFLT* lastOutput;
    MYFLT* lastStereo;

    int init()
    {
        const int track = (int) inargs[trackNumber];
        const int instr = (int) inargs[instrument];
        const auto ksmps = (int) insdshead->ksmps;
        for (int side = 0; side < 2; ++side)
            if ((trackAudio[side] = trackElement (inargs (trackLeft + side), track, ksmps)) == nullptr)
                return csound->init_error ("trackvoice: no such track in the track arrays");

        FUNC* tables[5];
        const int sizes[5] = { instr + 1, (track + 1) * lfoTargets, track + 1, track + 1, track + 1 };
        for (int t = 0; t < 5; ++t)
            if ((tables[t] = tableOfSize (csound, inargs (cutTable + t), sizes[t])) == nullptr)
                return csound->init_error ("trackvoice: a voice table is missing or too short");
        cutCount = tables[0]->ftable + instr;
        pitchBend = tables[1]->ftable + track * lfoTargets; // the pitch target comes first
        modulated = tables[2]->ftable + track;
        lastOutput = tables[3]->ftable + track;
        lastStereo = tables[4]->ftable + track;

        // An empty or missing sample makes a silent voice: the note ends without an error.
        const auto sample = findSampleTable (csound, inargs[table]);
        quillon::dsp::SamplePlayer player;
        player.start (sample.data, sample.frames, sample.channels, inargs[first], inargs[loop] > 0.5,
                      (int) inargs[loopStart], (int) inargs[loopEnd]);
        voice.start (player, inargs[speed], inargs[ratio], *cutCount, csound->kr());
        return OK;
    }

    int aperf()
    {
        const double bend = *modulated > 0.0 ? *pitchBend : 0.0;
        const bool alive = voice.perform (inargs (amp) + offset, *cutCount, bend, trackAudio[0] + offset,
                                          trackAudio[1] + offset, (int) (nsmps - offset));
        outargs[0] = alive ? 1.0 : 0.0;
        *lastOutput = inargs[tick];
        if (voice.player.channels == 2)
            *lastStereo = inargs[tick];
        return OK;
    }
};
} // namespace

bool addTrackVoice (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<TrackVoiceOpcode> (csound, "trackvoice", "k", "aa[]a[]kiiiiiiiiiiiiii", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
