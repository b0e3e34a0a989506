// Browser previews: the hand-over of clips on the message thread, and the audio thread's mix of
// them, which never allocates, locks or waits.
#include "engine/mix/PreviewPlayer.h"

#include "engine/mix/PositionStep.h"

namespace quillon
{
namespace
{
// Adds the clip from `position` on, `gainAt(i)` giving the gain of output sample i; false once the
// clip has ended. The neighbour of the last sample is itself.
template <typename GainAt>
bool addClip(const preview::Clip& clip, double& position, double hostRate, juce::AudioBuffer<float>& buffer,
             int numSamples, GainAt&& gainAt) noexcept
{
    const auto length = (int) juce::jmin(clip.left.size(), clip.right.size());
    const double step = positionStep(clip.sampleRate, hostRate);
    auto* left = buffer.getWritePointer(0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const int i0 = (int) position;
        if (i0 >= length)
            return false;
        const float gain = gainAt(i);
        const int i1 = juce::jmin(i0 + 1, length - 1);
        const auto frac = (float) (position - i0);
        left[i] += gain * (clip.left[(size_t) i0] + frac * (clip.left[(size_t) i1] - clip.left[(size_t) i0]));
        if (right != nullptr)
            right[i] += gain * (clip.right[(size_t) i0] + frac * (clip.right[(size_t) i1] - clip.right[(size_t) i0]));
        position += step;
    }
    return (int) position < length;
}
} // namespace

int PreviewPlayer::previewStashRoom() const noexcept
{
    int room = 0;
    for (const auto& kept : previewStash)
        room += kept == nullptr ? 1 : 0;
    return room;
}

bool PreviewPlayer::retirePreviewClip(std::unique_ptr<preview::Clip>& clip) noexcept
{
    if (clip == nullptr)
        return true;
    if (retiredClipQueue.tryEnqueue(clip.get()))
    {
        clip.release();
        return true;
    }
    // The return queue is full: the clip stays with the audio thread until there is room.
    for (auto& kept : previewStash)
        if (kept == nullptr)
        {
            kept = std::move(clip);
            return true;
        }
    return false;
}

void PreviewPlayer::returnStashedPreviewClips() noexcept
{
    for (auto& kept : previewStash)
        if (kept != nullptr && retiredClipQueue.tryEnqueue(kept.get()))
            kept.release();
}

void PreviewPlayer::mixPreviews(juce::AudioBuffer<float>& buffer, double hostRate) noexcept
{
    returnStashedPreviewClips();
    if (hostRate <= 0.0 || buffer.getNumChannels() < 1)
        return;

    const int fadeLength = juce::jmax(1, (int) (hostRate * 0.005));

    // A block can hand back every clip it takes but the last, the clip fading out, the one playing
    // and the new one: a clip is taken only while all of them could be kept when the return queue
    // is full. Clips left in the queue wait for a later block.
    std::unique_ptr<preview::Clip> arrived;
    preview::Clip* incoming = nullptr;
    while (previewStashRoom() >= (arrived != nullptr ? 4 : 3) && previewClipQueue.tryDequeue(incoming))
    {
        retirePreviewClip(arrived); // queued behind a newer one: never played
        arrived.reset(incoming);
    }

    const int stops = previewStopCount.load(std::memory_order_relaxed);
    const bool stopNow = stops != previewStopSeen && (arrived != nullptr || previewStashRoom() >= 3);
    if (stopNow)
        previewStopSeen = stops;

    if (arrived != nullptr || stopNow)
    {
        if (previewClip != nullptr)
        {
            retirePreviewClip(fadingClip);
            fadingClip = std::move(previewClip);
            fadingPosition = previewPosition;
            fadeSamplesLeft = fadeLength;
        }
        if (arrived != nullptr)
        {
            previewClip = std::move(arrived);
            previewPosition = 0.0;
            previewActive.store(true, std::memory_order_relaxed);
        }
    }

    const int n = buffer.getNumSamples();
    const bool playing = previewClip != nullptr
                         && addClip(*previewClip, previewPosition, hostRate, buffer, n,
                                    [this](int) noexcept { return previewGain.load(std::memory_order_relaxed); });
    if (! playing)
        retirePreviewClip(previewClip);

    bool fading = false;
    if (fadingClip != nullptr)
    {
        const int fadeStart = fadeSamplesLeft;
        const int fadeSamples = juce::jmin(n, fadeStart);
        fading = addClip(*fadingClip, fadingPosition, hostRate, buffer, fadeSamples, [&](int i) noexcept {
            return previewGain.load(std::memory_order_relaxed) * (float) (fadeStart - i) / (float) fadeLength;
        });
        fadeSamplesLeft = fadeStart - fadeSamples;
        fading = fading && fadeSamplesLeft > 0;
        if (! fading)
        {
            fadeSamplesLeft = 0;
            retirePreviewClip(fadingClip);
        }
    }

    if (! playing && ! fading && previewClipQueue.peek() == nullptr)
        previewActive.store(false, std::memory_order_relaxed);
}

bool PreviewPlayer::freeRetiredPreviewClips()
{
    bool freed = false;
    preview::Clip* clip = nullptr;
    while (retiredClipQueue.tryDequeue(clip))
    {
        std::unique_ptr<preview::Clip> played(clip);
        freed = true;
    }
    return freed;
}

void PreviewPlayer::playPreviewClip(std::unique_ptr<preview::Clip>& clip)
{
    freeRetiredPreviewClips();

    if (clip == nullptr || juce::jmin(clip->left.size(), clip->right.size()) == 0)
        return;

    // A full queue leaves the clip with the caller.
    if (! previewClipQueue.tryEnqueue(clip.get()))
        return;

    clip.release();
    previewActive.store(true);
}
} // namespace quillon
