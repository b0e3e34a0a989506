#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "model/Paths.h"

namespace quillon::bench
{
// Keeps a benchmark's processors out of the user's folders.
struct BenchFolder
{
    BenchFolder()
        : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("korvanta-bench-" + juce::Uuid().toString()))
    {
        root.createDirectory();
        quillon::paths::setRootForTesting(root);
    }
    ~BenchFolder()
    {
        quillon::paths::setRootForTesting({});
        root.deleteRecursively();
    }
    juce::File root;
};

// The engine prints its whole document when it starts, and renders print lines of their own; the
// benchmark's own table stays readable.
struct QuietStart
{
    QuietStart() : savedOut(dup(1)), savedErr(dup(2))
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, 1);
        dup2(nothing, 2);
        close(nothing);
    }
    ~QuietStart()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(savedOut);
        close(savedErr);
    }
    int savedOut, savedErr;
};
} // namespace quillon::bench
