/*
 * Checks how ready-made motions are filtered by the lanes a track shows and the length of the
 * window, and then how one is chosen and written to the output locks. The tests describe their
 * inputs first and only then build the context, which carries the random generator and the
 * used-group flags that addTemplateMotion works with.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/GeneratorVocabulary.h"
#include "patterns/LockGenFixtures.h"
#include "patterns/LockTemplateMotion.h"

namespace quillon
{
using test::LockGenInputs;

namespace
{
using namespace locks;

// Joins name and bars because one name comes in several lengths: "Stutter out" yields three
// entries. The set makes the comparison independent of the order of the survivors.
std::set<std::string> namesOf(const std::vector<const motion::Template*>& motions)
{
    std::set<std::string> names;
    for (const auto* m : motions)
        names.insert(m->name + " " + std::to_string(m->bars));
    return names;
}
} // namespace

TEST(LockTemplateMotion, SurvivorsAreShortUsableAndNeitherFadesNorGates)
{
    struct Case
    {
        const char* name;
        int length;
        std::vector<int> shown;
        std::set<std::string> survivors;
    };
    // A motion has to fit the window at 16 steps a bar: 16 steps drop the 2-bar and 4-bar pan
    // motions, while 64 steps still admit 4 bars.
    const std::vector<Case> cases {
        { "pan only, eight bars",
          128,
          { kLockPan },
          { "Sweep L to R 1", "Sweep L to R 4", "Ping-pong 8ths 1", "Ping-pong 16ths 1", "Drift 2", "Drift 4" } },
        { "pan only, one bar", 16, { kLockPan }, { "Sweep L to R 1", "Ping-pong 8ths 1", "Ping-pong 16ths 1" } },
        { "volume only",
          128,
          { kLockVolume },
          { "Pump 1", "Accents 1", "Stutter out 1", "Stutter out 2", "Stutter out 4" } },
        { "decay and crush",
          64,
          { kLockDecay, kLockCrush },
          { "Tighten 4", "Loosen 4", "Short offbeats 1", "Crush build 4" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LockGenInputs in;
        in.length = c.length;
        for (const int p : c.shown)
            in.show(hatTrack, { p });
        auto context = in.context();
        EXPECT_EQ(namesOf(templateMotionSurvivors(*context, 4)), c.survivors);
    }
}

TEST(LockTemplateMotion, OnlyLightPercussionWithPanTakesATemplateMotion)
{
    // Snare and toms show pan but are not candidates; without any candidate nothing is drawn.
    LockGenInputs in;
    in.seed = 3;
    in.density = 1.0f;
    in.play(snareTrack, 4, 8);
    in.play(lowTomTrack, 2, 4);
    in.show(snareTrack, { kLockPan });
    in.show(lowTomTrack, { kLockPan });
    in.show(hatTrack, { kLockPan }); // but the hats do not play
    auto context = in.context();

    addTemplateMotion(*context);

    EXPECT_EQ(in.out.differences(in.current), 0);
    for (const bool used : context->usedGroups)
        EXPECT_FALSE(used);
    // A fresh generator with the same seed must give the same next number; a single draw inside
    // addTemplateMotion would shift the sequence.
    std::mt19937 reference(3);
    EXPECT_EQ(context->gen(), reference());
}

TEST(LockTemplateMotion, AHatPanMotionMovesAtTheHatHits)
{
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        LockGenInputs in;
        in.seed = seed;
        in.density = 1.0f;
        in.tension = 0.5f;
        in.play(hatTrack, 0, 2);
        in.play(rideTrack, 0, 4);
        in.show(hatTrack, { kLockPan });
        in.show(rideTrack, { kLockPan });
        auto context = in.context();
        context->usedGroups[8] = true; // the ride already has a motion

        addTemplateMotion(*context);

        EXPECT_TRUE(context->usedGroups[4]);
        std::set<uint8_t> bytes;
        // The hats hit every second step from 0, so the odd steps must stay at 0, the byte for no
        // lock.
        for (int s = 0; s < kNumSteps; ++s)
        {
            EXPECT_EQ(in.out.at(rideTrack, kLockPan, s), 0) << s;
            if (s % 2 == 1)
            {
                EXPECT_EQ(in.out.at(hatTrack, kLockPan, s), 0) << s;
            }
            else
            {
                bytes.insert(in.out.at(hatTrack, kLockPan, s));
            }
        }
        // Two different bytes at the hits mean that the lane is not one constant value.
        EXPECT_GE(bytes.size(), 2u);
    }
}
} // namespace quillon
