#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class QuillonAudioProcessor;

namespace quillon
{
class ProjectStateService;

// The three side panels under the pad grid (the master strip, the pad-note panel and the
// swing-tracks panel), as the pad strip drives them: it places and shows them, starts and stops
// the pad-note panel's learning and asks the panels to refresh. The panels call back through the
// three functions the strip sets.
class PadStripPanels
{
public:
    virtual ~PadStripPanels() = default;

    virtual juce::Component& getMasterStrip() = 0;
    virtual juce::Component& getPadNotePanel() = 0;
    virtual juce::Component& getSwingTracksPanel() = 0;

    // The pad whose note the pad-note panel learns, -1 when none, and whether it learns now.
    virtual int getLearningPad() const = 0;
    virtual bool isLearning() const = 0;
    // The panel learns `pad`: its learning pad, refresh, learning flag, LEARN toggle, repaint and
    // its timer (restarted when running). The strip has taken the listen word already.
    virtual void startLearning(int pad) = 0;
    // The panel stops: timer, learning flag and LEARN toggle off, repaint, learning pad -1. The
    // strip gives the listen word back and handles the close itself.
    virtual void stopLearning() = 0;

    virtual void refreshPadNotePanel() = 0;
    virtual void refreshSwingTracksPanel() = 0;

    // Set by the strip: the pad-note panel closes, the master strip asks to edit the swinging
    // tracks, the swing-tracks panel is done.
    std::function<void()> onPadNotesClosed;
    std::function<void()> onEditSwing;
    std::function<void()> onSwingDone;
};

// The panels a new strip holds: the master strip, the pad-note panel and the swing-tracks panel.
std::unique_ptr<PadStripPanels> makePadStripPanels(QuillonAudioProcessor& processor, ProjectStateService& projectState);
} // namespace quillon
