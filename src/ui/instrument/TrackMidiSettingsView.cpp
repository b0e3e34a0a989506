/*
 * Edits the MIDI channel and note of one track and sounds or learns notes meanwhile. Choices made
 * with the slider, keyboard, reset button or learning are written to the ProjectStateService, and
 * setTrack reads them back when another track is shown. Preview notes go to the processor as
 * commands, with heldNote and heldNoteChannel recording the one that still needs its note-off. One
 * timer, run by updateTimer, serves both learning and waiting note commands. Changing the track,
 * hiding the view and destroying it all end the held note and the learning.
 */
#include "ui/instrument/TrackMidiSettingsView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/NoteNames.h"
#include "model/Sizes.h"
#include "model/ProjectStateService.h"
#include "ui/instrument/TrackMidiChannel.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

namespace
{
constexpr int kLearnTickMs = 33;

constexpr const char* resetIcon = R"(<path d="M7 7l10 10M17 7L7 17" fill="none" stroke="currentColor" )"
                                  R"(stroke-width="2" stroke-linecap="round"/>)";
constexpr const char* downIcon = R"(<path d="M15 6l-6 6 6 6" fill="none" stroke="currentColor" )"
                                 R"(stroke-width="1.75" stroke-linecap="round" stroke-linejoin="round"/>)";
constexpr const char* upIcon = R"(<path d="M9 6l6 6-6 6" fill="none" stroke="currentColor" )"
                               R"(stroke-width="1.75" stroke-linecap="round" stroke-linejoin="round"/>)";
} // namespace

// Both arguments are kept as references and used again in the destructor, so they must outlive the
// view. The lambda passes pushCommand's result back to the sender, whose hasPending() later
// decides whether the timer has to run.
TrackMidiSettingsView::TrackMidiSettingsView(QuillonAudioProcessor& owner, ProjectStateService& project)
    : processor(owner), projectState(project), noteLearn(owner.pitchListen, owner.lastNoteOn),
      notes([&owner](EngineCommand& command) { return owner.pushCommand(command); })
{
    for (auto* caption : { &channelCaption, &pitchCaption })
    {
        caption->setFont(theme::Fonts::regular(12.0f));
        caption->setColour(juce::Label::textColourId, Palette::textSecondary);
        caption->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*caption);
    }
    noteLabel.setFont(theme::Fonts::regular(16.0f));
    noteLabel.setColour(juce::Label::textColourId, Palette::accent);
    noteLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(noteLabel);

    channelSlider.setLookAndFeel(&knobLookAndFeel);
    channelSlider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    channelSlider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 16);
    channelSlider.textFromValueFunction = [](double value) { return midichannel::textFromValue(value); };
    channelSlider.valueFromTextFunction = [](const juce::String& text) { return midichannel::valueFromText(text); };
    // Range and starting value are set before onValueChange is assigned, so building the view
    // writes no channel to the project.
    channelSlider.setRange(1.0, 16.0, 1.0);
    channelSlider.setValue(1.0, juce::dontSendNotification);
    channelSlider.setTooltip(helpText("midi.channel"));
    // Reads track when the value changes, so the handler follows setTrack without being assigned
    // again.
    channelSlider.onValueChange = [this] {
        projectState.setTrackMidiChannel(track, midichannel::fromValue(channelSlider.getValue()));
    };
    addAndMakeVisible(channelSlider);

    const std::tuple<KnobStyleButton*, const char*, const char*> buttons[] = {
        { &resetButton, resetIcon, "midi.reset" },
        { &octaveDownButton, downIcon, "midi.down" },
        { &octaveUpButton, upIcon, "midi.up" },
        { &learnButton, nullptr, "midi.learn" },
    };
    for (const auto& [button, icon, helpKey] : buttons)
    {
        // LEARN has no icon in the list, so its icon member is left untouched.
        if (icon != nullptr)
            button->icon.emplace<theme::SvgIcon>(icon);
        button->setTooltip(helpText(helpKey));
        addAndMakeVisible(*button);
    }
    // Unlike a key press, a reset changes the note without sounding it.
    resetButton.onClick = [this] {
        const int note = defaultTrackPitch(track);
        projectState.setTrackPitch(track, note);
        showNote(note);
    };
    octaveDownButton.onClick = [this] {
        keyboard.scrollOctaves(-1);
        keyboard.repaint();
    };
    octaveUpButton.onClick = [this] {
        keyboard.scrollOctaves(1);
        keyboard.repaint();
    };
    // The button flips its state before onClick runs, so onLearnClicked sees the new state.
    learnButton.setClickingTogglesState(true);
    learnButton.onClick = [this] { onLearnClicked(); };

    // Has to agree with the 3 that showNote passes to noteName, or keyboard and label would name
    // octaves differently.
    keyboard.setOctaveForMiddleC(3);
    keyboard.setTooltip(helpText("midi.key"));
    keyboard.onNoteDown = [this](int note) { onKeyDown(note); };
    keyboard.onNoteUp = [this](int) { onKeyUp(); };
    addAndMakeVisible(keyboard);
}

TrackMidiSettingsView::~TrackMidiSettingsView()
{
    // The first two calls can start the timer again through updateTimer, so stopTimer has to come
    // after them. The retry between gives a refused note-off a last chance, as no tick will
    // follow.
    releaseHeldNote();
    _cancelLearn();
    notes.retry();
    stopTimer();
    // The slider does not own its look and feel, so the link is cut before the members are
    // destroyed.
    channelSlider.setLookAndFeel(nullptr);
}

