/*
 * Paints the export panel and turns mouse presses on its cards into render requests and file
 * drags. mouseDown notes which card was pressed, mouseUp treats a release near that point as a
 * click that asks for a file, and mouseDrag hands a finished file to the installed external drag.
 * Audio and stem results come back later through showExportedFile and showFailedExport, while MIDI
 * is written within the mouse call itself. openForPad has to run first for each pad, since reports
 * are matched against the pad it stores.
 */
#include "ui/editor/export/WaveformExportOverlay.h"

#include "ui/editor/export/ExternalFileDrag.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

namespace
{
// Indexed by track number, like the stem arrays, so the order must follow the tracks.
const char* const stemNames[kNumTracks] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O HAT",
                                            "L TOM", "M TOM", "H TOM", "RIDE", "CRASH", "CABASA" };

bool isTrack(int track) { return track >= 0 && track < kNumTracks; }
} // namespace

WaveformExportOverlay::WaveformExportOverlay()
{
    setInterceptsMouseClicks(true, true);
    stemSendsToggle.setClickingTogglesState(true);
    stemSendsToggle.setToggleState(true, juce::dontSendNotification);
    stemSendsToggle.setTooltip(helpText("export.stemSends"));
    // The callback is looked up on each click, so it can be set after construction.
    stemSendsToggle.onClick = [this] {
        if (onStemSendsChanged)
            onStemSendsChanged();
    };
    addAndMakeVisible(stemSendsToggle);
}

bool WaveformExportOverlay::isExistingFile(const juce::String& path)
{
    // The order matters: juce::File expects an absolute path, so an empty or relative text is
    // turned away before a File is made from it. The disk is asked each time, so a file deleted
    // since its render counts as missing.
    return path.isNotEmpty() && juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}

void WaveformExportOverlay::clearPresses()
{
    pressedTrack = -1;
    pressedAudio = pressedMidi = false;
}

// Leaves the sends toggle as it was, so the user's choice carries over from pad to pad.
void WaveformExportOverlay::openForPad(int pad, const std::array<bool, kNumTracks>& available)
{
    audioState = midiState = idle;
    audioFile.clear();
    midiFile.clear();
    audioStatus.clear();
    midiStatus.clear();
    for (auto& file : stemFiles)
        file.clear();
    stemRendering.fill(false);
    for (auto& status : stemStatus)
        status.clear();
    clearPresses();
    stemAvailable = available;
    padIndex = pad;
    repaint();
}

void WaveformExportOverlay::showExportedFile(int pad, int track, const juce::String& file)
{
    // A render asked for one pad can finish after another was opened; its file must not land on
    // the new pad's cards.
    if (pad != padIndex)
        return;
    // Track -1 is the whole mix; other numbers outside the tracks change no card.
    if (track == -1)
    {
        audioFile = file;
        audioState = ready;
    }
    else if (isTrack(track))
    {
        stemFiles[(size_t) track] = file;
        stemRendering[(size_t) track] = false;
    }
    repaint();
}

void WaveformExportOverlay::showFailedExport(int pad, int track, const juce::String& reason)
{
    if (pad != padIndex)
        return;
    if (track == -1)
    {
        audioStatus = reason;
        // A failed card can be clicked again, as mouseUp refuses only the rendering and ready
        // states.
        audioState = failed;
    }
    else if (isTrack(track))
    {
        stemStatus[(size_t) track] = reason;
        stemRendering[(size_t) track] = false;
    }
    repaint();
}

// Stems are rendered with or without sends, so files made under the other setting no longer fit.
// The mix and MIDI cards keep theirs.
void WaveformExportOverlay::forgetStems()
{
    for (auto& file : stemFiles)
        file.clear();
    stemRendering.fill(false);
    for (auto& status : stemStatus)
        status.clear();
    repaint();
}

void WaveformExportOverlay::mouseDown(const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    mouseDownPosition = p;
    clearPresses();
    const auto g = geometry();
    if (! g.isInsidePanel(p))
    {
        // The press was cleared above, so the drag and release that follow a dismissal do nothing.
        if (onDismiss)
            onDismiss();
        return;
    }
    pressedAudio = g.hitsAudio(p);
    pressedMidi = g.hitsMidi(p);
    pressedTrack = g.stemAt(p);
}

