// Every writer of a user's file, run out of room far below its document, inside its last buffer
// and one byte short: each says the save failed and leaves the file that was there as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "export/AudioExportService.h"
#include "export/OfflineExportRenderer.h"
#include "export/PadMidiFile.h"
#include "kits/KitFiles.h"
#include "model/Paths.h"
#include "patterns/MotionFileWriter.h"
#include "platform/Trash.h"
#include "support/ExportRun.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessorPlayback.h"
#include "support/SaveFailures.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// One writer with what it needs. `save` is the user's action; true when it was reported done.
struct SaveRig
{
    virtual ~SaveRig() = default;
    // The file the save writes, which must survive a failed save byte for byte.
    virtual juce::File target() = 0;
    virtual bool save() = 0;
    // After a first, unlimited save: puts the file that a failed save must leave in place.
    virtual void makeOldFile() {}
    // The size of the document the first save wrote.
    virtual juce::int64 documentBytes() { return target().getSize(); }
    // Where a temporary file of the save would be left.
    virtual juce::File workFolder() { return target().getParentDirectory(); }
    // What a failed save must not have left behind beside its temporary files.
    virtual juce::StringArray leftovers() { return {}; }
};

struct PresetRig final : SaveRig
{
    TemporaryUserFolder root;
    QuillonAudioProcessor processor;
    PresetService& presets = *processor.projectState->presetService;

    juce::File target() override { return presets.presetsFolder.getChildFile("Keep.kvtpreset"); }
    bool save() override { return presets.savePreset("Keep").wasOk(); }
};

struct MotionRig final : SaveRig
{
    TemporaryUserFolder root;
    motion::Template motion;

    MotionRig()
    {
        motion.name = "Sweep";
        motion.group = "Mine";
        motion.bars = 4;
        for (int param = 0; param < 6; ++param)
        {
            motion::Curve curve;
            curve.param = param;
            for (int step = 0; step < 64; step += 4)
                curve.points.push_back({ (float) step, (float) (step % 9) * 0.5f });
            motion.curves.push_back(curve);
        }
        paths::motionsFolder().createDirectory();
    }

    juce::File target() override { return paths::motionsFolder().getChildFile("Sweep.kvmotion"); }
    bool save() override { return motionfile::write(target(), motion); }
};

struct SettingsRig final : SaveRig
{
    TemporaryUserFolder root;
    QuillonAudioProcessor processor;

    juce::File target() override { return paths::settingsFile(); }
    bool save() override
    {
        return processor.settings.withUserSettings([](SettingsFile& settings) {
            settings.setValue(settingskeys::sampleBrowserPins, juce::String::repeatedString("/music/drums;", 40));
            settings.setValue(settingskeys::uiTheme, "light");
            return settings.save();
        });
    }
};

struct KitRig final : SaveRig
{
    TemporaryUserFolder root;
    juce::XmlElement kit { "KorvantaKit" };

    KitRig()
    {
        for (int i = 0; i < 12; ++i)
            kit.createNewChildElement("Track")->setAttribute("sample", "/samples/kick " + juce::String(i) + ".wav");
    }

    juce::File target() override { return getKitsFolder().getChildFile("Keep.kvkit"); }
    bool save() override { return saveKitFile(kit, "Keep") == target(); }
};

// An export on disk that is cut short is no export: a request renders it again, and that render
// runs out of room.
struct ExportRig final : SaveRig
{
    PlayingHost fixture;
    std::unique_ptr<AudioExportService> service;
    const int track;
    juce::File written;

    explicit ExportRig(int trackToExport) : track(trackToExport)
    {
        fillPad(fixture.processor, 0, 0, { 0, 8 }, 0, 0);
        fillPad(fixture.processor, 0, 2, { 4, 12 }, 0, 0);
        service = std::make_unique<AudioExportService>(fixture.processor, *fixture.processor.projectState,
                                                       std::make_unique<OfflineExportRenderer>(fixture.processor));
    }
    ~ExportRig() override { service.reset(); }

    juce::File target() override { return written; }
    bool save() override
    {
        const auto outcome = runExport(*service, 0, track, true);
        if (outcome.file.isNotEmpty())
            written = juce::File(outcome.file);
        return outcome.file.isNotEmpty();
    }
    void makeOldFile() override
    {
        juce::MemoryBlock whole;
        ASSERT_TRUE(written.loadFileAsData(whole));
        ASSERT_TRUE(written.replaceWithData(whole.getData(), whole.getSize() / 2));
    }
};

struct MidiRig final : SaveRig
{
    PlayingHost fixture;
    juce::File written;

