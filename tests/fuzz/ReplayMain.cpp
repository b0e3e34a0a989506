// Feeds files that once crashed or hung a reader to that reader's fuzz entry, one process a ctest:
//   KorvantaFuzzReplay TARGET FILE...        each file whole
//   KorvantaFuzzReplay TARGET --nested N     "<a>" opened N times, as no file is kept for it
// Exits 0 when every entry returned.
#include <cstdio>
#include <string>

#include <juce_core/juce_core.h>

#include "FuzzEntries.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s TARGET FILE... | TARGET --nested DEPTH\n", argv[0]);
        return 2;
    }
    const auto entry = quillon::fuzz::findEntry(argv[1]);
    if (entry == nullptr)
    {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 2;
    }
    if (std::string(argv[2]) == "--nested" && argc == 4)
    {
        std::string text;
        for (long depth = std::stol(argv[3]); depth > 0; --depth)
            text += "<a>";
        entry(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        std::printf("%s: <a> nested %s deep: returned\n", argv[1], argv[3]);
        return 0;
    }
    for (int i = 2; i < argc; ++i)
    {
        juce::MemoryBlock bytes;
        if (! juce::File(juce::File::getCurrentWorkingDirectory().getChildFile(argv[i])).loadFileAsData(bytes))
        {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        entry(static_cast<const std::uint8_t*>(bytes.getData()), bytes.getSize());
        std::printf("%s: %s (%zu bytes): returned\n", argv[1], argv[i], bytes.getSize());
    }
    return 0;
}
