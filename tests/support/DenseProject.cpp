/*
 * Fills beat slot 0 with events on all tracks, turns up sends, LFOs and master settings, and cues
 * that beat. The events and the bar range are written to the project before sendBeatToEngine, and
 * the cue command is pushed last.
 */
#include "support/DenseProject.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"

namespace quillon::test
{
namespace
{
void set(juce::RangedAudioParameter* parameter, float plainValue)
{
    jassert(parameter != nullptr);
    // The host-facing setter takes a value from 0 to 1, so callers can pass plain units and have
    // them converted here.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
}
} // namespace

void fillDenseProject(QuillonAudioProcessor& processor)
{
    auto& project = *processor.projectState;
    auto& parameters = processor.parameters;
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& events = project.getBeatSlot(0).tracks[(size_t) t];
        events.clear();
        for (int step = 0; step < kNumSteps; ++step)
        {
            BeatEventV3 e;
            e.step = step;
            // Velocities stay within 60 to 119 and differ between tracks: step 7 on track 3 gives
            // 60 + 52 = 112, while step 8 on track 4 wraps round to 60.
            e.velocity = 60 + (step * 7 + t) % 60;
            e.ratchet = step % 8 == 7;
            e.ratchetCount = 3;
            events.push_back(e);
        }
        const auto i = (size_t) t;
        set(parameters.send1[i], 0.5f);
        set(parameters.send2[i], 0.3f);
        set(parameters.send3[i], 0.4f);
    }
    project.getBeat(0).setProperty(keys::StartBeatKey, 0, nullptr);
    project.getBeat(0).setProperty(keys::EndBeatKey, kNumBars - 1, nullptr);
    processor.sendBeatToEngine(0);

    // The effect value rises by four for each bus: bus 0 gets 3, bus 1 gets 7.
    for (size_t bus = 0; bus < parameters.sendSlotEffect.size(); ++bus)
    {
        set(parameters.sendSlotEffect[bus], (float) (3 + 4 * bus));
        set(parameters.sendVolume[bus], -3.0f);
        set(parameters.sendSlotVolume[bus], -6.0f);
    }
    // Shapes repeat after five LFOs and targets after ten, while the track value keeps rising: k =
    // 6 gives shape 1, track 7 and target 7.
    for (size_t k = 0; k < parameters.lfoDepth.size(); ++k)
    {
        set(parameters.lfoShape[k], (float) (k % 5));
        set(parameters.lfoTrack[k], (float) (1 + k));
        set(parameters.lfoTarget[k], (float) (1 + k % 10));
        set(parameters.lfoDepth[k], 0.5f);
    }
    set(parameters.masterLow, 3.0f);
    set(parameters.masterMid, -2.0f);
    set(parameters.masterHigh, 4.0f);
    set(parameters.masterPunch, 0.8f);

    auto cue = EngineCommand::make(EngineCommand::CueBeat);
    cue.beat = 0;
    processor.pushCommand(cue);
}
} // namespace quillon::test
