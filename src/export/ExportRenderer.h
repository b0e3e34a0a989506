#pragma once

namespace juce
{
class Thread;
}

namespace quillon
{
struct ExportSnapshot;
class PadAudioFolders;

// The body of one export render, run on the export service's thread. True when the job's target
// file was written; `thread` says when to give up early. The pad folders are the service's.
class ExportRenderer
{
public:
    virtual ~ExportRenderer() = default;
    virtual bool render(const ExportSnapshot& job, PadAudioFolders& padFolders, juce::Thread& thread) = 0;
};
} // namespace quillon
