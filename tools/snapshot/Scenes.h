#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::snapshot
{
// One picture the snapshot tool paints, in each theme. `paint` builds whatever it shows itself,
// after the theme was applied, so views that take colours when built get the right ones.
struct Scene
{
    juce::String name;
    int width;
    int height;
    std::function<void(juce::Graphics&)> paint;
};

std::vector<Scene>& scenes();

// Adds scenes at static initialisation; each scene file holds one.
struct SceneRegistration
{
    explicit SceneRegistration(std::vector<Scene> added);
};

// Paints `component` at (x, y) in its current size.
void paintAt(juce::Graphics& g, juce::Component& component, int x, int y);

// A caption above a part of a scene.
void label(juce::Graphics& g, const juce::String& text, int x, int y);
} // namespace quillon::snapshot
