#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/SampleFileBrowserView.h"
#include "ui/instrument/kit/DrumKitView.h"
#include "ui/instrument/KitImportView.h"
#include "ui/shell/theme/CachedShadow.h"

class QuillonAudioProcessor;

namespace quillon
{
// The kit overlay over the whole window: a dimmed backdrop, the kit panel centred with a drop
// shadow, and on the panel's rectangle either the preset import view or the sound-folder browser.
// A press on the backdrop closes the top-most of them; the overlay itself closes only through
// onClose, from a posted message.
class DrumKitContainerView : public juce::Component
{
public:
    DrumKitContainerView(QuillonAudioProcessor& processor, std::function<void()> onClose);
    ~DrumKitContainerView() override;

    void showImport(const juce::File& preset);
    void _closeImport();
    void _showFolderBrowser();
    void _closeFolderBrowser();
    // Asks the owner, on a later message, to close the whole overlay.
    void _close();

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    QuillonAudioProcessor& processor;
    std::function<void()> onClose;
    DrumKitView kitView;
    theme::CachedShadow shadow;
    std::unique_ptr<SampleFileBrowserView> folderBrowser;
    std::unique_ptr<KitImportView> importView;

private:
    // The browser's folder choice: an existing folder becomes the sound folder, with External on.
    void _useFolder(const juce::File& folder);

    JUCE_DECLARE_NON_COPYABLE(DrumKitContainerView)
};
} // namespace quillon
