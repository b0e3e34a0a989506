/*
 * Shows a preset's sounds beside the current kit and lets the user choose, hear and import them
 * track by track. The choices live in the model: the widgets write to it, and its onChange leads
 * to _show, which copies the model's state back into them. Previews are read on a background task
 * and handed over on the message thread, with a generation counter dropping those that a newer one
 * has overtaken. An import runs through model.commit, which gets the kit's XML and the means to
 * apply the result as callbacks.
 */
#include "ui/instrument/KitImportView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "kits/import/ImportPreview.h"
#include "model/Keys.h"
#include "ui/instrument/KitImportSoundMenu.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/LockIcon.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
using theme::Fonts;
using theme::Palette;

namespace
{
// The rows' left edge in the view. Row code writes x as the view's coordinate minus this, so the
// numbers match the headings in KitImportView::paint: the sound button's 144 - 16 is 128 in the
// row and 144 in the view.
constexpr int rowX = 16;

// Takes a snapshot of each track's lock and current sound. The model gets it as a callable, so it
// can read the kit anew whenever it needs to.
KitImportModel::KitTracks readKit(const KitActions& kitActions)
{
    KitImportModel::KitTracks kit;
    for (int t = 0; t < kNumTracks; ++t)
    {
        kit[static_cast<std::size_t>(t)].locked = kitActions.kitTrackLocked[static_cast<std::size_t>(t)];
        kit[static_cast<std::size_t>(t)].currentSound = kitActions.kitTrackSoundName(t);
    }
    return kit;
}

void styleToggle(juce::ToggleButton& toggle)
{
    toggle.setWantsKeyboardFocus(false);
    toggle.setColour(juce::ToggleButton::textColourId, Palette::textPrimary);
    toggle.setColour(juce::ToggleButton::tickColourId, Palette::accent);
    toggle.setColour(juce::ToggleButton::tickDisabledColourId, Palette::textFaint);
}

void drawText(juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour, int x, int y,
              int width, int height)
{
    g.setFont(font);
    g.setColour(colour);
    g.drawText(text, x, y, width, height, juce::Justification::centredLeft, true);
}
} // namespace

//==================================================================================================
KitImportView::Row::Row(KitImportView& owner, int trackIndex)
    : view(owner), track(trackIndex), playButton("Play", icons::play), lockIcon(theme::lockIconSvg)
{
    playButton.iconSize = 11.0f;
    takeToggle.setWantsKeyboardFocus(false);
    takeToggle.setColour(juce::ToggleButton::tickColourId, Palette::accent);
    takeToggle.setColour(juce::ToggleButton::tickDisabledColourId, Palette::textFaint);
    soundButton.setWantsKeyboardFocus(false);
    // JUCE keeps no ownership of a look-and-feel, so the view's shared one has to outlive this
    // button.
    soundButton.setLookAndFeel(&view.selectLookAndFeel);

    // The row stores no choice of its own; it reports the toggle's new state and leaves the rest
    // to the model.
    takeToggle.onClick = [this] { view.model.setTake(track, takeToggle.getToggleState()); };
    playButton.onClick = [this] { view._preview(track); };
    soundButton.onClick = [this] { view._showSounds(track, soundButton); };

    addAndMakeVisible(takeToggle);
    addAndMakeVisible(playButton);
    addAndMakeVisible(soundButton);
}

void KitImportView::Row::resized()
{
    const int h = getHeight();
    takeToggle.setBounds(12 - rowX, 0, 26, h);
    playButton.setBounds(114 - rowX, 0, 22, h);
    soundButton.setBounds(144 - rowX, 0, 248, h);
}

