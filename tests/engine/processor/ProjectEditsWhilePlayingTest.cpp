// Editing the playing pad through the project, end to end with the factory sounds: an edit is
// heard from the next step it touches exactly as if the pad had always held it, an edit that
// changes nothing sends nothing, and a hundred edits in a row leave no click, gap or stuck note.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/EventBuilders.h"
#include "support/OutputChecks.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
constexpr int blockSize = 512;
constexpr int controlPeriod = 32;
// Renders of the same content agree to the last bit; this only allows for float noise.
constexpr float sameOutput = 1.0e-6f;

struct PadContent
{
    std::vector<std::pair<int, BeatEventList>> tracks;
};

// Kick on steps 0 and 8, snare on 4 and 12.
PadContent initialContent() { return { { { 0, hitsAt({ 0, 8 }) }, { 2, hitsAt({ 4, 12 }) } } }; }

void fillPadWith(QuillonAudioProcessor& processor, int pad, const PadContent& content, int bars = 1)
{
    setPadLoopBars(processor, pad, 0, bars - 1);
    for (const auto& [track, events] : content.tracks)
        editPadTrack(processor, pad, track, events);
}

// A host playing pad 0 from the first step, with the commands of its set-up applied.
struct Playing
{
    explicit Playing(const PadContent& content, int bars = 1)
    {
        fillPadWith(fixture.processor, 0, content, bars);
        startPlayingPad(fixture, 0);
    }

    PlayingHost fixture { 44100.0, blockSize };
    HeadlessHost& host = fixture.host;
    QuillonAudioProcessor& processor = fixture.processor;
};

StepSelection selectionOf(int track, std::vector<int> steps)
{
    StepSelection selection;
    selection[track] = std::move(steps);
    return selection;
}

bool applyStepEdit(QuillonAudioProcessor& processor, int track, int step, const stepedit::EventEdit& edit)
{
    return processor.projectState->applyStepEdit("Edit", selectionOf(track, { step }), edit, true, 0);
}

stepedit::EventEdit addHitOnSelectedSteps(int velocity)
{
    return [velocity](std::vector<BeatEventV3>& events, const std::vector<int>& steps, int) {
        for (const int s : steps)
            events.push_back(hit(s, velocity));
    };
}

stepedit::EventEdit setVelocityOfSelectedSteps(int velocity)
{
    return [velocity](std::vector<BeatEventV3>& events, const std::vector<int>& steps, int) {
        for (auto& e : events)
            if (std::find(steps.begin(), steps.end(), e.step) != steps.end())
                e.velocity = velocity;
    };
}

// Where a new hit of `track` on `step` first sounds: the step, the silence at the head of the
// track's sample, and at most a control period of the engine.
std::pair<int, int> onsetWindow(QuillonAudioProcessor& processor, int track, int step)
{
    const int lead =
        firstSoundingFrame(processor.formatManager, juce::File(processor.trackSamples.layerPaths[(size_t) track][0]));
    const int from = firstSampleOfStep(step) + lead;
    return { from, from + controlPeriod };
}

} // namespace