void WaveformExportOverlay::mouseDrag(const juce::MouseEvent& event)
{
    if (! ExportOverlayGeometry::isDrag(mouseDownPosition, event.getPosition()))
        return;

    if (pressedAudio && audioState == ready && isExistingFile(audioFile))
    {
        // Cleared before the drag starts, or the next move event would start a second one.
        pressedAudio = false;
        ExternalFileDrag::current().dragFileOut(juce::File(audioFile), *this);
        return;
    }
    if (pressedMidi)
    {
        // Cleared even if no file comes of it, so further moves do not write again and a release
        // back near the start is not taken for a click.
        pressedMidi = false;
        if (! midiFileProvider)
            return;
        // MIDI needs no click first: the file is written on the drag itself, and written again if
        // the earlier one is gone.
        if (! isExistingFile(midiFile))
            midiFile = midiFileProvider();
        if (isExistingFile(midiFile))
        {
            midiState = ready;
            repaint();
            ExternalFileDrag::current().dragFileOut(juce::File(midiFile), *this);
        }
        return;
    }
    if (isTrack(pressedTrack) && isExistingFile(stemFiles[(size_t) pressedTrack]))
    {
        // Taken before pressedTrack is reset, which is the index into stemFiles.
        const auto file = juce::File(stemFiles[(size_t) pressedTrack]);
        pressedTrack = -1;
        ExternalFileDrag::current().dragFileOut(file, *this);
    }
}

void WaveformExportOverlay::mouseUp(const juce::MouseEvent& event)
{
    // Only the release point counts: a press that wandered 20 px and came back within 4 is still a
    // click, unless a drag took it.
    if (! ExportOverlayGeometry::isDrag(mouseDownPosition, event.getPosition()))
    {
        if (pressedAudio && audioState != rendering && audioState != ready)
        {
            // Set before the callback, so that a report arriving during the call is not
            // overwritten with rendering.
            audioState = rendering;
            repaint();
            if (onRequestAudio)
                onRequestAudio();
        }
        else if (pressedMidi && midiState != ready && midiFileProvider)
        {
            // The path comes back at once, so this card goes straight to ready or failed without a
            // rendering state.
            midiFile = midiFileProvider();
            if (isExistingFile(midiFile))
                midiState = ready;
            else
            {
                midiState = failed;
                midiStatus = "Empty";
            }
            repaint();
        }
        else if (isTrack(pressedTrack) && stemAvailable[(size_t) pressedTrack])
        {
            const auto t = (size_t) pressedTrack;
            // A stem with a file on disk is left for dragging, and one being rendered is not
            // requested twice. If the file has vanished, the click renders it anew.
            if (! isExistingFile(stemFiles[t]) && ! stemRendering[t])
            {
                stemRendering[t] = true;
                stemStatus[t].clear();
                repaint();
                if (onRequestStem)
                    onRequestStem(pressedTrack);
            }
        }
    }
    clearPresses();
}

// The cards are painted, not child components, so the tip is found with the same hit tests as a
// press. The toggle is a child and has its own.
juce::String WaveformExportOverlay::getTooltip()
{
    const auto p = getMouseXYRelative();
    const auto g = geometry();
    if (g.hitsAudio(p))
        return helpText("export.audio");
    if (g.hitsMidi(p))
        return helpText("export.midi");
    if (g.stemAt(p) >= 0)
        return helpText("export.stem");
    return {};
}

void WaveformExportOverlay::resized() { stemSendsToggle.setBounds(geometry().sendsToggle()); }

