/*
 * Gives each test a headless host at 44.1 kHz with blocks of 256 frames and registers a counter
 * for kit change messages. A test acts through processor() or undo(), then checks broadcasts() for
 * the messages or compares snapshotText() before and after.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/SampleRegion.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
// A prepared processor in a temporary user folder for tests of kit changes, with its kit change
// messages counted.
struct KitProcessorFixture : testing::Test
{
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    TemporaryUserFolder root;
    std::unique_ptr<HeadlessHost> host;
    // Destroyed before host, as members go in reverse order, so the fixture's destructor has to
    // unregister it while both still exist.
    ChangeCounter changes;

    KitProcessorFixture()
    {
        CapturedOutput quiet;
        host = std::make_unique<HeadlessHost>(44100.0, 256);
        processor().kitActions.kitChangeBroadcaster.addChangeListener(&changes);
    }
    ~KitProcessorFixture() override { processor().kitActions.kitChangeBroadcaster.removeChangeListener(&changes); }

    QuillonAudioProcessor& processor() { return host->processor(); }
    Parameters& params() { return processor().parameters; }
    juce::UndoManager& undo() { return processor().projectState->undoManager; }

    // Kit change messages since the last call.
    int broadcasts()
    {
        // Change messages are posted, not delivered at once, so the pending one is forced out
        // here. Several posts before this call merge into one, and count as 1.
        processor().kitActions.kitChangeBroadcaster.dispatchPendingMessages();
        return std::exchange(changes.count, 0);
    }

    juce::String snapshotText() { return kitComparisonText(*processor().makeKitXml()); }
};
} // namespace quillon::test
