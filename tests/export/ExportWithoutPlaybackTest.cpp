#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportService.h"
#include "support/CapturedOutput.h"
#include "support/DrumSounds.h"
#include "support/ExportRun.h"
#include "support/FilledProject.h"
#include "support/HeadlessHost.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

// Exports of a processor the host has not prepared, or has released (a muted or frozen track),
// against the same project exported while it plays.
namespace quillon::test
{
namespace
{
struct Rendered
{
    ExportOutcome outcome;
    float peak = 0.0f;
    std::vector<int> onsets;
};

// Frames where the louder channel reaches a ninth of the peak after 512 frames below it (the
// file's start counts as silence before it): the starts of the hits.
std::vector<int> onsetsOf(const WavContents& wav, float peak)
{
    std::vector<float> level(wav.left.size());
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = std::max(std::abs(wav.left[i]), i < wav.right.size() ? std::abs(wav.right[i]) : 0.0f);

    std::vector<int> onsets;
    const float low = peak / 9.0f;
    for (size_t i = 0; i < level.size(); ++i)
        if (level[i] >= low
            && std::all_of(level.begin() + (std::ptrdiff_t)(i < 512 ? 0 : i - 512), level.begin() + (std::ptrdiff_t) i,
                           [low](float l) { return l < low; }))
            onsets.push_back((int) i);
    return onsets;
}

// Exports pad 0's mix through the processor's own export service, measures the file and removes
// it, so the next processor renders anew instead of finding it.
Rendered exportMix(QuillonAudioProcessor& processor)
{
    AudioExportService service(processor, *processor.projectState);
    Rendered rendered;
    rendered.outcome = runExport(service, 0, -1, true);
    if (rendered.outcome.file.isEmpty())
        return rendered;

    const juce::File file(rendered.outcome.file);
    const auto wav = readWav(file);
    for (size_t i = 0; i < wav.left.size(); ++i)
        rendered.peak = std::max({ rendered.peak, std::abs(wav.left[i]), std::abs(wav.right[i]) });
    rendered.onsets = onsetsOf(wav, rendered.peak);
    file.deleteFile();
    return rendered;
}

// A project whose kick is a user sample at 48 kHz mono, which the engine takes only converted,
// and whose snare is the factory one: kicks on steps 0 and 8, snares on 4 and 12 of one bar.
juce::String projectWithConvertedKick(const juce::File& kick)
{
    PlayingHost playing;
    auto& processor = playing.processor;
    EXPECT_TRUE(writeAudioFile(kick, drumsounds::sine(48000.0, 110.0, 0.3, 20.0), 48000.0));
    processor.kitActions.selectKitUserSample(0, kick.getFullPathName());
    fillPad(processor, 0, 0, { 0, 8 });
    fillPad(processor, 0, 2, { 4, 12 });
    return savedText(processor);
}

void expectSameAudio(const Rendered& rendered, const Rendered& reference)
{
    ASSERT_TRUE(rendered.outcome.file.isNotEmpty()) << rendered.outcome.failure;
    EXPECT_NEAR(20.0 * std::log10(rendered.peak / reference.peak), 0.0, 0.5);
    ASSERT_EQ(rendered.onsets.size(), reference.onsets.size());
    for (size_t i = 0; i < rendered.onsets.size(); ++i)
        EXPECT_NEAR(rendered.onsets[i], reference.onsets[i], 32) << "hit " << i;
}
} // namespace

TEST(ExportWithoutPlayback, RendersWhatPlayingRendersBeforePrepareToPlayAndAfterReleaseResources)
{
    TemporaryUserFolder files;
    const auto kick = files.root().getChildFile("kick48k.wav");
    const auto project = projectWithConvertedKick(kick);

    Rendered reference;
    {
        PlayingHost playing;
        loadText(playing.processor, project);
        playing.host.render(playing.host.blockSize());
        reference = exportMix(playing.processor);
    }
    ASSERT_TRUE(reference.outcome.file.isNotEmpty()) << reference.outcome.failure;
    ASSERT_GT(reference.peak, 0.1f);
    ASSERT_EQ(reference.onsets.size(), 4u);

    {
        SCOPED_TRACE("never prepared");
        TemporaryUserFolder folder;
        CapturedOutput quiet;
        HeadlessHost host(44100.0, 512, HeadlessHost::Preparation::none);
        loadText(host.processor(), project);
        quiet.finish();
        expectSameAudio(exportMix(host.processor()), reference);
    }
    {
        SCOPED_TRACE("released");
        PlayingHost playing;
        loadText(playing.processor, project);
        playing.host.render(playing.host.blockSize());
        playing.processor.releaseResources();
        expectSameAudio(exportMix(playing.processor), reference);
    }
}

TEST(ExportWithoutPlayback, AKitSampleThatCannotBeReadFailsTheRenderAndSaysSo)
{
    TemporaryUserFolder folder;
    const auto damaged = folder.root().getChildFile("damaged.wav");
    ASSERT_TRUE(damaged.replaceWithText("RIFF but no sound"));

    CapturedOutput quiet;
    HeadlessHost host(44100.0, 512, HeadlessHost::Preparation::none);
    quiet.finish();
    auto& processor = host.processor();
    processor.trackSamples.customKitOption[0] = 0;
    processor.trackSamples.customKitPath[0] = damaged.getFullPathName();
    fillPad(processor, 0, 0, { 0, 8 });

    AudioExportService service(processor, *processor.projectState);
    const auto target = service.exportFileFor(0, "Mix", ".wav");
    CapturedOutput captured;
    const auto outcome = runExport(service, 0, -1, true);
    EXPECT_EQ(outcome.failure, "Failed");
    EXPECT_NE(
        captured.err().find(
            ("Sample of track 1 not usable (the file cannot be read): " + damaged.getFullPathName()).toStdString()),
        std::string::npos)
        << captured.err();
    EXPECT_FALSE(target.exists());
}
} // namespace quillon::test
