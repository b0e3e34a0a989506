#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
struct ExportSnapshot;
class PadAudioFolders;

// What a failed export says when there is no more to say.
inline constexpr const char* kExportFailed = "Failed";

// "Failed", or "Failed: <reason>" for a failure with a reason the user can act on (a full disk).
inline juce::Result exportFailure(const juce::String& reason = {})
{
    return juce::Result::fail(reason.isEmpty() ? juce::String(kExportFailed)
                                               : kExportFailed + juce::String(": ") + reason);
}

// The body of one export render, run on the export service's thread. Ok when the job's target
// file was written, else the text the user sees (exportFailure); `thread` says when to give up
// early. The pad folders are the service's.
class ExportRenderer
{
public:
    virtual ~ExportRenderer() = default;
    virtual juce::Result render(const ExportSnapshot& job, PadAudioFolders& padFolders, juce::Thread& thread) = 0;
};
} // namespace quillon
