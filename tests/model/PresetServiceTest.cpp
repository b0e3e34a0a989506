#include <gtest/gtest.h>

#include "model/PresetService.h"
#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
TEST(PresetService, PresetNameFollowsTheCurrentProject)
{
    ProjectStateService service(nullptr);
    auto& presets = *service.presetService;
    EXPECT_EQ(presets.listener, &service);
    EXPECT_EQ(presets.stateTree, &service.stateTree);
    EXPECT_EQ(presets.undoManager, &service.undoManager);
    EXPECT_FALSE(presets.presetLoaded);

    test::RecordingProjectListener recorder(service);
    presets.presetName = "Night Drive";
    EXPECT_EQ(service.getProjectState()["presetName"].toString(), "Night Drive");
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangePresetName()"));
    EXPECT_FALSE(service.undoManager.canUndo());

    auto loaded = service.getProjectState().createCopy();
    loaded.setProperty("presetName", "Loaded One", nullptr);
    service.stateTree.removeAllChildren(nullptr);
    service.stateTree.appendChild(loaded, nullptr);
    EXPECT_EQ(presets.presetName.getValue().toString(), "Loaded One");

    presets.presetName = "Renamed";
    EXPECT_EQ(loaded["presetName"].toString(), "Renamed");
}

TEST(PresetService, StopsFollowingTheProjectWhenDestroyed)
{
    juce::ValueTree state("State");
    state.appendChild(juce::ValueTree("ProjectState").setProperty("presetName", "A", nullptr), nullptr);
    juce::UndoManager undo;

    struct Saver : PresetServiceListener
    {
        void onDidLoadPreset(const juce::String&, bool) override {}
        void onWillSavePreset() override {}
    } saver;

    juce::Value observed;
    {
        PresetService presets(saver, state, undo);
        EXPECT_EQ(presets.presetName.getValue().toString(), "A");
        observed.referTo(presets.presetName);
    }
    // Attaching a project after the service is gone must not touch it.
    state.removeAllChildren(nullptr);
    state.appendChild(juce::ValueTree("ProjectState").setProperty("presetName", "B", nullptr), nullptr);
    EXPECT_EQ(observed.getValue().toString(), "A");
}
} // namespace quillon
