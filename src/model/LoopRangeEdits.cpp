/*
 * Reads and writes the first and last loop bar stored on a pad's node. A write swaps the node for
 * an edited copy at the same index, with removal and insertion in one undo transaction. The range
 * writer goes through the single-end setters, so changing both ends makes two undo steps.
 */
#include "model/LoopRangeEdits.h"

#include <algorithm>

#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
int storedBar(const ProjectStateService& service, int beat, const juce::Identifier& key)
{
    return service.getBeat(beat).getProperty(key, 0);
}

void setLoopBar(ProjectStateService& service, int beat, int bar, const juce::Identifier& key,
                const juce::String& undoName)
{
    auto node = service.getBeat(beat);
    if (! node.isValid() || bar < 0 || bar >= kNumBars || (int) node.getProperty(key, 0) == bar)
        return;

    service.undoManager.beginNewTransaction(undoName);
    auto beats = node.getParent();
    const int index = beats.indexOf(node);
    auto copy = node.createCopy();
    // The copy is not in the tree yet, so this needs no undo entry; the swap below is what gets
    // recorded.
    copy.setProperty(key, bar, nullptr);
    beats.removeChild(index, &service.undoManager);
    beats.addChild(copy, index, &service.undoManager);
}
} // namespace

int getLoopStart(const ProjectStateService& service)
{
    return storedBar(service, service.getSelectedBeat(), keys::StartBeatKey);
}

int getLoopEnd(const ProjectStateService& service)
{
    return storedBar(service, service.getSelectedBeat(), keys::EndBeatKey);
}

void setLoopStart(ProjectStateService& service, int beat, int bar)
{
    setLoopBar(service, beat, bar, keys::StartBeatKey, "Set start bar");
}

void setLoopEnd(ProjectStateService& service, int beat, int bar)
{
    setLoopBar(service, beat, bar, keys::EndBeatKey, "Set end bar");
}

void writeLoopRange(ProjectStateService& service, int beat, int first, int last)
{
    const int lo = std::clamp(std::min(first, last), 0, kNumBars - 1);
    const int hi = std::clamp(std::max(first, last), 0, kNumBars - 1);
    // The start goes first only when it moves down. From 4..5 to 0..1 the start drops to 0, then
    // the end to 1; from 0..1 to 4..5 the end rises to 5 first and the last check then moves the
    // start to 4.
    if (lo < storedBar(service, beat, keys::StartBeatKey))
        setLoopStart(service, beat, lo);
    if (hi != storedBar(service, beat, keys::EndBeatKey))
        setLoopEnd(service, beat, hi);
    if (lo != storedBar(service, beat, keys::StartBeatKey))
        setLoopStart(service, beat, lo);
}
} // namespace quillon
