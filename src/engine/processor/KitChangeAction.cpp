/*
 * Finds what a kit change altered by comparing a snapshot from before it with the kit as it
 * stands, then moves just those values back and forth. The first perform() therefore finds sounds
 * and parameters already in place and mainly sets the new identity. Each undo() refreshes the redo
 * values before restoring, and both directions share restore().
 */
#include "engine/processor/KitChangeAction.h"

#include "engine/processor/KitActions.h"

namespace quillon
{
namespace
{
bool sameIdentity(const extrastate::KitIdentity& a, const extrastate::KitIdentity& b)
{
    return a.name == b.name && a.isUser == b.isUser && a.comparisonText == b.comparisonText && a.file == b.file
           && a.fileUnknown == b.fileUnknown;
}
} // namespace

KitChangeAction::KitChangeAction(KitActions& owner, const KitValues& before,
                                 extrastate::KitIdentity identityBeforeChange, extrastate::KitIdentity identityAfter)
    : kit(owner), parameters(extrastate::kitParameters(owner.hostParameters())),
      identityChanged(! sameIdentity(identityBeforeChange, identityAfter)),
      identityBefore(std::move(identityBeforeChange)), identityRedo(std::move(identityAfter))
{
    // The owner must already hold the changed kit here, as this capture supplies the first redo
    // values.
    const auto after = KitValues::capture(owner);
    jassert(before.parameters.size() == after.parameters.size());
    // Index i means the same parameter in both snapshots and in the parameters list; the smaller
    // size keeps the loop in range where jassert is compiled out.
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
    // Must come before restore(true), which overwrites the values a redo needs.
    keepCurrentForRedo();
    restore(true);
    return true;
}

void KitChangeAction::keepCurrentForRedo()
{
    for (auto& change : parameterChanges)
        change.redo = parameters[change.index]->getValue();
    for (auto& change : soundChanges)
        change.redo = KitValues::soundOf(kit, change.track);
    if (identityChanged)
        identityRedo = kit.kitIdentity();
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
        // Read before setKitPath() below: afterwards the paths would match, and going from own
        // file A to own file B would look like no change and load nothing.
        const auto current = KitValues::soundOf(kit, change.track);
        const int track = (int) change.track;
        kit.tracks().setKitPath(track, sound.path);
        // A factory sample that stays the same is not loaded again for its kept own file.
        if (sound.option == 0)
        {
            if (current != sound)
                kit.selectKitUserSample(track, sound.path);
        }
        else if (sound.option != current.option)
        {
            // Going from option 3 to 5 loads sample 5; with 3 on both sides only the kept path
            // differs, and setKitPath() has already set it.
            kit.selectKitSample(track, sound.option);
        }
    }

    // The per-track channel values follow the settings, as after any applied kit.
    kit.sendKitSettings();
    if (identityChanged)
        kit.setKitIdentity(toBefore ? identityBefore : identityRedo);
    kit.kitChangeBroadcaster.sendChangeMessage();
}
} // namespace quillon
