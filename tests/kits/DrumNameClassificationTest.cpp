#include <gtest/gtest.h>

#include "kits/DrumNameClassification.h"

namespace quillon::test
{
namespace
{
constexpr int undecided = -2, rejected = -1;
constexpr int KICK = 0, RIM = 1, SNARE = 2, CLAP = 3, HAT = 4, OHAT = 5, LTOM = 6, MTOM = 7, HTOM = 8, RIDE = 9,
              CRASH = 10, CABASA = 11, TOM = 12;
} // namespace

TEST(DrumNameClassification, ClassifiesByTheWordsOfThePath)
{
    const struct
    {
        const char* path;
        int expected; // a category, rejected, or undecided
    } cases[] = {
        { "Kicks/BD 01.wav", KICK },
        { "BD01.wav", KICK },
        { "Synth Bass 2.wav", rejected },
        { "Synth Kick 2.wav", KICK },
        { "Hats/Open 01.wav", OHAT },
        { "Hats/Open/Closed Hat.wav", HAT },
        { "Tom Low.wav", LTOM },
        { "Tom 3.wav", TOM },
        { "Snare Loop 120bpm.wav", SNARE },
        { "Loop 120bpm.wav", rejected },
        { "Hit 1.wav", undecided },
        { "", undecided },
        // Tokens: a lower-to-upper case break splits, digits after an abbreviation count.
        { "SynthKick.wav", KICK },
        { "OpenHat.wav", OHAT },
        { "HH03.wav", HAT },
        { "oh1.wav", OHAT },
        { "sd.wav", SNARE },
        { "sdx.wav", undecided },
        { "Crashes/CR-2.aif", CRASH },
        { "Percussion/Cowbell.wav", CABASA },
        { "Kit\\Clap 3.WAV", CLAP },
        { "RimShot.wav", RIM },
        { "Drums/Ride Bell.flac", RIDE },
        // Tom sizes from the file name or its folder.
        { "Toms/Floor/tom.wav", LTOM },
        { "Toms/tom_mid.wav", MTOM },
        { "HiTom 1.wav", HTOM },
        { "Tom H.wav", HTOM },
        { "Toms/Tom 2.wav", TOM },
        // Weights: the file name outweighs its folder, the folder outweighs the folders above.
        { "Kicks/Snare 1.wav", SNARE },
        { "Snares/Kicks/Hit.wav", KICK },
        // Ties go to the lower category.
        { "Kick Snare.wav", KICK },
        // A pad sound is not a drum, a bass drum with a non-drum word still is.
        { "Pads/Warm Bass.wav", rejected },
        { "Loops/BD 1.wav", KICK },
        { "Vocal Chop.wav", rejected },
    };

    for (const auto& c : cases)
    {
        const auto match = classifyDrumName(c.path);
        if (c.expected == undecided)
            EXPECT_FALSE(match.decided) << c.path;
        else if (c.expected == rejected)
            EXPECT_TRUE(match.rejected()) << c.path << " -> " << match.category;
        else
        {
            EXPECT_TRUE(match.decided) << c.path;
            EXPECT_EQ(match.category, c.expected) << c.path;
        }
    }
}
} // namespace quillon::test