void WaveformExportOverlay::paintCard(juce::Graphics& g, juce::Rectangle<int> card, int state,
                                      const juce::String& label, const juce::String& status) const
{
    const auto area = card.toFloat();
    g.setColour(state == rendering ? Palette::accent.withAlpha((juce::uint8) 31)
                                   : (state == ready ? Palette::accent.withAlpha((juce::uint8) 64) : Palette::surface));
    g.fillRoundedRectangle(area, 5.0f);
    g.setColour(state == ready ? Palette::accent.withAlpha((juce::uint8) 153) : Palette::outline);
    // Half a pixel in, the 1 px line fills whole pixels: for a card at x 16 the left edge runs
    // along 16.5 and covers 16 to 17.
    g.drawRoundedRectangle(area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f, area.getHeight() - 1.0f,
                           5.0f, 1.0f);

    const juce::Colour colours[] = { Palette::textPrimary, Palette::textSecondary, Palette::accent,
                                     Palette::textMuted };
    // The state is the index, so the colours must stay in the order of the state constants; the
    // clamp keeps it inside the array.
    g.setColour(colours[juce::jlimit(0, 3, state)]);
    g.setFont(theme::Fonts::regular(14.5f));
    const auto text = state == failed ? status : (state == rendering ? juce::String("WAIT...") : label);
    g.drawText(text, card, juce::Justification::centred, true);
}

void WaveformExportOverlay::paintStem(juce::Graphics& g, int track) const
{
    const auto t = (size_t) track;
    const auto card = geometry().stemCard(track);
    const auto area = card.toFloat();
    const bool available = stemAvailable[t];
    // Asks the disk on every paint, so a deleted file turns the card back to its plain look at the
    // next repaint.
    const bool isReady = available && isExistingFile(stemFiles[t]);
    const bool isRendering = stemRendering[t];
    // Failure is not stored but derived from a leftover reason, so an empty reason shows the
    // track's name as if nothing had happened.
    const bool isFailed = ! isRendering && ! isReady && stemStatus[t].isNotEmpty();

    juce::Colour fill = Palette::surface, text = Palette::textPrimary;
    if (! available)
    {
        fill = Palette::panel;
        text = Palette::textMuted.withAlpha((juce::uint8) 153);
    }
    else if (isReady)
    {
        fill = Palette::accent.withAlpha((juce::uint8) 64);
        text = Palette::accent;
    }
    else if (isRendering)
    {
        fill = Palette::accent.withAlpha((juce::uint8) 31);
        text = Palette::textSecondary;
    }
    else if (isFailed)
        text = Palette::textMuted;

    g.setColour(fill);
    g.fillRoundedRectangle(area, 5.0f);
    g.setColour(isReady ? Palette::accent.withAlpha((juce::uint8) 153) : Palette::outline);
    g.drawRoundedRectangle(area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f, area.getHeight() - 1.0f,
                           5.0f, 1.0f);
    g.setColour(text);
    g.setFont(theme::Fonts::regular(11.0f));
    const juce::String label =
        isRendering ? juce::String("WAIT...") : (isFailed ? stemStatus[t] : juce::String(stemNames[t]));
    g.drawText(label, card, juce::Justification::centred, true);
}

void WaveformExportOverlay::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto layout = geometry();
    g.setColour(Palette::windowBackground.withAlpha((juce::uint8) 153));
    // Dims what lies below the panel; the max keeps the height from going negative in an overlay
    // under 128 px high.
    g.fillRect(0, ExportOverlayGeometry::panelHeight, w, std::max(h - ExportOverlayGeometry::panelHeight, 0));
    g.setColour(Palette::panel);
    g.fillRect(0, 0, w, ExportOverlayGeometry::panelHeight);
    g.setColour(Palette::outline);
    g.fillRect(0, ExportOverlayGeometry::panelHeight - 1, w, 1);

    g.setColour(Palette::textPrimary);
    g.setFont(theme::Fonts::semiBold(16.0f, 0.1f));
    g.drawText("EXPORT", layout.titleBox(), juce::Justification::centred, true);
    g.setColour(Palette::textMuted);
    g.setFont(theme::Fonts::regular(15.0f));
    g.drawText("Click to render, then drag and drop", layout.hintBox(), juce::Justification::centred, true);

    paintCard(g, layout.audioCard(), audioState, "AUDIO", audioStatus);
    paintCard(g, layout.midiCard(), midiState, "MIDI", midiStatus);

    g.setColour(Palette::outline);
    // Stands between the toggle, which ends at x 264, and the first stem card at 288.
    g.fillRect(ExportOverlayGeometry::separatorX, 0, 1, ExportOverlayGeometry::panelHeight);

    for (int t = 0; t < kNumTracks; ++t)
        paintStem(g, t);
}
} // namespace quillon
