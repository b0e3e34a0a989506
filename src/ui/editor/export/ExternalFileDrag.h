#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The seam for dragging one existing file out of the plug-in into the host or the file manager.
// The program uses the framework's external drag; tests install a drag that only records.
class ExternalFileDrag
{
public:
    virtual ~ExternalFileDrag() = default;
    virtual void dragFileOut(const juce::File& file, juce::Component& source) = 0;

    // The installed drag, or the framework's.
    static ExternalFileDrag& current();
};

// Installs a drag for its lifetime, then puts the previous one back. Message thread only.
class ScopedExternalFileDrag
{
public:
    explicit ScopedExternalFileDrag(ExternalFileDrag& drag);
    ~ScopedExternalFileDrag();

    ScopedExternalFileDrag(const ScopedExternalFileDrag&) = delete;
    ScopedExternalFileDrag& operator=(const ScopedExternalFileDrag&) = delete;

private:
    ExternalFileDrag* previous;
};
} // namespace quillon
