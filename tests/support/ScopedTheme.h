#pragma once

#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
// Applies a theme for one test and the dark theme again afterwards, so that tests never see the
// palette another test left behind.
class ScopedTheme
{
public:
    explicit ScopedTheme(int mode) { theme::applyTheme(mode); }
    ~ScopedTheme() { theme::applyTheme(0); }

    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;
};
} // namespace quillon::test
