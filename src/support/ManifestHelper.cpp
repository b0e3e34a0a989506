#include "support/ManifestHelper.h"

#include <juce_core/juce_core.h>

namespace quillon
{
bool isLv2ManifestHelper()
{
    // The helper's executable (JUCE's CMake names it so) is the process itself; a plug-in's own
    // file would be its library, so the process's executable is what tells.
    static const bool helper =
        juce::File::getSpecialLocation(juce::File::hostApplicationPath).getFileName() == "juce_lv2_helper";
    return helper;
}
} // namespace quillon
