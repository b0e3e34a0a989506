// The four FX rows of every pad, the project's FX rack and the FX block the engine plays.
#include "model/ProjectStateService.h"

#include "model/HeldMask.h"
#include "model/LoopWindow.h"
#include "model/PadContentKeys.h"

namespace quillon
{
void ProjectStateService::readBeatFXLanes(BeatFXRows& out, int beat) const
{
    if (! isPad(beat))
    {
        for (auto& row : out)
            row.fill(0);
        return;
    }
    readFXRows(out, getProjectState().getChildWithName(keys::FXLanes), beat);
}

void ProjectStateService::readFXRack(FXRackSettings& out) const
{
    out = readFXRackSettings(getProjectState().getChildWithName(keys::FXRack));
}

void ProjectStateService::getBeatFXBlock(BeatFXBlock& out, int beat) const
{
    FXRackSettings rack;
    readFXRack(rack);
    BeatFXRows rows;
    readBeatFXLanes(rows, beat);

    // A pad that does not exist plays nothing rather than a window of someone else's pad.
    LoopWindow window;
    if (isPad(beat))
    {
        const auto beatNode = getBeat(beat);
        window =
            LoopWindow::ofBars(beatNode.getProperty(keys::StartBeatKey, 0), beatNode.getProperty(keys::EndBeatKey, 0));
    }
    sliceFXLanes(out, rows, rack, window.startStep, window.length);
}

void ProjectStateService::writeBeatFXLanes(int beat, const BeatFXRows& previous, const BeatFXRows& rows,
                                           const juce::String& undoName, bool beginTransaction)
{
    if (! isPad(beat))
        return;

    juce::ValueTree fxLanes;
    bool begun = false;
    for (int r = 0; r < kNumFXRows; ++r)
    {
        const auto text = encodeFXRow(rows, (unsigned) r);
        if (text == encodeFXRow(previous, (unsigned) r))
            continue;

        if (! begun)
        {
            begun = true;
            fxLanes = beginChildWrite(keys::FXLanes, undoName, beginTransaction);
        }

        // Empty rows are not stored.
        if (text.isEmpty())
            fxLanes.removeProperty(fxLaneKey(beat, r), &undoManager);
        else
            fxLanes.setProperty(fxLaneKey(beat, r), text, &undoManager);
    }
}

std::array<bool, kNumFXRows> ProjectStateService::getHeldFXRows() const
{
    return readHeldMask<kNumFXRows>(getProjectState(), keys::HeldFXRows);
}
} // namespace quillon
