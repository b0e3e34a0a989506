#include "ui/editor/MorvaneAudioProcessorEditor.h"

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "ui/editor/EditorSizing.h"
#include "ui/editor/EmbeddingWindow.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/ThemeSettings.h"

namespace sizing = quillon::editorsizing;

// JUCE's VST3 wrapper fits a host's size with the constrainer's ratio; sizeForHostRequest with this.
static_assert(MorvaneAudioProcessorEditor::aspect == (float) sizing::kAspectRatio);

namespace
{
// The stored theme is applied before the look and feel and the views read its colours.
std::shared_ptr<quillon::theme::AppLookAndFeel> themedLookAndFeel(QuillonAudioProcessor& owner)
{
    quillon::applyStoredTheme(owner.settings);
    return quillon::theme::AppLookAndFeel::getShared();
}
} // namespace

MorvaneAudioProcessorEditor::MorvaneAudioProcessorEditor(QuillonAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner), lookAndFeel(themedLookAndFeel(owner)),
      modeChanges(quillon::theme::ModeChanges::getShared()), quillonProcessor(owner), projectState(*owner.projectState)
{
    tooltipWindow.setName("tooltip");
    constrainer.setSizeLimits(sizing::kMinWidth, sizing::kMinHeight, sizing::kMaxWidth, sizing::kMaxHeight);
    constrainer.setFixedAspectRatio(aspect);
    // Hosts and the standalone window resize through the editor's constrainer, so it must be the one
    // the corner uses.
    setConstrainer(&constrainer);
    resizer = std::make_unique<juce::ResizableCornerComponent>(this, &constrainer);
    hostWindowWatch.onTick = [this] { checkTheHostsWindow(); };

    const auto size = sizing::storedEditorBounds(owner.settings);
    setSize(size.getWidth(), size.getHeight());

    buildRootView();
    addAndMakeVisible(*resizer);
    resizer->setAlwaysOnTop(true);
    resized();

    setLookAndFeel(lookAndFeel.get());
    tooltipWindow.setLookAndFeel(lookAndFeel.get());

    projectState.temporaryState.addListener(this);
    projectState.superTemporaryState.addListener(this);
    modeChanges->addChangeListener(this);
    applyTooltipFlag();
}

MorvaneAudioProcessorEditor::~MorvaneAudioProcessorEditor()
{
    lockUntilDestroyed();
    hostWindowWatch.stopTimer();
    setConstrainer(nullptr);
    modeChanges->removeChangeListener(this);
    quillon::theme::clearLookAndFeelRecursively(*this);
    tooltipWindow.setLookAndFeel(nullptr);
    juce::PopupMenu::dismissAllActiveMenus();

    const auto wrapper = quillonProcessor.wrapperType;
    if (wrapper != juce::AudioProcessor::wrapperType_AudioUnitv3
        && wrapper != juce::AudioProcessor::wrapperType_Standalone)
    {
        quillonProcessor.settings.withUserSettings([this](quillon::SettingsFile& user) {
            user.setValue(quillon::settingskeys::editorWidth, getWidth());
            user.setValue(quillon::settingskeys::editorHeight, getHeight());
        });
    }
    projectState.temporaryState.removeListener(this);
    projectState.superTemporaryState.removeListener(this);

    resizer.reset();
    rootView.reset();
}

void MorvaneAudioProcessorEditor::buildRootView()
{
    rootView = std::make_unique<quillon::RootViewV2>(quillonProcessor, projectState);
    addAndMakeVisible(*rootView);
}

void MorvaneAudioProcessorEditor::paint(juce::Graphics& g) { g.fillAll(quillon::theme::Palette::windowBackground); }

juce::Rectangle<int> MorvaneAudioProcessorEditor::correctedSize(int width, int height)
{
    const float ratio = (float) width / (float) height;
    if (std::abs(ratio - aspect) <= aspectTolerance)
        return { width, height };
    int w = width, h = height;
    if (ratio > aspect)
        w = (int) ((float) height * aspect);
    else
        h = (int) ((float) width / aspect);
    return { juce::jlimit(sizing::kMinWidth, sizing::kMaxWidth, w),
             juce::jlimit(sizing::kMinHeight, sizing::kMaxHeight, h) };
}

