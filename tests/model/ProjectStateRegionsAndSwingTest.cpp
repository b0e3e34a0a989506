/*
 * Checks how ProjectStateService turns sample regions and swing settings into project tree data
 * and back. A region passed to the setter is clamped, formatted as text and kept under the
 * SampleRegions node, unless it equals the default, which leaves no property behind. The reading
 * side is also tested alone, with raw texts put straight into that node. Undo descriptions and a
 * recording listener show which calls really changed something.
 */
#include <gtest/gtest.h>

#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"
#include "support/ScopedNumericLocale.h"

namespace quillon
{
namespace
{
using sample::Region;
using test::RecordingProjectListener;

// Gives an invalid tree until the first region is stored. Reading a property from an invalid tree
// yields an empty value, so the checks work in both states.
juce::ValueTree regionsOf(const ProjectStateService& service)
{
    return service.getProjectState().getChildWithName("SampleRegions");
}

// Bypasses setSampleRegion, so the text is neither clamped nor rewritten before a getter meets it.
// The node is created first when needed, because an invalid tree cannot hold properties.
void storeRegionText(ProjectStateService& service, int track, const juce::String& text)
{
    if (! regionsOf(service).isValid())
        service.getProjectState().appendChild(juce::ValueTree("SampleRegions"), nullptr);
    regionsOf(service).setProperty("Region" + juce::String(track), text, nullptr);
}
} // namespace

TEST(ProjectStateRegionsAndSwing, RegionsAreClampedAndStoredAsLocaleFreeText)
{
    struct Case
    {
        const char* name;
        Region region;
        juce::String stored; // empty: no property
        Region readBack;
    };
    // Start is limited to 0.995, and end lies at least 0.005 above start and at most at 1. So 0.2
    // to 0.1 becomes 0.2 to 0.205, and -0.5 to 7 becomes 0 to 1, which is the default and leaves
    // no text.
    const Case cases[] = {
        { "start past its limit", { 0.999f, 0.5f, false, false }, "0.995000 1.000000 0 0", { 0.995f, 1.0f } },
        { "end before start", { 0.2f, 0.1f, false, false }, "0.200000 0.205000 0 0", { 0.2f, 0.205f } },
        { "reversed whole sample", { 0.0f, 1.0f, true, false }, "0.000000 1.000000 1 0", { 0.0f, 1.0f, true, false } },
        { "looped part", { 0.25f, 0.75f, false, true }, "0.250000 0.750000 0 1", { 0.25f, 0.75f, false, true } },
        { "negative start, end past 1", { -0.5f, 7.0f, false, false }, {}, {} },
        { "the default region", {}, {}, {} },
    };

    test::ScopedNumericLocale commaLocale; // texts keep "." when the process uses ","
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        service.setSampleRegion(3, c.region, true);

        const auto stored = regionsOf(service)["Region3"].toString();
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(regionsOf(service).hasProperty("Region3"), c.stored.isNotEmpty()) << c.name;

        const auto read = service.getSampleRegion(3);
        // The text keeps six decimals, so the value read back may differ from the float by
        // rounding.
        EXPECT_NEAR(read.start, c.readBack.start, 1e-6f) << c.name;
        EXPECT_NEAR(read.end, c.readBack.end, 1e-6f) << c.name;
        EXPECT_EQ(read.reverse, c.readBack.reverse) << c.name;
        EXPECT_EQ(read.loop, c.readBack.loop) << c.name;

        // Nothing to store opens no undo step; anything stored is one "Edit sample region".
        EXPECT_EQ(service.undoManager.getUndoDescriptions(),
                  c.stored.isEmpty() ? juce::StringArray() : juce::StringArray("Edit sample region"))
            << c.name;
    }
}

TEST(ProjectStateRegionsAndSwing, RegionWritesThatChangeNothingOpenNoUndoStep)
{
    const Region part { 0.1f, 0.6f, true, false };

    ProjectStateService service(nullptr);
    RecordingProjectListener recorder(service);
    service.setSampleRegion(5, part, true);
    EXPECT_EQ(recorder.calls, juce::StringArray("onDidChangeSampleRegion(5)"));

    // The same region again, and one that clamps to it, change nothing.
    service.setSampleRegion(5, part, true);
    service.setSampleRegion(5, service.getSampleRegion(5), true);
    EXPECT_EQ(service.undoManager.getUndoDescriptions().size(), 1);

    // The default removes the property; a second default finds nothing to remove.
    service.setSampleRegion(5, {}, true);
    EXPECT_FALSE(regionsOf(service).hasProperty("Region5"));
    service.setSampleRegion(5, {}, true);
    // -1 to 3 clamps to 0 to 1, so it counts as the default too and must not add a third step.
    service.setSampleRegion(5, { -1.0f, 3.0f, false, false }, true);
    EXPECT_EQ(service.undoManager.getUndoDescriptions().size(), 2);
    EXPECT_EQ(recorder.calls.size(), 2);

    // Takes back the removal alone, so the region from the first write returns, reverse flag
    // included.
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(service.getSampleRegion(5).reverse, true);
}

