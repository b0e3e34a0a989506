// Presets with absurd sample paths and presets read while their job is cancelled: the readers stay
// linear in their input, refuse what no disk holds, and stop at the job's cancel request from
// inside their loops.
#include <gtest/gtest.h>

#include <ctime>

#include "kits/import/AbletonDrumRackReader.h"
#include "kits/import/ExsReader.h"
#include "kits/import/ImportJob.h"
#include "kits/import/SfzReader.h"
#include "model/Paths.h"
#include "support/HostileFiles.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
using kitimport::Zone;

// Far above what a linear reader takes, far below the minutes the 2 MB path took when joining
// was quadratic.
constexpr int kParseTimeoutMs = 8000;

// Processor time the calling thread has used, in milliseconds.
double threadProcessorMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// About 2 MB of path in half a million parts.
std::string hugePath()
{
    std::string path;
    path.reserve(2100000);
    while (path.size() < 2000000)
        path += "dir/";
    return path + "Kick.wav";
}

std::string drumRackPad(const std::string& samplePath)
{
    return "<DrumBranchPreset><Name Value=\"p\"/><ZoneSettings><ReceivingNote Value=\"92\"/></ZoneSettings>"
           "<DevicePresets><AbletonDevicePreset><Device><DrumCell><SampleRef><FileRef><Path Value=\""
           + samplePath
           + "\"/><RelativePath/><Name Value=\"Kick.wav\"/></FileRef></SampleRef></DrumCell>"
             "</Device></AbletonDevicePreset></DevicePresets></DrumBranchPreset>";
}

struct PresetCase
{
    const char* name;
    std::function<std::string(const std::string& samplePath, int count)> bytes; // `count` zones
    std::function<std::vector<Zone>(const juce::File&, const std::function<bool()>&)> read;
    int zonesForTwoLooks; // enough zones that a reader asks its cancel predicate at least twice
};

std::vector<PresetCase> presetCases()
{
    return {
        { "preset.sfz",
          [](const std::string& path, int count) {
              std::string text;
              for (int i = 0; i < count; ++i)
                  text += "<region> sample=" + path + " key=36\n";
              return text;
          },
          [](const juce::File& file, const std::function<bool()>& cancel) {
              std::vector<Zone> zones;
              kitimport::readSfzZones(file, zones, cancel);
              return zones;
          },
          2000 },
        { "preset.exs",
          [](const std::string& path, int count) {
              ExsWriter writer;
              for (int i = 0; i < count; ++i)
                  writer.zone({});
              return writer.sample("Kick", "/" + path, "Kick.wav").bytes();
          },
          [](const juce::File& file, const std::function<bool()>& cancel) {
              std::vector<Zone> zones;
              kitimport::readExsZones(file, zones, cancel);
              return zones;
          },
          2000 },
        { "preset.adg",
          [](const std::string& path, int count) {
              std::string pads;
              for (int i = 0; i < count; ++i)
                  pads += drumRackPad(path);
              return gzipped(drumRackXml(pads));
          },
          [](const juce::File& file, const std::function<bool()>& cancel) {
              kitimport::JobContext context;
              context.shouldCancel = cancel;
              return kitimport::parseAbletonDrumRack(file, context);
          },
          3 },
    };
}
} // namespace

TEST(LongPresetInput, ASamplePathOfMegabytesGivesAnUnplayableZoneAndARefusedImportQuickly)
{
    TemporaryUserFolder user;
    for (const auto& c : presetCases())
    {
        SCOPED_TRACE(c.name);
        // Deep enough that the search of the preset's five nearest folders stays inside.
        const auto preset = user.root().getChildFile("a/b/c/d/Presets").getChildFile(c.name);
        ASSERT_TRUE(writeBytes(preset, c.bytes("/" + hugePath(), 1)));

        const auto zones = runWithin(kParseTimeoutMs,
                                     [&] {
                                         const auto read = c.read(preset, {});
                                         return read.size() == 1 && read[0].unplayable;
                                     },
                                     {});
        ASSERT_TRUE(zones.has_value()) << "still reading after " << kParseTimeoutMs << " ms";
        // The EXS format holds at most 256 bytes of folder: its zone is an ordinary miss.
        if (juce::String(c.name) != "preset.exs")
        {
            EXPECT_TRUE(*zones) << "the zone must be unplayable";
        }

        const auto refused = runWithin(kParseTimeoutMs,
                                       [&] {
                                           const auto result = kitimport::parsePreset(
                                               preset, [] { return false; }, [](const juce::String&) {});
                                           return result.failed && result.sounds.empty();
                                       },
                                       {});
        ASSERT_TRUE(refused.has_value()) << "still importing after " << kParseTimeoutMs << " ms";
        EXPECT_TRUE(*refused);
    }
}