void MorvaneAudioProcessorEditor::resized()
{
    if (rootView == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    if (h <= 0)
        return;
    const auto corrected = correctedSize(w, h);
    if (corrected.getWidth() != w || corrected.getHeight() != h)
    {
        setSize(corrected.getWidth(), corrected.getHeight());
        return;
    }
    rootView->setBounds(0, 0, canvasWidth, canvasHeight);
    const float scale = std::min((float) w / (float) canvasWidth, (float) h / (float) canvasHeight);
    rootView->setTransform(juce::AffineTransform::scale(scale));
    if (resizer != nullptr)
        resizer->setBounds(w - 16, h - 16, 16, 16);
}

void MorvaneAudioProcessorEditor::Constrainer::checkBounds(juce::Rectangle<int>& bounds,
                                                           const juce::Rectangle<int>& previous,
                                                           const juce::Rectangle<int>& limits, bool isStretchingTop,
                                                           bool isStretchingLeft, bool isStretchingBottom,
                                                           bool isStretchingRight)
{
    if (juce::Desktop::getInstance().getMainMouseSource().isDragging())
    {
        juce::ComponentBoundsConstrainer::checkBounds(bounds, previous, limits, isStretchingTop, isStretchingLeft,
                                                      isStretchingBottom, isStretchingRight);
        return;
    }
    // JUCE's own choice of the side to adjust follows the size before, so one host request could
    // land on two sizes (1200 x 563 became 1200 x 629 or 1074 x 563). A VST3 host's request never
    // comes here (JUCE's VST3 wrapper fits it itself), so this fits it the same way: one request
    // lands on one size, to the pixel, whatever the format.
    const auto size = sizing::sizeForHostRequest(juce::jmax(1, bounds.getWidth()), juce::jmax(1, bounds.getHeight()));
    bounds.setSize(size.getWidth(), size.getHeight());
}

void MorvaneAudioProcessorEditor::parentSizeChanged()
{
    // JUCE's LV2 wrapper takes the size a host asks for its window and fits the editor inside,
    // without telling the host: the host's window would keep a band beside the editor.
    if (quillonProcessor.wrapperType != juce::AudioProcessor::wrapperType_LV2)
        return;
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<MorvaneAudioProcessorEditor>(this)] {
        if (safe == nullptr)
            return;
        auto* window = safe->getParentComponent();
        if (window == nullptr || window->getLocalBounds() == safe->getBounds().withZeroOrigin())
            return;
        safe->showTheHostItsSize();
        safe->hostWindowChecksLeft = kHostWindowChecks;
        safe->hostWindowWatch.startTimer(kHostWindowCheckMs);
    });
}

void MorvaneAudioProcessorEditor::showTheHostItsSize()
{
    // The wrapper's window takes the editor's size, and the host hears of it the one way the wrapper
    // tells a host of a size: a change of the editor's own size that the host did not ask for. A step
    // to the next size of the editor's shape and back is that change. JUCE's LV2 hosting hands every
    // size back through the constrainer, so the step is one the constrainer keeps (a size a pixel off
    // the shape would be refitted, and the two would go on answering each other).
    auto* window = getParentComponent();
    if (window == nullptr)
        return;
    const auto width = getWidth();
    const auto height = getHeight();
    window->setSize(width, height);
    const auto step = sizing::sizeForHostRequest(width < sizing::kMaxWidth ? width + 1 : width - 1, sizing::kMaxHeight);
    setSize(step.getWidth(), step.getHeight());
    setSize(width, height);
}

void MorvaneAudioProcessorEditor::checkTheHostsWindow()
{
    // The host's side embeds this window in windows of its own, which follow sizes through X events
    // of both sides; one of them can keep a size from before the last one and cut the editor off.
    // While the host settles, a window found cut off shows the host its size again.
    if (--hostWindowChecksLeft <= 0)
        hostWindowWatch.stopTimer();
    if (auto* peer = getPeer(); peer != nullptr && quillon::embedding::isCutOffByItsHost(*peer))
        showTheHostItsSize();
}

void MorvaneAudioProcessorEditor::applyTooltipFlag()
{
    tooltipDelayMs = sizing::tooltipDelayMs(quillon::isTooltipEnabled(projectState));
    tooltipWindow.setMillisecondsBeforeTipAppears(tooltipDelayMs);
}

void MorvaneAudioProcessorEditor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    auto handle = [safe = juce::Component::SafePointer<MorvaneAudioProcessorEditor>(this), type = tree.getType(),
                   property] {
        if (safe == nullptr || type != safe->projectState.temporaryState.getType()
            || property != quillon::keys::IsTooltipEnabled)
            return;
        safe->applyTooltipFlag();
    };
    if (juce::MessageManager::existsAndIsCurrentThread())
        handle();
    else
        juce::MessageManager::callAsync(std::move(handle));
}

void MorvaneAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    juce::PopupMenu::dismissAllActiveMenus();
    quillon::theme::AppLookAndFeel::applyToLookAndFeel(*lookAndFeel);
    const bool settingsShowing = rootView != nullptr && rootView->isSettingsViewShowing();
    if (rootView != nullptr)
    {
        quillon::theme::clearLookAndFeelRecursively(*rootView);
        removeChildComponent(rootView.get());
        rootView.reset();
    }
    buildRootView();
    resizer->toFront(false);
    resized();
    sendLookAndFeelChange();
    if (settingsShowing)
        rootView->_checkShowSettingsView();
    repaint();
}
