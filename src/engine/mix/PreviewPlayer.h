#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

#include "support/PreviewClipQueue.h"

namespace quillon
{
// Browser previews: the message thread hands clips to the audio thread, which plays each once over
// the output and hands it back to be freed. A new clip or a stop fades the playing one out.
class PreviewPlayer
{
public:
    PreviewPlayer() = default;

    // Message thread. Hands the clip to the audio thread, or leaves it with the caller when it is
    // empty or the queue is full.
    void playPreviewClip(std::unique_ptr<preview::Clip>& clip);
    // Message thread: frees the clips the audio thread has finished with; returns whether there were any.
    bool freeRetiredPreviewClips();

    // Audio thread: adds the previews to the block, played at `hostRate`.
    void mixPreviews(juce::AudioBuffer<float>& buffer, double hostRate) noexcept;

    // Clips to the audio thread, and back once played.
    preview::ClipQueue previewClipQueue { 16 };
    preview::ClipQueue retiredClipQueue { 32 };
    std::atomic<bool> previewActive { false };
    // The sample browser stops the preview by counting this up.
    std::atomic<int> previewStopCount { 0 };
    // Set by the browser on the message thread, read by the audio thread.
    std::atomic<float> previewGain { 1.0f };

private:
    bool retirePreviewClip(std::unique_ptr<preview::Clip>& clip) noexcept;
    void returnStashedPreviewClips() noexcept;
    int previewStashRoom() const noexcept;

    // The audio thread's preview clips: the one playing, the one fading out after a stop or a new
    // clip, and those it has finished with while the return queue was full (sent back at a later
    // block), so that no clip is ever lost.
    static constexpr int previewStashSize = 8;
    std::unique_ptr<preview::Clip> previewClip;
    double previewPosition = 0.0;
    std::unique_ptr<preview::Clip> fadingClip;
    double fadingPosition = 0.0;
    int fadeSamplesLeft = 0;
    int previewStopSeen = 0;
    std::array<std::unique_ptr<preview::Clip>, previewStashSize> previewStash;

    JUCE_DECLARE_NON_COPYABLE(PreviewPlayer)
};
} // namespace quillon
