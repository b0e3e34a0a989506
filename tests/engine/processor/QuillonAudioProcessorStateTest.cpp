/*
 * Tests how a processor's project is written to a host's state block and read back, and what a
 * load or a save leaves behind in the live instance. Most tests build a processor, take its block
 * as text with savedText, sometimes edit that text, load it into the same or another processor and
 * compare the two. A refused load is recognised by the message label and by an unchanged project.
 * Where a load or an edit may post work to the message thread, drainMessages runs before the
 * checks that depend on it. The later tests cover custom kit samples, saves during playback, undo
 * across saves, and randomly damaged blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <regex>
#include <string>

#include "engine/processor/QuillonAudioProcessor.h"
#include "kits/FactorySampleInstaller.h"
#include "model/EventPacking.h"
#include "model/FXPresetEdit.h"
#include "model/LockLaneChoice.h"
#include "model/PadContentKeys.h"
#include "model/PadEdits.h"
#include "model/StateBlock.h"
#include "support/CapturedOutput.h"
#include "support/FilledProject.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/RecordingProjectListener.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// The return value is built before quiet is destroyed, so the capture covers the whole
// construction of the processor.
std::unique_ptr<QuillonAudioProcessor> makeProcessor()
{
    CapturedOutput quiet;
    return std::make_unique<QuillonAudioProcessor>();
}

// Reads where a load reports its outcome: the tests expect an empty label after an accepted block
// and one of the stateblock messages after a refused one.
juce::String messageLabel(QuillonAudioProcessor& processor)
{
    return processor.projectState->superTemporaryState[keys::MessageLabel].toString();
}

// Puts a constant in place of the project's own identifier, which would otherwise differ between
// two fresh projects and make a byte comparison with a stored file impossible. The pattern also
// matches an empty value.
juce::String withFixedUuid(const juce::String& text)
{
    return std::regex_replace(text.toStdString(), std::regex("projectUUID=\"[0-9a-f]*\""),
                              "projectUUID=\"00000000000000000000000000000000\"");
}

// Collects normalised values in the order of getParameters, so the lists of two processors can be
// compared index by index.
std::vector<float> parameterValues(QuillonAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back(p->getValue());
    return values;
}

// Lists the type names in child order. Position matters to the tests on saving, and the joined
// list makes a failed comparison readable.
juce::StringArray childTypes(const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add(child.getType().toString());
    return types;
}

// The two ways the project is written out while the user works: a host's save and a preset save.
// The preset is saved under the project's own name, which it keeps.
struct StateWriter
{
    const char* name;
    std::function<void(QuillonAudioProcessor&)> write;
};
const StateWriter stateWriters[] = {
    { "host save", [](QuillonAudioProcessor& p) { savedText(p); } },
    { "preset save",
      [](QuillonAudioProcessor& p) {
          auto& presets = *p.projectState->presetService;
          const auto result = presets.savePreset(presets.presetName.toString());
          EXPECT_TRUE(result.wasOk()) << result.getErrorMessage();
      } },
};

// A saved block of a fresh processor with one edit made to its text.
juce::String editedBlock(const juce::String& from, const juce::String& to)
{
    auto processor = makeProcessor();
    const auto text = savedText(*processor);
    EXPECT_TRUE(text.contains(from)) << from;
    return text.replaceFirstOccurrenceOf(from, to);
}
} // namespace

TEST(StateBlockOfProcessor, GoldenBlockOfAKnownProject)
{
    // Locals are destroyed in reverse order, so declaring the folder first keeps it in place until
    // the processors below it are gone. The other tests follow the same order.
    TemporaryUserFolder userFolder;
    auto processor = makeProcessor();
    fillWholeProject(*processor);
    const auto text = withFixedUuid(savedText(*processor));

    const auto golden = juce::File(KORVANTA_SOURCE_DIR).getChildFile("tests/engine/processor/FilledProjectState.xml");
    // With the variable set to 1 the stored file is rewritten first, and the comparison below then
    // reads back what this run produced. Use it only after an intended change to the format, and
    // look at the difference in the file.
    if (juce::SystemStats::getEnvironmentVariable("KORVANTA_UPDATE_GOLDEN", {}) == "1")
        ASSERT_TRUE(golden.replaceWithData(text.toRawUTF8(), text.getNumBytesAsUTF8()));

    ASSERT_TRUE(golden.existsAsFile()) << golden.getFullPathName();
    // Loaded as raw bytes so that the line endings take part in the comparison.
    juce::MemoryBlock expected;
    ASSERT_TRUE(golden.loadFileAsData(expected));
    EXPECT_EQ(text.toStdString(), expected.toString().toStdString());

    // The framework's default document text: header, CR LF, no binary wrapper, no NUL.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ProjectState "));
    EXPECT_TRUE(text.endsWith("</ProjectState>\r\n"));
    // Track selection is editing state and has no place in a saved block.
    EXPECT_FALSE(text.contains("IsTrackSelected"));
}

TEST(StateBlockOfProcessor, AWholeProjectSurvivesASaveIntoAnotherInstance)
{
    TemporaryUserFolder userFolder;
    auto first = makeProcessor();
    fillWholeProject(*first);
    // Selects a track in the first instance only, so that the check for unselected tracks in the
    // second shows that selection does not travel with the block.
    first->projectState->setTrackSelected(3, true);
    const auto block = savedText(*first);

    auto second = makeProcessor();
    loadText(*second, block);
    drainMessages();

    // Saved again, the second instance gives back the very same block.
    EXPECT_EQ(savedText(*second).toStdString(), block.toStdString());

    auto& a = *first->projectState;
    auto& b = *second->projectState;
    for (int p = 0; p < kNumPads; ++p)
    {
        EXPECT_EQ(b.getBeatSlot(p).tracks, a.getBeatSlot(p).tracks) << p;
        // Both row sets start zeroed, so a lane that the read does not fill compares as equal
        // zeros and not as stray memory.
        BeatFXRows rowsA {}, rowsB {};
        a.readBeatFXLanes(rowsA, p);
        b.readBeatFXLanes(rowsB, p);
        EXPECT_EQ(rowsB, rowsA) << p;
        EXPECT_EQ(b.getBeatPitch(p), a.getBeatPitch(p));
        // The engine's mirror is compared as well as the project tree: a load has to bring both up
        // to date, since notes and locks are held in each.
        EXPECT_EQ(second->engineMirror.padNotes[(size_t) p].load(), first->engineMirror.padNotes[(size_t) p].load());
        EXPECT_EQ(second->engineMirror.beatLocks[(size_t) p], first->engineMirror.beatLocks[(size_t) p]);
    }
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_EQ(b.getTrackPitch(t), a.getTrackPitch(t));
        // The cached pitch must match the project it came from, so b's cache is held against a's
        // project value.
        EXPECT_EQ(b.trackPitchCache[(size_t) t], a.getTrackPitch(t));
        EXPECT_EQ(b.getTrackMidiRouting(t), a.getTrackMidiRouting(t));
        EXPECT_EQ(b.getTrackMidiChannel(t), a.getTrackMidiChannel(t));
        EXPECT_EQ(b.getSampleRegion(t), a.getSampleRegion(t));
        EXPECT_EQ(b.isTrackMuted(t), a.isTrackMuted(t));
        EXPECT_FALSE(b.isTrackSelected(t));
    }
    EXPECT_EQ(b.getProjectState()[keys::projectUUID], a.getProjectState()[keys::projectUUID]);
    // The name holds an ampersand and angle brackets, so it only comes back whole if the text is
    // escaped on saving and unescaped on loading.
    EXPECT_EQ(b.getProjectState().getChildWithName(keys::PadNames)[padNameKey(7)].toString(), "Pad name 7 & <co>");
    EXPECT_EQ(b.getSelectedBeat(), 5);

    // Plain values travel as text: the normalised values agree up to float rounding.
    const auto valuesA = parameterValues(*first);
    const auto valuesB = parameterValues(*second);
    ASSERT_EQ(valuesB.size(), valuesA.size());
    for (size_t i = 0; i < valuesA.size(); ++i)
        EXPECT_NEAR(valuesB[i], valuesA[i], 1e-5f) << first->getParameters()[(int) i]->getName(64);
    EXPECT_EQ(second->trackSamples.customKitOption, first->trackSamples.customKitOption);
    EXPECT_EQ(second->trackSamples.customKitPath, first->trackSamples.customKitPath);
    EXPECT_EQ(second->kitActions.kitName, "Dusty kit");
    EXPECT_TRUE(second->kitActions.kitIsUser);
    EXPECT_EQ(second->kitActions.kitComparisonText, first->kitActions.kitComparisonText);
    EXPECT_EQ(second->kitActions.kitFolderPath, first->kitActions.kitFolderPath);
    EXPECT_EQ(second->kitActions.kitTrackLocked, first->kitActions.kitTrackLocked);
    EXPECT_EQ(second->kitActions.kitUseFactory, first->kitActions.kitUseFactory);
    EXPECT_EQ(second->kitActions.kitOnePack, first->kitActions.kitOnePack);
}

// Goes through the plugin's own getStateInformation and setStateInformation and compares the bytes
// of two successive saves. Anything a load adds, drops or reorders shows up as a difference, even
// when the values themselves agree.
TEST(StateBlockOfProcessor, SaveLoadSaveGivesTheSameBytes)
{
    TemporaryUserFolder userFolder;
    struct Case
    {
        const char* name;
        std::function<void(QuillonAudioProcessor&)> make;
    };
    const Case cases[] = {
        { "the default project", [](QuillonAudioProcessor&) {} },
        { "a filled project", [](QuillonAudioProcessor& p) { fillWholeProject(p); } },
        { "one MIDI-routed track", [](QuillonAudioProcessor& p) { p.projectState->setTrackMidiRouted(4, true); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto first = makeProcessor();
        c.make(*first);
        juce::MemoryBlock saved;
        first->getStateInformation(saved);

        auto second = makeProcessor();
        second->setStateInformation(saved.getData(), (int) saved.getSize());
        drainMessages();
        juce::MemoryBlock again;
        second->getStateInformation(again);
        EXPECT_EQ(again.toString().toStdString(), saved.toString().toStdString());
    }
}

// Each block is offered to a filled project of its own. The checks cover the message, the undo
// list, the parameters and the saved text, so a load that changed part of the project before
// refusing would be caught.
TEST(StateBlockOfProcessor, RefusedBlocksChangeNothingAndSayWhy)
{
    TemporaryUserFolder userFolder;
    // Built from a fresh project with swing changed, so it differs from the filled project that
    // receives the damaged variants. If part of one were applied, the saved text would change.
    const auto good = editedBlock("swing=\"", "swing=\"0.25\" was=\"");

    struct Case
    {
        const char* name;
        std::string bytes;
        juce::String message;
    };
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
    const auto goodBytes = good.toStdString();
    // A block without any version counts as an unknown format, while a version that is present but
    // not the expected one gets its own message. The value x belongs to the second kind: it is
    // there, but read as a number it gives zero.
    const Case cases[] = {
        { "empty", "", stateblock::kUnknownFormat },
        { "not XML", "hello there", stateblock::kUnknownFormat },
        { "binary XML wrapper", "VC2!\x10\0\0\0<ProjectState/>", stateblock::kUnknownFormat },
        { "truncated", good.substring(0, good.length() / 2).toStdString(), stateblock::kUnknownFormat },
        { "without version", header + "<ProjectState swing=\"0.5\"/>", stateblock::kUnknownFormat },
        { "another version", good.replace("ProjectVersion=\"2\"", "ProjectVersion=\"3\"").toStdString(),
          stateblock::kIncompatibleVersion },
        { "version zero", good.replace("ProjectVersion=\"2\"", "ProjectVersion=\"x\"").toStdString(),
          stateblock::kIncompatibleVersion },
        { "another root", good.replace("<ProjectState", "<Other").replace("</ProjectState>", "</Other>").toStdString(),
          stateblock::kUnknownFormat },
        { "document type", header + "<!DOCTYPE p [<!ENTITY a \"&a;\">]><ProjectState ProjectVersion=\"2\" n=\"&a;\"/>",
          stateblock::kUnknownFormat },
        // A size the framework would allocate as it stands: the host would end on std::bad_alloc.
        { "base64 size below zero", "<ProjectState ProjectVersion=\"2\" base64:a=\"-1.\"/>",
          stateblock::kUnknownFormat },
        { "base64 size of 1.5 GB", "<ProjectState ProjectVersion=\"2\" base64:a=\"1500000000.\"/>",
          stateblock::kUnknownFormat },
        { "a damaged digit in a pad's events",
          good.replaceFirstOccurrenceOf("base64:TrackEventsV3=\"", "base64:TrackEventsV3=\"9").toStdString(),
          stateblock::kUnknownFormat },
        // The parser never ends on these, with the message thread held.
        { "instruction and text", "<ProjectState ProjectVersion=\"2\"><?a?>b</ProjectState>",
          stateblock::kUnknownFormat },
        { "instruction and text in the kit",
          header
              + "<ProjectState ProjectVersion=\"2\"><KitInfo name=\"k\" user=\"1\"><KorvantaKit><?a?>b"
                "</KorvantaKit></KitInfo></ProjectState>",
          stateblock::kUnknownFormat },
        // Read past its end by the parser.
        { "not UTF-8", goodBytes.substr(0, goodBytes.size() / 2) + "\xff", stateblock::kUnknownFormat },
        { "Latin-1", "<ProjectState ProjectVersion=\"2\" swing=\"0.5\" name=\"Caf\xe9\"/>",
          stateblock::kUnknownFormat },
    };

    for (const auto& c : cases)
    {
        // A new instance for each case keeps the outcome of one block from hiding or causing that
        // of the next.
        auto processor = makeProcessor();
        fillWholeProject(*processor);
        const auto undoBefore = processor->projectState->undoManager.getUndoDescriptions();
        const auto before = savedText(*processor);
        const auto parametersBefore = parameterValues(*processor);

        processor->setStateInformation(c.bytes.data(), (int) c.bytes.size());
        drainMessages();

        EXPECT_EQ(messageLabel(*processor), c.message) << c.name;
        EXPECT_EQ(processor->projectState->undoManager.getUndoDescriptions(), undoBefore) << c.name;
        EXPECT_EQ(parameterValues(*processor), parametersBefore) << c.name;
        EXPECT_EQ(savedText(*processor).toStdString(), before.toStdString()) << c.name;
    }
}

// An element holding both text and child elements is accepted, but its loose text is dropped: in
// the kit below the t disappears, while b and its child c stay. The next save has to write the kit
// in that same reduced form.
TEST(StateBlockOfProcessor, AKitWithTextBesideElementsLoadsAndSaves)
{
    TemporaryUserFolder userFolder;
    auto processor = makeProcessor();
    // The kit's comparison text was written by a single-line writer that fails on such an element.
    loadText(*processor, "<ProjectState ProjectVersion=\"2\"><KitInfo name=\"k\" user=\"1\"><KorvantaKit>t<b><c/></b>"
                         "</KorvantaKit></KitInfo></ProjectState>");
    drainMessages();

    EXPECT_EQ(messageLabel(*processor), "");
    EXPECT_EQ(processor->kitActions.kitName, "k");
    EXPECT_EQ(processor->kitActions.kitComparisonText, "<KorvantaKit><b><c/></b></KorvantaKit>");
    const auto saved = juce::parseXML(savedText(*processor));
    ASSERT_NE(saved, nullptr);
    const auto* info = saved->getChildByName("KitInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
              "<KitInfo name=\"k\" user=\"1\"><KorvantaKit><b><c/></b></KorvantaKit></KitInfo>");
}

TEST(StateBlockOfProcessor, RootTagInAnotherLetterCaseIsAccepted)
{
    TemporaryUserFolder userFolder;
    auto text = editedBlock("swing=\"", "swing=\"0.25\" was=\"");
    // The opening and the closing tag are changed together, because XML names are case-sensitive
    // and a mismatched pair would already fail in the parser.
    text = text.replace("<ProjectState", "<projectstate").replace("</ProjectState>", "</projectstate>");

    auto processor = makeProcessor();
    loadText(*processor, text);
    drainMessages();

    EXPECT_EQ(messageLabel(*processor), "");
    ASSERT_TRUE(processor->projectState->getProjectState().isValid());
    EXPECT_NEAR(processor->parameters.swing->get(), 0.25f, 1e-6f);
    // A full set of pads shows that the children were read too, and not only the attributes on the
    // root.
    EXPECT_EQ(processor->projectState->getBeats().getNumChildren(), kNumPads);
}

TEST(StateBlockOfProcessor, BlocksOverTheSizeCapAreRefusedUnread)
{
    TemporaryUserFolder userFolder;
    auto processor = makeProcessor();
    const auto before = savedText(*processor);

    // A valid document padded past the cap with white space.
    juce::MemoryBlock huge((size_t) stateblock::kMaxBlockBytes + 1, true);
    std::memset(huge.getData(), ' ', huge.getSize());
    huge.copyFrom(before.toRawUTF8(), 0, before.getNumBytesAsUTF8());
    processor->setStateInformation(huge.getData(), (int) huge.getSize());

    // The document inside the block is the instance's own state, so a load would leave the text
    // below the same. The message is what shows the refusal.
    EXPECT_EQ(messageLabel(*processor), stateblock::kUnknownFormat);
    EXPECT_EQ(savedText(*processor).toStdString(), before.toStdString());
}

TEST(StateBlockOfProcessor, ALoadLeavesNoUndoNoSoloNoSelectionAndThePadOnTheHost)
{
    TemporaryUserFolder userFolder;
    auto source = makeProcessor();
    fillWholeProject(*source);
    source->projectState->setTrackSolo(4, true, false);
    source->projectState->setTrackSelected(1, true);
    source->projectState->setSelectedBeat(9);
    const auto block = savedText(*source);
    // Makes sure the block really carries solo mode, otherwise finding it off after the load would
    // prove nothing.
    ASSERT_TRUE(block.contains("IsInSoloMode=\"1\""));

    auto processor = makeProcessor();
    fillWholeProject(*processor);
    // Gives the receiving instance leftovers of its own: a selection rule, remembered mutes, an
    // editor bar and undo steps. A load has to clear these, as they refer to the project being
    // replaced.
    processor->projectState->keepOneTrackSelected = true;
    processor->projectState->mutedBeforeSolo = { 1, 2 };
    processor->projectState->superTemporaryState.setProperty(keys::SelectedBeatEditorBarID, 3, nullptr);
    ASSERT_TRUE(processor->projectState->undoManager.canUndo());

    loadText(*processor, block);
    drainMessages();

    auto& service = *processor->projectState;
    EXPECT_FALSE(service.undoManager.canUndo());
    // Solo mode is switched off by the load although the block says it was on, while the solo flag
    // of track 4 itself is kept.
    EXPECT_FALSE(service.isInSoloMode());
    EXPECT_TRUE(service.isTrackSoloed(4));
    EXPECT_EQ(service.countSelectedTracks(), 0);
    EXPECT_FALSE(service.keepOneTrackSelected);
    EXPECT_TRUE(service.mutedBeforeSolo.empty());
    EXPECT_EQ((int) service.superTemporaryState[keys::SelectedBeatEditorBarID], 0);
    EXPECT_EQ(service.getSelectedBeat(), 9);
    // The host's pad parameter counts from one and the project's selection from zero, so selected
    // beat 9 shows as pad 10.
    EXPECT_EQ(processor->parameters.pad->get(), 10);
    EXPECT_EQ(processor->selectedInstrument, 0);
}

// Trims are in decibels and gains are linear: -6 gives 10^(-6/20) = 0.501187 and 3.5 gives
// 1.496236. At -100 and below the gain is exactly zero. A huge trim is held at 24 dB, which is
// 15.848932, and a missing or unreadable one counts as 0 dB, a gain of 1.
TEST(StateBlockOfProcessor, PadTrimsGiveThePadGains)
{
    TemporaryUserFolder userFolder;
    struct Case
    {
        const char* trims;
        std::array<float, 3> gains; // pads 0, 1, 2
    };
    const Case cases[] = {
        { "", { 1.0f, 1.0f, 1.0f } },
        { "<PadTrims t0=\"-6\" t1=\"-100\" t2=\"-100.5\"/>", { 0.501187f, 0.0f, 0.0f } },
        { "<PadTrims t0=\"0\" t2=\"3.5\"/>", { 1.0f, 1.0f, 1.496236f } },
        { "<PadTrims t0=\"1e300\" t1=\"nan\" t2=\"abc\"/>", { 15.848932f, 1.0f, 1.0f } },
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        // Starts every gain at a value that none of the cases expects, so a pad the load does not
        // write is noticed. This also covers blocks without any trims, where the gains must return
        // to 1.
        for (auto& gain : processor->padAudio.slotGain)
            gain = 0.25f;
        loadText(*processor, editedBlock("<Beats>", juce::String(c.trims) + "<Beats>"));
        for (size_t p = 0; p < 3; ++p)
            EXPECT_NEAR(processor->padAudio.slotGain[p], c.gains[p], 1e-5f) << c.trims << " pad " << p;
        EXPECT_EQ(processor->padAudio.slotGain[15], 1.0f);
    }
}

TEST(StateBlockOfProcessor, ProjectUuidIsKeptOrMadeNew)
{
    TemporaryUserFolder userFolder;
    auto processor = makeProcessor();
    const auto withUuid = savedText(*processor);
    const auto uuid = processor->projectState->getProjectState()[keys::projectUUID].toString();
    // Renames the attribute to x with an empty value, which makes the block look as if it had
    // never carried an identifier.
    const auto withoutUuid =
        juce::String(std::regex_replace(withUuid.toStdString(), std::regex("projectUUID=\"[0-9a-f]*\""), "x=\"\""));

    loadText(*processor, withoutUuid);
    const auto first = processor->projectState->getProjectState()[keys::projectUUID].toString();
    // The same block is loaded twice on purpose: each load without an identifier must make a new
    // one, so two projects from one such block do not share it. A stored identifier is kept as it
    // is.
    loadText(*processor, withoutUuid);
    const auto second = processor->projectState->getProjectState()[keys::projectUUID].toString();
    EXPECT_TRUE(std::regex_match(first.toStdString(), std::regex("[0-9a-f]{32}"))) << first;
    EXPECT_NE(first, second);

    loadText(*processor, withUuid);
    EXPECT_EQ(processor->projectState->getProjectState()[keys::projectUUID].toString(), uuid);
}

// Bad values inside a well-formed block do not cause a refusal. They are brought into range one by
// one, and the message label stays empty.
TEST(StateBlockOfProcessor, OutOfRangeValuesAreClampedOnLoad)
{
    TemporaryUserFolder userFolder;
    struct Case
    {
        const char* from;
        const char* to;
        std::function<void(QuillonAudioProcessor&)> check;
    };
    const Case cases[] = {
        { "SelectedGeneratedBeatSlotID=\"0\"", "SelectedGeneratedBeatSlotID=\"99\"",
          [](QuillonAudioProcessor& p) {
              EXPECT_EQ(p.projectState->getSelectedBeat(), 15);
              EXPECT_EQ(p.parameters.pad->get(), 16);
          } },
        { "SelectedGeneratedBeatSlotID=\"0\"", "SelectedGeneratedBeatSlotID=\"-4\"",
          [](QuillonAudioProcessor& p) { EXPECT_EQ(p.projectState->getSelectedBeat(), 0); } },
        { "masterVolume=\"", "masterVolume=\"1e308\" was=\"",
          [](QuillonAudioProcessor& p) { EXPECT_EQ(p.parameters.masterVolume->get(), 6.0f); } },
        { "lfo3Track=\"-1\"", "lfo3Track=\"-2147483648\"",
          [](QuillonAudioProcessor& p) { EXPECT_EQ(p.parameters.lfoTrack[2]->getIndex(), 0); } },
        { "</ProjectState>",
          "<InstrumentSnapshots><Instrument index=\"4\" volume=\"nan\" choke=\"77\"/>"
          "<Instrument index=\"12\" volume=\"1\"/></InstrumentSnapshots></ProjectState>",
          [](QuillonAudioProcessor& p) {
              EXPECT_EQ(p.parameters.choke[4]->getIndex(), 4);
              EXPECT_TRUE(std::isfinite(p.parameters.volume[4]->get()));
          } },
        // Pad notes come back from the pads themselves when the engine is re-synchronised; the
        // mappings still carry the locks, and a missing flag reads as unlocked.
        { "<Beats>",
          "<BeatMappingsKey><beat midiPitch=\"7\" isLocked=\"1\"/><beat "
          "isLocked=\"maybe\"/><beat/></BeatMappingsKey><Beats>",
          [](QuillonAudioProcessor& p) {
              // The stored pitch of 7 is ignored in favour of 36 from the pad itself, while the
              // lock in the same entry is used. The word maybe is not a true value and reads as
              // unlocked.
              EXPECT_EQ(p.engineMirror.padNotes[0].load(), 36);
              EXPECT_EQ(p.engineMirror.padNotes[1].load(), 37);
              EXPECT_TRUE(p.getBeatLocks()[0]);
              EXPECT_FALSE(p.getBeatLocks()[1]);
              EXPECT_FALSE(p.getBeatLocks()[2]);
          } },
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        loadText(*processor, editedBlock(c.from, c.to));
        drainMessages();
        EXPECT_EQ(messageLabel(*processor), "") << c.to;
        c.check(*processor);
    }
}

TEST(StateBlockOfProcessor, CustomKitSamplesWaitForTheEngineAndComeOnce)
{
    TemporaryUserFolder userFolder;
    ASSERT_TRUE(userFolder.root().getChildFile("kit").createDirectory());
    const auto kitFile = [&](size_t t) {
        return userFolder.root().getChildFile("kit").getChildFile(juce::String((int) t) + ".wav");
    };
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        ASSERT_TRUE(test::writeSineWav(kitFile(t), 44100.0, 2, 441));

    auto source = makeProcessor();
    // Option 0 means the track plays the file named in customKitPath, and higher numbers pick from
    // the factory list, counting from one.
    source->trackSamples.customKitOption.fill(0);
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        source->trackSamples.customKitPath[t] = kitFile(t).getFullPathName();
    source->trackSamples.customKitOption[3] = 999; // beyond the factory list: the track keeps its sample
    const auto block = savedText(*source);

    // The sample each track plays now.
    const auto currentSample = [](QuillonAudioProcessor& p, size_t t) {
        // Looks up the path in the layer the track currently uses. A load may put a sample into
        // another layer, so a fixed layer index would not show what plays.
        return p.trackSamples.layerPaths[t][(size_t) p.trackSamples.trackLayer[t]];
    };

    auto processor = makeProcessor();
    const auto trackThreeBefore = currentSample(*processor, 3);
    loadText(*processor, block);
    // Before the engine is ready the load only records that a kit is waiting. The samples are
    // given to the tracks in onEngineReady, which also clears the flag.
    EXPECT_TRUE(processor->customKitPending);
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        EXPECT_NE(currentSample(*processor, t), kitFile(t).getFullPathName()) << "nothing loads before the engine runs";

    processor->onEngineReady();
    EXPECT_FALSE(processor->customKitPending);
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        if (t == 3)
            EXPECT_EQ(currentSample(*processor, t), trackThreeBefore);
        else
            EXPECT_EQ(currentSample(*processor, t), kitFile(t).getFullPathName()) << t;
    }

    // A second start does not load the kit again.
    const auto layers = [&processor] {
        std::array<int, kNumTracks> copy {};
        for (size_t t = 0; t < copy.size(); ++t)
            copy[t] = processor->trackSamples.trackLayer[t];
        return copy;
    };
    const auto layersAfterKit = layers();
    processor->onEngineReady();
    EXPECT_EQ(layers(), layersAfterKit);

    // With the engine ready a load gives its samples at once.
    processor->trackSamples.customKitOption[0] = 1;
    loadText(*processor, block);
    EXPECT_FALSE(processor->customKitPending);
    EXPECT_NE(processor->trackSamples.trackLayer[0].load(), layersAfterKit[0])
        << "track 0 took its kit sample into a new layer";
}

TEST(StateBlockOfProcessor, AFactorySoundIsFoundByItsFileNameAfterTheFolderChanged)
{
    TemporaryUserFolder userFolder;
    auto source = makeProcessor();
    // A copy, so it keeps the order from before a file is added and can serve as the reference for
    // the old positions.
    const auto kicks = source->trackSamples.factorySamples[0];
    ASSERT_GE(kicks.size(), 3);
    // Option 3 is the third sound, kicks[2], as options count from one. Track 1 gets option 0, its
    // own file, to check that no factory name is looked up for it.
    source->trackSamples.customKitOption[0] = 3;
    source->trackSamples.customKitOption[1] = 0;
    const auto block = savedText(*source);
    const auto chosen = kicks[2];

    // One more sound in the folder, sorted before every other.
    ASSERT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(30000));
    ASSERT_TRUE(kicks[0].copyFileTo(chosen.getSiblingFile("Kick 00 Added.wav")));
    // Every call builds a new processor, which sees the folder with the added file in it. The pair
    // holds the options after the load and the path track 0 ends up with, or an empty string if it
    // has none.
    const auto loaded = [](const juce::String& text) {
        auto processor = makeProcessor();
        loadText(*processor, text);
        return std::make_pair(processor->trackSamples.customKitOption,
                              processor->trackSamples.customKitSample(0).value_or(""));
    };

    const auto [options, kick] = loaded(block);
    EXPECT_EQ(kick, chosen.getFullPathName());
    // The added sound takes first place and moves the chosen one from third to fourth, so the
    // stored name leads to option 4 although the block says 3.
    EXPECT_EQ(options[0], 4);
    EXPECT_EQ(options[1], 0) << "a track playing its own file has no factory name";

    // Saved before names were stored: by position, as it always loaded.
    const auto unnamed = std::regex_replace(block.toStdString(), std::regex(" sampleFile=\"[^\"]*\""), "");
    ASSERT_NE(unnamed, block.toStdString());
    const auto [oldOptions, oldKick] = loaded(juce::String(unnamed));
    // Without a name the number alone decides. The list now begins with the added sound, kicks[0]
    // and kicks[1], so option 3 gives the sound that used to be second.
    EXPECT_EQ(oldOptions[0], 3);
    EXPECT_EQ(oldKick, kicks[1].getFullPathName());
}

// The factory sound a project plays has gone from its folder (a removed sample, an older program).
// The shipped sounds play from the program's own bytes; a sound the user put in a factory folder
// can go.
TEST(StateBlockOfProcessor, AFactorySoundWhoseFileIsGoneStaysNamedAndMissingUntilItIsBack)
{
    TemporaryUserFolder userFolder;
    ASSERT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(30000));
    const auto shipped = makeProcessor()->trackSamples.factorySamples[0];
    ASSERT_GE(shipped.size(), 2);
    const auto chosen = shipped[0].getSiblingFile("Kick 00 Added.wav");
    ASSERT_TRUE(shipped[0].copyFileTo(chosen));

    auto source = makeProcessor();
    const auto kicks = source->trackSamples.factorySamples[0];
    const int index = kicks.indexOf(chosen);
    ASSERT_GE(index, 0);
    // There has to be a sound after the chosen one, so that it moves into the vacant position once
    // the file is gone. That is the situation in which going by position alone would quietly play
    // the wrong sound.
    ASSERT_LT(index, kicks.size() - 1);
    source->trackSamples.customKitOption[0] = index + 1;
    const auto block = savedText(*source);
    const auto aside = userFolder.root().getChildFile(chosen.getFileName());
    // Moved aside and not deleted, because the second half of the test puts the same file back. A
    // processor made after this point no longer lists it.
    ASSERT_TRUE(chosen.moveFileTo(aside));

    auto gone = makeProcessor();
    loadText(*gone, block);
    auto& samples = gone->trackSamples;
    ASSERT_EQ(samples.factorySamples[0][index], kicks[index + 1]) << "another sound sits at the old position now";
    EXPECT_EQ(samples.customKitOption[0], kMissingFactoryOption);
    EXPECT_EQ(samples.missingFactorySample(0), chosen.getFileName());
    // The optional holds an empty path, which is not the same as an empty optional: the track is
    // told to play nothing.
    EXPECT_EQ(samples.customKitSample(0), std::optional<juce::String>(juce::String())) << "the track falls silent";
    EXPECT_EQ(gone->kitActions.kitTrackSoundName(0), chosen.getFileNameWithoutExtension());
    EXPECT_EQ(gone->makeKitXml()->getChildElement(0)->getStringAttribute("sample"),
              chosen.getFileNameWithoutExtension());

    // Saved again, the project still names it where it stood.
    const auto resaved = savedText(*gone);
    const auto xml = juce::parseXML(resaved);
    ASSERT_NE(xml, nullptr);
    const auto* kick = xml->getChildByName("CustomKit")->getChildElement(0);
    // The missing mark is internal to the running instance. The saved block keeps the former
    // position and the file name, so the project can find the sound again on a system where it
    // exists.
    EXPECT_EQ(kick->getIntAttribute("selectedOption"), index + 1);
    EXPECT_EQ(kick->getStringAttribute("sampleFile"), chosen.getFileName());

    // Back in the folder, it plays again.
    ASSERT_TRUE(aside.moveFileTo(chosen));
    auto back = makeProcessor();
    loadText(*back, resaved);
    EXPECT_EQ(back->trackSamples.customKitOption[0], index + 1);
    EXPECT_EQ(back->trackSamples.missingFactorySample(0), "");
    EXPECT_EQ(back->trackSamples.customKitSample(0).value_or(""), chosen.getFullPathName());

    // Any sound chosen for the track ends the mark.
    const auto other = samples.factorySamples[0][index];
    gone->selectKitSample(0, index + 1);
    EXPECT_EQ(gone->trackSamples.missingFactorySample(0), "");
    EXPECT_EQ(gone->trackSamples.customKitSample(0).value_or(""), other.getFullPathName());
    EXPECT_FALSE(savedText(*gone).contains(chosen.getFileName()));
}

TEST(StateBlockOfProcessor, AHostAutosaveDuringPlaybackTouchesNeitherUndoNorSound)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost saving;
    HeadlessHost quietHost;
    // Both hosts get the same project and the same calls, block for block. Only one of them is
    // asked for its state, so any difference in their audio can only come from the saving.
    for (auto* host : { &saving, &quietHost })
    {
        fillWholeProject(host->processor());
        host->transport().playing = true;
        // Both timers tick at the same blocks, so the only difference between the two is the save.
        host->processor().stopTimer();
    }
    drainMessages();
    for (auto* host : { &saving, &quietHost })
        host->processor().timerCallback(); // the project follows the filled parameters first
    quiet.finish();

    auto& service = saving.processor().projectState;
    const auto undoBefore = service->undoManager.getUndoDescriptions();
    // Attached after the setup has settled, so it records only what happens during playback. An
    // empty list at the end means that the saves caused no notifications from the project.
    RecordingProjectListener recorder(*service);

    for (int block = 0; block < 40; ++block)
    {
        saving.processBlock(saving.blockSize());
        quietHost.processBlock(quietHost.blockSize());
        juce::MemoryBlock state;
        saving.processor().getStateInformation(state);
        ASSERT_GT(state.getSize(), 1000u);
        // Messages are delivered before the timer tick, so that work posted by the save would show
        // in the next block and in the recorded calls.
        drainMessages();
        saving.processor().timerCallback();
        quietHost.processor().timerCallback();
    }

    EXPECT_EQ(service->undoManager.getUndoDescriptions(), undoBefore);
    EXPECT_EQ(recorder.calls, juce::StringArray()) << recorder.calls.joinIntoString(", ");
    ASSERT_EQ(saving.numCollected(), quietHost.numCollected());
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ(saving.channel(ch), quietHost.channel(ch)) << ch;
}

TEST(StateBlockOfProcessor, ASaveLeavesTheLiveProjectAsItIs)
{
    TemporaryUserFolder userFolder;
    auto processor = makeProcessor();
    fillWholeProject(*processor);
    // Loaded, the project holds saved pad mappings and editing state of its own; a later step adds
    // a child after them.
    loadText(*processor, savedText(*processor));
    drainMessages();
    auto& service = *processor->projectState;
    ASSERT_TRUE(chooseLockLaneParameter(service, 3, 0, locks::kLockDrive));
    const auto project = service.getProjectState();
    const auto children = childTypes(project);
    // The mappings must sit third from the end, with two children after them. A save that took
    // children out and appended them again would then change the order, which would go unnoticed
    // if they were last already.
    ASSERT_EQ(children.indexOf("BeatMappingsKey"), children.size() - 3) << children.joinIntoString(", ");

    const auto copy = project.createCopy();
    // A ValueTree is a handle to a shared node, and comparing two handles asks whether they refer
    // to the same node. Keeping the handles shows that the children are the originals, whereas the
    // comparison with the copy covers only the content.
    std::vector<juce::ValueTree> childNodes(project.begin(), project.end());
    const auto temporaryParent = service.temporaryState.getParent();
    const auto undoBefore = service.undoManager.getUndoDescriptions();
    RecordingProjectListener recorder(service);

    for (const auto& writer : stateWriters)
    {
        SCOPED_TRACE(writer.name);
        writer.write(*processor);
        drainMessages();

        EXPECT_TRUE(project.isEquivalentTo(copy)) << childTypes(project).joinIntoString(", ");
        EXPECT_EQ(std::vector<juce::ValueTree>(project.begin(), project.end()), childNodes);
        // The temporary state must also hang where it did before, since code holding on to it
        // would otherwise work on a detached node.
        EXPECT_EQ(service.temporaryState.getParent(), temporaryParent);
        EXPECT_EQ(service.undoManager.getUndoDescriptions(), undoBefore);
        EXPECT_EQ(recorder.calls, juce::StringArray()) << recorder.calls.joinIntoString(", ");
    }
}

// Runs 36 combinations: three starting points, six kinds of step and two ways of saving. The save
// falls between the step and its undo, so if it moved or replaced children, the undo history would
// no longer fit the tree.
TEST(StateBlockOfProcessor, AStepThatAddsAChildUndoesAndRedoesWholeAcrossASave)
{
    TemporaryUserFolder userFolder;
    struct Start
    {
        const char* name;
        std::function<void(QuillonAudioProcessor&)> run;
    };
    const Start starts[] = {
        { "a new project", [](QuillonAudioProcessor&) {} },
        { "a new project saved once", [](QuillonAudioProcessor& p) { savedText(p); } },
        { "a project loaded from a host", [](QuillonAudioProcessor& p) { loadText(p, savedText(p)); } },
    };
    // Each one undo step that gives the project a child it did not have yet.
    struct Step
    {
        const char* name;
        std::function<void(ProjectStateService&)> run;
    };
    const Step steps[] = {
        { "first pad name", [](ProjectStateService& s) { padedits::renamePad(s, 2, "Verse"); } },
        { "first FX row",
          [](ProjectStateService& s) {
              BeatFXRows none {}, rows {};
              rows[1][3] = 2;
              s.writeBeatFXLanes(0, none, rows, "Draw FX", true);
          } },
        { "first step lock",
          [](ProjectStateService& s) {
              s.applyLockChanges(0, { { 0, locks::kLockPitch, 4, 200 } }, "Draw locks", true);
          } },
        { "first sample region",
          [](ProjectStateService& s) {
              s.setSampleRegion(4, { 0.25f, 0.75f, true, false }, true);
          } },
        { "first lock lane choice",
          [](ProjectStateService& s) { chooseLockLaneParameter(s, 3, 0, locks::kLockDrive); } },
        { "first FX preset value", [](ProjectStateService& s) { setFXPresetParam(s, 0, 0, 0, true, 0.5f); } },
    };

    for (const auto& start : starts)
        for (const auto& step : steps)
            for (const auto& writer : stateWriters)
            {
                SCOPED_TRACE(juce::String(start.name) + ", " + step.name + ", " + writer.name);
                auto processor = makeProcessor();
                start.run(*processor);
                drainMessages();
                auto& service = *processor->projectState;
                const auto beforeText = savedText(*processor);
                // A deep copy, as a plain assignment would only give another handle to the live
                // tree and follow every later change.
                const auto before = service.getProjectState().createCopy();

                step.run(service);
                drainMessages();
                const auto after = service.getProjectState().createCopy();
                // Confirms that the step really adds a child. If a new project already had one of
                // these children, the combination would no longer test what it is meant for.
                ASSERT_EQ(after.getNumChildren(), before.getNumChildren() + 1);
                // Kept apart from the text taken on the next line, so that the preset save as well
                // as the host save lies between the step and its undo.
                writer.write(*processor);
                const auto afterText = savedText(*processor);

                ASSERT_TRUE(service.undoManager.undo());
                drainMessages();
                EXPECT_TRUE(service.getProjectState().isEquivalentTo(before))
                    << childTypes(service.getProjectState()).joinIntoString(", ");
                EXPECT_EQ(savedText(*processor).toStdString(), beforeText.toStdString());

                // Redo has to give back the state from before the save, child order included, and
                // the block written from it must match the earlier one byte for byte.
                ASSERT_TRUE(service.undoManager.redo());
                drainMessages();
                EXPECT_TRUE(service.getProjectState().isEquivalentTo(after))
                    << childTypes(service.getProjectState()).joinIntoString(", ");
                EXPECT_EQ(savedText(*processor).toStdString(), afterText.toStdString());
            }
}

TEST(StateBlockOfProcessor, MutatedBlocksNeverCrashAndLeaveASaneInstance)
{
    TemporaryUserFolder userFolder;
    auto source = makeProcessor();
    fillWholeProject(*source);
    const auto base = savedText(*source).toStdString();

    const char* const junk[] = { "-1",           "1e309",         "-1e309",   "nan", "inf",
                                 "999999999999", "-2147483649",   "x",        "",    "0x1F",
                                 "&amp;",        "0.5 0.5 1 1 1", "\xc3\xa9", "16",  "-0" };

    // A fixed seed with this generator gives the same sequence on every run, so a failing round
    // can be repeated. The instance is shared by all rounds, which means that each block meets
    // whatever the previous ones left behind.
    std::mt19937 random(20240611);
    auto processor = makeProcessor();
    int accepted = 0;
    for (int round = 0; round < 1500; ++round)
    {
        auto text = base;
        // Returns an index below n. The lower bound of one keeps the remainder from dividing by
        // zero when n is zero.
        const auto pick = [&](size_t n) { return (size_t) (random() % (juce::jmax<size_t>(1, n))); };
        switch (round % 4)
        {
            case 0: // bytes changed
                // The limit is drawn again on each pass, and the first pass always runs, so
                // between one and eight bytes are changed.
                for (int k = 0; k < 1 + (int) pick(8); ++k)
                    text[pick(text.size())] = (char) (random() & 0xff);
                break;
            case 1: // cut short
                text.resize(pick(text.size()));
                break;
            case 2: // a span removed
            {
                const auto at = pick(text.size());
                text.erase(at, pick(200));
                break;
            }
            default: // attribute values replaced with junk
                for (int k = 0; k < 1 + (int) pick(6); ++k)
                {
                    // Searches for the start of an attribute value from a random place onwards.
                    // With swing="0.5" the value begins two characters after the match and is
                    // three characters long, and only those three are replaced. From a place after
                    // the last attribute nothing is found, and the pass is skipped.
                    auto at = text.find("=\"", pick(text.size()));
                    if (at == std::string::npos)
                        continue;
                    const auto end = text.find('"', at + 2);
                    if (end == std::string::npos)
                        continue;
                    text.replace(at + 2, end - at - 2, junk[pick(std::size(junk))]);
                }
                break;
        }

        // Cleared first so that the label read after the load belongs to this round and not to an
        // earlier refusal.
        processor->projectState->setMessageLabel({});
        processor->setStateInformation(text.data(), (int) text.size());
        const auto label = messageLabel(*processor);
        ASSERT_TRUE(label.isEmpty() || label == stateblock::kUnknownFormat || label == stateblock::kIncompatibleVersion)
            << label;
        accepted += label.isEmpty() ? 1 : 0;

        auto& service = *processor->projectState;
        // These limits must hold whether the block was accepted or refused, since an accepted one
        // may still carry junk in any attribute. A value that is not a number fails the
        // comparisons too, so it cannot slip through the parameter check.
        ASSERT_TRUE(service.getProjectState().isValid()) << round;
        ASSERT_GE(service.getSelectedBeat(), 0);
        ASSERT_LT(service.getSelectedBeat(), kNumPads);
        for (auto* p : processor->getParameters())
            ASSERT_TRUE(p->getValue() >= 0.0f && p->getValue() <= 1.0f) << p->getName(64);
        for (const float gain : processor->padAudio.slotGain)
            ASSERT_TRUE(std::isfinite(gain) && gain >= 0.0f);
        for (int t = 0; t < kNumTracks; ++t)
        {
            const auto region = service.getSampleRegion(t);
            // A region must stay inside the sample and have some length, so start and end may not
            // be equal or swapped.
            ASSERT_TRUE(region.start >= 0.0f && region.end <= 1.0f && region.start < region.end);
        }
        // Posted messages are delivered now and then, not after each round, so several loads also
        // follow one another with messages still waiting.
        if (round % 50 == 0)
            drainMessages();
    }
    drainMessages();

    // Both kinds of outcome were exercised, and the instance still saves and loads its own block.
    EXPECT_GT(accepted, 100);
    // With 1500 rounds, both limits keep the test meaningful: if nearly all blocks were refused or
    // nearly all accepted, one of the two paths would hardly be exercised.
    EXPECT_LT(accepted, 1400);
    const auto own = savedText(*processor);
    loadText(*processor, own);
    EXPECT_EQ(messageLabel(*processor), "");
}
} // namespace quillon::test
