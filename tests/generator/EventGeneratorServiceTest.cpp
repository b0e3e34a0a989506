/*
 * Takes the generator service through its cycle: start a generation, wait for the update on the
 * message thread, read the result, commit it. Until the commit, a new start is refused, so tests
 * that generate repeatedly must call generationCommitted in between. Other tests cover the beat
 * library, which is parsed on first use, shared by the services that use the embedded text, and
 * private to a service given its own text.
 */
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "generator/EventGeneratorService.h"
#include "generator/GeneratedBeatInvariants.h"
#include "generator/ShippedBeatLibrary.h"
#include "support/MessageLoop.h"

namespace quillon
{
namespace
{
// Stands in for the processor: counts the commits the generator asks for on the message thread.
struct CountingUpdater : juce::AsyncUpdater
{
    // A plain int is enough because handleAsyncUpdate runs on the message thread, which is also
    // where the tests pump the loop. JUCE merges triggers that are still pending, so this counts
    // deliveries, not triggers.
    int updates = 0;
    void handleAsyncUpdate() override { ++updates; }
};

// Starts one generation and runs the message loop until its update arrived.
bool generateAndWait(EventGeneratorService& service, CountingUpdater& updater, const GenerationRequest& request)
{
    // Read before the start, so that the update of this very run cannot be missed.
    const auto before = updater.updates;
    // A refused start returns at once, since no update would follow. False therefore means either
    // a refusal or an update that did not arrive in time.
    if (! service.startGeneration(request))
        return false;
    return test::runMessageLoopUntil([&] { return updater.updates > before; }, 10000);
}
} // namespace

TEST(EventGeneratorService, RunsOnItsOwnNamedThreadAndParsesTheEmbeddedLibrary)
{
    // Declared before the service, which receives it by reference, so it is destroyed after the
    // service.
    CountingUpdater updater;
    EventGeneratorService service(updater);
    EXPECT_EQ(service.getThreadName(), juce::String("com.ostrel.quillonmachine.eventgeneratorthread"));
    // Constructing the service starts neither its thread nor a generation.
    EXPECT_FALSE(service.isThreadRunning());
    EXPECT_FALSE(service.isGenerationPending());
    EXPECT_EQ(service.getLibrary().patterns.size(), shipped::library().patterns.size());
    EXPECT_EQ(service.getLibrary().loops.size(), shipped::library().loops.size());
    // Equal sizes would also hold for two empty libraries, so this makes sure there is something
    // in them.
    EXPECT_FALSE(service.getLibrary().patterns.empty());
}

TEST(EventGeneratorService, ServicesOfTheEmbeddedLibraryShareOneParsedCopyAndATextGetsItsOwn)
{
    CountingUpdater updater;
    // Held by pointer so that the test can destroy this service while the second one lives on.
    auto first = std::make_unique<EventGeneratorService>(updater);
    EventGeneratorService second(updater);
    EventGeneratorService fromText(updater, shipped::libraryText());
    // Comparing addresses tells a shared copy from an equal one, which sizes alone could not.
    EXPECT_EQ(&first->getLibrary(), &second.getLibrary());
    EXPECT_NE(&fromText.getLibrary(), &second.getLibrary());
    EXPECT_EQ(fromText.getLibrary().patterns.size(), second.getLibrary().patterns.size());

    // The shared copy outlives the service that parsed it while another still uses it.
    const auto patterns = second.getLibrary().patterns.size();
    first.reset();
    EXPECT_EQ(second.getLibrary().patterns.size(), patterns);
    // Generating after the first service is gone shows that the remaining copy is usable, not
    // merely that its size can still be read.
    ASSERT_TRUE(generateAndWait(second, updater, test::generateRequest(0, generationLevelMid, generationLevelMid, 2)));
    EXPECT_FALSE(second.getResult().beats.empty());
}

// An instance starts without the library: the first generation or getLibrary() parses it, once for
// every service that uses it, also when two generator threads reach for it at once.
TEST(EventGeneratorService, TheEmbeddedLibraryIsParsedOnFirstUseOnceForAllServices)
{
    CountingUpdater firstUpdater, secondUpdater;
    // The counter spans all services, and earlier tests in the same process may have raised it, so
    // only the difference from this value counts.
    const auto parses = EventGeneratorService::embeddedLibraryParses();
    EventGeneratorService first(firstUpdater);
    EventGeneratorService second(secondUpdater);
    EXPECT_EQ(EventGeneratorService::embeddedLibraryParses(), parses);

    // Both generations start before either is waited for, so that the two threads can reach for
    // the library together. Separate updaters show that each one finished.
    ASSERT_TRUE(first.startGeneration(test::generateRequest(2, generationLevelMid, generationLevelMid, 1)));
    ASSERT_TRUE(second.startGeneration(test::generateRequest(0, generationLevelHigh, generationLevelLow, 3)));
    ASSERT_TRUE(
        test::runMessageLoopUntil([&] { return firstUpdater.updates > 0 && secondUpdater.updates > 0; }, 10000));
    // Exactly one more parse is expected: two would mean that each service parsed for itself.
    EXPECT_EQ(EventGeneratorService::embeddedLibraryParses(), parses + 1);
    EXPECT_EQ(&first.getLibrary(), &second.getLibrary());
    EXPECT_EQ(first.getLibrary().patterns.size(), shipped::library().patterns.size());
    for (const auto* service : { &first, &second })
    {
        ASSERT_EQ(service->getResult().beats.size(), 1u);
        EXPECT_TRUE(service->getResult().message.isEmpty()) << service->getResult().message;
    }
}

TEST(EventGeneratorService, GeneratesEveryGenreAndLevelPairWithTheEmbeddedLibrary)
{
    CountingUpdater updater;
    EventGeneratorService service(updater);

    for (auto genre : test::kRequestGenres)
        for (auto density : test::kStoredLevels)
            for (auto tension : test::kStoredLevels)
            {
                // Deriving the slot from genre and levels spreads the requests over different pads
                // instead of repeating one.
                auto request = test::generateRequest(genre, density, tension, (genre + density + tension) % kNumPads);
                const auto label = test::requestLabel(request);
                ASSERT_TRUE(generateAndWait(service, updater, request)) << label;
                EXPECT_TRUE(service.hasFinishedResult());

                const auto& result = service.getResult();
                test::expectResultInvariants(result, request, label);
                ASSERT_EQ(result.beats.size(), 1u);
                const auto& tracks = result.beats[0].tracks;

                // The genre rules that the result alone shows.
                const bool techno = genre == 2 || (genre == kGenreRandom && result.kickGroupTechno);
                const bool drumAndBass = genre == 5 || (genre == kGenreRandom && result.breakbeat);
                // A random genre is recognised by the flags in its result: the techno kick group,
                // then the breakbeat. If neither is set, the beat has to satisfy the hip-hop
                // rules, so no random result goes unchecked.
                const bool hipHop = genre == 0 || (genre == kGenreRandom && ! techno && ! drumAndBass);
                if (hipHop)
                {
                    EXPECT_TRUE(tracks[rideTrack].empty()) << label;
                    EXPECT_TRUE(result.dropBeatThreeKicks && ! result.hatsFixed && ! result.breakbeat) << label;
                    EXPECT_GT(result.hatInterval, 0) << label;
                }
                if (drumAndBass)
                {
                    EXPECT_TRUE(tracks[clapTrack].empty()) << label;
                    EXPECT_TRUE(result.hatsFixed && result.breakbeat && result.dropBeatThreeKicks) << label;
                }
                if (techno)
                {
                    EXPECT_TRUE(result.kickGroupTechno && ! result.dropBeatThreeKicks && result.hatInterval == 0)
                        << label;
                }
                if (genre == kGenreMixed)
                {
                    EXPECT_TRUE(result.hatInterval == 0 && ! result.hatsFixed && ! result.breakbeat
                                && ! result.dropBeatThreeKicks)
                        << label;
                }

                // Without this commit the next startGeneration would be refused and the assertion
                // at the top of the loop would fail.
                service.generationCommitted();
            }
}

TEST(EventGeneratorService, AnEmptyLibraryHandsOverOnlyTheMessage)
{
    CountingUpdater updater;
    EventGeneratorService service(updater, "");
    EXPECT_TRUE(service.getLibrary().patterns.empty());

    auto request = test::generateRequest(0, generationLevelHigh, generationLevelHigh, 3);
    // Set so that the comparison below proves the request's selection is handed back even though
    // no beat was made.
    request.selection[1] = { 4, 5 };
    ASSERT_TRUE(generateAndWait(service, updater, request));
    EXPECT_EQ(service.getResult().message, juce::String("The beat library is missing."));
    EXPECT_TRUE(service.getResult().beats.empty());
    EXPECT_EQ(service.getResult().selection.tracks, request.selection.tracks);
    // A failed generation still reports once, so whoever waits for the update is not left hanging.
    EXPECT_EQ(updater.updates, 1);
}

TEST(EventGeneratorService, NoSecondStartUntilTheCommitTookTheResult)
{
    CountingUpdater updater;
    EventGeneratorService service(updater);

    const auto first = test::generateRequest(2, generationLevelMid, generationLevelMid, 5);
    ASSERT_TRUE(generateAndWait(service, updater, first));
    // A copy, not a reference: comparing the result with itself later would prove nothing.
    const auto tracksOfFirst = service.getResult().beats.at(0).tracks;

    // Finished but not committed: a second request changes neither the request nor the result.
    EXPECT_TRUE(service.isGenerationPending());
    // Slot 9 differs from the first request's slot 5, so a request that slipped through would show
    // in the result.
    EXPECT_FALSE(service.startGeneration(test::generateRequest(0, generationLevelLow, generationLevelLow, 9)));
    // Delivers anything still queued, so that a stray second update would be counted before the
    // check.
    test::drainMessages();
    EXPECT_EQ(updater.updates, 1);
    EXPECT_EQ(service.getResult().beats.at(0).beatSlot, 5);
    EXPECT_EQ(service.getResult().beats.at(0).tracks, tracksOfFirst);

    // The commit clears both the pending state and the finished result, after which the same
    // request that was refused is accepted.
    service.generationCommitted();
    EXPECT_FALSE(service.isGenerationPending());
    EXPECT_FALSE(service.hasFinishedResult());
    ASSERT_TRUE(generateAndWait(service, updater, test::generateRequest(0, generationLevelLow, generationLevelLow, 9)));
    EXPECT_EQ(service.getResult().beats.at(0).beatSlot, 9);
}
} // namespace quillon
