/*
 * Pins the table of channel names, 12 tracks of 28, that is built from base names and track
 * numbers and that the processor holds as a member.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/mix/TrackChannelNames.h"
#include "support/TemporaryUserFolder.h"

#include <set>

TEST(TrackChannelNames, EachTrackNumbersTheBaseNamesFromOne)
{
    const auto names = quillon::makeTrackChannelNames();

    struct Case
    {
        int track;
        int channel;
        const char* name;
    };
    // Indexes count from 0 but names from 1, so track 8, channel 13 is "bellfreq9"; channel 27 is
    // the last.
    const Case cases[] = {
        { 0, 0, "volume1" }, { 0, 1, "delay1" },    { 0, 2, "pan1" },       { 0, 11, "driveMode1" },
        { 0, 27, "phq1" },   { 4, 7, "decay5" },    { 8, 13, "bellfreq9" }, { 9, 16, "lsfreq10" },
        { 10, 21, "pkq11" }, { 11, 0, "volume12" }, { 11, 24, "hsq12" },    { 11, 27, "phq12" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names[(size_t) c.track][(size_t) c.channel], c.name);

    // A set drops duplicates, so 336 entries mean no two tracks or channels share a name.
    std::set<std::string> distinct;
    for (const auto& track : names)
        distinct.insert(track.begin(), track.end());
    EXPECT_EQ(distinct.size(), 12u * 28u);
}

TEST(TrackChannelNames, TheProcessorBuildsThemOnce)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    EXPECT_EQ(processor.trackChannelNames, quillon::makeTrackChannelNames());
    EXPECT_EQ(processor.trackChannelNames[11][27], "phq12");
}