void KitImportView::Row::paint(juce::Graphics& g)
{
    const int h = getHeight();
    drawText(g, defaultPadNames(track), Fonts::regular(13.0f), taken ? Palette::textPrimary : Palette::textSecondary,
             46 - rowX, 0, 62, h);

    if (uncertain)
    {
        g.setColour(Palette::warning);
        g.fillEllipse(static_cast<float>(400 - rowX), static_cast<float>(h) / 2.0f - 2.5f, 5.0f, 5.0f);
    }
    drawText(g, foundBy, Fonts::regular(11.0f), Palette::textMuted, 410 - rowX, 0, 44, h);

    // A lock pushes the sound's name right by 16, the 12 px icon and a gap of 4. In a row 608 wide
    // the name then has 154 px instead of 170.
    int currentX = 454 - rowX;
    if (locked)
    {
        lockIcon.draw(g, Palette::textSecondary,
                      { static_cast<float>(currentX), static_cast<float>(h - 12) / 2.0f, 12.0f, 12.0f });
        currentX = 470 - rowX;
    }
    drawText(g, currentSound, Fonts::regular(12.0f), Palette::textSecondary, currentX, 0,
             juce::jmax(0, getWidth() - currentX), h);
}

//==================================================================================================
KitImportView::KitImportView(QuillonAudioProcessor& owner, const juce::File& preset, std::function<void()> closeAction)
    : processor(owner), kitActions(owner.kitActions), previews(owner.previewPlayer), onClose(std::move(closeAction)),
      model(preset, [this] { return readKit(kitActions); })
{
    // The model's callbacks are set before start at the end of the constructor, so no report from
    // it can go unheard.
    model.onChange = [this] { _show(); };
    model.onClose = [this] {
        if (onClose != nullptr)
            onClose();
    };
    model.onImportFailures = [this](const juce::StringArray& failures) {
        ConfirmBoxRequest warning;
        warning.icon = juce::MessageBoxIconType::WarningIcon;
        warning.title = "Import incomplete";
        warning.message = failures.joinIntoString("\n");
        // The view closes after the import: the box belongs to the window.
        showConfirmBoxAsync(warning, getTopLevelComponent(), {});
    };

    styleCaptionLabel(titleLabel, "Import preset");
    titleLabel.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(titleLabel);

    presetLabel.setFont(Fonts::semiBold(15.0f));
    presetLabel.setColour(juce::Label::textColourId, Palette::textPrimary);
    presetLabel.setText(model.presetName, juce::dontSendNotification);
    addAndMakeVisible(presetLabel);

    statusLabel.setFont(Fonts::regular(13.0f));
    statusLabel.setColour(juce::Label::textColourId, Palette::textSecondary);
    statusLabel.setJustificationType(juce::Justification::centred);
    statusLabel.setText(model.statusText, juce::dontSendNotification);
    addAndMakeVisible(statusLabel);

    // The rows start hidden and stay so until _show has choices to put in them; until then the
    // status text takes their place.
    for (int t = 0; t < kNumTracks; ++t)
    {
        rows[static_cast<std::size_t>(t)] = std::make_unique<Row>(*this, t);
        addChildComponent(*rows[static_cast<std::size_t>(t)]);
    }

    styleToggle(useLevelsToggle);
    useLevelsToggle.onClick = [this] { model.setUseLevels(useLevelsToggle.getToggleState()); };
    addChildComponent(useLevelsToggle);

    optionsHint.setFont(Fonts::regular(12.0f));
    optionsHint.setColour(juce::Label::textColourId, Palette::textMuted);
    addChildComponent(optionsHint);

    // The buttons decline keyboard focus so that Return and Escape arrive at the view's keyPressed
    // and not at whichever button was clicked last.
    for (auto* button : { &cancelButton, &importButton })
    {
        button->setWantsKeyboardFocus(false);
        addAndMakeVisible(*button);
    }
    cancelButton.onClick = [this] {
        if (onClose != nullptr)
            onClose();
    };
    importButton.onClick = [this] { _commit(); };
    // Stays disabled until _show takes over the model's importEnabled, which also blocks the
    // Return key meanwhile.
    importButton.setEnabled(false);

    setWantsKeyboardFocus(true);
    setOpaque(false);
    // The sample browser's previews play at this gain too.
    previews.previewGain = 0.5f;
    // The size change calls resized at once, and that dereferences every row, so the rows must
    // exist by now.
    setSize(640, 458);

    // Comes last, when the callbacks, rows and labels that a report may touch are all in place.
    model.start(processor.preloadTasks);
}

