// One fuzzer: the entry named by KORVANTA_FUZZ_TARGET, fed by libFuzzer.
#include <cstdlib>

#include "FuzzEntries.h"

// libFuzzer's entry, called for every input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto entry = quillon::fuzz::findEntry(KORVANTA_FUZZ_TARGET);
    if (entry == nullptr)
        std::abort();
    return entry(data, size);
}