TEST(LongPresetInput, JoiningAPathOfMegabytesIsLinearAndKeepsItsMeaning)
{
    const auto path = hugePath(); // "dir/" n times, then "Kick.wav"
    std::string expected = "/base";
    for (std::size_t i = 1; i < (path.size() - 8) / 4; ++i)
        expected += "/dir";
    expected += "/Snare.wav";

    const auto joined = runWithin(
        kParseTimeoutMs,
        [&] {
            return kitimport::resolvePath("/base", juce::String(path) + "/./../../Snare.wav").toStdString() == expected;
        },
        {});
    ASSERT_TRUE(joined.has_value()) << "still joining after " << kParseTimeoutMs << " ms";
    EXPECT_TRUE(*joined);
}

TEST(LongPresetInput, ADrumRackOfTensOfMegabytesStopsSoonAfterItsJobIsCancelledMidParse)
{
    TemporaryUserFolder user;
    // About 60 MB of document in 45,000 pads, each with a long name: under the unpacked-size and
    // element caps, and seconds of parsing.
    const std::string name(1200, 'n');
    std::string pads;
    while (pads.size() < 60000000)
        pads += "<DrumBranchPreset><Name Value=\"" + name
                + "\"/><ZoneSettings><ReceivingNote Value=\"92\"/>"
                  "</ZoneSettings></DrumBranchPreset>";
    const auto document = drumRackXml(pads);
    const auto preset = user.root().getChildFile("Presets/big.adg");
    ASSERT_TRUE(writeBytes(preset, gzipped(document)));

    // The view closes once the document is unpacked (asked after every 64 KB) and being parsed;
    // until it ends the job looks at its cancel predicate often, the parse included. The gaps are
    // counted in the job thread's own processor time: a job that parses the whole document before
    // it looks again spends most of a second of it, while a job waiting on a parse it can leave
    // spends next to none, however busy the machine is.
    const auto looksWhileUnpacking = document.size() / 65536 + 3;
    std::size_t asked = 0;
    double last = 0.0;
    double longestGapMs = 0.0;
    const auto gapSinceLast = [&] {
        const auto now = threadProcessorMs();
        longestGapMs = std::max(longestGapMs, now - last);
        last = now;
    };
    kitimport::JobContext context;
    context.shouldCancel = [&] {
        gapSinceLast();
        return ++asked >= looksWhileUnpacking;
    };

    std::string failure;
    const auto ended = runWithin(60000,
                                 [&] {
                                     last = threadProcessorMs();
                                     failure = parseFailure([&] { kitimport::parseAbletonDrumRack(preset, context); });
                                     gapSinceLast();
                                     return true;
                                 },
                                 {});
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(failure, "cancelled");
    // Under a sanitizer every memory access of the unpacking costs many times more.
#if KORVANTA_SANITIZED
    constexpr double boundMs = 1000.0;
#else
    constexpr double boundMs = 100.0;
#endif
    EXPECT_LT(longestGapMs, boundMs) << "the job worked " << longestGapMs
                                     << " ms without looking at its cancel predicate";
}

TEST(LongPresetInput, EveryReaderStopsFromInsideItsLoopsOnceTheJobIsCancelled)
{
    TemporaryUserFolder user;
    for (const auto& c : presetCases())
    {
        SCOPED_TRACE(c.name);
        const auto preset = user.root().getChildFile("Presets").getChildFile(c.name);
        ASSERT_TRUE(writeBytes(preset, c.bytes("Kick.wav", c.zonesForTwoLooks)));

        // The view closes while the reader is under way: the second look says stop.
        int asked = 0;
        const auto cancelSecondTime = [&] { return ++asked >= 2; };
        EXPECT_EQ(parseFailure([&] { c.read(preset, cancelSecondTime); }), "cancelled");
        EXPECT_EQ(asked, 2);

        EXPECT_EQ(parseFailure([&] { c.read(preset, [] { return false; }); }), "no error") << "never cancelled";
    }
}
} // namespace quillon::test
