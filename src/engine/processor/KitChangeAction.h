#pragma once

#include <vector>

#include <juce_data_structures/juce_data_structures.h>

#include "engine/processor/KitValues.h"
#include "engine/state/ExtraState.h"

namespace quillon
{
class KitActions;

// One kit change as an undo step. It keeps only the values the change touched (sounds, settings,
// send buses and the kit's identity), so that undoing it leaves the knob moves and sample picks
// made since on everything else alone. Undo puts back the values from before the change and keeps
// the ones it replaces, which a redo brings back: a redo returns to the kit as it was when it was
// undone. Sample regions are not kept here: they go through the project tree's own undo steps.
class KitChangeAction final : public juce::UndoableAction
{
public:
    // `before` and `identityBefore` are the kit before the change; `kit` holds the kit
    // after it, with `identityAfter` to be set by perform().
    KitChangeAction(KitActions& kit, const KitValues& before, extrastate::KitIdentity identityBefore,
                    extrastate::KitIdentity identityAfter);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

private:
    struct ParameterChange
    {
        size_t index;
        float before, redo;
    };
    struct SoundChange
    {
        size_t track;
        KitValues::Sound before, redo;
    };

    // Takes what the change touched as it is now into the redo values.
    void keepCurrentForRedo();
    // Sets what the change touched to the before values (toBefore) or the redo values.
    void restore(bool toBefore);

    KitActions& kit;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<ParameterChange> parameterChanges;
    std::vector<SoundChange> soundChanges;
    bool identityChanged;
    extrastate::KitIdentity identityBefore, identityRedo;
};
} // namespace quillon
