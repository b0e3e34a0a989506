// The selection menus the beat editor opens, and the lock-track menu.
#include "ui/beateditor/BeatEditorContainerView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "patterns/StepClipboardEdits.h"
#include "ui/beateditor/FXSelectionMenu.h"
#include "ui/beateditor/LockSelectionMenu.h"
#include "ui/beateditor/ParamSelectionMenu.h"
#include "ui/beateditor/ReadStepMenuInputs.h"
#include "ui/beateditor/StepMenuDispatch.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
// One seed per opening of a menu, shared by every random item of it.
unsigned drawMenuSeed()
{
    // Each thread has its own generator, seeded on its first call. Later calls continue the same
    // sequence, so menus opened in quick succession do not start again from one seed.
    thread_local juce::Random random;
    thread_local bool seeded = false;
    if (! seeded)
    {
        random.setSeedRandomly();
        seeded = true;
    }
    // A negative draw wraps to a large unsigned value, so -1 becomes 4294967295; no draw is lost
    // or rejected.
    return (unsigned) random.nextInt();
}

// Shows a selection menu at the mouse; its answer runs perform(view, captures, id) only while the
// editor still exists.
template <typename Captures, typename Perform>
void showSelectionMenuOf(BeatEditorContainerView& owner, const MenuModel& menu, Captures captures, Perform perform)
{
    // The captures move into the callback because the menu answers after this function has
    // returned. The choice therefore works on what was gathered when the menu opened, and perform
    // receives the id just as the menu reports it.
    showThemedMenuAsync(menu, juce::PopupMenu::Options(),
                        [view = juce::Component::SafePointer<BeatEditorContainerView>(&owner),
                         captures = std::move(captures), perform](int chosen) {
                            if (view != nullptr)
                                perform(*view, captures, chosen);
                        });
}

// Returns the set positions in ascending order, so { false, true, true } gives 1 and 2. An empty
// result tells the callers that nothing is selected.
template <size_t N>
std::vector<int> indicesOf(const std::array<bool, N>& flags)
{
    std::vector<int> indices;
    for (size_t i = 0; i < N; ++i)
        if (flags[i])
            indices.push_back((int) i);
    return indices;
}
} // namespace

// A negative view track means the view has none yet, so the selected instrument stands in. The
// clamp keeps the result usable as an index.
int BeatEditorContainerView::laneTrack(int viewTrack) const
{
    return std::clamp(viewTrack >= 0 ? viewTrack : processor.selectedInstrument, 0, kNumTracks - 1);
}

// Lanes come back in slot order, each once: slots 5, 2, 5 with both parameters selected give 5, 2.
// A selected parameter that sits in no slot of the track is left out.
std::vector<int> BeatEditorContainerView::selectedLockLanes() const
{
    LockSlotTable slots {};
    projectState.readLockSlots(slots);
    std::vector<int> lanes;
    // The range test must come first, since a slot value outside the parameter range would index
    // past selectedParameters.
    for (int parameter : slots[(size_t) laneTrack(stepLocksView.track)])
        if (parameter >= 0 && parameter < kNumLockParameters && stepLocksView.selectedParameters[(size_t) parameter]
            && std::find(lanes.begin(), lanes.end(), parameter) == lanes.end())
            lanes.push_back(parameter);
    return lanes;
}

// Unlike the three lane menus, this one has no check for an empty selection and opens each time.
// The seed is drawn once here and passed in with the inputs.
void BeatEditorContainerView::showSelectionMenu()
{
    auto inputs = readStepMenuInputs(projectState, processor.parameters, bottomPanel.regionStart, bottomPanel.regionEnd,
                                     loadMotionList(), drawMenuSeed());
    auto built = buildStepSelectionMenu(inputs);
    showSelectionMenuOf(*this, built.menu, std::move(built.captures),
                        [](BeatEditorContainerView& view, const StepMenuCaptures& captures, int chosen) {
                            performStepMenuChoice(view.processor, view.projectState, captures, chosen);
                        });
}

