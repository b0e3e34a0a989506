#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/HoverableListBox.h"
#include "ui/browsers/PresetListBoxModel.h"
#include "ui/instrument/TrackSampleChoice.h"

namespace quillon
{
// The list of the instrument area's sample popup: the track's own file (when valid) and its
// factory samples; a click on a row reports the option it picks. The current sample is not
// marked.
class SampleBrowserView : public juce::Component
{
public:
    SampleBrowserView(const TrackSampleChoice& choice, int track, std::function<void(int)> onPick);

    const int track;
    juce::StringArray names;
    std::vector<int> options;
    std::unique_ptr<PresetListBoxModel> model;
    HoverableListBox list;
    std::function<void(int option)> onPick;

    void resized() override;
};
} // namespace quillon
