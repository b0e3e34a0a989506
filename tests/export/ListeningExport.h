#pragma once

#include "support/ListeningFolder.h"

namespace quillon::test
{
// A file in build/listening/export for a render worth listening to; the folder is made here.
inline juce::File listeningExportFile(const juce::String& name)
{
    const auto folder = listeningFolder("export");
    folder.createDirectory();
    return folder.getChildFile(name);
}
} // namespace quillon::test
