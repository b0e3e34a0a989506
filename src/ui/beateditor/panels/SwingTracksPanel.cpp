/*
 * Shows which tracks swing and passes clicks on to the project. A click goes through
 * setTrackSwings into the project's flags, and refresh brings the flags and the swing amount back
 * to the screen. Track buttons flip one flag, while "All" and "None" send the whole track list in
 * one call. Closing is left to the owner through onDone.
 */
#include "ui/beateditor/panels/SwingTracksPanel.h"

#include <cmath>

#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "ui/beateditor/panels/PadPanelLayouts.h"
#include "ui/beateditor/panels/PadPanelCommon.h"
#include "ui/beateditor/panels/SetTrackSwings.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/PanelDrawing.h"

namespace quillon
{
namespace
{
// The full index list lets setAll make a single call, hence a single undo step instead of one per
// track.
std::vector<int> everyTrack()
{
    std::vector<int> tracks;
    for (int t = 0; t < kNumTracks; ++t)
        tracks.push_back(t);
    return tracks;
}
} // namespace

SwingTracksPanel::SwingTracksPanel(ProjectStateService& project) : projectState(project)
{
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto button = std::make_unique<KnobStyleButton>(defaultPadNames(t));
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        button->setTooltip(helpText("swing.track"));
        // The new value is the opposite of the project's flag at the moment of the click, not of
        // the button's own toggle state.
        button->onClick = [this, t] { setTrackSwings(projectState, { t }, ! projectState.isTrackSwingOn(t)); };
        addAndMakeVisible(*button);
        trackButtons[(size_t) t] = std::move(button);
    }

    const std::pair<juce::TextButton*, const char*> textButtons[] = { { &allButton, "swing.all" },
                                                                      { &noneButton, "swing.none" },
                                                                      { &doneButton, "swing.done" } };
    for (const auto& [button, helpKey] : textButtons)
    {
        button->setLookAndFeel(&buttonLookAndFeel);
        theme::setFlag(*button, theme::flags::ghost, true);
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        button->setWantsKeyboardFocus(false);
        button->setTooltip(helpText(helpKey));
        addAndMakeVisible(*button);
    }
    allButton.onClick = [this] { setAll(true); };
    noneButton.onClick = [this] { setAll(false); };
    doneButton.onClick = [this] {
        if (onDone)
            onDone();
    };

    // The panel takes the keyboard focus and its text buttons refuse it, so that Esc arrives at
    // keyPressed.
    setWantsKeyboardFocus(true);
    refresh();
}

SwingTracksPanel::~SwingTracksPanel()
{
    // The buttons hold a pointer to buttonLookAndFeel, so they let go of it before the members are
    // destroyed.
    for (auto* button : { &allButton, &noneButton, &doneButton })
        button->setLookAndFeel(nullptr);
}

void SwingTracksPanel::setAll(bool on) { setTrackSwings(projectState, everyTrack(), on); }

void SwingTracksPanel::refresh()
{
    // Without dontSendNotification a changed state would count as a click, and onClick would write
    // the flag back flipped.
    for (int t = 0; t < kNumTracks; ++t)
        trackButtons[(size_t) t]->setToggleState(projectState.isTrackSwingOn(t), juce::dontSendNotification);
    // The swing amount is painted by the panel itself, so its header row needs its own repaint.
    repaint(panelHeaderRow(getWidth(), getHeight()));
}

juce::String SwingTracksPanel::headerValueText() const
{
    // Maps 0..1 onto 50..75 and rounds halves up: 0 gives "50%", 0.5 gives 62.5 and so "63%", 1
    // gives "75%".
    return juce::String((int) std::lround(projectState.swingAmount * 25.0 + 50.0)) + "%";
}

void SwingTracksPanel::paint(juce::Graphics& g)
{
    theme::drawPanel(g, getLocalBounds().toFloat().reduced(0.5f), 10.0f);
    paintPanelHeader(g, getWidth(), "SWING", headerValueText(), 40.0f);
}

void SwingTracksPanel::resized()
{
    const auto layout = swingTracksLayout(getWidth(), getHeight());
    allButton.setBounds(layout.all);
    noneButton.setBounds(layout.none);
    doneButton.setBounds(layout.done);
    for (int t = 0; t < kNumTracks; ++t)
        trackButtons[(size_t) t]->setBounds(layout.tracks[(size_t) t]);
}

bool SwingTracksPanel::keyPressed(const juce::KeyPress& key)
{
    if (! isPlainEscape(key))
        return false;
    if (onDone)
        onDone();
    // Esc counts as handled even with no onDone set, so it does not travel on to the parent; other
    // keys do.
    return true;
}
} // namespace quillon