// Preview tasks may outlive the view. They hold their own copies of the alive flag and the
// counter, and check both before they touch the preview player.
KitImportView::~KitImportView()
{
    alive->store(false);
    previewGeneration->fetch_add(1); // a clip still on its way is dropped
    previews.previewStopCount.fetch_add(1);
}

void KitImportView::_refresh() { model.refresh(); }

// Brings the widgets in line with the model. While it is unfinished or has failed, only the status
// text is updated; after that the status gives way to the rows and options. Values are set without
// notification, since an echo would write them straight back to the model.
void KitImportView::_show()
{
    const bool choosing = model.finished && ! model.failed;
    statusLabel.setText(model.statusText, juce::dontSendNotification);
    statusLabel.setVisible(! choosing);
    if (! choosing)
        return;

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& shown = model.rows[static_cast<std::size_t>(t)];
        const auto& choice = model.choices[static_cast<std::size_t>(t)];
        auto& row = *rows[static_cast<std::size_t>(t)];
        row.takeToggle.setToggleState(choice.take, juce::dontSendNotification);
        row.takeToggle.setEnabled(shown.takeEnabled);
        // Playing follows the same flag as taking, so a track with nothing to take cannot be
        // previewed either.
        row.playButton.setEnabled(shown.takeEnabled);
        row.playButton.setAlpha(1.0f);
        row.soundButton.setButtonText(shown.soundText);
        row.soundButton.setEnabled(shown.soundButtonEnabled);
        // The sound of a track that is not taken is only dimmed; whether it can be changed is the
        // separate flag above.
        row.soundButton.setColour(juce::TextButton::textColourOffId,
                                  choice.take ? Palette::textPrimary : Palette::textFaint);
        row.taken = shown.taken;
        row.uncertain = shown.uncertain;
        row.locked = shown.locked;
        row.foundBy = shown.foundBy;
        row.currentSound = shown.currentSound;
        row.setVisible(true);
        row.repaint();
    }
    useLevelsToggle.setVisible(true);
    optionsHint.setText(model.optionsHint, juce::dontSendNotification);
    optionsHint.setVisible(true);
    importButton.setButtonText(model.importText);
    importButton.setEnabled(model.importEnabled);
    repaint();
}

// The menu answers later, when the view may be gone, hence the SafePointer. A dismissed menu gives
// 0 and changes nothing. A chosen sound is played at once, while "No sound for this track" leaves
// -1 and plays nothing.
void KitImportView::_showSounds(int track, juce::Component& anchor)
{
    if (track < 0 || track >= kNumTracks)
        return;
    showThemedMenuAsync(makeImportSoundMenu(model, track), juce::PopupMenu::Options().withTargetComponent(&anchor),
                        [safe = juce::Component::SafePointer<KitImportView>(this), track](int result) {
                            if (result == 0 || safe == nullptr)
                                return;
                            safe->model.pickFromMenu(track, result);
                            if (safe->model.choices[static_cast<std::size_t>(track)].sound != -1)
                                safe->_preview(track);
                        });
}

