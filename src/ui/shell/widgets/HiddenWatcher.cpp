#include "ui/shell/widgets/HiddenWatcher.h"

#include <algorithm>

namespace quillon
{
HiddenWatcher::HiddenWatcher(juce::Component& watched, std::function<void()> onHidden)
    : component(watched), hidden(std::move(onHidden))
{
    component.addComponentListener(this);
    watchParents();
}

HiddenWatcher::~HiddenWatcher()
{
    unwatchParents();
    component.removeComponentListener(this);
}

namespace
{
// A sibling in front of `branch` that hides all of `area` (in the parent's coordinates): shown,
// and opaque or taking the clicks there, as an overlay does.
bool isCoveredInParent(const juce::Component& branch, juce::Rectangle<int> area)
{
    const auto* parent = branch.getParentComponent();
    if (parent == nullptr)
        return false;
    const auto& children = parent->getChildren();
    const auto at = std::find(children.begin(), children.end(), &branch);
    for (auto it = at == children.end() ? at : at + 1; it != children.end(); ++it)
    {
        const auto& sibling = **it;
        bool takesClicks = false, childrenTakeClicks = false;
        sibling.getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
        if (sibling.isVisible() && (sibling.isOpaque() || takesClicks) && sibling.getBounds().contains(area))
            return true;
    }
    return false;
}
} // namespace

bool HiddenWatcher::isShownOnScreen(const juce::Component& c)
{
    auto area = c.getLocalBounds();
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        if (! p->isVisible())
            return false;
        area = area + p->getPosition();
        if (isCoveredInParent(*p, area))
            return false;
    }
    return true;
}

void HiddenWatcher::componentVisibilityChanged(juce::Component&)
{
    if (hidden && ! isShownOnScreen(component))
        hidden();
}

void HiddenWatcher::componentChildrenChanged(juce::Component&)
{
    // An overlay added to (or brought to the front of) a parent may cover the component.
    componentVisibilityChanged(component);
}

void HiddenWatcher::componentParentHierarchyChanged(juce::Component&)
{
    // Reached for a change anywhere above the component: the chain is listened to afresh.
    unwatchParents();
    watchParents();
    componentVisibilityChanged(component);
}

void HiddenWatcher::componentBeingDeleted(juce::Component& c)
{
    if (&c == &component)
        return;
    c.removeComponentListener(this);
    parents.erase(std::remove(parents.begin(), parents.end(), &c), parents.end());
}

void HiddenWatcher::watchParents()
{
    for (auto* p = component.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        p->addComponentListener(this);
        parents.push_back(p);
    }
}

void HiddenWatcher::unwatchParents()
{
    for (auto* p : parents)
        p->removeComponentListener(this);
    parents.clear();
}
} // namespace quillon
