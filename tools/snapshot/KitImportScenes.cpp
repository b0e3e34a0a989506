// Scenes of the kit import view in its three states, and of the kit overlay with each of its
// sub-overlays.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/instrument/DrumKitContainerView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Shared by all the scenes below, so a lock set for one of them has to be cleared again.
QuillonAudioProcessor& importProcessor()
{
    static auto instance = std::make_unique<QuillonAudioProcessor>();
    return *instance;
}

// Gives the caller a view of its own for a made-up preset path. The scenes then feed progress or a
// result to its model by hand, so no import has to run.
std::unique_ptr<KitImportView> makeView(const char* preset)
{
    return std::make_unique<KitImportView>(importProcessor(), juce::File("/presets").getChildFile(preset), nullptr);
}

void paintView(juce::Graphics& g, KitImportView& view, const juce::String& caption)
{
    g.fillAll(theme::Palette::windowBackground);
    label(g, caption, 16, 8);
    paintAt(g, view, 16, 28);
}

void paintReading(juce::Graphics& g)
{
    auto view = makeView("Studio Kit.sfz");
    view->model.importProgress("Reading the sounds: 3 of 8");
    paintView(g, *view, "import view reading the preset");
}

// Only the failed flag is set; the rest of the result keeps its defaults.
void paintFailed(juce::Graphics& g)
{
    auto view = makeView("Broken.exs");
    kitimport::Result failed;
    failed.failed = true;
    view->model.showResult(failed);
    paintView(g, *view, "import view after a failed parse");
}

// SNARE locked, RIM picked by hand, CL HAT found by note.
void showChoices(KitImportView& view)
{
    // A hand-made result that covers the different ways a sound can be matched, including one with
    // no match at all.
    kitimport::Result result;
    result.presetName = "Studio Kit";
    const struct
    {
        const char* name;
        int category, source, track;
    } sounds[] = {
        { "Kick Deep 01", 0, 1, 0 }, { "Snare Tight", 2, 1, 2 }, { "Clap Wide", 3, 2, 3 }, { "Sample 042", 4, 3, 4 },
        { "Tom Low", 6, 1, 6 },      { "Perc 12", 12, 4, 7 },    { "Ride Bell", 9, 1, 9 }, { "Shaker Loop", -1, 0, -1 },
    };
    for (const auto& s : sounds)
    {
        kitimport::Sound sound;
        sound.foundPath = juce::String("/presets/Studio Kit/") + s.name + ".wav";
        sound.category = s.category;
        sound.categorySource = s.source;
        // A track of -1 means no suggestion. It must be ruled out before the cast, which would
        // turn it into a huge index. The stored value is the sound's own position, taken before it
        // is appended: "Sample 042" is the fourth sound, so suggestions[4] becomes 3.
        if (s.track >= 0)
            result.suggestions[static_cast<std::size_t>(s.track)] = static_cast<int>(result.sounds.size());
        result.sounds.push_back(sound);
    }
    auto& processor = importProcessor();
    // The lock is on only while the model takes in the result and the pick. Both callers paint
    // after it has been cleared.
    processor.kitActions.kitTrackLocked[2] = true;
    // Has to come before the pick, which chooses among the sounds of this result.
    view.model.showResult(result);
    view.model.pickFromMenu(1, 5); // the odd sound picked for RIM by hand
    processor.kitActions.kitTrackLocked[2] = false;
}

void paintChoosing(juce::Graphics& g)
{
    auto view = makeView("Studio Kit.sfz");
    showChoices(*view);
    paintView(g, *view, "import view choosing: SNARE locked, RIM picked by hand, CL HAT found by note");
}

// The same choices as in the scene above, but inside the full-size overlay. showImport must run
// first, as it provides the importView that showChoices fills.
void paintOverlayWithImport(juce::Graphics& g)
{
    DrumKitContainerView overlay(importProcessor(), nullptr);
    overlay.setBounds(0, 0, 1074, 563);
    overlay.showImport(juce::File("/presets/Studio Kit.sfz"));
    showChoices(*overlay.importView);
    paintAt(g, overlay, 0, 0);
}

void paintOverlayWithFolderBrowser(juce::Graphics& g)
{
    DrumKitContainerView overlay(importProcessor(), nullptr);
    overlay.setBounds(0, 0, 1074, 563);
    overlay._showFolderBrowser();
    paintAt(g, overlay, 0, 0);
}

// The single views get a margin and a caption; the two overlay scenes are exactly as large as the
// overlay, which is painted at 0, 0.
const SceneRegistration kitImportScenesRegistration({
    { "kit-import-reading", 672, 490, paintReading },
    { "kit-import-failed", 672, 490, paintFailed },
    { "kit-import-choosing", 672, 490, paintChoosing },
    { "kit-overlay-import", 1074, 563, paintOverlayWithImport },
    { "kit-overlay-folder-browser", 1074, 563, paintOverlayWithFolderBrowser },
});
} // namespace
} // namespace quillon::snapshot
