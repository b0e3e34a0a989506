#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class AudioExportService;
}

namespace quillon::test
{
// What an export request ended with: the file it offered, or the reason the card shows.
struct ExportOutcome
{
    juce::String file;
    juce::String failure;
};

// Requests one export from the service and runs the message loop until it is answered (within
// `timeoutMs`, a failed expectation otherwise).
ExportOutcome runExport(AudioExportService& service, int beat, int track, bool withSends, int timeoutMs = 60000);
} // namespace quillon::test
