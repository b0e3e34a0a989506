#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The readers of data from outside, each as one entry that takes the bytes of one file. The
// fuzzers (FuzzMain.cpp, built by scripts/fuzz) and the replay of files that once crashed or hung
// (ReplayMain.cpp, a ctest of the ordinary build) call the same entries.
namespace quillon::fuzz
{
using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target
{
    const char* name; // as scripts/fuzz and tests/fuzz/crashes/<name>/ have it
    Entry entry;
};

const std::vector<Target>& targets();

// The entry of the target `name`, or null.
Entry findEntry(const std::string& name);
} // namespace quillon::fuzz
