/*
 * Checks the built-in kits first as data and then as sound. The first test installs the factory
 * samples and looks up every sample a kit names among the files on disk. The second loads each kit
 * into the audio processor, plays one hit per track and measures peak and loudness. Loudness is
 * judged against the kick of the same kit, so track 0 has to be measured before the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/FactorySamples.h"
#include "kits/FactorySampleInstaller.h"
#include "kits/KitFiles.h"
#include "model/Paths.h"
#include "support/EventBuilders.h"
#include "support/Loudness.h"
#include "support/ProcessorPlayback.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Indexed by track number, like kBalance, so the two lists must keep the same order.
const char* const kTrackNames[] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O HAT",
                                    "L TOM", "M TOM", "H TOM", "RIDE", "CRASH", "CABASA" };

// How loud each kind of hit sits against the kick (dB of the loudest 400 ms): the backbeat
// as loud as the kick, toms a little under, the metal and the shaker well under.
constexpr double kBalance[] = { 0.0, -7.0, 0.0, -1.0, -8.0, -7.0, -2.0, -2.0, -2.0, -10.0, -7.0, -10.0 };
// Allowed distance to either side, in dB: a hat meant to sit at -8 passes from -10 to -6.
constexpr double kBalanceTolerance = 2.0;
} // namespace

TEST(FactoryKits, ThreeKitsInOrderEachNamingTwelveFactorySamples)
{
    // Comes before the first question for a path, so that the temporary folder is in place when
    // the samples folder is looked up.
    TemporaryUserFolder root;
    const auto samplesFolder = paths::factorySamplesFolder();
    ASSERT_EQ(FactorySampleInstaller::install(samplesFolder).failed, 0);

    const auto entries = factoryKitEntries();
    ASSERT_EQ(entries.size(), 3u);
    const char* const names[] = { "LowMass", "TightCircuit", "Gremlin" };

    for (size_t k = 0; k < entries.size(); ++k)
    {
        const auto& entry = entries[k];
        EXPECT_EQ(entry.name, names[k]);
        EXPECT_TRUE(entry.isFactory);
        EXPECT_EQ(entry.resourceName, juce::String(names[k]) + "_kvkit_sealed");

        const auto kit = loadKitXml(entry);
        ASSERT_NE(kit, nullptr) << entry.name;
        // The default of -1 makes a missing attribute fail for the first kit as well, whose
        // correct order is 0.
        EXPECT_EQ(kit->getIntAttribute("order", -1), (int) k);
        EXPECT_EQ(kit->getIntAttribute("version"), 1);

        // A set drops repeats, so twelve entries between 0 and 11 mean that each track is there. A
        // kit of twelve tracks that names track 5 twice and track 6 never would end up with 11.
        std::set<int> tracks;
        for (const auto* track : kit->getChildWithTagNameIterator("Track"))
        {
            const int t = track->getIntAttribute("index", -1);
            ASSERT_TRUE(t >= 0 && t < 12) << entry.name;
            tracks.insert(t);

            const auto sample = track->getStringAttribute("sample");
            bool found = false;
            // The kit gives the sample name without folder or extension. Only the folder of this
            // track is searched, so a name that exists under another track doesn't count.
            for (const auto& file : listFactorySamples(samplesFolder.getChildFile(factoryTrackFolderName(t))))
                found = found || file.getFileNameWithoutExtension() == sample;
            EXPECT_TRUE(found) << entry.name << " track " << t << " names \"" << sample << "\"";
        }
        EXPECT_EQ(tracks.size(), 12u) << entry.name;
        EXPECT_NE(kit->getChildByName("SendBuses"), nullptr);
    }
}

// Each kit through the real engine, one track at a time: every hit sounds, none clips, and the
// hits of a kit sit at their intended levels against each other.
TEST(FactoryKits, EveryTrackOfEveryKitPlaysBalancedAndUnclipped)
{
    for (const auto& entry : factoryKitEntries())
    {
        PlayingHost fixture;
        auto& processor = fixture.processor;
        ASSERT_TRUE(processor.kitActions.loadKit(entry));
        // Samples can still be pending after loadKit. Each round tries them again and renders one
        // block, and the check below ends the test if one is still waiting, before a silent track
        // is measured.
        for (int i = 0; i < 20; ++i)
        {
            processor.trackSamples.retryPendingSampleLoads();
            fixture.host.render(fixture.host.blockSize());
        }
        for (const auto& pending : processor.trackSamples.pendingSamples)
            ASSERT_FALSE(pending.has_value()) << entry.name;

        double kickLoudness = 0.0;
        for (int t = 0; t < 12; ++t)
        {
            // All twelve tracks are written each time, which also removes the hit of the track
            // measured before.
            for (int other = 0; other < 12; ++other)
                editPadTrack(processor, 0, other, other == t ? hitsAt({ 0 }) : BeatEventList {});
            setPadLoopBars(processor, 0, 0, 1);
            startPlayingPad(fixture, 0);
            fixture.host.renderSeconds(3.0);

            const auto peak = fixture.host.peak();
            const auto loudness = maxMomentaryLoudness(fixture.host.channel(0), fixture.host.channel(1), 44100.0);
            if (t == 0)
                kickLoudness = loudness;
            // For the kick this is its own loudness minus itself, so only the two peak limits
            // really test track 0.
            const auto relative = loudness - kickLoudness;
            EXPECT_GT(peak, 0.05f) << entry.name << " " << kTrackNames[t];
            EXPECT_LT(peak, 0.98f) << entry.name << " " << kTrackNames[t];
            EXPECT_NEAR(relative, kBalance[t], kBalanceTolerance) << entry.name << " " << kTrackNames[t];

            // Let the tail die away before the next track.
            fixture.host.transport().playing = false;
            fixture.host.renderSeconds(4.5);
        }
    }
}
} // namespace quillon::test
