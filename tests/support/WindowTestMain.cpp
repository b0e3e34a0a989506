#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/BareXServer.h"
#include "support/TemporaryUserFolder.h"
#include "ui/editor/EditorInstall.h"

// As the headless tests' main, with the editor joined to the engine as the plug-in's entry point
// joins it, and a display made ready for the tests' windows.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    quillon::test::prepareBareXServer();
    juce::ScopedJuceInitialiser_GUI juce;
    quillon::installEditor();
    quillon::test::TemporaryUserFolder userFolders;
    return RUN_ALL_TESTS();
}
