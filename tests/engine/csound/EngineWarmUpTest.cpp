#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/CapturedOutput.h"
#include "support/FileAccessCounter.h"
#include "support/OrchestraRender.h"

namespace quillon::test
{
namespace
{
thread_local int engineMessages = 0;

void countMessage(CSOUND*, int, const char*, va_list) { ++engineMessages; }

// A 50 ms hit.
std::string note(int instrument, int table, const char* decayLock)
{
    return "i " + std::to_string(instrument) + " 0 0.05 0.8 " + std::to_string(table) + " 0 0 0 0 0 0 0 " + decayLock
           + " 0 0 0 0 0 0 0 0 0 0 0 0";
}
} // namespace

// Once the starter has warmed the engine up, the audio thread's periods make no allocation, open no
// file and raise no engine message, whatever notes a block sends: every track instrument's instances
// at once down either envelope path, a note on a table never loaded, cuts, every step effect and
// their stop, as score lines and as numbers. The host's tables arrive through the queue and are only
// swapped in.
TEST(EngineWarmUp, AfterAStartNotesOfEveryKindAllocateNothingAndRaiseNoMessage)
{
    CapturedOutput quiet;
    OrchestraRender render;
    quiet.finish();
    ASSERT_TRUE(render.started());
    auto& engine = render.engine();

    for (int t = 0; t < 12; ++t)
    {
        auto table = std::make_unique<SampleTable>();
        auto* values = table->allocateFloats(2, 4410);
        for (int i = 0; i < 2 * 4410; ++i)
            values[i] = (float) (0.5 * std::sin(0.05 * i));
        ASSERT_TRUE(engine.queueSampleTable(t * 8 + 1, table));
    }
    // In batches no larger than what a block sends, each played out before the next.
    std::vector<std::vector<std::string>> batches(4);
    for (int t = 0; t < 12; ++t)
        for (int i = 0; i < 6; ++i)
        {
            // As many at once as the orchestra keeps instances for, down either envelope path.
            batches[0].push_back(note(t + 2, t * 8 + 1, "2.5"));
            batches[1].push_back(note(t + 2, t * 8 + 1, "0"));
        }
    for (int t = 0; t < 12; ++t)
        batches[2].push_back("i 1 0 0.01 " + std::to_string(t + 2));
    batches[2].push_back(note(3, 96, "0")); // nothing was ever loaded there
    for (const int instrument : { 205, 206, 207, 208, 215, 216, 217, 218, 219 })
        for (int i = 0; i < 4; ++i)
            batches[2].push_back("i " + std::to_string(instrument) + " 0 0.02 2 0 1 0.5 0.5 0.5 0.5 0 0");
    batches[3].push_back("i 209 0 0.01");

    csoundSetMessageCallback(engine.instance(), countMessage);
    double loudest = 0.0;
    int allocations = 0, opens = 0;
    // The sequencer sends its notes as numbers, the host's commands come as score lines: the last
    // batch is the first one's notes again, as numbers.
    std::vector<std::vector<double>> numbers;
    for (int t = 0; t < 12; ++t)
        for (int i = 0; i < 6; ++i)
            numbers.push_back({ (double) t + 2,
                                0,
                                0.05,
                                0.8,
                                (double) t * 8 + 1,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                2.5,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0 });
    batches.emplace_back();

    for (const auto& batch : batches)
    {
        for (const auto& text : batch)
            ASSERT_TRUE(engine.queueScoreEvent(text.c_str()));

        ScopedAllocationCount allocationCount;
        ScopedFileOpenCount openCount;
        if (batch.empty())
            for (const auto& p : numbers)
                engine.sendScoreEvent(p.data(), (int) p.size());
        for (int cycle = 0; cycle < 150; ++cycle)
        {
            engine.performControlCycle();
            for (int f = 0; f < engine.ksmps; ++f)
                loudest = std::max(loudest, (double) std::abs(engine.outputSample(f, 0)));
        }
        allocations += allocationCount.count();
        opens += openCount.count();
    }

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(engineMessages, 0);
    EXPECT_EQ(engine.waitingScoreStrings(), 0u);
    EXPECT_GT(loudest, 0.01) << "the notes played their tables";
}
} // namespace quillon::test
