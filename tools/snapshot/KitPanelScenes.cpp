// Scenes of the kit panel: browsing the kit list, and naming a new kit.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "kits/KitFiles.h"
#include "ui/instrument/kit/DrumKitTrackRow.h"
#include "ui/instrument/kit/DrumKitView.h"

namespace quillon::snapshot
{
namespace
{
// Two user kits beside the factory kits; the first factory kit loaded and edited on one track, the
// clap locked and the tom playing a file that is gone.
QuillonAudioProcessor& kitProcessor()
{
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        for (const auto& name : { "Garage Night", "Kit 2" })
            if (auto kit = p->makeKitXml())
                saveKitFile(*kit, name);
        const auto factory = factoryKitEntries();
        if (! factory.empty())
            p->kitActions.loadKit(factory.front());
        p->selectKitSample(0, 2);
        p->kitActions.kitTrackLocked[3] = true;
        p->kitActions.selectKitUserSample(6, "/nowhere/Floor Tom Deep.wav");
        p->projectState->undoManager.clearUndoHistory();
        return p;
    }();
    return *instance;
}

void paintPanel(juce::Graphics& g, bool naming)
{
    DrumKitView view(kitProcessor(), nullptr);
    view.stopTimer();
    if (naming)
    {
        view._beginNaming(DrumKitView::NamingMode::saveAs);
        view.nameEditor.setText("garage night", false);
        view._commitNaming(); // refused: shows the warning
        view.nameEditor.setText("Garage Night 2", false);
    }
    else
    {
        view._selectEntry((int) factoryKitEntries().size() + 1);
    }
    paintAt(g, view, 0, 0);
}

const SceneRegistration kitPanelScenesRegistration({
    { "kit-panel-browsing", 640, 458, [](juce::Graphics& g) { paintPanel(g, false); } },
    { "kit-panel-naming", 640, 458, [](juce::Graphics& g) { paintPanel(g, true); } },
});
} // namespace
} // namespace quillon::snapshot
