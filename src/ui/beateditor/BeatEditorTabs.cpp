/*
 * Turns the tab flags into one tab, and a tab into the set of children to show.
 */
#include "ui/beateditor/BeatEditorTabs.h"

namespace quillon
{
BeatEditorTabChildren childrenShownOnTab(BeatEditorTab tab)
{
    BeatEditorTabChildren shown;
    shown.rows = tab == BeatEditorTab::step;
    shown.stepParams = tab == BeatEditorTab::param;
    shown.stepLocks = tab == BeatEditorTab::lock;
    shown.fx = tab == BeatEditorTab::fx;
    // Both lane tabs work on one track, so they share the track button.
    shown.lockTrack = tab == BeatEditorTab::param || tab == BeatEditorTab::lock;
    return shown;
}

BeatEditorTab shownTab(bool fxTabActive, bool lockTabActive, bool paramTabActive)
{
    // The first set flag wins, even if others are set too.
    if (fxTabActive)
        return BeatEditorTab::fx;
    if (lockTabActive)
        return BeatEditorTab::lock;
    if (paramTabActive)
        return BeatEditorTab::param;
    return BeatEditorTab::step;
}
} // namespace quillon
