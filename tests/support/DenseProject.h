#pragma once

class QuillonAudioProcessor;

namespace quillon::test
{
// The heaviest ordinary load for the audio callback: pad 1 filled on all twelve tracks with a hit
// on every sixteenth of its eight bars (varied velocities, ratchets), every track sent to all three
// send buses with a second effect on each bus, the eight LFOs moving tracks, and the master bus
// with its equaliser and punch. The tracks play the kit the processor has loaded. Cues pad 1.
void fillDenseProject(QuillonAudioProcessor& processor);
} // namespace quillon::test
