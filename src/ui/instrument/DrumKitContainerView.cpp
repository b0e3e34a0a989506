/*
 * Layers the import view or the folder browser over the kit panel and routes their callbacks and
 * presses on the backdrop to one close function per view. Opening creates the view, gives it the
 * panel's bounds and moves the keyboard focus to it; closing detaches it, queues its deletion and
 * returns the focus to the panel. A null pointer stands for "not open" throughout. Closing the
 * overlay itself is posted, because the owner destroys it in reply.
 */
#include "ui/instrument/DrumKitContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/DeferredDeletion.h"
#include "ui/shell/widgets/DetachedCall.h"

namespace quillon
{
using theme::Palette;

namespace
{
constexpr int panelWidth = DrumKitView::panelWidth, panelHeight = DrumKitView::panelHeight;
constexpr float panelCorner = 10.0f;
} // namespace

DrumKitContainerView::DrumKitContainerView(QuillonAudioProcessor& owner, std::function<void()> closeAction)
    : processor(owner), onClose(std::move(closeAction)), kitView(owner, [this] { _close(); })
{
    // Fixed for the overlay's life: a theme switch rebuilds the whole root view.
    shadow.shadow = juce::DropShadow(
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(theme::lightThemeApplied() ? 0x33 : 0x80)), 20,
        { 0, 7 });
    addAndMakeVisible(kitView);
    kitView.onImportPreset = [this](juce::File preset) { showImport(preset); };
    kitView.onChooseFolder = [this] { _showFolderBrowser(); };
}

DrumKitContainerView::~DrumKitContainerView()
{
    // The casts give the braced list one element type; two different pointer types could not be
    // deduced.
    for (auto* overlay :
         { static_cast<juce::Component*>(importView.get()), static_cast<juce::Component*>(folderBrowser.get()) })
        if (overlay != nullptr)
            theme::clearLookAndFeelRecursively(*overlay);
    importView.reset();
    folderBrowser.reset();
}

void DrumKitContainerView::resized()
{
    // Integer halves centre the panel: a 600 wide panel in a 1001 wide window would start at 500 -
    // 300 = 200. In a window smaller than the panel the origin turns negative and the panel is cut
    // on both sides.
    kitView.setBounds(getWidth() / 2 - panelWidth / 2, getHeight() / 2 - panelHeight / 2, panelWidth, panelHeight);
    for (auto* overlay :
         { static_cast<juce::Component*>(importView.get()), static_cast<juce::Component*>(folderBrowser.get()) })
        if (overlay != nullptr)
            overlay->setBounds(kitView.getBounds());
}

void DrumKitContainerView::paint(juce::Graphics& g)
{
    g.fillAll(Palette::windowBackground.withAlpha(static_cast<juce::uint8>(0x99)));
    // The panel has no size until the first resized(). The shadow is painted here, by the parent,
    // so that it lies beneath the panel.
    if (kitView.getWidth() > 0 && kitView.getHeight() > 0)
        shadow.draw(g, kitView.getBounds().toFloat(), panelCorner);
}

void DrumKitContainerView::mouseDown(const juce::MouseEvent& event)
{
    if (kitView.getBounds().contains(event.getPosition()))
        return;
    // One press closes one layer. The import view is tested first because showImport leaves an
    // open browser in place, so both can exist at once.
    if (importView != nullptr)
        _closeImport();
    else if (folderBrowser != nullptr)
        _closeFolderBrowser();
    else
        _close();
}

void DrumKitContainerView::showImport(const juce::File& preset)
{
    // A second preset replaces the view that is open for the first.
    _closeImport();
    importView = std::make_unique<KitImportView>(processor, preset, [this] { _closeImport(); });
    importView->setBounds(kitView.getBounds());
    addAndMakeVisible(*importView);
    // Focus comes last, since JUCE expects a component to be showing when it grabs the focus.
    importView->grabKeyboardFocus();
}

void DrumKitContainerView::_closeImport()
{
    if (importView == nullptr)
        return;
    // Detaching takes the view off the screen at once, although the object lives on until the
    // current message ends.
    removeChildComponent(importView.get());
    theme::clearLookAndFeelRecursively(*importView);
    // Its own Cancel, Escape and commit handlers call this and are still running.
    deleteAfterCurrentMessage(std::move(importView));
    kitView.grabKeyboardFocus();
}

void DrumKitContainerView::_showFolderBrowser()
{
    if (folderBrowser != nullptr)
        return;
    const auto& path = processor.kitActions.kitFolderPath;
    // An empty or relative path becomes an empty File, because juce::File expects an absolute
    // path.
    const auto startFolder = juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
    folderBrowser = std::make_unique<SampleFileBrowserView>(
        processor, 0, [this] { _closeFolderBrowser(); }, nullptr, nullptr,
        [this](juce::File folder) { _useFolder(folder); }, startFolder);
    folderBrowser->setBounds(kitView.getBounds());
    addAndMakeVisible(*folderBrowser);
    folderBrowser->takeFocus();
}

void DrumKitContainerView::_useFolder(const juce::File& folder)
{
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
    {
        // Folder and flag are both set before the refresh, so the panel cannot update from a
        // half-made change. A rejected folder changes neither, yet the browser closes either way.
        processor.kitActions.setKitFolder(folder.getFullPathName());
        processor.kitActions.kitUseExternal = true;
        kitView._refresh();
    }
    _closeFolderBrowser();
}

void DrumKitContainerView::_closeFolderBrowser()
{
    if (folderBrowser == nullptr)
        return;
    removeChildComponent(folderBrowser.get());
    // Deferred because the browser's own callbacks lead here, and they must return into a live
    // object.
    deleteAfterCurrentMessage(std::move(folderBrowser));
    kitView.grabKeyboardFocus();
}

void DrumKitContainerView::_close()
{
    // The owner destroys this overlay, and with it onClose, inside the call.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<DrumKitContainerView>(this)] {
        // Several closes can be queued before the first one runs; once the overlay is gone the
        // pointer is null and the rest do nothing.
        if (safe != nullptr)
            callDetached(safe->onClose);
    });
}
} // namespace quillon