void BeatEditorContainerView::showFXSelectionMenu()
{
    // The selection is read when the menu is asked for; without a selected row no menu opens.
    const auto selected = indicesOf(fxView.selectedRows);
    if (selected.empty())
        return;
    auto built = buildFXSelectionMenu(projectState, selected, bottomPanel.regionStart, bottomPanel.regionEnd);
    showSelectionMenuOf(*this, built.menu, std::move(built.captures),
                        [](BeatEditorContainerView& view, const FXMenuCaptures& captures, int chosen) {
                            performFXMenuChoice(view.projectState, captures, chosen);
                        });
}

void BeatEditorContainerView::showParamSelectionMenu()
{
    // An empty lane selection ends the call before a seed is drawn or a menu built.
    const auto lanes = indicesOf(stepParamsView.selectedLanes);
    if (lanes.empty())
        return;
    auto built = buildParamSelectionMenu(projectState, laneTrack(stepParamsView.track), lanes, bottomPanel.regionStart,
                                         bottomPanel.regionEnd, drawMenuSeed());
    showSelectionMenuOf(*this, built.menu, std::move(built.captures),
                        [](BeatEditorContainerView& view, const ParamMenuCaptures& captures, int chosen) {
                            performParamMenuChoice(view.projectState, captures, chosen);
                        });
}

void BeatEditorContainerView::showLockSelectionMenu()
{
    const auto lanes = selectedLockLanes();
    if (lanes.empty())
        return;
    // The local variable holds the motion list while the builder reads it through a plain pointer,
    // so it must outlive the build call.
    const auto motions = loadMotionList();
    auto built = buildLockSelectionMenu(projectState, laneTrack(stepLocksView.track), lanes, bottomPanel.regionStart,
                                        bottomPanel.regionEnd, motions.get(), drawMenuSeed());
    showSelectionMenuOf(*this, built.menu, std::move(built.captures),
                        [](BeatEditorContainerView& view, const LockMenuCaptures& captures, int chosen) {
                            performLockMenuChoice(view.projectState, view.processor.parameters, captures, chosen);
                        });
}

void BeatEditorContainerView::showMenuOfShownTab()
{
    // Every tab has its own case and there is no default, which lets a compiler warn when a tab is
    // added without a menu.
    switch (getShownTab())
    {
        case BeatEditorTab::fx: showFXSelectionMenu(); break;
        case BeatEditorTab::lock: showLockSelectionMenu(); break;
        case BeatEditorTab::param: showParamSelectionMenu(); break;
        case BeatEditorTab::step: showSelectionMenu(); break;
    }
}

void BeatEditorContainerView::showLockTrackMenu()
{
    // The menu is built from the selected instrument before the button changes its state.
    const auto menu = buildLockTrackMenu(projectState, processor.selectedInstrument);
    // The button shows as open while its menu is.
    lockTrackButton.setToggleState(true, juce::dontSendNotification);
    showThemedMenuAsync(
        menu,
        juce::PopupMenu::Options().withTargetComponent(&lockTrackButton).withMinimumWidth(lockTrackButton.getWidth()),
        [view = juce::Component::SafePointer<BeatEditorContainerView>(this)](int chosen) {
            // The editor may have been closed while the menu was open, and then its button is gone
            // too.
            if (view == nullptr)
                return;
            // The button goes off before the choice is examined, so closing the menu without a
            // choice resets it as well.
            view->lockTrackButton.setToggleState(false, juce::dontSendNotification);
            // Menu ids start at 1 while tracks start at 0: id 3 selects track 2. Id 0 and ids
            // above kNumTracks select nothing.
            if (chosen > 0 && chosen <= kNumTracks && view->onDidSelectLockTrack)
                view->onDidSelectLockTrack(chosen - 1);
        });
}

void BeatEditorContainerView::applyEditToPads(ProjectStateService& state, const std::vector<int>& candidates, int start,
                                              const std::vector<int>& pads, const juce::String& undoName)
{
    // Works only on the state passed in and not on the editor's own members; the undo name goes
    // along with the paste.
    pasteStepClipboard(state, candidates, start, pads, undoName);
}
} // namespace quillon
