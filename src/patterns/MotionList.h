#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

#include "patterns/MotionTemplate.h"

namespace quillon
{
// The motions a menu offers: the factory templates, then one per accepted user file. A snapshot,
// built anew for each menu; item ids encode indices into it, so the menu's owner keeps it alive
// until the menu's result has been handled.
struct MotionList
{
    std::vector<motion::Template> templates;
    std::vector<juce::File> files; // the file each template came from; empty for factory templates
};

// The folder of the user's motion files (not created here).
juce::File getUserMotionsFolder();

// The factory templates followed by the valid motion files of the user's folder, sorted by full
// path. Files that cannot be read or are not valid motions are left out without a message.
std::shared_ptr<MotionList> loadMotionList();
} // namespace quillon
