// The lock lanes' menus: the lane parameter menu and the motions menu with saving and deleting.
#include "ui/lanes/StepLocksView.h"

#include <algorithm>

#include "engine/parameters/ParameterLockBases.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/LockLaneChoice.h"
#include "model/MotionScope.h"
#include "patterns/MotionFileWriter.h"
#include "patterns/MotionFromLocks.h"
#include "patterns/MotionMenuModel.h"
#include "patterns/MotionOp.h"
#include "patterns/MotionSaveTarget.h"
#include "support/UserFileWriter.h"
#include "ui/lanes/LockLaneMenus.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"
#include "ui/shell/widgets/FileChooserPresenter.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
using SafeView = juce::Component::SafePointer<StepLocksView>;

// Looks at every lock parameter of the track, not just those on the four lanes. The range excludes
// its end and is cut to the pattern, so first 16 with length 32 checks steps 16 to 47 at most.
bool hasLockIn(const locks::Lane& lanes, int track, int first, int length)
{
    if (! ProjectStateService::isTrack(track))
        return false;
    for (int p = 0; p < kNumLockParameters; ++p)
        for (int step = std::max(first, 0); step < std::min(first + length, kNumSteps); ++step)
            if (lanes[track][p][step] != locks::kNoLock)
                return true;
    return false;
}

void warnMotionNotSaved(juce::Component* view, const juce::String& message)
{
    ConfirmBoxRequest warning;
    warning.icon = juce::MessageBoxIconType::WarningIcon;
    warning.title = "Motion not saved";
    warning.message = message;
    showConfirmBoxAsync(warning, view, {});
}

// Writes a saved motion, or says that it could not.
void writeSavedMotion(juce::Component* view, const juce::File& target, const motion::Template& motion)
{
    // The folder is created first because the chosen path may not exist yet. Whether a warning
    // appears depends on the result of the write alone.
    target.getParentDirectory().createDirectory();
    const auto written = motionfile::write(target, motion);
    if (written.failed())
        warnMotionNotSaved(view,
                           "Could not write " + target.getFullPathName() + " (" + userfile::reasonOf(written) + ")");
}
} // namespace

juce::Rectangle<int> StepLocksView::menuTargetArea() const
{
    // Without a callback the menu opens against the whole view.
    return getMenuTargetArea ? getMenuTargetArea() : getScreenBounds();
}

// Does nothing for a parameter that is not on a lane. The menu needs the lane's position, because
// the choice replaces what that lane shows.
void StepLocksView::_showSlotMenu(int param)
{
    const auto at = std::find(laneParameters.begin(), laneParameters.end(), param);
    if (at == laneParameters.end() || ! isLockParam(param))
        return;
    const int lane = (int) (at - laneParameters.begin());
    const int lockCount = countLocksOnAllPads(projectState, track, param);
    const auto menu = buildLockSlotMenu(track, lane, param, lockCount, laneParameters, renderedPad);

    const auto layout = geometry();
    const bool zoomed = zoomedParameter == param;
    const auto box = zoomed ? layout.zoomedLane() : layout.lane(lane);
    // Uses the same boxes and font as hitHeader, so the menu opens at the chevron that was
    // clicked.
    const auto anchor =
        layout.chevronAnchor(box, zoomed, laneLabelFont(param).getStringWidthFloat(locks::lockParameter(param).name));
    // The target is a small area starting 4 pixels left of and above the anchor: an anchor at 60,
    // 50 gives a corner at 56, 46. It is in view coordinates and converted to the screen below.
    const juce::Rectangle<int> area((int) std::lround(anchor.x - 4.0f), (int) std::lround(anchor.y - 4.0f), 17, 14);
    const auto options =
        juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(localAreaToGlobal(area));

    // The track and lane are fixed when the menu opens, since the view may show another track by
    // the time an item is chosen. Ids are parameter numbers plus one, because 0 means the menu was
    // dismissed: id 1 picks parameter 0.
    showThemedMenuAsync(menu, options, [safe = SafeView(this), chosenTrack = track, lane](int id) {
        if (safe == nullptr || id <= 0)
            return;
        chooseLockLaneParameter(safe->projectState, chosenTrack, lane, id - 1);
    });
}