TEST(ProjectStateRegionsAndSwing, RegionWithoutUndoJoinsTheOpenTransaction)
{
    ProjectStateService service(nullptr);
    // With false as its last argument the setter opens no transaction but still records its
    // changes in the open one, so a single undo takes back both regions.
    service.undoManager.beginNewTransaction("Load kit");
    service.setSampleRegion(0, { 0.5f, 1.0f, false, false }, false);
    service.setSampleRegion(11, { 0.0f, 0.5f, false, true }, false);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Load kit"));

    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_TRUE(service.getSampleRegion(0).isDefault());
    EXPECT_TRUE(service.getSampleRegion(11).isDefault());
    // The node was created inside the same transaction, so the undo removes it as well.
    EXPECT_FALSE(regionsOf(service).isValid());
}

TEST(ProjectStateRegionsAndSwing, TracksOutsideTheKitAreIgnored)
{
    ProjectStateService service(nullptr);
    for (const int track : { 12, -1, 100 })
    {
        service.setSampleRegion(track, { 0.5f, 0.6f, true, true }, true);
        EXPECT_TRUE(service.getSampleRegion(track).isDefault()) << track;
    }
    EXPECT_FALSE(regionsOf(service).isValid());
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST(ProjectStateRegionsAndSwing, StoredRegionTextsReadWithValidation)
{
    struct Case
    {
        juce::String text;
        Region expected;
    };
    // A text needs four fields, and any non-zero integer sets a flag, so 5 reads as reverse.
    // Unreadable numbers give the default, while -0.5 and 7 reach the same result by clamping.
    const Case cases[] = {
        { "0.25 0.5 0 1", { 0.25f, 0.5f, false, true } },
        { "0.25 0.5 5 0", { 0.25f, 0.5f, true, false } },
        { "0.25 0.5 1", {} },
        { "a b 0 0", {} },
        { "-0.5 7 0 0", {} },
        { "2.5e-1 1e0 0 0", { 0.25f, 1.0f, false, false } },
        { "", {} },
    };
    ProjectStateService service(nullptr);
    for (const auto& c : cases)
    {
        storeRegionText(service, 7, c.text);
        EXPECT_EQ(service.getSampleRegion(7), c.expected) << c.text;
        EXPECT_EQ(service.getSampleRegions()[7], c.expected) << c.text;
    }

    storeRegionText(service, 2, "0.5 0.75 0 0");
    const auto regions = service.getSampleRegions();
    // Track 7 still holds the empty text of the last case, so it must read as the default like the
    // tracks that have no property.
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ(regions[(size_t) t].start, t == 2 ? 0.5f : 0.0f) << t;
    EXPECT_EQ(regions[2].end, 0.75f);
}

TEST(ProjectStateRegionsAndSwing, SwingFlagsAreAllOnUntilTheTrackSwingsNodeExists)
{
    ProjectStateService service(nullptr);
    service.swingAmount = 0.4;
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_TRUE(service.isTrackSwingOn(t)) << t;
    EXPECT_EQ(service.getSwingSettings(),
              (SwingSettings { 0.4, { true, true, true, true, true, true, true, true, true, true, true, true } }));

    RecordingProjectListener recorder(service);
    juce::ValueTree swings("TrackSwings");
    service.getProjectState().appendChild(swings, &service.undoManager);
    swings.setProperty("TrackSwing3", true, &service.undoManager);
    swings.setProperty("TrackSwing5", false, &service.undoManager);
    EXPECT_EQ(recorder.count("onDidChangeSwing()"), 3) << "the node's arrival changes the flags too";

    const auto settings = service.getSwingSettings();
    EXPECT_EQ(settings.amount, 0.4);
    // Once the node exists, a missing flag means off: track 3 was set to true, track 5 is off
    // explicitly and the others by absence.
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_EQ(service.isTrackSwingOn(t), t == 3) << t;
        EXPECT_EQ(settings.on[(size_t) t], t == 3) << t;
    }

    // The amount reaches the engine side inside 0..1.
    service.swingAmount = 1.5;
    EXPECT_EQ(service.getSwingSettings().amount, 1.0);
}
} // namespace quillon
