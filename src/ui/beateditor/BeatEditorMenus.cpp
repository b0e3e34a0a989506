// The selection menus the beat editor opens.
#include "ui/beateditor/BeatEditorContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/beateditor/ReadStepMenuInputs.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
unsigned drawMenuSeed()
{
    thread_local juce::Random random;
    thread_local bool seeded = false;
    if (! seeded)
    {
        random.setSeedRandomly();
        seeded = true;
    }
    return (unsigned) random.nextInt();
}
} // namespace

void BeatEditorContainerView::showSelectionMenu()
{
    auto inputs = readStepMenuInputs(projectState, processor.parameters, bottomPanel.regionStart,
                                     bottomPanel.regionEnd, loadMotionList(), drawMenuSeed());
    auto built = buildStepSelectionMenu(inputs);
    showThemedMenuAsync(built.menu, juce::PopupMenu::Options(),
                        [view = juce::Component::SafePointer<BeatEditorContainerView>(this),
                         captures = std::move(built.captures)](int chosen) {
                            // What a chosen item does is the step clipboard's and edit dispatch's work;
                            // a menu answered after the editor closed finds no view and does nothing.
                            juce::ignoreUnused(view, captures, chosen);
                        });
}

void BeatEditorContainerView::showLaneSelectionMenu()
{
    // The FX, PARAM and LOCK selection menus come with their lanes.
}
} // namespace quillon
