#pragma once

#include "ui/shell/widgets/StandInOverlay.h"

class QuillonAudioProcessor;

namespace quillon
{
// The kit panel over the whole window with a dimmed backdrop, as far as it is built: its panel and
// close button; the kit view's place takes the keyboard focus when it opens.
class DrumKitContainerView : public StandInOverlay
{
public:
    DrumKitContainerView(QuillonAudioProcessor& processor, std::function<void()> onClose);

    QuillonAudioProcessor& processor;
};
} // namespace quillon
