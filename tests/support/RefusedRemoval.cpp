/*
 * Puts this executable's own remove and unlink in front of the C library's. Each call first walks
 * the calling thread's chain of live scopes, from the innermost outwards through `previous`, and
 * reaches the real function only when none of them names the path.
 */
#include "RefusedRemoval.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
// Constant-initialised, so reading it inside remove never allocates.
thread_local quillon::test::ScopedRefusedRemoval* innermost = nullptr;

// RTLD_NEXT starts the search after the object that holds this code, so the replacement finds the
// library's function and not itself.
template <typename Function>
Function next(const char* name) noexcept
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using RemoveFunction = int (*)(const char*);
} // namespace

// Each replacement refuses the paths of the live scopes, and otherwise calls the C library's own.
#define REFUSING_REMOVAL(name)                                  \
    extern "C" int name(const char* path) noexcept              \
    {                                                           \
        if (quillon::test::ScopedRefusedRemoval::refuses(path)) \
        {                                                       \
            errno = EPERM;                                      \
            return -1;                                          \
        }                                                       \
        static const auto real = next<RemoveFunction>(#name);   \
        return real(path);                                      \
    }

REFUSING_REMOVAL(remove)
REFUSING_REMOVAL(unlink)

namespace quillon::test
{
ScopedRefusedRemoval::ScopedRefusedRemoval(const juce::File& file)
    : path(file.getFullPathName().toStdString()), previous(innermost)
{
    innermost = this;
}

// Scopes have to end in reverse order of creation and on the thread that made them, since this
// simply puts the earlier head back.
ScopedRefusedRemoval::~ScopedRefusedRemoval() { innermost = previous; }

bool ScopedRefusedRemoval::refuses(const char* candidate) noexcept
{
    if (candidate == nullptr)
        return false;
    // Paths are compared as text, so a relative spelling of the same file is not refused. When two
    // scopes name one file, only the inner one counts the refusal.
    for (auto* scope = innermost; scope != nullptr; scope = scope->previous)
        if (std::strcmp(scope->path.c_str(), candidate) == 0)
        {
            ++scope->refused;
            return true;
        }
    return false;
}
} // namespace quillon::test