TEST(ProjectEditsWhilePlaying, AnEditIsHeardFromTheNextStepItTouchesAsIfThePadHadAlwaysHeldIt)
{
    // The edit comes in during step 2 of the first bar; two bars are played.
    const int editAt = 22 * blockSize;
    const int rendered = 2 * samplesPerBarAt120;
    ASSERT_GT(editAt, firstSampleOfStep(2));
    ASSERT_LT(editAt, firstSampleOfStep(3));

    auto withTrack = [](PadContent content, int track, BeatEventList events) {
        content.tracks.emplace_back(track, std::move(events));
        return content;
    };
    // Pad 0 for a bar, then pad 1 (pad 0 and a tom on step 2): the content of a two-bar pad.
    PadContent twoBars = initialContent();
    twoBars.tracks = { { 0, hitsAt({ 0, 8, 16, 24 }) }, { 2, hitsAt({ 4, 12, 20, 28 }) }, { 6, hitsAt({ 18 }) } };

    struct Case
    {
        const char* name;
        std::function<void(QuillonAudioProcessor&, HeadlessHost&)> edit;
        size_t commands; // what the edit puts on the command queue
        PadContent heardContent; // what a pad that always held the edit plays
        int heardBars;
        int changedTrack, changedStep; // the first hit the edit changes
        int fadeInAt = -1; // a requested pad switch fades the sequence in over 128 samples
    };
    const Case cases[] = {
        { "a hit added by replacing the track",
          [](QuillonAudioProcessor& p, HeadlessHost&) { editPadTrack(p, 0, 6, hitsAt({ 6 })); }, 28,
          withTrack(initialContent(), 6, hitsAt({ 6 })), 1, 6, 6 },
        { "a hit added by a step edit",
          [](QuillonAudioProcessor& p, HeadlessHost&) {
              ASSERT_TRUE(applyStepEdit(p, 6, 6, addHitOnSelectedSteps(100)));
          },
          1, withTrack(initialContent(), 6, hitsAt({ 6 })), 1, 6, 6 },
        { "the snare muted",
          [](QuillonAudioProcessor& p, HeadlessHost&) { p.projectState->setTrackMute(2, true); },
          1,
          { { { 0, hitsAt({ 0, 8 }) } } },
          1,
          2,
          4 },
        { "pad 2 picked by the host",
          [](QuillonAudioProcessor& p, HeadlessHost& h) { h.setParameter(*p.parameters.pad, 2.0f); }, 0, twoBars, 2, 6,
          16 + 2, firstSampleOfStep(16) },
    };

    Playing unedited(initialContent());
    unedited.host.render(rendered);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Playing edited(initialContent());
        fillPadWith(edited.processor, 1, withTrack(initialContent(), 6, hitsAt({ 2 })));
        edited.host.render(editAt);
        ASSERT_EQ(edited.processor.engineHost.commandQueue.sizeApprox(), 0u);
        c.edit(edited.processor, edited.host);
        EXPECT_EQ(edited.processor.engineHost.commandQueue.sizeApprox(), c.commands);
        edited.host.render(rendered - editAt);

        Playing always(c.heardContent, c.heardBars);
        always.host.render(rendered);

        EXPECT_GT(always.host.peak(), 0.1f);
        if (c.fadeInAt < 0)
        {
            EXPECT_LE(largestDifference(edited.host, always.host, 0, rendered), sameOutput);
        }
        else
        {
            // Only the fade after the switch tells the two apart; it is the first change heard.
            const int fadeEnd = c.fadeInAt + 128;
            EXPECT_LE(largestDifference(edited.host, always.host, 0, c.fadeInAt), sameOutput);
            EXPECT_LE(largestDifference(edited.host, always.host, fadeEnd, rendered), sameOutput);
            const int faded = firstDifference(edited.host, unedited.host, 0.0f, 0, rendered);
            EXPECT_GE(faded, c.fadeInAt);
            EXPECT_LT(faded, fadeEnd);
            continue;
        }
        const auto [from, to] = onsetWindow(edited.processor, c.changedTrack, c.changedStep);
        const int changed = firstDifference(edited.host, unedited.host, 0.0f, 0, rendered);
        EXPECT_GE(changed, from);
        EXPECT_LT(changed, to);
    }
}

