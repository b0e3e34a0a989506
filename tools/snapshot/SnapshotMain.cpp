// Paints every scene of the editor's views into PNG files, in the dark and the light theme, for
// review by eye: KorvantaSnapshot [output folder] [scene name filter].
#include <cstdio>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Scenes.h"
#include "support/TemporaryUserFolder.h"
#include "ui/editor/EditorInstall.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
std::vector<Scene>& scenes()
{
    static std::vector<Scene> all;
    return all;
}

SceneRegistration::SceneRegistration(std::vector<Scene> added)
{
    for (auto& scene : added)
        scenes().push_back(std::move(scene));
}

void paintAt(juce::Graphics& g, juce::Component& component, int x, int y)
{
    const juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(x, y);
    // As its parent would: a view that fills "all" fills only itself.
    g.reduceClipRegion(component.getLocalBounds());
    component.paintEntireComponent(g, false);
}

void label(juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour(theme::Palette::textMuted);
    g.setFont(12.0f);
    g.drawText(text, x, y, 400, 14, juce::Justification::centredLeft, false);
}
} // namespace quillon::snapshot

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    quillon::installEditor();
    // Scenes that need a processor must not touch the user's own settings and folders.
    quillon::test::TemporaryUserFolder userFolders;
    // By default beside the tools folder of the build: build/snapshots.
    const auto buildFolder =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
    const juce::File output = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile(argv[1])
                                       : buildFolder.getChildFile("snapshots");
    const juce::String filter = argc > 2 ? juce::String(argv[2]) : juce::String();
    if (! output.createDirectory())
    {
        std::fprintf(stderr, "KorvantaSnapshot: cannot create %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }

    int written = 0;
    for (const auto& scene : quillon::snapshot::scenes())
    {
        if (filter.isNotEmpty() && ! scene.name.containsIgnoreCase(filter))
            continue;
        for (int mode : { 0, 1 })
        {
            quillon::theme::applyTheme(mode);
            juce::Image image(juce::Image::ARGB, scene.width, scene.height, true);
            {
                juce::Graphics g(image);
                g.fillAll(quillon::theme::Palette::windowBackground);
                scene.paint(g);
            }
            const auto file = output.getChildFile(scene.name + (mode == 1 ? "-light.png" : "-dark.png"));
            file.deleteFile();
            juce::FileOutputStream stream(file);
            juce::PNGImageFormat png;
            if (! stream.openedOk() || ! png.writeImageToStream(image, stream))
            {
                std::fprintf(stderr, "KorvantaSnapshot: cannot write %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            ++written;
        }
    }
    quillon::theme::applyTheme(0);
    std::printf("%d pictures in %s\n", written, output.getFullPathName().toRawUTF8());
    return written > 0 ? 0 : 1;
}