void KitImportView::_preview(int track)
{
    if (track < 0 || track >= kNumTracks)
        return;
    const auto index = model.choices[static_cast<std::size_t>(track)].sound;
    if (index < 0 || index >= static_cast<int>(model.sounds.size()))
        return;

    // fetch_add returns the old count, so the token equals the new one. If the counter stands at
    // 4, this preview gets 5; the next one moves it to 6, and the task holding 5 finds itself
    // outdated.
    const int token = previewGeneration->fetch_add(1) + 1;
    processor.preloadTasks.launch([sound = model.sounds[static_cast<std::size_t>(index)], token,
                                   generation = previewGeneration, alive = alive, target = &previews] {
        // Checked before the read to spare loading a clip nobody waits for, and again after it
        // because the read takes time.
        if (generation->load() != token)
            return;
        // callAsync stores its function in a std::function, which must be copyable. A lambda
        // holding the unique_ptr itself would not be, so a shared_ptr carries it.
        auto clip = std::make_shared<std::unique_ptr<preview::Clip>>(kitimport::readPreviewClip(sound));
        if (*clip == nullptr || generation->load() != token)
            return;
        // The previews are only reached while the view, and so the processor, still exists; a
        // clip that is not handed over is freed with the message.
        juce::MessageManager::callAsync([clip, token, generation, alive, target] {
            // This runs on the message thread, where the view is destroyed too, so it cannot
            // vanish between the check and the call. The alive flag has to come first, as target
            // is a plain pointer into the processor.
            if (alive->load() && generation->load() == token)
                target->playPreviewClip(*clip);
        });
    });
}

// Shared by the Import button and the Return key. The model asks for the current kit through the
// first callback and hands the finished one, with its undo name, to the second.
void KitImportView::_commit()
{
    model.commit([this] { return kitActions.makeKitXml(); },
                 [this](const juce::XmlElement& kit, const juce::String& undoName) {
                     kitActions.applyImportedKit(kit, undoName);
                 });
}

//==================================================================================================
void KitImportView::resized()
{
    titleLabel.setBounds(13, 12, 104, 22);
    presetLabel.setBounds(120, 11, 504, 24);
    // Rows are 22 high at a pitch of 24: the last starts at 336 and ends at 358. The status label
    // covers the same block, 12 times 24 or 288 high, as the two are not shown together.
    for (int i = 0; i < kNumTracks; ++i)
        rows[static_cast<std::size_t>(i)]->setBounds(rowX, 72 + 24 * i, 608, 22);
    statusLabel.setBounds(16, 72, 608, 288);
    useLevelsToggle.setBounds(12, 370, 236, 24);
    optionsHint.setBounds(252, 370, 372, 24);
    importButton.setBounds(492, 416, 132, 26);
    // Placed from the Import button: 492 - 80 is 412, and a width of 72 leaves a gap of 8 between
    // them.
    cancelButton.setBounds(importButton.getX() - 80, 416, 72, 26);
}

void KitImportView::paint(juce::Graphics& g)
{
    theme::drawPanel(g,
                     { 0.5f, 0.5f, juce::jmax(0.0f, static_cast<float>(getWidth()) - 1.0f),
                       juce::jmax(0.0f, static_cast<float>(getHeight()) - 1.0f) },
                     10.0f);
    // The first row stands for all of them, since _show reveals them together; without rows the
    // column headings would stand over the status text.
    if (! rows[0]->isVisible())
        return;

    const auto font = Fonts::regular(11.0f, 0.1f);
    drawText(g, "TRACK", font, Palette::textMuted, 46, 50, 60, 18);
    drawText(g, "SOUND FROM THE PRESET", font, Palette::textMuted, 144, 50, 248, 18);
    drawText(g, "FOUND BY", font, Palette::textMuted, 400, 50, 60, 18);
    drawText(g, "CURRENT SOUND", font, Palette::textMuted, 454, 50, 170, 18);
}

// Takes only plain Return and Escape. Other keys, and either of these with a modifier, return
// false so that a parent can still use them.
bool KitImportView::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
    if (! plain)
        return false;
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        // The key does not pass through the button, so its enabled state has to be checked here.
        if (! importButton.isEnabled())
            return false;
        _commit();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (onClose != nullptr)
            onClose();
        return true;
    }
    return false;
}
} // namespace quillon
