/*
 * Opens the overlays of RootViewV2 through its own buttons and handlers, and checks where they sit
 * and how they go away. An open overlay is a child that covers the whole root view and holds a
 * smaller panel; a press on the overlay outside that panel takes it off its parent. For the preset
 * and genre popups, closing must also switch off the toggle state of the button that opened them.
 * Opening an overlay that is already open must leave one panel, not two.
 */
#include <gtest/gtest.h>

#include "BrowserTestRig.h"
#include "model/PresetService.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "ui/browsers/GenreBrowserComponent.h"
#include "ui/browsers/PresetBrowserComponent.h"
#include "ui/browsers/RandomiserView.h"
#include "ui/editor/root/RootViewV2.h"

namespace quillon::test
{
namespace
{
struct RootRig : BrowserRig
{
    // The view works on the rig's processor and project, so the rig must outlive it. The tests
    // declare the rig first for that reason.
    std::unique_ptr<RootViewV2> build()
    {
        auto view = std::make_unique<RootViewV2>(processor, project);
        view->setBounds(0, 0, 1074, 563);
        return view;
    }
};

// Checks the parent, the visible flag and the bounds. It does not ask whether the overlay is on
// screen, since the root view has no window here.
bool isShowing(juce::Component* overlay, juce::Component& root)
{
    return overlay != nullptr && overlay->getParentComponent() == &root && overlay->isVisible()
           && overlay->getBounds() == root.getLocalBounds();
}
} // namespace

TEST(BrowserOverlaysOnRootView, ThePresetSelectorOpensThePopupBelowItsPanel)
{
    RootRig rig;
    auto view = rig.build();
    view->_presetSelectorButton.triggerClick();
    // triggerClick posts its click as a message, so nothing has opened until the queue is drained.
    drainMessages();
    ASSERT_TRUE(isShowing(view->_presetBrowser.get(), *view));
    EXPECT_EQ(view->_presetBrowser->contentBounds, juce::Rectangle<int>(183, 55, 276, 228));
    EXPECT_EQ(view->_presetBrowser->getContent()->getBounds(), view->_presetBrowser->contentBounds);
    EXPECT_TRUE(view->_presetSelectorButton.getToggleState());
    EXPECT_TRUE(view->_presetGroup.highlighted);

    // A second opening replaces the first.
    auto* first = view->_presetBrowser.get();
    // A SafePointer becomes null when its component is deleted, which proves that the old panel is
    // destroyed and not just hidden.
    juce::Component::SafePointer<juce::Component> firstPanel(first->getContent());
    view->_showPresetBrowser();
    EXPECT_EQ(firstPanel, nullptr);
    // The last child is drawn in front, so the popup must have the highest index.
    EXPECT_EQ(view->getIndexOfChildComponent(view->_presetBrowser.get()), view->getNumChildComponents() - 1);

    // The panel spans x 183 to 459 and y 55 to 283, so (700, 400) is outside it.
    view->_presetBrowser->mouseDown(mouseEventAt(*view->_presetBrowser, { 700.0f, 400.0f }));
    EXPECT_EQ(view->_presetBrowser->getParentComponent(), nullptr);
    EXPECT_FALSE(view->_presetSelectorButton.getToggleState());
    EXPECT_FALSE(view->_presetGroup.highlighted);
}

TEST(BrowserOverlaysOnRootView, TheGenreButtonOpensTheListAboveIt)
{
    RootRig rig;
    auto view = rig.build();
    view->_styleSelectorButton.triggerClick();
    drainMessages();
    ASSERT_TRUE(isShowing(view->_genreBrowser.get(), *view));
    EXPECT_EQ(view->_genreBrowser->contentBounds, juce::Rectangle<int>(24, 382, 142, 102));
    EXPECT_TRUE(view->_styleSelectorButton.getToggleState());

    auto& panel = *view->_genreBrowser->getContent();
    // Row 1 is "Techno". The row passed in decides the choice, so the list need not be on screen.
    panel.namesModel->listBoxItemClicked(1, mouseEventAt(panel.list, { 5.0f, 25.0f }));
    EXPECT_EQ(view->_genreBrowser->getParentComponent(), nullptr);
    EXPECT_FALSE(view->_styleSelectorButton.getToggleState());
    EXPECT_EQ(view->_styleSelectorButton.getButtonText(), "Techno") << "the button follows the prompt";
}

TEST(BrowserOverlaysOnRootView, TheRandomiserButtonOpensThePanelWithItsTimer)
{
    RootRig rig;
    auto view = rig.build();
    view->onDidClickRandomiserButton();
    ASSERT_TRUE(isShowing(view->_randomiser.get(), *view));
    auto* panel = view->_randomiser->getContent();
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(440, 124, 236, 165));
    EXPECT_EQ(panel->getTimerInterval(), 33);

    juce::Component::SafePointer<juce::Component> firstPanel(panel);
    view->onDidClickRandomiserButton();
    EXPECT_EQ(firstPanel, nullptr);
    // Closing detaches the overlay but keeps the object, so its timer can still be checked. It
    // must have stopped, or a closed panel would go on ticking.
    view->_randomiser->mouseDown(mouseEventAt(*view->_randomiser, { 5.0f, 5.0f }));
    EXPECT_EQ(view->_randomiser->getParentComponent(), nullptr);
    EXPECT_FALSE(view->_randomiser->getContent()->isTimerRunning());
}

TEST(BrowserOverlaysOnRootView, TheSettingsButtonOpensOneCard)
{
    RootRig rig;
    auto view = rig.build();
    view->_settingsButton.triggerClick();
    drainMessages();
    // The second click comes with the card already open and must not leave another one in the
    // view.
    view->_settingsButton.triggerClick();
    drainMessages();
    ASSERT_TRUE(isShowing(view->_settingsView.get(), *view));
    int cards = 0;
    for (auto* child : view->getChildren())
        cards += dynamic_cast<SettingsContainerView*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(cards, 1);
    // The card is centred in 1074 x 563: (1074 - 468) / 2 = 303, and (563 - 322) / 2 = 120.5, cut
    // to 120.
    EXPECT_EQ(view->_settingsView->about->getBounds(), juce::Rectangle<int>(303, 120, 468, 322));
    EXPECT_TRUE(view->isSettingsViewShowing());
    view->_settingsView->mouseDown(mouseEventAt(*view->_settingsView, { 10.0f, 10.0f }));
    EXPECT_FALSE(view->isSettingsViewShowing());
}
} // namespace quillon::test
