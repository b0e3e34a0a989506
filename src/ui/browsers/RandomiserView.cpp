/*
 * Builds the randomiser panel and keeps it in step with the temporary tree. A click stores its
 * value through the randomiser functions, then the labels and buttons are read back from the
 * project state. Changes made elsewhere arrive through the tree listener, which moves to the
 * message thread before touching a component. The timer only advances the progress ring.
 */
#include "ui/browsers/RandomiserView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/TransportView.h"
#include "model/Keys.h"
#include "ui/browsers/RandomiserSettings.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PanelDrawing.h"

namespace quillon
{
namespace
{
// Indexed by level, 0 for OFF to 4 for XL, so the order must match the stored levels.
const char* const levelTexts[] { "OFF", "S", "M", "L", "XL" };
// Indexed by layer in the order notes, locks, FX, the same order storeLayerLevel uses.
const char* const layerHelpKeys[] { "mutate.notes", "mutate.locks", "mutate.fx" };

void styleCaption(juce::Label& label, const juce::String& text, const char* helpKey)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(theme::Fonts::regular(11.0f, 0.08f));
    label.setColour(juce::Label::textColourId, theme::Palette::textMuted);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setTooltip(helpText(helpKey));
}
} // namespace

RandomiserView::RandomiserView(QuillonAudioProcessor& owner, ProjectStateService& project)
    : processor(owner), transport(owner.transportView), projectState(project),
      loopCounterDown("loopCounterDown", icons::previous), loopCounterUp("loopCounterUp", icons::next),
      temporaryTree(project.temporaryState)
{
    for (auto* arrow : { &loopCounterDown, &loopCounterUp })
    {
        arrow->setTooltip(helpText("mutate.cycles"));
        arrow->iconSize = 14.0f;
        addAndMakeVisible(arrow);
    }
    loopCounterDown.onClick = [this] { _stepCycles(-1); };
    loopCounterUp.onClick = [this] { _stepCycles(1); };

    titleLabel.setText("MUTATE", juce::dontSendNotification);
    titleLabel.setFont(theme::Fonts::semiBold(12.5f, 0.16f));
    titleLabel.setColour(juce::Label::textColourId, theme::Palette::textSecondary);
    titleLabel.setJustificationType(juce::Justification::centredLeft);
    titleLabel.setTooltip(helpText("mutate.title"));
    addAndMakeVisible(titleLabel);

    // Sets the ring before the first timer tick, so it does not start from a stale value.
    progressView.progress = transport.randomiserProgress();
    addAndMakeVisible(progressView);

    cycleLabel.setFont(theme::Fonts::semiBold(14.0f));
    cycleLabel.setColour(juce::Label::textColourId, theme::Palette::textPrimary);
    cycleLabel.setJustificationType(juce::Justification::centred);
    cycleLabel.setTooltip(helpText("mutate.cycles"));
    addAndMakeVisible(cycleLabel);

    styleCaption(cyclesCaption, "CYCLES", "mutate.cycles");
    styleCaption(notesCaption, "NOTES", layerHelpKeys[0]);
    styleCaption(locksCaption, "LOCKS", layerHelpKeys[1]);
    styleCaption(fxCaption, "FX", layerHelpKeys[2]);
    for (auto* caption : { &cyclesCaption, &notesCaption, &locksCaption, &fxCaption })
        addAndMakeVisible(caption);

    for (int layer = 0; layer < randomiser::numLayers; ++layer)
        for (int level = 0; level < randomiser::numLevels; ++level)
        {
            auto& button = levelButton(layer, level);
            button.setButtonText(levelTexts[level]);
            button.setTooltip(helpText(layerHelpKeys[layer]));
            button.setLookAndFeel(&levelLook);
            button.onClick = [this, layer, level] { _setLayerLevel(layer, level); };
            addAndMakeVisible(button);
        }

    _refreshLevelButtons();
    _refreshCycles();
    // ValueTree listeners belong to the handle they were added to, not to the shared data. The
    // member copy keeps the registration alive as long as the view and lets the destructor remove
    // it from the same handle.
    temporaryTree.addListener(this);
}

RandomiserView::~RandomiserView()
{
    stopTimer();
    temporaryTree.removeListener(this);
    // The buttons hold plain pointers to levelLook, so they let go of it before the members are
    // destroyed.
    for (auto& button : levelButtons)
        button.setLookAndFeel(nullptr);
    // Turns the weak references in refreshes still queued to null, so those do nothing when they
    // run.
    masterReference.clear();
}

