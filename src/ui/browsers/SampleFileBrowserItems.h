#pragma once

#include "ui/browsers/SampleFileBrowserView.h"

namespace quillon
{
// The tree's hidden root; its children are the pins, "Home" and "Volumes".
class SampleFileBrowserView::RootItem : public juce::TreeViewItem
{
public:
    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "root"; }
};

// One folder of the tree. Its subfolders are listed on the folders worker the first time it
// opens; the listing finds the item again through a weak reference, so a rebuilt tree drops it.
class SampleFileBrowserView::FolderItem : public juce::TreeViewItem
{
public:
    FolderItem(SampleFileBrowserView& owner, const juce::File& folder, const juce::String& name, bool pinned);

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged(bool isNowOpen) override;
    int getItemHeight() const override { return 20; }
    void paintItem(juce::Graphics&, int width, int height) override;
    void paintOpenCloseButton(juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour, bool) override;
    void itemClicked(const juce::MouseEvent&) override;
    juce::String getTooltip() override;

    // The listing's result: the subfolders become children, in order.
    void addListedFolders(const juce::Array<juce::File>& folders);

    SampleFileBrowserView& owner;
    const juce::File folder;
    const juce::String name;
    const bool pinned;
    bool listingRequested = false;
    bool listed = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(FolderItem)
};
} // namespace quillon
