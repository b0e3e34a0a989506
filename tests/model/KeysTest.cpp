/*
 * Pins the exact text of property names, both those built from a prefix and a number and the fixed
 * constants, together with the default pad names and the default MIDI routing node. A renamed key
 * would no longer find properties written under the old text, so these strings are compared
 * literally.
 */
#include <gtest/gtest.h>

#include "model/Keys.h"

namespace quillon
{
TEST(Keys, NumberedNamesAreThePrefixAndTheDecimalNumber)
{
    struct Case
    {
        juce::String built;
        const char* expected;
    };
    // The number is appended as it is, without padding or a range check: -1 gives Track-1.
    const Case cases[] = {
        { trackKey(0), "Track0" },
        { trackKey(11), "Track11" },
        { trackKey(-1), "Track-1" },
        { beatKey(10), "Beat10" },
        { beatKey(15), "Beat15" },
        { promptKey(0), "Prompt0" },
        { trackPitchKey(7), "TrackPitch7" },
        { trackMidiRoutingKey(3), "TrackMidiRouting3" },
        { trackMidiChannelKey(11), "TrackMidiChannel11" },
        { padNameKey(12).toString(), "Name12" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST(Keys, KeyConstantsCarryTheirOwnText)
{
    struct Case
    {
        juce::Identifier key;
        const char* text;
    };
    // Where a constant's name ends in Key, that ending is part of the text too.
    const Case cases[] = {
        { keys::State, "State" },
        { keys::TemporaryProjectState, "TemporaryProjectState" },
        { keys::SuperTemporaryProjectState, "SuperTemporaryProjectState" },
        { keys::projectUUID, "projectUUID" },
        { keys::presetName, "presetName" },
        { keys::TrackEventsV3, "TrackEventsV3" },
        { keys::SelectedGeneratedBeatSlotID, "SelectedGeneratedBeatSlotID" },
        { keys::RandomiserAmountKey, "RandomiserAmountKey" },
        { keys::BeatMappingsKey, "BeatMappingsKey" },
        { keys::beat, "beat" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.toString(), c.text);
}

TEST(Keys, DefaultPadNamesInTrackOrder)
{
    const char* expected[] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O HAT",
                               "L TOM", "M TOM", "H TOM", "RIDE", "CRASH", "CABASA" };
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(defaultPadNames(t), expected[t]) << t;
}

TEST(Keys, DefaultMidiRoutingsInterleaveRoutingAndChannelPerTrack)
{
    const auto routings = makeDefaultTrackMidiRoutings();
    EXPECT_EQ(routings.getType(), keys::TrackMidiRoutings);
    // Twelve tracks with two properties each; the loop below reads names by index and relies on
    // this count.
    ASSERT_EQ(routings.getNumProperties(), 24);
    for (int t = 0; t < 12; ++t)
    {
        // Order matters here as well as content: track 3 has its routing at property 6 and its
        // channel at 7.
        EXPECT_EQ(routings.getPropertyName(2 * t).toString(), "TrackMidiRouting" + juce::String(t));
        EXPECT_EQ(routings.getPropertyName(2 * t + 1).toString(), "TrackMidiChannel" + juce::String(t));
        // Every track starts with routing 0 and channel 1.
        EXPECT_EQ((int) routings.getProperty(trackMidiRoutingKey(t)), 0);
        EXPECT_EQ((int) routings.getProperty(trackMidiChannelKey(t)), 1);
    }
    EXPECT_EQ(routings.getNumChildren(), 0);
}
} // namespace quillon
