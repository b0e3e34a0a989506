/*
 * Defines functions under the names of the C library's open, fopen, stat and access calls, so that
 * calls from the program and its libraries land here first. Each one adds to the counts of the
 * calling thread's current scope, then forwards to the real function. The scope objects publish
 * their counts through a thread-local pointer; while it is null, the functions only forward.
 */
#include "FileAccessCounter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace
{
using Counts = quillon::test::ScopedFileOpenCount::Counts;

// Constant-initialised, so reading it inside open never allocates.
thread_local Counts* activeCounts = nullptr;

// Only the innermost scope on the thread counts; its opens are not added to an outer scope
// afterwards.
void countOpen() noexcept
{
    if (activeCounts != nullptr)
        ++activeCounts->opens;
}

// An open that may write: for writing, or creating or truncating the file.
void countOpenFor(int flags) noexcept
{
    // A writing open adds to both counts, so writes are part of the opens. O_RDONLY | O_CREAT is
    // one of them, because it may create the file.
    countOpen();
    if (activeCounts != nullptr
        && ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_TMPFILE | O_APPEND)) != 0))
        ++activeCounts->writes;
}

// The letters may stand anywhere in the mode: "rb" counts as an open only, "r+b" as a write too. A
// null mode still counts as an open.
void countFopenFor(const char* mode) noexcept
{
    countOpen();
    if (activeCounts != nullptr && mode != nullptr
        && (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr
            || std::strchr(mode, '+') != nullptr))
        ++activeCounts->writes;
}

void countLook() noexcept
{
    if (activeCounts != nullptr)
        ++activeCounts->looks;
}

// RTLD_NEXT searches the libraries after this one, which finds the C library's function instead of
// the replacement; a plain lookup could find the replacement and recurse without end. The cast is
// unchecked, so the type given must match the named function.
template <typename Function>
Function next(const char* name) noexcept
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The mode argument exists only when a file may be created.
mode_t modeOf(int flags, va_list& rest) noexcept
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t) va_arg(rest, int) : 0;
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
using FopenFunction = FILE* (*) (const char*, const char*);
} // namespace

// Each look counts, then calls the C library's own function of that name with the same arguments.
#define COUNTED_LOOK(name, Parameters, ...)                      \
    extern "C" int name Parameters noexcept                      \
    {                                                            \
        countLook();                                             \
        static const auto real = next<int(*) Parameters>(#name); \
        return real(__VA_ARGS__);                                \
    }

// Each replacement counts, then calls the C library's own function of that name with the
// arguments before `flags`, `flags` and the mode.
#define COUNT_AND_FORWARD(Function, name, ...)          \
    {                                                   \
        va_list rest;                                   \
        va_start(rest, flags);                          \
        const auto mode = modeOf(flags, rest);          \
        va_end(rest);                                   \
        countOpenFor(flags);                            \
        static const auto real = next<Function>(#name); \
        return real(__VA_ARGS__, flags, mode);          \
    }

// Here `path` is the only argument before the flags, so the real function gets path, flags and
// mode. The mode is passed on even when it is 0, as the C library ignores it unless a file may be
// created.
#define COUNTED_OPEN(name) \
    extern "C" int name(const char* path, int flags, ...) COUNT_AND_FORWARD(OpenFunction, name, path)

#define COUNTED_OPENAT(name)                                          \
    extern "C" int name(int folder, const char* path, int flags, ...) \
        COUNT_AND_FORWARD(OpenAtFunction, name, folder, path)

// Has no flags to inspect, so the mode string decides whether the open counts as a write.
#define COUNTED_FOPEN(name)                                   \
    extern "C" FILE* name(const char* path, const char* mode) \
    {                                                         \
        countFopenFor(mode);                                  \
        static const auto real = next<FopenFunction>(#name);  \
        return real(path, mode);                              \
    }

// The names ending in 64 are symbols of their own, which code built for large files may call, so
// they need replacements too.
COUNTED_OPEN(open)
COUNTED_OPEN(open64)
COUNTED_OPENAT(openat)
COUNTED_OPENAT(openat64)
COUNTED_FOPEN(fopen)
COUNTED_FOPEN(fopen64)

COUNTED_LOOK(stat, (const char* path, struct stat* info), path, info)
COUNTED_LOOK(stat64, (const char* path, struct stat64* info), path, info)
COUNTED_LOOK(lstat, (const char* path, struct stat* info), path, info)
COUNTED_LOOK(lstat64, (const char* path, struct stat64* info), path, info)
COUNTED_LOOK(fstatat, (int folder, const char* path, struct stat* info, int flags), folder, path, info, flags)
COUNTED_LOOK(fstatat64, (int folder, const char* path, struct stat64* info, int flags), folder, path, info, flags)
COUNTED_LOOK(statx, (int folder, const char* path, int flags, unsigned int mask, struct statx* info), folder, path,
             flags, mask, info)
COUNTED_LOOK(access, (const char* path, int mode), path, mode)
COUNTED_LOOK(faccessat, (int folder, const char* path, int mode, int flags), folder, path, mode, flags)
COUNTED_LOOK(statfs, (const char* path, struct statfs* info), path, info)

namespace quillon::test
{
// The outer scope's pointer is saved before it is overwritten. Scopes therefore nest like a stack
// and must end in reverse order, on the thread that began them.
ScopedFileOpenCount::ScopedFileOpenCount() noexcept : previous(activeCounts) { activeCounts = &counts; }

// Gives counting back to the outer scope, or stops it when there was none, so the pointer never
// outlives these counts.
ScopedFileOpenCount::~ScopedFileOpenCount() { activeCounts = previous; }
} // namespace quillon::test
