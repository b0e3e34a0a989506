#pragma once

#include <string>

#include <juce_core/juce_core.h>

namespace quillon::test
{
// While it lives, remove() and unlink() of `file` fail on the current thread with EPERM, as for a
// file the system will not let go of (root included). The test executable replaces those functions
// for this; scopes nest, each refusing its own file.
class ScopedRefusedRemoval
{
public:
    explicit ScopedRefusedRemoval(const juce::File& file);
    ~ScopedRefusedRemoval();

    // How many removals of the file were refused.
    int refusals() const noexcept { return refused; }

    ScopedRefusedRemoval(const ScopedRefusedRemoval&) = delete;
    ScopedRefusedRemoval& operator=(const ScopedRefusedRemoval&) = delete;

    // For the replaced functions: true (and counted) when some live scope refuses `path`.
    static bool refuses(const char* path) noexcept;

private:
    std::string path;
    int refused = 0;
    ScopedRefusedRemoval* previous = nullptr;
};
} // namespace quillon::test