TEST(ProjectEditsWhilePlaying, AnEditThatChangesNothingSendsNothingAndIsNotHeard)
{
    const int editAt = 22 * blockSize;

    struct Case
    {
        const char* name;
        std::function<void(QuillonAudioProcessor&)> before; // the state the edit finds, set before playing
        std::function<void(QuillonAudioProcessor&, HeadlessHost&)> edit;
    };
    const Case cases[] = {
        { "a step edit that leaves every event as it was", nullptr,
          [](QuillonAudioProcessor& p, HeadlessHost&) {
              EXPECT_FALSE(applyStepEdit(p, 2, 4, setVelocityOfSelectedSteps(100)));
          } },
        { "a step edit of a step without events", nullptr,
          [](QuillonAudioProcessor& p, HeadlessHost&) {
              EXPECT_FALSE(applyStepEdit(p, 2, 5, setVelocityOfSelectedSteps(20)));
          } },
        { "muting a soloed track", [](QuillonAudioProcessor& p) { p.projectState->setTrackSolo(2, true, false); },
          [](QuillonAudioProcessor& p, HeadlessHost&) { p.projectState->setTrackMute(2, true); } },
        { "the host picks the pad that plays", nullptr,
          [](QuillonAudioProcessor& p, HeadlessHost& h) { h.setParameter(*p.parameters.pad, 1.0f); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PlayingHost> hosts[2];
        for (auto& fixture : hosts)
        {
            fixture = std::make_unique<PlayingHost>(44100.0, blockSize);
            fillPadWith(fixture->processor, 0, initialContent());
            if (c.before)
                c.before(fixture->processor);
            startPlayingPad(*fixture, 0);
            fixture->host.render(editAt);
            ASSERT_EQ(fixture->processor.engineHost.commandQueue.sizeApprox(), 0u);
        }
        auto& edited = *hosts[0];
        auto& unedited = *hosts[1];

        c.edit(edited.processor, edited.host);
        EXPECT_EQ(edited.processor.engineHost.commandQueue.sizeApprox(), 0u);
        for (auto& fixture : hosts)
            fixture->host.render(samplesPerBarAt120 - editAt);

        EXPECT_EQ(edited.processor.player.playingBeat.load(), 0);
        EXPECT_EQ(edited.processor.player.cue, -1);
        EXPECT_GT(unedited.host.peak(), 0.1f);
        EXPECT_LE(largestDifference(edited.host, unedited.host, 0, samplesPerBarAt120), sameOutput);
    }
}

TEST(ProjectEditsWhilePlaying, AHundredEditsInARowLeaveNoClickGapOrStuckNote)
{
    // Kick, snare, a MIDI track on channel 10 whose notes span the edits, and a tom on steps 12
    // and 14 that the edits keep changing before the play head gets there.
    auto content = [](int tomVelocity) {
        PadContent c = initialContent();
        c.tracks.emplace_back(3, hitsAt({ 1, 5, 9, 13 }));
        c.tracks.emplace_back(6, BeatEventList { hit(12, tomVelocity), hit(14) });
        return c;
    };
    auto routeToMidi = [](QuillonAudioProcessor& p) {
        p.projectState->setTrackMidiRouted(3, true);
        p.projectState->setTrackMidiChannel(3, 10);
    };

    PlayingHost edited(44100.0, blockSize);
    routeToMidi(edited.processor);
    fillPadWith(edited.processor, 0, content(60));
    startPlayingPad(edited, 0);
    const auto framesBefore = edited.processor.engineHost.liveEngine.framesPerformed.load();

    // One edit per block over the first ten steps. The kick that already sounded on step 0 is
    // taken out and put back while it rings; the tom's step 12 gets a new velocity each time,
    // through both editing paths.
    constexpr int edits = 100;
    auto& processor = edited.processor;
    edited.host.render(blockSize);
    for (int k = 0; k < edits; ++k)
    {
        const int velocity = 20 + k;
        switch (k % 4)
        {
            case 0: editPadTrack(processor, 0, 0, hitsAt({ 8 })); break;
            case 1: editPadTrack(processor, 0, 0, hitsAt({ 0, 8 })); break;
            case 2: ASSERT_TRUE(applyStepEdit(processor, 6, 12, setVelocityOfSelectedSteps(velocity))); break;
            default: editPadTrack(processor, 0, 6, { hit(12, velocity), hit(14) }); break;
        }
        edited.host.render(blockSize);
    }
    ASSERT_LT(edited.host.numCollected(), firstSampleOfStep(12)) << "the edits end before the tom plays";
    const int rendered = 2 * samplesPerBarAt120;
    edited.host.render(rendered - edited.host.numCollected());

    // The same final content, played without edits.
    PlayingHost always(44100.0, blockSize);
    routeToMidi(always.processor);
    fillPadWith(always.processor, 0, content(20 + edits - 1));
    startPlayingPad(always, 0);
    always.host.render(rendered);

    ASSERT_EQ(edited.host.numCollected(), rendered);
    EXPECT_TRUE(allFinite(edited.host));
    EXPECT_GT(always.host.peak(), 0.1f);
    EXPECT_LE(largestDifference(edited.host, always.host, 0, rendered), sameOutput);
    EXPECT_LE(largestJump(edited.host, 0, rendered), largestJump(always.host, 0, rendered) + sameOutput)
        << "a click larger than any note makes";
    // Every block reached the engine.
    EXPECT_EQ(edited.processor.engineHost.liveEngine.framesPerformed.load() - framesBefore,
              always.processor.engineHost.liveEngine.framesPerformed.load() - framesBefore);

    // The MIDI track's notes start at the same samples. A new event list ends the notes still on
    // (so none can be left hanging), so under edits a note may end early but never late, and
    // once stopped none is left on.
    for (auto* fixture : { &edited, &always })
    {
        fixture->host.transport().playing = false;
        fixture->host.render(blockSize);
    }
    const auto ons = midiSamples(edited.host, 0x99);
    const auto offs = midiSamples(edited.host, 0x89);
    const auto heardOffs = midiSamples(always.host, 0x89);
    EXPECT_EQ(ons, midiSamples(always.host, 0x99));
    EXPECT_EQ(ons.size(), 8u);
    ASSERT_EQ(offs.size(), ons.size()) << "a note left on";
    ASSERT_EQ(heardOffs.size(), ons.size());
    for (size_t i = 0; i < ons.size(); ++i)
    {
        EXPECT_GT(offs[i], ons[i]) << "note " << i;
        EXPECT_LE(offs[i], heardOffs[i]) << "note " << i;
        if (i + 1 < ons.size())
            EXPECT_LT(offs[i], ons[i + 1]) << "note " << i;
    }
}

TEST(ProjectEditsWhilePlaying, MovingAStepAcrossThePlayPositionPlaysItOnce)
{
    // A MIDI track with a hit on every step of a one-bar loop; two bars are played, and step 5 is
    // moved 300 samples after its straight time, between it and its swung or offset time.
    auto setSwing = [](QuillonAudioProcessor& p, HeadlessHost& h, float swing) {
        h.setParameter(*p.parameters.swing, swing);
        p.timerCallback();
    };
    // An offline bounce: the host's automation, and no message-loop turn after it.
    auto automateSwing = [](QuillonAudioProcessor& p, HeadlessHost& h, float swing) {
        h.setParameter(*p.parameters.swing, swing);
    };
    auto setOffsetOfStep5 = [](QuillonAudioProcessor& p, int offset) {
        ASSERT_TRUE(applyStepEdit(p, 0, 5, [offset](std::vector<BeatEventV3>& events, const std::vector<int>&, int) {
            for (auto& e : events)
                if (e.step == 5)
                    e.offset = offset;
        }));
    };
    using Change = std::function<void(QuillonAudioProcessor&, HeadlessHost&)>;
    struct Case
    {
        const char* name;
        Change before, during;
        size_t playedBefore; // notes before the change
    };
    const Case cases[] = {
        { "swing 0 to 0.5 after the step played", [&](auto& p, auto& h) { setSwing(p, h, 0.0f); },
          [&](auto& p, auto& h) { setSwing(p, h, 0.5f); }, 6 },
        { "swing 0.5 to 0 before the swung step played", [&](auto& p, auto& h) { setSwing(p, h, 0.5f); },
          [&](auto& p, auto& h) { setSwing(p, h, 0.0f); }, 5 },
        { "swing automated 0 to 0.5 after the step played", [&](auto& p, auto& h) { automateSwing(p, h, 0.0f); },
          [&](auto& p, auto& h) { automateSwing(p, h, 0.5f); }, 6 },
        { "swing automated 0.5 to 0 before the swung step played", [&](auto& p, auto& h) { setSwing(p, h, 0.5f); },
          [&](auto& p, auto& h) { automateSwing(p, h, 0.0f); }, 5 },
        { "offset 0 to 12 after the step played", [](auto&, auto&) {}, [&](auto& p, auto&) { setOffsetOfStep5(p, 12); },
          6 },
        { "offset 12 to 0 before the late step played", [&](auto& p, auto&) { setOffsetOfStep5(p, 12); },
          [&](auto& p, auto&) { setOffsetOfStep5(p, 0); }, 5 },
    };
    const int changeAt = firstSampleOfStep(5) + 300;
    const int rendered = 2 * samplesPerBarAt120;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayingHost fixture(44100.0, 256);
        auto& processor = fixture.processor;
        processor.projectState->setTrackMidiRouted(0, true);
        processor.projectState->setTrackMidiChannel(0, 10);
        fillPadWith(processor, 0, { { { 0, hitsAt(stepRange(0, 15)) } } });
        c.before(processor, fixture.host);
        startPlayingPad(fixture, 0);

        fixture.host.render(changeAt);
        ASSERT_EQ(midiSamples(fixture.host, 0x99).size(), c.playedBefore);
        c.during(processor, fixture.host);
        fixture.host.render(rendered - changeAt);

        const auto ons = midiSamples(fixture.host, 0x99);
        EXPECT_EQ(ons.size(), 32u);
        // A doubled step would come 31 ms after the first; the closest notes here are half a
        // step (62 ms) apart.
        for (size_t i = 1; i < ons.size(); ++i)
            EXPECT_GT(ons[i] - ons[i - 1], 2000) << "note " << i;
    }
}
} // namespace quillon::test
