// Scenes of the pad strip: its pads' marks, and the name editor open.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportService.h"
#include "model/PadEdits.h"
#include "ui/beateditor/BeatThumbnailContainerView.h"
#include "ui/beateditor/PadMenu.h"
#include "ui/editor/root/RootActions.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Pads with a groove except pads 2 and 11 (empty), pad 6 named, pad 9 with a long name, pads 4
// and 13 locked, pad 1 selected, MIDI mode on.
QuillonAudioProcessor& padsProcessor()
{
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        auto& state = *p->projectState;
        for (int pad = 0; pad < kNumPads; ++pad)
            if (pad != 2 && pad != 11)
                state.getBeatSlot(pad).tracks[(size_t) (pad % kNumTracks)].push_back({ pad, 0, 100, false, 2 });
        state.writeBeatsToState();
        padedits::renamePad(state, 6, "Intro");
        padedits::renamePad(state, 9, "Breakdown with fills");
        p->setBeatLocked(4, true);
        p->setBeatLocked(13, true);
        state.setSelectedBeat(1);
        setMidiMode(state, true);
        return p;
    }();
    return *instance;
}

// The player reports pad 7 as next, on the second beat of the bar, in its blink phase or not.
void paintStrip(juce::Graphics& g, const juce::String& caption, bool blink, bool rename)
{
    g.fillAll(theme::Palette::windowBackground);
    auto& processor = padsProcessor();
    label(g, caption, 16, 8);
    AudioExportService exports(processor, *processor.projectState);
    BeatThumbnailContainerView strip(processor, *processor.projectState, nullptr, exports);
    strip.setSize(452, 344);
    processor.player.pendingSwitch.store(7);
    processor.player.beatPosition.store(blink ? 1.1 : 1.6);
    strip._pollQueuedPad();
    if (rename)
        strip._applyPadMenuResult(6, padmenu::rename);
    paintAt(g, strip, 16, 28);
    processor.player.pendingSwitch.store(-1);
}

const SceneRegistration padStripScenesRegistration({
    { "pad-strip", 484, 388,
      [](juce::Graphics& g) {
          paintStrip(g,
                     "pad strip: pad 2 selected, pad 8 queued (3, blinking), pads 3 and 12 empty, "
                     "pads 5 and 14 locked, named pads, MIDI mode",
                     true, false);
      } },
    { "pad-strip-queued", 484, 388,
      [](juce::Graphics& g) { paintStrip(g, "pad strip: pad 8 queued between blinks", false, false); } },
    { "pad-strip-rename", 484, 388, [](juce::Graphics& g) { paintStrip(g, "pad strip: naming pad 7", true, true); } },
});
} // namespace
} // namespace quillon::snapshot
