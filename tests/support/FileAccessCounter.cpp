#include "FileAccessCounter.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>

namespace
{
// Constant-initialised, so reading it inside open never allocates.
thread_local int* activeOpens = nullptr;

void countOpen() noexcept
{
    if (activeOpens != nullptr)
        ++*activeOpens;
}

template <typename Function>
Function next (const char* name) noexcept
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

// The mode argument exists only when a file may be created.
mode_t modeOf (int flags, va_list& rest) noexcept
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t) va_arg (rest, int) : 0;
}

using OpenFunction = int (*) (const char*, int, ...);
using OpenAtFunction = int (*) (int, const char*, int, ...);
using FopenFunction = FILE* (*) (const char*, const char*);
} // namespace

// Each replacement counts, then calls the C library's own function of that name with the
// arguments before `flags`, `flags` and the mode.
#define COUNT_AND_FORWARD(Function, name, ...)                                                                      \
    {                                                                                                               \
        va_list rest;                                                                                               \
        va_start (rest, flags);                                                                                     \
        const auto mode = modeOf (flags, rest);                                                                     \
        va_end (rest);                                                                                              \
        countOpen();                                                                                                \
        static const auto real = next<Function> (#name);                                                            \
        return real (__VA_ARGS__, flags, mode);                                                                     \
    }

#define COUNTED_OPEN(name) \
    extern "C" int name (const char* path, int flags, ...) COUNT_AND_FORWARD (OpenFunction, name, path)

#define COUNTED_OPENAT(name) \
    extern "C" int name (int folder, const char* path, int flags, ...) COUNT_AND_FORWARD (OpenAtFunction, name, folder, path)

#define COUNTED_FOPEN(name)                                                                                         \
    extern "C" FILE* name (const char* path, const char* mode)                                                      \
    {                                                                                                               \
        countOpen();                                                                                                \
        static const auto real = next<FopenFunction> (#name);                                                       \
        return real (path, mode);                                                                                   \
    }

COUNTED_OPEN (open)
COUNTED_OPEN (open64)
COUNTED_OPENAT (openat)
COUNTED_OPENAT (openat64)
COUNTED_FOPEN (fopen)
COUNTED_FOPEN (fopen64)

namespace quillon::test
{
ScopedFileOpenCount::ScopedFileOpenCount() noexcept : previous (activeOpens) { activeOpens = &opens; }

ScopedFileOpenCount::~ScopedFileOpenCount() { activeOpens = previous; }
} // namespace quillon::test
