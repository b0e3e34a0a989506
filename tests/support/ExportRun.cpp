/*
 * Turns the service's listener callbacks into one blocking call by running the message loop until
 * either callback has set the done flag.
 */
#include "support/ExportRun.h"

#include <gtest/gtest.h>

#include "export/AudioExportService.h"
#include "support/MessageLoop.h"

namespace quillon::test
{
namespace
{
struct OutcomeListener final : AudioExportService::Listener
{
    ExportOutcome outcome;
    bool done = false;
    void onDidExportFile(int, int, const juce::String& file) override { outcome.file = file, done = true; }
    void onDidFailExport(int, int, const juce::String& reason) override { outcome.failure = reason, done = true; }
};
} // namespace

ExportOutcome runExport(AudioExportService& service, int beat, int track, bool withSends, int timeoutMs)
{
    OutcomeListener listener;
    // Added before the request, so an answer that comes at once is not missed.
    service.addListener(&listener);
    service.requestExport(beat, track, withSends);
    EXPECT_TRUE(runMessageLoopUntil([&] { return listener.done; }, timeoutMs));
    // The listener lives on this stack frame and must be unregistered before returning. After a
    // timeout both strings of the outcome are empty.
    service.removeListener(&listener);
    return listener.outcome;
}
} // namespace quillon::test
