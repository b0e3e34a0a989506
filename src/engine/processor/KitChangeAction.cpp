#include "engine/processor/KitChangeAction.h"

#include "engine/processor/QuillonAudioProcessor.h"

namespace quillon
{
namespace
{
bool sameIdentity(const extrastate::KitIdentity& a, const extrastate::KitIdentity& b)
{
    return a.name == b.name && a.isUser == b.isUser && a.comparisonText == b.comparisonText
        && a.file == b.file;
}
} // namespace

KitChangeAction::KitChangeAction(QuillonAudioProcessor& owner, const KitValues& before,
                                 extrastate::KitIdentity identityBeforeChange, extrastate::KitIdentity identityAfter)
    : processor(owner),
      parameters(extrastate::kitParameters(owner.parameters)),
      identityChanged(! sameIdentity(identityBeforeChange, identityAfter)),
      identityBefore(std::move(identityBeforeChange)),
      identityRedo(std::move(identityAfter))
{
    const auto after = KitValues::capture(owner);
    jassert(before.parameters.size() == after.parameters.size());
    for (size_t i = 0; i < juce::jmin(before.parameters.size(), after.parameters.size()); ++i)
        if (before.parameters[i] != after.parameters[i])
            parameterChanges.push_back({ i, before.parameters[i], after.parameters[i] });
    for (size_t t = 0; t < before.sounds.size(); ++t)
        if (before.sounds[t] != after.sounds[t])
            soundChanges.push_back({ t, before.sounds[t], after.sounds[t] });
}

bool KitChangeAction::perform()
{
    restore(false);
    return true;
}

bool KitChangeAction::undo()
{
    keepCurrentForRedo();
    restore(true);
    return true;
}

void KitChangeAction::keepCurrentForRedo()
{
    for (auto& change : parameterChanges)
        change.redo = parameters[change.index]->getValue();
    for (auto& change : soundChanges)
        change.redo = KitValues::soundOf(processor, change.track);
    if (identityChanged)
        identityRedo = processor.kitIdentity();
}

void KitChangeAction::restore(bool toBefore)
{
    for (const auto& change : parameterChanges)
    {
        auto* parameter = parameters[change.index];
        const auto value = toBefore ? change.before : change.redo;
        if (parameter->getValue() != value)
            parameter->setValueNotifyingHost(value);
    }

    for (const auto& change : soundChanges)
    {
        const auto& sound = toBefore ? change.before : change.redo;
        const auto current = KitValues::soundOf(processor, change.track);
        const int track = (int) change.track;
        processor.customKitPath[change.track] = sound.path;
        // A factory sample that stays the same is not loaded again for its kept own file.
        if (sound.option == 0)
        {
            if (current != sound)
                processor.selectKitUserSample(track, sound.path);
        }
        else if (sound.option != current.option)
        {
            processor.selectKitSample(track, sound.option);
        }
    }

    // The per-track channel values follow the settings, as after any applied kit.
    processor.valueTreePropertyChanged(processor.parameterState.state, juce::Identifier());
    if (identityChanged)
        processor.setKitIdentity(toBefore ? identityBefore : identityRedo);
    processor.kitChangeBroadcaster.sendChangeMessage();
}
} // namespace quillon
