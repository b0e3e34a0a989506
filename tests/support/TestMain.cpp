#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TemporaryUserFolder.h"

// Every test runs with a message manager, and this thread is its message thread. No test touches
// the real user folders: they all point at a temporary folder of this process unless a test makes
// its own. These tests need no display: their processors have no editor.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    quillon::test::TemporaryUserFolder userFolders;
    return RUN_ALL_TESTS();
}
