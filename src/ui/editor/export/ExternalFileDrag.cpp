#include "ui/editor/export/ExternalFileDrag.h"

namespace quillon
{
namespace
{
struct FrameworkFileDrag : ExternalFileDrag
{
    void dragFileOut(const juce::File& file, juce::Component& source) override
    {
        // The file stays where it is: the host gets a copy, never the export itself.
        juce::DragAndDropContainer::performExternalDragDropOfFiles({ file.getFullPathName() }, false, &source);
    }
};

ExternalFileDrag* installed = nullptr;
} // namespace

ExternalFileDrag& ExternalFileDrag::current()
{
    static FrameworkFileDrag framework;
    return installed != nullptr ? *installed : framework;
}

ScopedExternalFileDrag::ScopedExternalFileDrag(ExternalFileDrag& drag) : previous(installed) { installed = &drag; }

ScopedExternalFileDrag::~ScopedExternalFileDrag() { installed = previous; }
} // namespace quillon
