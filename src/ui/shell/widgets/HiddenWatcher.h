#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// Calls `onHidden` whenever the watched component stops being shown: it or any component it sits
// in is hidden (a page switch or a closed area hides a parent, not the view itself), or a
// component laid in front of it covers it whole (an overlay added to a parent). Judged by the
// component tree, not by isShowing(), so a view behaves the same inside a window and without one.
// Message thread only; lives no longer than the watched component.
class HiddenWatcher : private juce::ComponentListener
{
public:
    HiddenWatcher(juce::Component& watched, std::function<void()> onHidden);
    ~HiddenWatcher() override;

    // The component and every parent of it are visible, and nothing in front of it covers it whole.
    static bool isShownOnScreen(const juce::Component& component);

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentChildrenChanged(juce::Component&) override;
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