    MidiRig()
    {
        fillPad(fixture.processor, 0, 0, { 0, 4, 8, 12 }, 0, 0);
        fillPad(fixture.processor, 0, 3, { 2, 6, 10, 14 }, 0, 0);
    }

    juce::File target() override { return written; }
    bool save() override
    {
        const auto path = writePadMidiFile(fixture.processor, 0);
        if (path.isNotEmpty())
            written = juce::File(path);
        return path.isNotEmpty();
    }
    void makeOldFile() override
    {
        juce::MemoryBlock whole;
        ASSERT_TRUE(written.loadFileAsData(whole));
        ASSERT_TRUE(written.replaceWithData(whole.getData(), whole.getSize() - 3));
    }
};

// The trash copies an item that lives on another file system; the original is the file to keep.
struct TrashCopyRig final : SaveRig
{
    TemporaryUserFolder root;
    juce::File elsewhere, item;
    const juce::String content = juce::String::repeatedString("<preset/>\n", 3000);

    explicit TrashCopyRig(const juce::File& otherFileSystem)
        : elsewhere(otherFileSystem.getChildFile("korvanta-trash-" + juce::Uuid().toString())),
          item(elsewhere.getChildFile("Keep.kvtpreset"))
    {
        elsewhere.createDirectory();
        makeOldFile();
    }
    ~TrashCopyRig() override { elsewhere.deleteRecursively(); }

    juce::File target() override { return item; }
    bool save() override { return platform::moveToTrash(item) == platform::TrashResult::moved; }
    void makeOldFile() override
    {
        item.replaceWithText(content);
        paths::trashFolder().deleteRecursively();
    }
    juce::int64 documentBytes() override { return (juce::int64) content.getNumBytesAsUTF8(); }
    juce::File workFolder() override { return paths::trashFolder().getChildFile("files"); }
    juce::StringArray leftovers() override
    {
        juce::StringArray names;
        for (const auto& folder : { "files", "info" })
            for (const auto& file :
                 paths::trashFolder().getChildFile(folder).findChildFiles(juce::File::findFiles, false))
                names.add(file.getFileName());
        return names;
    }
};

juce::int64 deviceOf(const juce::File& file)
{
    struct stat info
    {};
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 ? (juce::int64) info.st_dev : -1;
}

// A folder for temporary files on another file system than the user's data, when the machine
// has one.
juce::File otherFileSystem()
{
    TemporaryUserFolder root;
    const auto dataDevice = deviceOf(root.root());
    for (const auto* candidate : { "/dev/shm", "/run/shm", "/var/tmp", "/tmp" })
    {
        const juce::File folder(candidate);
        if (folder.isDirectory() && deviceOf(folder) != dataDevice && access(candidate, W_OK) == 0)
            return folder;
    }
    return {};
}

struct Row
{
    const char* writer;
    std::function<std::unique_ptr<SaveRig>()> make;
};
} // namespace

TEST(ShortWrites, EveryWriterReportsTheFailureAndKeepsTheOldFile)
{
    const auto other = otherFileSystem();
    std::vector<Row> rows {
        { "preset", [] { return std::make_unique<PresetRig>(); } },
        { "motion", [] { return std::make_unique<MotionRig>(); } },
        { "settings", [] { return std::make_unique<SettingsRig>(); } },
        { "kit", [] { return std::make_unique<KitRig>(); } },
        { "export mix", [] { return std::make_unique<ExportRig>(-1); } },
        { "export stem", [] { return std::make_unique<ExportRig>(2); } },
        { "MIDI file", [] { return std::make_unique<MidiRig>(); } },
    };
    if (other != juce::File())
        rows.push_back({ "trash copy", [other] { return std::make_unique<TrashCopyRig>(other); } });

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.writer);
        auto rig = row.make();
        // The first save has room: it writes the document whose size the limits are set from.
        ASSERT_TRUE(rig->save());
        const auto documentBytes = rig->documentBytes();
        rig->makeOldFile();
        const auto old = fileBytes(rig->target());

        for (const auto limit : shortWriteLimits(documentBytes))
        {
            SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(documentBytes));
            bool saved = true;
            {
                const FileSizeLimit limited(limit);
                saved = rig->save();
            }
            EXPECT_FALSE(saved);
            EXPECT_TRUE(fileBytes(rig->target()) == old);
            EXPECT_EQ(temporaryFilesIn(rig->workFolder()).joinIntoString(", "), "");
            EXPECT_EQ(rig->leftovers().joinIntoString(", "), "");
        }
    }
    if (other == juce::File())
        GTEST_SKIP() << "no second file system here: the trash's copy across file systems did not run";
}
} // namespace quillon::test
