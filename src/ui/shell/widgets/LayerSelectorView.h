#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/theme/SegmentedSelectorLookAndFeel.h"

namespace quillon
{
// The generator's three layer chips, Notes (bit 0), Locks (bit 1) and FX (bit 2). Any mix can be
// on, but never none: switching off the last chip leaves it on.
class LayerSelectorView : public juce::Component
{
public:
    LayerSelectorView();
    ~LayerSelectorView() override;

    std::function<void(int)> onChange;
    std::array<juce::TextButton, 3> chips;
    std::array<juce::String, 3> tooltips;
    SegmentedSelectorLookAndFeel lookAndFeel;

    int mask() const;
    // Shows a mask without calling onChange.
    void showMask(int mask);
    // Marks chip `index` as having every lane held (its look and a longer tooltip); a chip already
    // marked so is left alone.
    void setLayerHeld(int index, bool held);
    bool isLayerHeld(int index) const;

    void resized() override;

private:
    void chipClicked(int index);
};
} // namespace quillon
