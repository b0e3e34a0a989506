// Indexing a large sample library: the walk the import job makes once per search folder.
#include <cstdio>
#include <fstream>

#include <benchmark/benchmark.h>

#include "kits/import/SampleSearch.h"

namespace
{
// 50,000 sound files (and a few others) in 500 folders of 100, two levels deep.
class SampleTree
{
public:
    // The random UUID in the folder name keeps runs going on at the same time out of each other's
    // trees.
    SampleTree()
        : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("korvanta-bench-" + juce::Uuid().toString()))
    {
        static const char* extensions[] = { ".wav", ".aif", ".flac", ".txt" };
        for (int bank = 0; bank < 50; ++bank)
            for (int kit = 0; kit < 10; ++kit)
            {
                const auto folder =
                    root.getChildFile("Bank " + juce::String(bank)).getChildFile("Kit " + juce::String(kit));
                folder.createDirectory();
                for (int n = 0; n < 100; ++n)
                {
                    // Numbers are unique across the tree: bank 2, kit 3, file 4 gives 2304. Each
                    // kit holds 25 files of each extension, so 12,500 of the 50,000 end in .txt.
                    const auto name = "Hit " + juce::String(bank * 1000 + kit * 100 + n) + extensions[n % 4];
                    std::ofstream(folder.getChildFile(name).getFullPathName().toStdString()) << 'x';
                }
            }
    }
    ~SampleTree() { root.deleteRecursively(); }

    juce::File root;
};

void BM_IndexSampleTree(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the tree is built once, before timing, and deleted at program exit.
    static SampleTree tree;
    const juce::StringArray folders(tree.root.getFullPathName());
    std::size_t indexed = 0;
    for (auto _ : state)
    {
        // A new context starts without an index, so each iteration walks the tree again. The name
        // searched for matches no file, as they all begin with "Hit".
        quillon::kitimport::JobContext context;
        benchmark::DoNotOptimize(quillon::kitimport::findSamplesInFolder("missing.wav", context, folders));
        indexed = context.folderIndexes.begin()->second.size();
    }
    state.counters["indexed"] = static_cast<double>(indexed);
    // 50,000 files plus 50 bank and 500 kit folders. The flag multiplies by the iterations and
    // divides by the time: 10 iterations in 2 s give 252,750 per second.
    state.counters["entries/s"] = benchmark::Counter(50550.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IndexSampleTree)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