void RandomiserView::_stepCycles(int delta)
{
    // The processor serves as the AudioEngineUpdater that is told the new count.
    randomiser::stepCycles(projectState, processor, delta);
    _refreshCycles();
}

void RandomiserView::_setLayerLevel(int layer, int level)
{
    randomiser::storeLayerLevel(projectState, layer, level);
    // The next variation already uses the new levels.
    processor.preparePlayingBeat(projectState.getSelectedBeat());
    _refreshLevelButtons();
}

void RandomiserView::_refreshCycles()
{
    cycleLabel.setText(randomiser::cycleText(projectState.getRandomiserCycles()), juce::dontSendNotification);
}

void RandomiserView::_refreshLevelButtons()
{
    for (int layer = 0; layer < randomiser::numLayers; ++layer)
    {
        // A mutate level of 1 lights button 2, "M". The result is clamped to 0..4, so exactly one
        // button in each row is lit.
        const int lit = randomiser::litLevelButton(projectState.getMutateLevel(layer));
        for (int level = 0; level < randomiser::numLevels; ++level)
            levelButton(layer, level).setToggleState(level == lit, juce::dontSendNotification);
    }
}

void RandomiserView::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    // The tree calls its listeners on the thread that set the property, but components may be
    // changed only on the message thread. A change made there shows at once; others are posted,
    // with the property copied into the call.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        _onPropertyChanged(property);
        return;
    }
    juce::MessageManager::callAsync([weak = juce::WeakReference<RandomiserView>(this), property] {
        if (auto* view = weak.get())
            view->_onPropertyChanged(property);
    });
}

void RandomiserView::_onPropertyChanged(const juce::Identifier& property)
{
    // The property only selects what to refresh; the value is read from the project state, so a
    // late call shows the newest one.
    if (property == keys::RandomiserCycleKey)
        _refreshCycles();
    else if (property == keys::MutateNotesOff || property == keys::MutateLocksLevel || property == keys::MutateFXLevel
             || property == keys::RandomiserAmountKey)
        _refreshLevelButtons();
}

void RandomiserView::timerCallback()
{
    progressView.progress = transport.randomiserProgress();
    progressView.repaint();
}

void RandomiserView::paint(juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    theme::drawPanel(g, { 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 10.0f);
    g.setColour(theme::Palette::outline);
    // At y 66.5 the one-pixel line fills a single pixel row, between the cycles row ending at 62
    // and the first layer row at 71.
    g.drawLine(10.0f, 66.5f, w - 10.0f, 66.5f, 1.0f);
}

void RandomiserView::resized()
{
    const int w = getWidth();
    // The width inside the 10-pixel margins: 216 for a panel 236 wide.
    const int b = w - 20;
    titleLabel.setBounds(10, 10, std::max(0, b - 20), 24);
    progressView.setBounds(10 + b - 20, 12, 20, 20);

    cyclesCaption.setBounds(10, 34, 52, 28);
    loopCounterDown.setBounds(64, 39, 18, 18);
    // The label fills the space between the arrows, from 84 to 204 at full width; the max stops a
    // narrow panel from giving it a negative width.
    cycleLabel.setBounds(84, 34, std::max(0, 10 + b - 22 - 84), 28);
    loopCounterUp.setBounds(10 + b - 20, 39, 18, 18);

    // Takes off the caption's 52 and four gaps of 3, then divides by five: (216 - 52 - 12) / 5
    // gives 30, and the last button ends at 224.
    const int buttonWidth = (b - 52 - 12) / 5;
    juce::Label* captions[] { &notesCaption, &locksCaption, &fxCaption };
    for (int layer = 0; layer < randomiser::numLayers; ++layer)
    {
        // Rows are 28 high and start at 71, 99 and 127, so the last ends at 155, 10 above the
        // bottom of a 165-high panel.
        const int y = 71 + layer * 28;
        captions[layer]->setBounds(10, y, 52, 28);
        for (int level = 0; level < randomiser::numLevels; ++level)
            levelButton(layer, level).setBounds(62 + level * (buttonWidth + 3), y + 4, buttonWidth, 20);
    }
}
} // namespace quillon
