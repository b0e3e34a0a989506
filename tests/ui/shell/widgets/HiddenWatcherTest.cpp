/*
 * Checks when a watched view counts as covered by another component. Each table row builds a fresh
 * scene, adds one overlay to the root and compares two answers with the expected one: whether the
 * watcher's callback has run, and what the static query says. Taking the overlay away must make
 * the view count as shown again.
 */
#include <gtest/gtest.h>

#include "ui/shell/widgets/HiddenWatcher.h"

namespace quillon
{
namespace
{
// A window-like root holding an area that holds the watched view, as the instrument area holds
// its MIDI settings.
struct Scene
{
    Scene()
    {
        root.setBounds(0, 0, 400, 300);
        root.setVisible(true);
        root.addAndMakeVisible(area);
        area.setBounds(100, 100, 200, 150);
        area.addAndMakeVisible(view);
        view.setBounds(10, 20, 100, 50); // (110, 120) .. (210, 170) in the root
    }

    // The watcher refers to the view and its callback writes the counter, so both are declared
    // before it and outlive it.
    juce::Component root, area, view;
    int hiddenCalls = 0;
    HiddenWatcher watcher { view, [this] { ++hiddenCalls; } };
};

struct Painted : juce::Component
{
    // JUCE asserts in the default paint of an opaque component, hence the empty override below.
    explicit Painted(bool opaque) { setOpaque(opaque); }
    void paint(juce::Graphics&) override {}
};
} // namespace

TEST(HiddenWatcher, AComponentLaidInFrontThatCoversTheViewWholeHidesIt)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds; // in the root
        bool opaque, takesClicks, behind;
        bool hides;
    };
    const Case cases[] = {
        { "a full-window overlay taking clicks", { 0, 0, 400, 300 }, false, true, false, true },
        { "an opaque panel over just the view", { 110, 120, 100, 50 }, true, false, false, true },
        { "a popup over part of it", { 150, 120, 100, 50 }, false, true, false, false },
        { "an overlay behind the area", { 0, 0, 400, 300 }, false, true, true, false },
        { "a see-through layer that lets clicks pass", { 0, 0, 400, 300 }, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scene scene;
        ASSERT_TRUE(HiddenWatcher::isShownOnScreen(scene.view));
        Painted overlay(c.opaque);
        overlay.setInterceptsMouseClicks(c.takesClicks, c.takesClicks);
        overlay.setBounds(c.bounds);
        overlay.setVisible(true);
        // Index 0 puts the overlay behind the area, -1 in front of it. It is already visible here,
        // so adding it is what triggers the report.
        scene.root.addChildComponent(overlay, c.behind ? 0 : -1);
        EXPECT_EQ(scene.hiddenCalls > 0, c.hides) << "reported when the overlay is added";
        EXPECT_EQ(HiddenWatcher::isShownOnScreen(scene.view), ! c.hides);
        scene.root.removeChildComponent(&overlay);
        EXPECT_TRUE(HiddenWatcher::isShownOnScreen(scene.view));
    }
}
} // namespace quillon
