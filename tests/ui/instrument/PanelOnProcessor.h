#pragma once

#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"
#include "ui/shell/theme/CustomLookAndFeel.h"

namespace quillon::test
{
// A page of the instrument area on a processor in the headless host, at the size of the area's body.
template <typename Panel>
struct PanelOnProcessor : ::testing::Test
{
    HeadlessHost host;
    QuillonAudioProcessor& processor = host.processor();
    Parameters& parameters = processor.parameters;
    CustomLookAndFeel lookAndFeel;
    Panel panel { processor, lookAndFeel };

    PanelOnProcessor() { panel.setSize(452, 308); }

    // An empty history with one step open, as while a project edit is being made: host parameter
    // edits must neither join it nor add steps of their own.
    juce::UndoManager& openTransaction()
    {
        auto& undo = processor.projectState->undoManager;
        undo.clearUndoHistory();
        undo.beginNewTransaction("edit");
        processor.projectState->getProjectState().setProperty("probe", 1, &undo);
        return undo;
    }

    // Checks that the open step holds only its own edit and is the whole history.
    static void expectOnlyTheOpenStep(juce::UndoManager& undo)
    {
        EXPECT_EQ(undo.getNumActionsInCurrentTransaction(), 1) << "nothing joined the open transaction";
        undo.undo();
        EXPECT_FALSE(undo.canUndo()) << "no steps of their own";
    }
};
} // namespace quillon::test
