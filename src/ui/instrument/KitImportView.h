#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "kits/KitImportModel.h"
#include "ui/shell/theme/SelectLookAndFeel.h"
#include "ui/shell/theme/SvgIcon.h"
#include "ui/shell/widgets/IconButton.h"
#include "ui/shell/widgets/KnobStyleButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class KitActions;
class PreviewPlayer;

// Imports a sampler preset into the kit: reads it on a worker, proposes a sound per track and
// lets the user change, audition and tick the sounds before "Import" writes them as one undo
// step. Lies on the kit panel's rectangle inside the kit overlay, which owns and deletes it.
// What it shows and does comes from KitImportModel; the view only draws and forwards.
class KitImportView : public juce::Component
{
public:
    using TrackChoice = KitImportModel::TrackChoice;

    // One track: take toggle, play button, sound menu button, found-by word and current sound.
    class Row : public juce::Component
    {
    public:
        Row(KitImportView& view, int track);

        void paint(juce::Graphics&) override;
        void resized() override;

        KitImportView& view;
        const int track;
        juce::ToggleButton takeToggle;
        theme::IconButton playButton;
        juce::TextButton soundButton;
        theme::SvgIcon lockIcon;

        // What the last refresh showed.
        bool taken = false, uncertain = false, locked = false;
        juce::String foundBy, currentSound;
    };

    KitImportView(QuillonAudioProcessor& processor, const juce::File& preset, std::function<void()> onClose);
    ~KitImportView() override;

    // Rebuilds the rows, the Import button and the options hint from the choices.
    void _refresh();
    // The sound menu of a track, shown at `anchor`.
    void _showSounds(int track, juce::Component& anchor);
    // Auditions the track's chosen sound; the latest request wins.
    void _preview(int track);
    // Writes the taken sounds into the kit as one undo step, then closes.
    void _commit();

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress&) override;

    QuillonAudioProcessor& processor;
    KitActions& kitActions;
    PreviewPlayer& previews;
    std::function<void()> onClose;
    // The preset's name, sounds, suggestions, state and the choices per track.
    KitImportModel model;

    // Shared with the auditions and their posted clips, which outlive the view.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<int>> previewGeneration = std::make_shared<std::atomic<int>>(0);

    theme::SelectLookAndFeel selectLookAndFeel { 13.0f };
    juce::Label titleLabel, presetLabel, statusLabel, optionsHint;
    std::array<std::unique_ptr<Row>, kNumTracks> rows;
    juce::ToggleButton useLevelsToggle { "Use the preset's levels and tuning" };
    KnobStyleButton cancelButton { "Cancel" }, importButton { "Import" };

private:
    // Puts the model's state on the widgets.
    void _show();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KitImportView)
};
} // namespace quillon
