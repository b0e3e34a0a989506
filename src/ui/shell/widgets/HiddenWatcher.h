#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// Calls `onHidden` whenever the watched component, or any component it sits in, is hidden: a
// page switch or a closed area hides a parent, not the view itself. Judged by visibility up the
// parent chain, not by isShowing(), so a view behaves the same inside a window and without one.
// Message thread only; lives no longer than the watched component.
class HiddenWatcher : private juce::ComponentListener
{
public:
    HiddenWatcher(juce::Component& watched, std::function<void()> onHidden);
    ~HiddenWatcher() override;

    // The component and every parent of it are visible.
    static bool isVisibleUpToTheTop(const juce::Component& component);

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;
    void watchParents();
    void unwatchParents();

    juce::Component& component;
    std::function<void()> hidden;
    std::vector<juce::Component*> parents;

    JUCE_DECLARE_NON_COPYABLE(HiddenWatcher)
};
} // namespace quillon