void TrackMidiSettingsView::setTrack(int t)
{
    // Learning must be cancelled before track changes: the code to release is made from track, and
    // afterwards it would be the new track's.
    releaseHeldNote();
    _cancelLearn();
    track = std::clamp(t, 0, kNumTracks - 1);
    // Set without notification, or showing a track would write its channel back to the project.
    channelSlider.setValue(projectState.getTrackMidiChannel(track), juce::dontSendNotification);
    channelSlider.updateText();
    showNote(projectState.getTrackPitch(track));
}

void TrackMidiSettingsView::showNote(int note)
{
    keyboard.setSelectedNote(note);
    noteLabel.setText(noteName(note, 3), juce::dontSendNotification);
}

void TrackMidiSettingsView::onKeyDown(int note)
{
    // A key pressed while another is held (a missed release) ends that one first.
    releaseHeldNote();
    projectState.setTrackPitch(track, note);
    showNote(note);
    // The channel is kept with the note, so the note-off goes where the note-on went even if the
    // slider is turned while the key is down.
    heldNoteChannel = projectState.getTrackMidiChannel(track);
    heldNote = note;
    notes.noteOn(heldNoteChannel, heldNote);
}

void TrackMidiSettingsView::onKeyUp() { releaseHeldNote(); }

void TrackMidiSettingsView::releaseHeldNote()
{
    // -1 means no note is held, so a second call, such as hiding the view after the key was
    // released, sends nothing.
    if (heldNote == -1)
        return;
    notes.noteOff(heldNoteChannel, heldNote);
    heldNote = -1;
    // If the note-off was refused it is now pending, and the timer must run to send it again.
    updateTimer();
}

void TrackMidiSettingsView::onLearnClicked()
{
    if (! learnButton.getToggleState())
    {
        _cancelLearn();
        return;
    }
    // Learning is tied to the shown track's code, which timerCallback checks on each tick while
    // LEARN is on.
    noteLearn.start(NoteLearn::trackCode(track));
    learnButton.setToggleState(true, juce::dontSendNotification);
    updateTimer();
}

void TrackMidiSettingsView::_cancelLearn()
{
    noteLearn.release(NoteLearn::trackCode(track));
    // The toggle is the view's only record that it is learning, so it must be off before
    // updateTimer reads it.
    learnButton.setToggleState(false, juce::dontSendNotification);
    updateTimer();
}

void TrackMidiSettingsView::updateTimer()
{
    if (learnButton.getToggleState() || notes.hasPending())
    {
        // Starting a running timer again would restart its interval, and repeated calls could put
        // off the next tick.
        if (! isTimerRunning())
            startTimer(kLearnTickMs);
    }
    else
    {
        stopTimer();
    }
}

void TrackMidiSettingsView::timerCallback()
{
    // Comes before the learning part, which can return early, so waiting note commands get their
    // try on each tick.
    notes.retry();
    if (learnButton.getToggleState())
    {
        const int code = NoteLearn::trackCode(track);
        if (! noteLearn.holds(code))
        {
            // Another view took the target, or it was cleared: our learning ends, theirs goes on.
            _cancelLearn();
            return;
        }
        const int learned = noteLearn.learnedNoteFor(code);
        // Anything outside the MIDI note range is passed over. Learning stays on after a hit, so a
        // later note replaces this one.
        if (learned >= 0 && learned <= 127)
        {
            projectState.setTrackPitch(track, learned);
            showNote(learned);
        }
    }
    // Stops the timer once learning is off and the retry above has left nothing pending.
    updateTimer();
}

void TrackMidiSettingsView::onHidden()
{
    releaseHeldNote();
    // Only our own learning: a pitch selector learning the same track's note keeps its own.
    if (isLearning())
        _cancelLearn();
    // What is still refused after this stays with the timer, which goes on running while the view
    // is hidden.
    notes.retry();
}

void TrackMidiSettingsView::resized()
{
    const int w = getWidth(), h = getHeight();
    // The channel column takes a sixth of the width but at least 72, and never more than there is:
    // 600 gives 100, 300 gives 72, 60 gives 60.
    const int b = std::min(w, std::max(72, w / 6));
    channelCaption.setBounds(0, 0, b, std::min(h, 12));
    channelSlider.setBounds(b / 6, 12, b - 2 * (b / 6), 48);
    pitchCaption.setBounds(b, 0, w - b, 12);

    // One centred row: X, <, the note, >, LEARN; each piece shrinks to what is left.
    const int rowWidth = std::min(198, std::max(w - b, 0));
    // The limit of 198 is the sum of the widths and gaps passed to place below, so they have to
    // change together. With w = 600 and b = 100 the row starts at 100 + (500 - 198) / 2 = 251.
    int x = b + (std::max(w - b, 0) - rowWidth) / 2;
    int left = rowWidth;
    // Takes width from the left: with 100 units, two buttons and their gaps use 52, the note gets
    // 48 of its 56, and the last two buttons get none.
    const auto place = [&](juce::Component* piece, int width, int gapAfter) {
        const int used = std::min(width, left);
        if (piece != nullptr)
            piece->setBounds(x, 25, used, 22);
        x += used;
        left -= used;
        const int gap = std::min(gapAfter, left);
        x += gap;
        left -= gap;
    };
    place(&resetButton, 22, 4);
    place(&octaveDownButton, 22, 4);
    place(&noteLabel, 56, 4);
    place(&octaveUpButton, 22, 12);
    place(&learnButton, 52, 0);

    // The keyboard takes what lies below the 64 units of controls; the maximum keeps its size from
    // going negative in a small view.
    keyboard.setBounds(2, 64, std::max(w - 4, 0), std::max(h - 64, 0));
}
} // namespace quillon
