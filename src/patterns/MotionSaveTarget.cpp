/*
 * Takes the motion's name from the chosen file, then either refuses it or settles on an existing
 * or new file in the same folder.
 */
#include "patterns/MotionSaveTarget.h"

#include "model/TypedNames.h"

namespace quillon
{
MotionSaveTarget motionSaveTarget(const juce::File& chosen)
{
    const juce::String extension(".kvmotion");
    MotionSaveTarget target;
    target.name = typednames::nameOfChosenFile(chosen, extension);
    target.refusal = typednames::whyNotAFileName(target.name, "motion");
    // A refused name comes back without a file, so refusal has to be looked at before file is
    // used.
    if (target.refusal.isNotEmpty())
        return target;

    const auto folder = chosen.getParentDirectory();
    target.file = typednames::findSameNamedFile(folder, target.name, extension);
    if (target.file == juce::File())
        target.file = folder.getChildFile(target.name + extension);
    else
        target.name = target.file.getFileName().dropLastCharacters(extension.length());
    target.replacesUnasked = target.file.exists() && target.file != chosen;
    return target;
}
} // namespace quillon
