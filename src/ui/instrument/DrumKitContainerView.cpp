#include "ui/instrument/DrumKitContainerView.h"

namespace quillon
{
DrumKitContainerView::DrumKitContainerView(QuillonAudioProcessor& owner, std::function<void()> closeAction)
    : StandInOverlay("Drum Kits", std::move(closeAction)), processor(owner)
{
    dimsBackdrop = true;
    panelSize = { 640, 420 };
}
} // namespace quillon
