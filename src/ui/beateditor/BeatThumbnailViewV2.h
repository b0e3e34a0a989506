#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/beateditor/BeatThumbnailViewV2Delegate.h"
#include "ui/beateditor/PadStripRules.h"

namespace quillon
{
// One pad of the pad strip: its number, name, queued countdown, MIDI-note badge and lock button.
// Every gesture acts on the press and goes to the delegate; the strip writes the marks through the
// setters, which repaint only on a change. A pad is also a drop target for the strip's own pads.
class BeatThumbnailViewV2 : public juce::Component,
                            public juce::DragAndDropTarget,
                            public juce::SettableTooltipClient
{
public:
    BeatThumbnailViewV2(int index, BeatThumbnailViewV2Delegate* delegate);
    ~BeatThumbnailViewV2() override;

    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;

    // Only a pad of the same strip, carrying its own index as plain decimal text, and not this one.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // Opens the inline name editor over the name area; `callback` gets the text when the rename
    // is committed (Return or focus loss), never on Escape.
    void beginRename(std::function<void(const juce::String&)> callback);
    // Ends the rename on the next turn of the message loop; a second end while one is posted does
    // nothing.
    void _endRename(bool commit);

    // Mark setters; each returns whether the mark changed.
    bool setSelected(bool on);
    bool setQueuedMark(const padstrip::QueuedMark& mark);
    bool setEmpty(bool on);
    bool setLocked(bool on);
    bool setMidiMode(bool on);
    bool setNoteLearnTarget(bool on);
    bool setNoteText(const juce::String& text);
    bool setPadName(const juce::String& text);

    juce::Rectangle<int> getNameArea() const;
    juce::Rectangle<int> getBadgeArea() const;
    // The part under `p`: 2 lock button, 1 note badge (MIDI mode only), 0 body.
    int partAt(juce::Point<int> p) const;
    void refreshTooltip();

    const int index;
    BeatThumbnailViewV2Delegate* const delegate;

    std::unique_ptr<juce::Drawable> lockIcon;
    juce::Colour lockIconColour { juce::Colours::white };
    juce::String noteText;
    juce::String name;

    std::unique_ptr<juce::TextEditor> renameEditor;
    std::function<void(const juce::String&)> onRename;
    bool isEndingRename = false;

    juce::Point<int> mouseDownPosition;
    bool isDragging = false;
    int hoverPart = 0;
    bool isDropTarget = false;
    bool isSelected = false;
    bool isQueued = false;
    bool isQueueBlink = false;
    int queueCountdown = 0;
    bool isEmpty = true;
    bool isLocked = false;
    bool isMidiMode = false;
    bool isNoteLearnTarget = false;

private:
    bool acceptsDrop(const SourceDetails& details) const;
    // Writes a mark; on a change refreshes the tooltip when it shows the mark, and repaints.
    template <typename T>
    bool changeMark(T& field, const T& value, bool tooltipShowsIt);
    void setHoverPart(int part);

    JUCE_DECLARE_NON_COPYABLE(BeatThumbnailViewV2)
};
} // namespace quillon
