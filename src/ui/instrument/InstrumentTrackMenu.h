#pragma once

#include "ui/shell/widgets/MenuModel.h"

namespace quillon::trackmenu
{
enum Item
{
    reroll = 1,
    lock = 2,
};

// The track menu of an instrument tile: the track's name as its header, "Re-roll" while a kit can
// be drawn from anything, and the kit lock ticked while the track is locked.
MenuModel make(const juce::String& trackName, bool canReroll, bool locked);
} // namespace quillon::trackmenu
