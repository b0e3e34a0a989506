#pragma once

#include "engine/processor/SettingsStore.h"

namespace quillon::test
{
// The store's user file itself, for a test that looks into it or changes it from its one thread.
inline SettingsFile& userSettingsFile(SettingsStore& settings)
{
    return settings.withUserSettings([](SettingsFile& file) -> SettingsFile& { return file; });
}
} // namespace quillon::test
