#include "engine/csound/opcodes/OpcodeSupport.h"

namespace quillon::opcodes
{
namespace
{
// iFrames sampleframes iFn
// Frames of sample table iFn (the host's or the score's), 0 when there is none. Unlike the
// engine's own table length it never fails a note on an empty table.
struct SampleFramesOpcode : csnd::Plugin<1, 1>
{
    int init()
    {
        outargs[0] = findSampleTable (csound, inargs[0]).frames;
        return OK;
    }
};

// iValue trackvalue Sword, iTrack
// The control channel named word + track number (as "volume3"), read when a note starts. The name
// is put together on the stack: a note start formats nothing and allocates nothing.
struct TrackValueOpcode : csnd::Plugin<1, 2>
{
    int init()
    {
        const auto* channel = numberedChannel ((CSOUND*) csound, inargs.str_data (0).data, (int) inargs[1]);
        outargs[0] = channel != nullptr ? *channel : 0.0;
        return OK;
    }
};
} // namespace

bool addSampleFrames (csnd::Csound* csound)
{
    return csnd::plugin<SampleFramesOpcode> (csound, "sampleframes", "i", "i", csnd::thread::i) == 0;
}

bool addTrackValue (csnd::Csound* csound)
{
    return csnd::plugin<TrackValueOpcode> (csound, "trackvalue", "i", "Si", csnd::thread::i) == 0;
}
} // namespace quillon::opcodes
