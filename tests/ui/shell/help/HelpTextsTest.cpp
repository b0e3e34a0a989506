/*
 * Checks the help table, which pairs a control's key with a tooltip text, and the lookup that
 * reads it. Rows come straight from helpTexts() for checks on what is stored, while helpText()
 * gives the text as shown, with key names changed for the platform. The expected data sits in two
 * arrays: one fixes the keys and their order, the other the exact wording of some of them. Adding,
 * moving or renaming a row therefore means editing the key array in step with the table, and
 * rewording a quoted row means editing its quote too.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/shell/help/HelpTexts.h"
#include "model/KeyNames.h"

namespace quillon::test
{
namespace
{
// Every key of the help table, in its order.
const char* const tableKeys[] = {
    "top.presetAdd",
    "top.preset",
    "top.presetPrev",
    "top.presetNext",
    "top.sync",
    "top.play",
    "top.tempo",
    "top.undo",
    "top.redo",
    "top.instrument",
    "top.midiMode",
    "top.meter",
    "top.volume",
    "top.settings",
    "gen.style",
    "gen.layer.notes",
    "gen.layer.locks",
    "gen.layer.fx",
    "gen.layer.held",
    "gen.generate",
    "gen.component",
    "gen.density.notes",
    "gen.density.locks",
    "gen.density.fx",
    "gen.tension.notes",
    "gen.tension.locks",
    "gen.tension.fx",
    "mutate.title",
    "mutate.cycles",
    "mutate.notes",
    "mutate.locks",
    "mutate.fx",
    "settings.tooltips",
    "settings.theme",
    "settings.manual",
    "settings.support",
    "settings.rate",
    "settings.about",
    "settings.exports",
    "presets.category",
    "presets.row",
    "presets.delete",
    "export.audio",
    "export.midi",
    "export.stem",
    "export.stemSends",
    "editor.select",
    "editor.tab.step",
    "editor.tab.param",
    "editor.tab.lock",
    "editor.tab.fx",
    "editor.fxMute",
    "editor.motions",
    "editor.track",
    "editor.trackPrev",
    "editor.trackNext",
    "editor.export",
    "editor.mutate",
    "editor.follow",
    "editor.unmuteAll",
    "row.preview",
    "row.name",
    "row.hold",
    "row.hold.on",
    "row.mute",
    "row.solo",
    "row.pitch",
    "overview.bar",
    "overview.range",
    "param.velocity",
    "param.timing",
    "param.ratchet",
    "lock.name",
    "lock.pick",
    "lock.hold",
    "lock.hold.on",
    "lock.zoom",
    "fx.dot",
    "fx.name",
    "fx.hold",
    "fx.hold.on",
    "fx.pick",
    "fxed.padPrev",
    "fxed.padNext",
    "fxed.effect",
    "fxed.preset",
    "fxed.reset",
    "fxed.on",
    "fxed.choice",
    "fxed.feel",
    "fxed.knob",
    "fxed.level",
    "pad.body",
    "pad.note",
    "pad.lock",
    "pad.lock.on",
    "master.swing",
    "master.swingEdit",
    "master.low",
    "master.mid",
    "master.high",
    "master.punch",
    "swing.track",
    "swing.all",
    "swing.none",
    "swing.done",
    "padnote.down",
    "padnote.up",
    "padnote.learn",
    "padnote.key",
    "padnote.reset",
    "padnote.done",
    "inst.allAudio",
    "inst.allMidi",
    "inst.audition",
    "inst.audition.on",
    "inst.kits",
    "inst.lfo",
    "inst.sends",
    "inst.cell",
    "inst.sample",
    "inst.samplePrev",
    "inst.sampleNext",
    "inst.import",
    "inst.toMidi",
    "inst.toAudio",
    "sound.pageA",
    "sound.pageB",
    "sound.eqOpen",
    "sound.peq",
    "eq.trackPrev",
    "eq.trackNext",
    "eq.track",
    "eq.mute",
    "eq.solo",
    "eq.bypass",
    "eq.bypass.on",
    "eq.reset",
    "eq.done",
    "eq.freq",
    "eq.gain",
    "eq.q",
    "sound.rev",
    "sound.loop",
    "sound.wave",
    "sound.volume",
    "sound.pan",
    "sound.pitch",
    "sound.attack",
    "sound.decay",
    "sound.filter",
    "sound.reso",
    "sound.drive",
    "sound.driveMode",
    "sound.crush",
    "sound.send1",
    "sound.send2",
    "sound.send3",
    "sound.choke",
    "sound.lfoBanner",
    "samples.trackPrev",
    "samples.trackNext",
    "samples.track",
    "samples.preview",
    "samples.play",
    "samples.load",
    "samples.done",
    "samples.pin",
    "samples.pin.on",
    "samples.useFolder",
    "samples.cancel",
    "samples.row.folder",
    "samples.row",
    "midi.channel",
    "midi.reset",
    "midi.down",
    "midi.up",
    "midi.learn",
    "midi.key",
    "send.slot1",
    "send.slot2",
    "send.volume1",
    "send.volume2",
    "send.lowCut",
    "send.highCut",
    "sendfx.room.a",
    "sendfx.room.b",
    "sendfx.reverb.a",
    "sendfx.reverb.b",
    "sendfx.plate.a",
    "sendfx.plate.b",
    "sendfx.gated.a",
    "sendfx.gated.b",
    "sendfx.ducked-reverb.a",
    "sendfx.ducked-reverb.b",
    "sendfx.delay.a",
    "sendfx.delay.b",
    "sendfx.tape-echo.a",
    "sendfx.tape-echo.b",
    "sendfx.reverse.a",
    "sendfx.reverse.b",
    "sendfx.grit.a",
    "sendfx.grit.b",
    "sendfx.lo-fi.a",
    "sendfx.lo-fi.b",
    "sendfx.ring-mod.a",
    "sendfx.ring-mod.b",
    "sendfx.chorus.a",
    "sendfx.chorus.b",
    "sendfx.flanger.a",
    "sendfx.flanger.b",
    "sendfx.wider.a",
    "sendfx.wider.b",
    "sendfx.ensemble.a",
    "sendfx.ensemble.b",
    "sendfx.resonator.a",
    "sendfx.resonator.b",
    "lfo.shape",
    "lfo.rate",
    "lfo.depth",
    "lfo.assign",
    "lfo.clear",
    "kits.row",
    "kits.edited",
    "kits.save",
    "kits.saveAs",
    "kits.rename",
    "kits.delete",
    "kits.lock",
    "kits.lock.on",
    "kits.reroll",
    "kits.choose",
    "kits.generate",
    "kits.import",
    "kits.factory",
    "kits.external",
    "kits.onePack",
    "kits.done",
};

// The texts the table must hold exactly, as stored (before the platform's key names).
struct QuotedText
{
    // Must match a table key in full; the exact-text test fails with this key in its message when
    // no row has it.
    const char* key;
    // UTF-8 bytes, written with macOS key names such as Cmd. A u8 literal converts to const char*
    // only where char8_t is not a separate type, so before C++20 or with that type switched off.
    const char* text;
};
// Covers only part of the table: "row.hold" and "top.volume", for example, have no entry, and
// their wording is held only by the general rules on form. The order here is free, since each
// entry is looked up by its key; the editor rows stand after the kits rows, unlike in the table.
const QuotedText quotedTexts[] = {
    { "top.presetAdd", u8"Save the project as a new preset." },
    { "top.preset", u8"Current preset. Click to browse factory and user presets." },
    { "top.sync", u8"Follow the host tempo and transport. Off: use Korvanta’s own playback controls." },
    { "top.play", u8"Start or stop playback when SYNC is off. Key: Space." },
    { "top.tempo", u8"Set the standalone tempo, from 40 to 300 BPM. Click to enter a value." },
    { "top.undo", u8"Undo the last change. Key: Cmd+Z." },
    { "top.redo", u8"Redo the last undone change. Key: Shift+Cmd+Z." },
    { "top.midiMode",
      u8"Use incoming MIDI notes to switch pads. Click a pad’s displayed note to change its assignment." },
    { "gen.style", u8"Choose the style used by GENERATE. Mixed chooses a style separately for each instrument group." },
    { "gen.layer.held", u8"Every lane in this layer is held, so generation leaves it unchanged." },
    { "gen.generate", u8"Generate the enabled layers on the selected rows of the current pad, or on all rows if none "
                      u8"are selected. Held tracks stay unchanged. Key: G." },
    { "mutate.title", u8"Introduce temporary variations every few repetitions while the pad plays. The original "
                      u8"pattern stays unchanged." },
    { "mutate.cycles", u8"Set how many times the pad repeats before each mutation. OFF disables mutation." },
    { "mutate.notes", u8"Set how much each mutation changes the notes. S makes small changes to the last bar; XL adds "
                      u8"larger fills and motifs. Off: the notes play as written." },
    { "settings.tooltips", u8"Show or hide control tooltips." },
    { "settings.theme", u8"Choose a light or dark theme. The choice applies to every project on this computer." },
    { "settings.about", u8"About Korvanta." },
    { "settings.exports",
      u8"Open the folder containing exported files. Korvanta does not delete files from this folder." },
    { "export.audio",
      u8"Render the current pad as an audio mix, over its selected bars. Drag the result into your DAW." },
    { "export.stemSends", u8"Include send effects in exported stems. Off: export dry stems." },
    { "editor.select", u8"Select tracks and a range of steps by dragging in the grid or overview; right-click for "
                       u8"selection actions. Step editing is disabled in this mode." },
    { "editor.tab.step", u8"Edit notes. Click to add or remove a hit; drag right to fill steps or left to erase them. "
                         u8"Hold Cmd to edit the same steps in every bar." },
    { "editor.mutate", u8"Vary the playing pad temporarily every few repetitions. For a permanent one-off variation, "
                       u8"right-click the pad and choose Vary." },
    { "row.name", u8"Click to select a track; Cmd-click to add one, or Shift-click to select a range. Right-click for "
                  u8"selection actions." },
    { "row.hold.on", u8"This track’s notes and locks are held during Generate, Paste and Clear. Click to release." },
    { "row.solo", u8"Listen to this track alone. Cmd-click to solo multiple tracks." },
    { "overview.bar",
      u8"Click to view this bar. Drag across bars to loop them. With SYNC off, double-click to play this bar next. In "
      u8"selection mode, drag across bars to select a range. Right-click the range for selection actions." },
    { "param.velocity", u8"Set how hard each hit plays. Drag to draw values; right-drag to reset to 100. Click the "
                        u8"name to select the lane." },
    { "lock.zoom", u8"Expand this lane to show its value scale. Key: Esc to zoom out." },
    { "pad.body", u8"Click to select; while playing, the pad switches at the next bar. Right-click for actions, or "
                  u8"drag onto another pad to copy the whole pad." },
    { "master.swing",
      u8"Apply swing to the tracks selected under EDIT. Off preserves each track’s timing; 66% gives a triplet feel." },
    { "swing.done", u8"Back to the Master strip. Key: Esc." },
    { "padnote.done", u8"Back to the Master strip. Key: Esc." },
    { "sound.peq",
      u8"Shape the track's tone with five EQ bands: a low shelf, three bells and a high shelf. Drag a point to set its "
      u8"frequency and gain. Scroll or Alt-drag to change its width. Double-click to reset its gain." },
    { "eq.done", u8"Close the EQ editor. Key: Esc." },
    { "sound.wave", u8"Drag the edges to trim the sample region, or drag across to select a new one. Double-click to "
                    u8"use the full sample; drop a file to import it." },
    { "sound.pitch", u8"Change playback speed and pitch. 50% is one octave down; 200% is one octave up." },
    { "sound.filter", u8"Left: low-pass. Right: high-pass. Centre: off." },
    { "samples.preview", u8"Play a sample when you click it or move to it with the arrow keys. The preview is dry: it "
                         u8"does not pass through the track, the effects or the master section. Off: use the play "
                         u8"control to hear the selected sample." },
    { "samples.load", u8"Load the selected sample into the track. Undo brings the previous sample back. Key: Enter." },
    { "samples.done", u8"Close the sample browser. Key: Esc." },
    { "samples.cancel", u8"Close without changing the sound folder. Key: Esc." },
    { "samples.row", u8"Click to hear the sample. Double-click to load it into the track. WAV and AIFF files up to 30 "
                     u8"seconds long are listed." },
    { "sendfx.room.a", u8"Size: apparent room size." },
    { "sendfx.gated.b", u8"Gate: time before the reverb cuts off, 50–600 ms." },
    { "sendfx.ring-mod.a", u8"Freq: modulation frequency, 20 Hz–5 kHz." },
    { "sendfx.resonator.a", u8"Pitch: resonant note, C2–C5." },
    { "lfo.rate", u8"Set the LFO cycle length, synced to tempo, from 1/16 note to 8 bars." },
    { "kits.row", u8"Double-click to load this kit. Locked tracks keep their current sounds. Click to select it for "
                  u8"Rename and Delete." },
    { "kits.done", u8"Close the drum-kit panel. Key: Esc." },
    { "editor.follow", u8"Keep the currently playing bar in view." },
    { "editor.unmuteAll", u8"Unmute all tracks." },
    { "editor.export", u8"Export the selected pad as an audio mix, stems or MIDI using drag and drop." },
    { "editor.tab.param", u8"Edit each hit’s velocity, timing and ratchets on the selected track. Drag in a lane to "
                          u8"draw values. Hold Cmd to edit the same steps in every bar." },
    { "editor.tab.lock", u8"Edit four parameter-lock lanes for the selected track, with a different value at each "
                         u8"step. Drag in a lane to draw values. Hold Cmd to edit the same steps in every bar." },
    { "editor.tab.fx",
      u8"Edit the four FX sequencer rows for the whole pad. Hold Cmd to edit the same steps in every bar." },
    { "editor.fxMute", u8"Mute the FX sequencer: every row, every pad." },
    { "editor.motions",
      u8"Apply ready-made parameter-lock curves to the selected track. Hover over a curve to preview it." },
    { "editor.track", u8"Choose the track to edit. The instrument panel follows the same selection." },
    { "editor.trackPrev", u8"Previous track." },
    { "editor.trackNext", u8"Next track." },
    { "fx.dot", u8"Enable or bypass this FX row on every pad." },
    { "fx.name", u8"Click to open this row’s presets. Right-click to change its effect." },
    { "fx.hold", u8"Protect this FX row from Generate, Paste and Clear on every pad." },
    { "fx.hold.on", u8"This FX row is held during Generate, Paste and Clear on every pad. Click to release." },
    { "fx.pick", u8"Choose the effect used by this row." },
    { "lock.name", u8"Set this parameter’s value at each step. Drag to draw locks; right-drag to remove them. Click "
                   u8"the name to select the lane." },
    { "lock.pick", u8"Choose the parameter controlled by this lock lane." },
    { "lock.hold", u8"Protect this parameter’s locks from Generate, Paste and Clear across all tracks and pads." },
    { "lock.hold.on", u8"This parameter’s locks are held across all tracks and pads. Click to release." },
};

// Decodes the row as UTF-8 and leaves key names as they are, so Cmd stays Cmd on every platform.
// The explicit decoding matters because texts hold characters outside ASCII: the en dash in
// "50–600 ms" takes three bytes and must become one character.
juce::String storedText(const HelpEntry& row) { return juce::String::fromUTF8(row.text); }
} // namespace

// Walks the table and the expected keys side by side, so a swapped pair fails at both of its rows,
// and a missing or extra row already fails on the count.
TEST(HelpTexts, TheTableHoldsEveryKeyOnceInItsOrder)
{
    const auto& rows = helpTexts();
    // An ASSERT and not an EXPECT, because it ends the test on a mismatch. The loop below uses one
    // index for both arrays and would read past the end of tableKeys if the table were longer.
    ASSERT_EQ(rows.size(), std::size(tableKeys));
    // Holds std::string copies, so that keys are compared by their characters. A set of const
    // char* would compare addresses and could miss two equal keys.
    std::set<std::string> unique;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // STREQ compares the characters; EXPECT_EQ on two C strings would compare their pointers.
        // The row index in the message shows where the order first breaks.
        EXPECT_STREQ(rows[i].key, tableKeys[i]) << "row " << i;
        // The stored length must equal the real one, without the terminating null: 8 for
        // "top.play". Lookup can take a key with its length, so a wrong number here could hide a
        // row or make it match a prefix.
        EXPECT_EQ(rows[i].keyLength, std::strlen(rows[i].key));
        unique.insert(rows[i].key);
    }
    // A repeated key is inserted once, so the set would end up smaller than the table. The order
    // check alone would not notice a key that was doubled both in the table and in tableKeys.
    EXPECT_EQ(unique.size(), rows.size());
}

// Applies the rules of form to each row, quoted or not, and gathers the rows that contain a key
// hint. A new row with a hint must be added to hintRows, and the number in the test's name then
// changes as well.
TEST(HelpTexts, EveryTextIsASentenceAndOnlyTheTwelveHintRowsNameAKey)
{
    // Listed in table order for the reader only; the set sorts them, so their order has no effect
    // on the comparison.
    const std::set<std::string> hintRows { "top.play",     "top.undo",     "top.redo",       "gen.generate",
                                           "lock.zoom",    "swing.done",   "padnote.done",   "eq.done",
                                           "samples.load", "samples.done", "samples.cancel", "kits.done" };
    std::set<std::string> found;
    for (const auto& row : helpTexts())
    {
        // Uses the stored text and not the shown one, so that the result does not depend on the
        // platform the test runs on.
        const auto text = storedText(row);
        // An empty text fails here too, since it has no last character, and so does a text with a
        // space after its full stop.
        EXPECT_TRUE(text.endsWithChar('.')) << row.key;
        // Long texts are built from adjacent literals, which join with nothing between them. When
        // both sides of a seam bring a space, the text holds two in a row, and this finds it.
        EXPECT_FALSE(text.startsWithChar(' ') || text.contains("  ")) << row.key;
        // The colon and the space are part of the mark. "Hold Cmd to edit the same steps in every
        // bar." names a modifier but is no hint, so editor.tab.step stays out of the set.
        if (text.contains("Key: "))
            found.insert(row.key);
    }
    // Comparing whole sets catches both directions: a listed row that lost its hint and an
    // unlisted row that gained one. Either way the failure prints both sets.
    EXPECT_EQ(found, hintRows);

    // The maker is named where the product's contact and rating rows speak of it.
    EXPECT_TRUE(helpText("settings.support").contains("Ostrel"));
    EXPECT_TRUE(helpText("settings.rate").contains("Ostrel"));
}

// Checks each quoted text twice, once as stored and once as the lookup returns it, so a failure
// shows whether the table or the step from stored to shown text has changed.
TEST(HelpTexts, QuotedTextsAreStoredExactly)
{
    for (const auto& quoted : quotedTexts)
    {
        // Searches the table directly and not through helpText(), so the stored wording is checked
        // without relying on the lookup. The loop runs to the end without a break, which changes
        // nothing while keys are unique.
        const HelpEntry* row = nullptr;
        for (const auto& r : helpTexts())
            if (std::strcmp(r.key, quoted.key) == 0)
                row = &r;
        // The next line dereferences row, so a missing key has to end the test here. Quoted
        // entries after it are then not checked in that run.
        ASSERT_NE(row, nullptr) << quoted.key;
        // Every character counts, punctuation included: the straight apostrophe in the text of
        // sound.peq is not equal to the curly one in that of row.hold.on.
        EXPECT_EQ(storedText(*row), juce::String::fromUTF8(quoted.text)) << quoted.key;
        // The shown text must be the stored one passed through withPlatformKeyNames and nothing
        // more. For top.undo the stored ending "Key: Cmd+Z." is shown as "Key: Ctrl+Z." outside
        // macOS.
        EXPECT_EQ(helpText(quoted.key), withPlatformKeyNames(juce::String::fromUTF8(quoted.text))) << quoted.key;
    }
}

// Fixes what counts as a match: the same characters, the same case and the same length. Anything
// else gives an empty string, which a caller can test for.
TEST(HelpTexts, LookupMatchesWholeKeysOnly)
{
    // This text is plain ASCII, so it can be passed without fromUTF8, unlike the quoted texts with
    // curly apostrophes or dashes.
    EXPECT_EQ(helpText("top.play"), withPlatformKeyNames(u8"Start or stop playback when SYNC is off. Key: Space."));
    // Each entry misses "top.play" in its own way: one character short, another case, a trailing
    // space, a longer key, nothing at all, and the bare group name.
    for (const char* wrong : { "top.pla", "Top.play", "top.play ", "top.play.on", "", "top" })
        EXPECT_TRUE(helpText(wrong).isEmpty()) << "\"" << wrong << "\"";
    // A null pointer is accepted together with length 0, so the lookup must not measure or read
    // the key in that case.
    EXPECT_TRUE(helpText(nullptr, 0).isEmpty());
    // The overload for juce::String must find the same row as the one for C strings.
    EXPECT_EQ(helpText(juce::String("row.hold.on")), helpText("row.hold.on"));
    // "row.hold" is a prefix of "row.hold.on", and both are keys. A lookup that stopped comparing
    // at the shorter key would give one text for both; two failed lookups would also be equal and
    // fail here.
    EXPECT_NE(helpText("row.hold"), helpText("row.hold.on"));
    // A length shorter than the string compares only that prefix, as a key and its length are one.
    EXPECT_EQ(helpText("top.playXYZ", 8), helpText("top.play"));
}

// Only one branch is compiled for a platform, so a change to the key names needs a run on macOS
// and on another system to be fully checked.
TEST(HelpTexts, ShownTextsUseThePlatformsCommandKeyName)
{
#if JUCE_MAC
    // On macOS the stored names are already the right ones, so the ending is shown unchanged.
    EXPECT_TRUE(helpText("top.undo").endsWith("Key: Cmd+Z."));
#else
    EXPECT_TRUE(helpText("top.undo").endsWith("Key: Ctrl+Z."));
    // The name is also replaced in front of a hyphen, in the middle of a sentence, and not just in
    // "Key: " hints.
    EXPECT_TRUE(helpText("row.name").contains("Ctrl-click to add one"));
    // Goes through the whole table, so rows without a quoted text are covered too. The comparison
    // is case-sensitive and looks for "Cmd" anywhere in the shown text.
    for (const auto& row : helpTexts())
        EXPECT_FALSE(helpText(row.key).contains("Cmd")) << row.key;
#endif
}
} // namespace quillon::test
