/*
 * Generates 200 beats for each request genre and each pair of density and tension levels, then
 * sums up what the tracks contain. The sums are built once, on the first call of statistics(), and
 * the three tests read the same object, so their order does not matter. Each beat passes from a
 * request through runGeneration into Figures::add, which files it in four maps with different
 * keys. Tests turn the sums into averages with Figures::mean, print them and compare them with
 * thresholds or between levels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "generator/BeatLibrary.h"
#include "generator/GeneratedBeatInvariants.h"
#include "generator/GenerationRun.h"
#include "model/EmbeddedResources.h"

// Figures of many generated beats per genre and level pair, from the library the program carries.
// The figures are printed for whoever tunes the library; the assertions are the loose ones that a
// genre must always meet.
namespace quillon
{
namespace
{
// Five genres times nine level pairs make 45 combinations, so a run generates 9000 beats in all.
constexpr int beatsPerPair = 200;

// Extra kicks between the quarters do not matter, but one missing quarter anywhere in the beat
// makes this false.
bool hitsEveryQuarter(const BeatEventList& kicks)
{
    for (int s = 0; s < kNumSteps; s += 4)
        if (! hasHitOn(kicks, s))
            return false;
    return true;
}

// The share of bars with a hit on the given step of the bar.
double barShareOn(const BeatEventList& events, std::initializer_list<int> stepsInBar)
{
    int bars = 0;
    for (int bar = 0; bar < 8; ++bar)
    {
        bool all = true;
        // All listed steps must be hit in the same bar: with { 4, 12 } a snare on 4 alone does not
        // count. Six complete bars out of eight return 0.75.
        for (auto s : stepsInBar)
            all = all && hasHitOn(events, bar * 16 + s);
        bars += all ? 1 : 0;
    }
    return bars / 8.0;
}

// A ratcheted event counts once, whatever its ratchet count.
int ratchetsOf(const BeatTracks& tracks)
{
    int count = 0;
    for (const auto& list : tracks)
        for (const auto& e : list)
            count += e.ratchet ? 1 : 0;
    return count;
}

int hitsOf(const BeatTracks& tracks)
{
    int count = 0;
    for (const auto& list : tracks)
        count += (int) list.size();
    return count;
}

// Holds running sums, not averages. fourOnTheFloor grows by 0 or 1 per beat, while backbeat and
// beatThreeSnare grow by a share of bars, so the means of all three lie between 0 and 1.
struct Figures
{
    int beats = 0;
    double hits = 0, ratchets = 0, fourOnTheFloor = 0, backbeat = 0, beatThreeSnare = 0;

    void add(const BeatTracks& tracks)
    {
        ++beats;
        hits += hitsOf(tracks);
        ratchets += ratchetsOf(tracks);
        fourOnTheFloor += hitsEveryQuarter(tracks[kickTrack]) ? 1 : 0;
        backbeat += barShareOn(tracks[snareTrack], { 4, 12 });
        beatThreeSnare += barShareOn(tracks[snareTrack], { 8 });
    }

    // Without any beats the mean is 0, which avoids a division by zero.
    double mean(double total) const { return beats > 0 ? total / beats : 0.0; }

    void print(const std::string& name) const
    {
        std::printf("%-34s beats %4d  hits %6.1f  ratchets %5.2f  kick on every quarter %5.1f%%  "
                    "snare on 2 and 4 %5.1f%%  snare on 3 %5.1f%%\n",
                    name.c_str(), beats, mean(hits), mean(ratchets), 100 * mean(fourOnTheFloor), 100 * mean(backbeat),
                    100 * mean(beatThreeSnare));
    }
};

// The workspace receives the address of this library, so the library has to outlive it; the
// function-local static does, and it also limits parsing to the first call.
const BeatLibrary& embeddedLibrary()
{
    static const BeatLibrary library = [] {
        BeatLibrary parsed;
        const auto text = readEmbeddedResource("beat_library_txt_sealed");
        parsed.parse(std::string_view(static_cast<const char*>(text.getData()), text.getSize()));
        return parsed;
    }();
    return library;
}

// A value that is neither High nor Mid reads as Low.
std::string levelName(int stored)
{
    return stored == generationLevelHigh ? "High" : stored == generationLevelMid ? "Mid" : "Low";
}

struct Statistics
{
    std::map<std::string, Figures> byRequest; // "genre density/tension"
    std::map<int, std::map<int, Figures>> byDensity; // request genre -> stored density
    std::map<int, std::map<int, Figures>> byTension; // request genre -> stored tension
    std::map<int, Figures> byDrumGenre; // resolved genre of the drum group

    Statistics()
    {
        GeneratorWorkspace workspace(&embeddedLibrary());
        for (auto genre : test::kRequestGenres)
            for (auto density : test::kStoredLevels)
                for (auto tension : test::kStoredLevels)
                {
                    // A fixed seed per combination makes runs repeatable. The generator is not
                    // reset inside the loop, so its state moves on from beat to beat.
                    std::mt19937 rng((uint32_t) (genre * 100 + density * 10 + tension));
                    for (int i = 0; i < beatsPerPair; ++i)
                    {
                        const auto request = test::generateRequest(genre, density, tension);
                        // The result is filed by the resolved drum genre, which is worked out here
                        // from a copy so that rng stays untouched for runGeneration. The two agree
                        // only as long as runGeneration makes its settings first, from the same
                        // generator state.
                        auto copy = rng;
                        const auto settings = makeGenerationSettings(request, copy);
                        const auto result = runGeneration(request, workspace, rng);
                        // A run without a beat is not counted, so its figures fall short of
                        // beatsPerPair and the first test reports it.
                        if (result.beats.empty())
                            continue;
                        const auto& tracks = result.beats[0].tracks;
                        byRequest[genreNames()[(size_t) genre].toStdString() + " " + levelName(density) + "/"
                                  + levelName(tension)]
                            .add(tracks);
                        byDensity[genre][density].add(tracks);
                        byTension[genre][tension].add(tracks);
                        byDrumGenre[settings.groupGenre[drumsGroup]].add(tracks);
                    }
                }
    }
};

const Statistics& statistics()
{
    static const Statistics figures;
    return figures;
}
} // namespace

TEST(GeneratedBeatStatistics, PrintsTheFiguresOfEveryGenreAndLevelPair)
{
    // Checked before statistics() is called, because an empty library would make the long run
    // pointless.
    ASSERT_FALSE(embeddedLibrary().patterns.empty());
    const auto& figures = statistics();
    std::printf("\nPer request (genre density/tension):\n");
    for (const auto& [name, f] : figures.byRequest)
    {
        f.print(name);
        EXPECT_EQ(f.beats, beatsPerPair) << name;
    }
    std::printf("\nPer genre of the drum group (Mixed draws House, Rap and Dubstep too):\n");
    for (const auto& [genre, f] : figures.byDrumGenre)
        f.print(genreNames()[(size_t) genre].toStdString());
    std::fflush(stdout);
    // A key comes into being only when a beat is added, so this demands that each library genre
    // was drawn for the drums at least once.
    EXPECT_EQ(figures.byDrumGenre.size(), (size_t) kNumLibraryGenres);
}

TEST(GeneratedBeatStatistics, GenresKeepTheirSignatures)
{
    const auto& drums = statistics().byDrumGenre;
    struct Case
    {
        int genre;
        // Selects which sum in Figures the case looks at; the loop reads it with f.*c.figure and
        // averages it.
        double Figures::*figure;
        double atLeast;
        const char* what;
    };
    // A floor of 1.0 lets no Techno beat miss a quarter, as a sum of ones divided by their number
    // is exactly 1. House at 0.8 lets one beat in five miss. The snare figures average shares of
    // bars instead of whole beats.
    const Case cases[] = {
        { kGenreTechno, &Figures::fourOnTheFloor, 1.0, "Techno kicks on every quarter" },
        { kGenreHouse, &Figures::fourOnTheFloor, 0.8, "House kicks on every quarter" },
        { kGenreDubstep, &Figures::beatThreeSnare, 0.8, "Dubstep snare on beat three" },
        { kGenreHipHop, &Figures::backbeat, 0.8, "Hip-Hop snares on 2 and 4" },
        { kGenreRap, &Figures::backbeat, 0.8, "Rap snares on 2 and 4" },
    };
    for (const auto& c : cases)
    {
        // at() throws when no beat resolved to this genre, so a missing genre fails the test.
        const auto& f = drums.at(c.genre);
        EXPECT_GE(f.mean(f.*c.figure), c.atLeast) << c.what;
    }
    // Hip-Hop avoids four on the floor.
    EXPECT_LT(drums.at(kGenreHipHop).mean(drums.at(kGenreHipHop).fourOnTheFloor), 0.05);
}

TEST(GeneratedBeatStatistics, DensityAndTensionShowInTheBeats)
{
    const auto& figures = statistics();
    for (auto genre : test::kRequestGenres)
    {
        SCOPED_TRACE(genreNames()[(size_t) genre].toStdString());
        const auto& density = figures.byDensity.at(genre);
        const auto& tension = figures.byTension.at(genre);
        // Each density bucket spans the three tension levels, 600 beats in all, and each tension
        // bucket likewise spans the densities. This evens out the other level when two buckets are
        // compared.
        const auto hitsAt = [&](int level) { return density.at(level).mean(density.at(level).hits); };
        const auto ratchetsAt = [&](int level) { return tension.at(level).mean(tension.at(level).ratchets); };
        std::printf("%-12s hits Low %6.1f Mid %6.1f High %6.1f   ratchets by tension Low %5.2f Mid %5.2f High %5.2f\n",
                    genreNames()[(size_t) genre].toRawUTF8(), hitsAt(generationLevelLow), hitsAt(generationLevelMid),
                    hitsAt(generationLevelHigh), ratchetsAt(generationLevelLow), ratchetsAt(generationLevelMid),
                    ratchetsAt(generationLevelHigh));
        // Each level up adds hits (density) and ratchets (tension), on average.
        EXPECT_LT(hitsAt(generationLevelLow), hitsAt(generationLevelMid));
        EXPECT_LT(hitsAt(generationLevelMid), hitsAt(generationLevelHigh));
        EXPECT_LT(ratchetsAt(generationLevelLow), ratchetsAt(generationLevelMid));
        EXPECT_LT(ratchetsAt(generationLevelMid), ratchetsAt(generationLevelHigh));
    }
    std::fflush(stdout);
}
} // namespace quillon
