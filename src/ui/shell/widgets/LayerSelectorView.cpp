/*
 * Shows three toggle chips and reads them as a bit mask; the chips' own toggle states are the only
 * record of the selection. A click toggles its chip first and then reaches chipClicked, which
 * undoes an empty selection and reports the mask through onChange.
 */
#include "ui/shell/widgets/LayerSelectorView.h"

#include <algorithm>

#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/widgets/ThreeInARow.h"

namespace quillon
{
LayerSelectorView::LayerSelectorView()
    : tooltips { helpText("gen.layer.notes"), helpText("gen.layer.locks"), helpText("gen.layer.fx") }
{
    const std::array<const char*, 3> texts { "Notes", "Locks", "FX" };
    for (size_t i = 0; i < chips.size(); ++i)
    {
        auto& chip = chips[i];
        chip.setButtonText(texts[i]);
        chip.setTooltip(tooltips[i]);
        chip.setClickingTogglesState(true);
        theme::setFlag(chip, theme::flags::chip, true);
        chip.setLookAndFeel(&lookAndFeel);
        chip.onClick = [this, i] { chipClicked((int) i); };
        addAndMakeVisible(chip);
    }
}

// lookAndFeel is declared after the chips and so is destroyed before them; they must let go of it
// first.
LayerSelectorView::~LayerSelectorView()
{
    for (auto& chip : chips)
        chip.setLookAndFeel(nullptr);
}

int LayerSelectorView::mask() const
{
    int m = 0;
    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i].getToggleState())
            m |= 1 << i;
    return m;
}

void LayerSelectorView::showMask(int m)
{
    chips[0].setToggleState((m & 1) != 0, juce::dontSendNotification);
    chips[1].setToggleState((m & 2) != 0, juce::dontSendNotification);
    // For masks 0 to 7 this is the same as testing bit 2.
    chips[2].setToggleState(m >= 4, juce::dontSendNotification);
}

void LayerSelectorView::setLayerHeld(int index, bool held)
{
    if (index < 0 || index >= (int) chips.size() || isLayerHeld(index) == held)
        return;
    auto& chip = chips[(size_t) index];
    theme::setFlag(chip, theme::flags::allHeld, held);
    // Built from the stored text each time, so the held line is not appended twice.
    const auto& own = tooltips[(size_t) index];
    chip.setTooltip(held ? own + "\n" + helpText("gen.layer.held") : own);
    chip.repaint();
}

bool LayerSelectorView::isLayerHeld(int index) const
{
    return index >= 0 && index < (int) chips.size() && theme::hasFlag(chips[(size_t) index], theme::flags::allHeld);
}

void LayerSelectorView::chipClicked(int index)
{
    // The click has already switched the last lit chip off. Turning it back on without a
    // notification avoids a second call here; onChange still runs, with the mask as it was before
    // the click.
    if (mask() == 0)
        chips[(size_t) index].setToggleState(true, juce::dontSendNotification);
    if (onChange)
        onChange(mask());
}

void LayerSelectorView::resized()
{
    // The 8 is two gaps of 4: a width of 200 gives chips of 192 / 3 = 64.
    const auto boxes = threeInARow(0, 0, getWidth(), getHeight(), (getWidth() - 8) / 3, 4);
    for (size_t i = 0; i < chips.size(); ++i)
        chips[i].setBounds(boxes[i]);
}
} // namespace quillon
