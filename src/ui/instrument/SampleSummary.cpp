/*
 * Reduces an audio file to peaks and zero sides in one pass over fixed-size pieces, then answers
 * peak queries from the stored stretches without the file. The reader returns a complete summary
 * or null: every early exit drops the one being built.
 */
#include "ui/instrument/SampleSummary.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/OutsideAudio.h"
#include "support/SoundFormats.h"
#include "ui/instrument/RegionGestures.h"

namespace quillon
{
SamplePeak SampleSummary::peakBetween(int channel, double from, double to) const noexcept
{
    if (channel < 0 || channel >= numChannels() || channels[(size_t) channel].empty())
        return {};
    const auto& peaks = channels[(size_t) channel];
    const int n = (int) peaks.size();
    const int first = std::clamp((int) std::floor(from * n), 0, n - 1);
    // Covers at least one stretch, however narrow the range: with n = 100, 0.501 to 0.502 gives
    // first 50 and end 51. As first is at most n - 1, the clamp's bounds stay in order.
    const int end = std::clamp((int) std::ceil(to * n), first + 1, n);
    SamplePeak peak = peaks[(size_t) first];
    for (int i = first + 1; i < end; ++i)
    {
        peak.low = std::min(peak.low, peaks[(size_t) i].low);
        peak.high = std::max(peak.high, peaks[(size_t) i].high);
    }
    return peak;
}

std::shared_ptr<const SampleSummary> readSampleSummary(const juce::File& file, const std::function<bool()>& shouldStop)
{
    // Only a regular file whose header promises no more than it can hold is opened: a FIFO or
    // device would block the read forever, a forged length would size the summary after it.
    juce::AudioFormatManager formats;
    sample::registerSoundFormats(formats);
    const auto reader = sample::openOutsideAudio(formats, file);
    if (reader == nullptr || reader->lengthInSamples < 1 || reader->numChannels < 1 || reader->sampleRate <= 0.0)
        return nullptr;

    auto summary = std::make_shared<SampleSummary>();
    const juce::int64 frames = reader->lengthInSamples;
    const int channels = (int) reader->numChannels;
    summary->sampleRate = reader->sampleRate;
    summary->frames = frames;
    const auto buckets = (juce::int64) std::min<juce::int64>(SampleSummary::kBuckets, frames);
    // Rounded up, so the stretches never outnumber kBuckets: 10000 frames give 3 per stretch and
    // 3334 stretches, the last holding one frame.
    const juce::int64 framesPerBucket = (frames + buckets - 1) / buckets;
    summary->channels.assign((size_t) channels,
                             std::vector<SamplePeak>((size_t) ((frames + framesPerBucket - 1) / framesPerBucket)));
    // A longer file leaves zeroSides empty, and snapAfterDrag then keeps the ends where they were
    // dragged.
    const bool snaps = frames <= regiongestures::kMaxSnapFrames;
    if (snaps)
        summary->zeroSides.reserve(frames);

    // Read in pieces, so that a long file needs no full-length buffer.
    constexpr int chunk = 65536;
    juce::AudioBuffer<float> buffer(channels, chunk);
    std::vector<float> sum((size_t) chunk);
    for (juce::int64 offset = 0; offset < frames; offset += chunk)
    {
        // Asked once per piece, so a stop waits for one read at most.
        if (shouldStop && shouldStop())
            return nullptr;
        const int n = (int) std::min<juce::int64>(chunk, frames - offset);
        if (! reader->read(&buffer, 0, n, offset, true, true))
            return nullptr;
        std::fill(sum.begin(), sum.begin() + n, 0.0f);
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* in = buffer.getReadPointer(ch);
            auto& peaks = summary->channels[(size_t) ch];
            for (int i = 0; i < n; ++i)
            {
                const juce::int64 frame = offset + i;
                auto& peak = peaks[(size_t) (frame / framesPerBucket)];
                // The first frame sets both values; widening the default 0..0 instead would
                // stretch a peak of 0.2..0.5 down to 0. The test uses the frame's place in the
                // file, as a stretch may run across two pieces.
                if (frame % framesPerBucket == 0)
                    peak = { in[i], in[i] };
                else
                {
                    peak.low = std::min(peak.low, in[i]);
                    peak.high = std::max(peak.high, in[i]);
                }
                sum[(size_t) i] += in[i];
            }
        }
        // Waits for the channel loop, since the sum is complete only then: 0.25 and -0.5 make
        // -0.25, the low side.
        if (snaps)
            for (int i = 0; i < n; ++i)
                summary->zeroSides.push(sum[(size_t) i] <= 0.0f);
    }
    return summary;
}
} // namespace quillon
