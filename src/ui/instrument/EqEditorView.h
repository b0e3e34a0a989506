#pragma once

#include "ui/shell/widgets/StandInOverlay.h"

class QuillonAudioProcessor;

namespace quillon
{
// The five-band EQ editor of one track over the beat editor and the pad strip, as far as it is
// built: its titled panel, the track it edits and its close button.
class EqEditorView : public StandInOverlay
{
public:
    EqEditorView(QuillonAudioProcessor& processor, int track, std::function<void(int)> onTrackChanged,
                 std::function<void()> onClose);

    QuillonAudioProcessor& processor;
    const int track;
    std::function<void(int)> onTrackChanged;
};
} // namespace quillon