void StepLocksView::_showMotionsMenu()
{
    // Loaded again at each opening, so motions saved or deleted since the last time are taken into
    // account.
    motions = loadMotionList();
    const auto scope = motionScope(projectState, beat, bar, applyToWholePattern);

    MotionsMenuInputs inputs;
    inputs.trackName = defaultPadNames(track);
    inputs.wholePattern = applyToWholePattern;
    inputs.scopeBars = scope.length / kStepsPerBar;
    inputs.renderedPad = renderedPad;
    // Checks the same range that _saveMotion reads, which can differ from the scope itself because
    // motionSaveBars decides the number of bars. Keep the two in step, or saving could be offered
    // with nothing to save.
    inputs.hasLocksToSave = hasLockIn(locks, track, scope.first, motionSaveBars(scope.length) * kStepsPerBar);
    inputs.laneMask.assign(kNumLockParameters, false);
    for (int p : laneParameters)
        if (isLockParam(p))
            inputs.laneMask[(size_t) p] = true;

    const auto menu = buildMotionsMenu(*motions, inputs);
    auto screen = menu.toScreenMenu(*motions, inputs, [safe = SafeView(this)](int index, bool highlighted) {
        if (safe != nullptr)
            safe->onMotionHover(index, highlighted);
    });
    const auto options = juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(menuTargetArea());

    // The callback holds the list the menu was built from, so an id still points to the same
    // motion even if the view has loaded a newer list in the meantime.
    showThemedMenuAsync(menu.whole, std::move(screen), options, [safe = SafeView(this), list = motions](int id) {
        if (safe == nullptr)
            return;
        auto& view = *safe;
        // Runs for a dismissed menu too, before the id is looked at; a preview whose item never
        // reported the pointer leaving would otherwise stay on the lanes.
        if (view.previewMotion != -1)
        {
            view.previewMotion = -1;
            view.repaint();
        }
        const int count = (int) list->templates.size();
        if (id == motionsmenu::shownBarId || id == motionsmenu::wholePatternId)
        {
            // Choosing a scope closes the menu, so it is opened again with inputs computed for the
            // new scope.
            view.applyToWholePattern = id == motionsmenu::wholePatternId;
            view._showMotionsMenu();
        }
        else if (id == motionsmenu::saveId)
            view._saveMotion();
        else if (id >= motionsmenu::firstDeleteId && id - motionsmenu::firstDeleteId < count)
        {
            // The list the menu was built from names the file, whatever the view holds now.
            view.motions = list;
            view._deleteMotion(id - motionsmenu::firstDeleteId);
        }
        else if (id >= motionsmenu::firstMotionId && id - motionsmenu::firstMotionId < count
                 && id < motionsmenu::firstDeleteId)
        {
            const auto& motion = list->templates[(size_t) (id - motionsmenu::firstMotionId)];
            // The pad, bar or loop may have changed while the menu was open, so the scope is
            // worked out again and the motion goes to what is shown now.
            const auto scopeNow = motionScope(view.projectState, view.beat, view.bar, view.applyToWholePattern);
            // Stays empty when the track is not valid. Otherwise it lists the scope's steps on the
            // shown track, cut to the pattern's range.
            StepSelection steps;
            if (ProjectStateService::isTrack(view.track))
                for (int s = std::max(scopeNow.first, 0); s < std::min(scopeNow.first + scopeNow.length, kNumSteps);
                     ++s)
                    steps[view.track].push_back(s);
            view.projectState.applyLockEdit("Motion: " + juce::String::fromUTF8(motion.name.c_str()), steps,
                                            motionOp(motion, loopStartStep(view.projectState, view.beat),
                                                     readLockBases(view.processor.parameters)));
        }
    });
}

// Moving between items gives two reports, and the new item may report before the old one. A leave
// therefore clears the preview only if it still belongs to that item: entering 3 and then leaving
// 2 keeps 3.
void StepLocksView::onMotionHover(int index, bool highlighted)
{
    const int before = previewMotion;
    if (highlighted)
        previewMotion = index;
    else if (previewMotion == index)
        previewMotion = -1;
    if (previewMotion != before)
        repaint();
}

void StepLocksView::_saveMotion()
{
    const auto folder = getUserMotionsFolder();
    folder.createDirectory();
    const auto scope = motionScope(projectState, beat, bar, applyToWholePattern);
    // The motion is taken from the locks before the dialog opens, so edits or a change of pad
    // while it is open do not alter what is saved.
    auto motion = motionFromLocks(locks, track, scope.first, motionSaveBars(scope.length), baseValues);

    SaveDialogRequest request;
    request.title = "Save locks as motion";
    request.initialFile = folder.getChildFile(defaultPadNames(track) + " motion.kvmotion");
    request.filePatterns = "*.kvmotion";
    showSaveDialogAsync(request, motionChooser, [safe = SafeView(this), motion](const juce::File& chosen) mutable {
        if (safe == nullptr || chosen == juce::File())
            return;
        // The typed name is turned into the real target, which may be refused with a message for
        // the user. The motion's name also comes from this target, so it is only set afterwards.
        const auto target = motionSaveTarget(chosen);
        if (target.refusal.isNotEmpty())
        {
            warnMotionNotSaved(safe.getComponent(), target.refusal);
            return;
        }
        motion.name = target.name.toStdString();
        // The dialog asked about the name as typed; the file it becomes (with the extension, or
        // the motion that already has the name) was never part of that question.
        if (target.replacesUnasked)
        {
            showConfirmBoxAsync(replaceFileQuestion("Replace motion", target.file), safe.getComponent(),
                                [safe, file = target.file, motion](bool confirmed) {
                                    // The view can close while the question is open, so it is
                                    // checked again here; nothing is written without a yes.
                                    if (safe != nullptr && confirmed)
                                        writeSavedMotion(safe.getComponent(), file, motion);
                                });
            return;
        }
        writeSavedMotion(safe.getComponent(), target.file, motion);
    });
}

void StepLocksView::_deleteMotion(int index)
{
    // The templates and files lists run in parallel, so the index must fit both. An entry with an
    // empty file has nothing on disk to delete and is ignored.
    if (motions == nullptr || index < 0 || index >= (int) motions->templates.size()
        || index >= (int) motions->files.size() || motions->files[(size_t) index] == juce::File())
        return;
    // The file is fixed now: a list reloaded while the box is open cannot redirect the deletion.
    const auto file = motions->files[(size_t) index];
    ConfirmBoxRequest question;
    question.title = "Delete motion";
    question.message = "Delete the saved motion " + motionItemText(motions->templates[(size_t) index]) + "?";
    question.confirmText = "Delete";
    question.cancelText = "Cancel";
    // Deletes only after a yes and while the view still exists. The loaded list is not changed
    // here; the next opening of the menu loads it again.
    showConfirmBoxAsync(question, this, [safe = SafeView(this), file](bool confirmed) {
        if (safe != nullptr && confirmed)
            motionfile::deleteSavedMotion(file, getUserMotionsFolder());
    });
}
} // namespace quillon
