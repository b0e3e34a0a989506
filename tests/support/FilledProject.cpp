/*
 * Gives a processor a project whose pads, tracks and parameters mostly carry values worked out
 * from their own index, so that a value lost or swapped in a save and load shows up.
 * fillWholeProject runs fillPad for each pad, then sets track, project, parameter and kit values,
 * partly through the project service and partly by writing processor members directly. savedText
 * and loadText carry the processor's state block to text and back.
 */
#include "support/FilledProject.h"

#include <algorithm>

#include "engine/state/ExtraState.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/LockSlotTable.h"
#include "model/PadContentKeys.h"

namespace quillon::test
{
namespace
{
void fillPad(ProjectStateService& service, int beat)
{
    BeatTracks events;
    LegacyBeatTracks legacy;
    std::vector<int> tracks;
    for (int t = 0; t < kNumTracks; ++t)
    {
        tracks.push_back(t);
        for (int k = 0; k < 4; ++k)
        {
            BeatEventV3 event;
            // The modulos keep the values in range: offset 0 to 20, velocity 1 to 127,
            // ratchetCount 2 to 4. Pad 5, track 2, k 1 gets offset 8, velocity 47 and a ratchet
            // with count 2.
            event.step = (beat + t * 3 + k * 32) % kNumSteps;
            event.offset = (beat + t + k) % 21;
            event.velocity = 1 + (beat * 7 + t * 5 + k) % 127;
            event.ratchet = (beat + k) % 3 == 0;
            event.ratchetCount = 2 + (t + k) % 3;
            events[(size_t) t].push_back(event);
        }
        // Steps wrap at kNumSteps, so a later k can land on an earlier step. Sorting before the
        // legacy copy is made gives both lists the same order.
        std::sort(events[(size_t) t].begin(), events[(size_t) t].end(),
                  [](const auto& a, const auto& b) { return a.step < b.step; });
        for (const auto& e : events[(size_t) t])
            legacy[(size_t) t].push_back({ e.step, e.offset, e.velocity });
    }
    service.undoManager.beginNewTransaction("Fill pad " + juce::String(beat));
    service.setBeatTracks(beat, 32, tracks, legacy, events, {});

    // Each row gets one cell of 1 to 4, which stands out from the zeros around it.
    BeatFXRows rows {};
    for (int r = 0; r < kNumFXRows; ++r)
        rows[(size_t) r][(size_t) ((beat * 5 + r * 17) % kNumSteps)] = (uint8_t) (1 + (beat + r) % 4);
    service.writeBeatFXLanes(beat, {}, rows, "FX " + juce::String(beat), true);

    std::vector<LockChange> changes;
    for (int t = 0; t < kNumTracks; ++t)
        changes.push_back({ t, kDefaultLockSlots[(size_t) t][(size_t) (beat % 4)], (beat * 3 + t) % kNumSteps,
                            (uint8_t) (1 + (beat * 13 + t * 11) % 255) });
    service.applyLockChanges(beat, changes, "Locks " + juce::String(beat), true);

    service.setBeatPitch(beat, 40 + 2 * beat);
}
} // namespace

void fillWholeProject(QuillonAudioProcessor& processor)
{
    auto& service = *processor.projectState;

    for (int b = 0; b < kNumPads; ++b)
    {
        fillPad(service, b);
        processor.setBeatLocked(b, b % 3 == 1);
    }

    for (int t = 0; t < kNumTracks; ++t)
    {
        service.setTrackPitch(t, 60 + t);
        service.setTrackMidiRouted(t, t % 4 == 1);
        // 5 and 16 share no factor, so twelve tracks get twelve different channels within 1 to 16:
        // track 3 gets 16, track 4 gets 5.
        service.setTrackMidiChannel(t, 1 + (t * 5) % 16);
        service.setSampleRegion(t, { 0.05f * (float) t, 1.0f - 0.02f * (float) t, t % 2 == 0, t % 3 == 0 }, true);
    }
    service.setTrackMute(2, true);
    service.setTrackMute(9, true);
    service.setSelectedBeat(5);

    juce::ValueTree names(keys::PadNames);
    for (int p = 0; p < kNumPads; ++p)
        names.setProperty(padNameKey(p), "Pad name " + juce::String(p) + " & <co>", nullptr);
    // Appending through the undo manager makes this an undoable edit; the properties set with
    // nullptr leave no history.
    service.getProjectState().appendChild(names, &service.undoManager);
    service.getProjectState().setProperty(keys::presetName, "Filled \"all\"", nullptr);

    // Each parameter at a fraction of its own; the Pad parameter shows the selected pad.
    int i = 0;
    for (auto* parameter : processor.getParameters())
    {
        // Counting before the skip ties each value to the parameter's place in the list. Values
        // run from 0.01 to 0.97, clear of both ends of the range: the third parameter gets 0.15.
        ++i;
        if (parameter == processor.parameters.pad)
            continue;
        parameter->setValueNotifyingHost((float) ((i * 37) % 97 + 1) / 100.0f);
    }
    *processor.parameters.pad = 6;

    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        // Cycles through -1, 0, 1 and 2. The cast comes first because an unsigned 0 - 1 would
        // wrap.
        processor.trackSamples.customKitOption[t] = (int) t % 4 - 1;
        processor.trackSamples.customKitPath[t] = "/samples/track " + juce::String((int) t) + "/hit's.wav";
        processor.kitActions.kitTrackLocked[t] = t % 2 == 1;
    }
    processor.kitActions.kitName = "Dusty kit";
    processor.kitActions.kitIsUser = true;
    // parseXML returns null for malformed text and the result is dereferenced at once, so this
    // literal must stay well formed.
    processor.kitActions.kitComparisonText = quillon::kitComparisonText(
        *juce::parseXML("<KorvantaKit name=\"Dusty kit\" order=\"3\"><Track index=\"0\" sample=\"a.wav\"/>"
                        "<SendBuses reverb=\"0.5\"/></KorvantaKit>"));
    processor.kitActions.kitFolderPath = "/home/someone/Sounds";
    processor.kitActions.kitUseFactory = false;
    processor.kitActions.kitUseExternal = true;
    processor.kitActions.kitOnePack = true;
}

juce::String savedText(QuillonAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block.toString();
}

void loadText(QuillonAudioProcessor& processor, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating zero, which is left out here: "abc" passes 3 bytes, not
    // 4.
    processor.setStateInformation(utf8.getAddress(), (int) utf8.sizeInBytes() - 1);
}
} // namespace quillon::test
