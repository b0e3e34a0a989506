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

bool HiddenWatcher::isVisibleUpToTheTop(const juce::Component& c)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return true;
}

void HiddenWatcher::componentVisibilityChanged(juce::Component&)
{
    if (hidden && ! isVisibleUpToTheTop(component))
        hidden();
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
