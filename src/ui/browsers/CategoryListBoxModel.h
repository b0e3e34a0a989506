#pragma once

#include "ui/browsers/PresetListBoxModel.h"

namespace quillon
{
// The preset browser's category rows: a name list whose selected row sits on a raised pill, and
// without a hover look.
class CategoryListBoxModel : public PresetListBoxModel
{
public:
    using PresetListBoxModel::PresetListBoxModel;

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
};
} // namespace quillon
