#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/parameters/Parameters.h"
#include "model/Sizes.h"

// The parts of the saved state that live outside the project tree: the track sounds, send buses,
// LFOs and master values held by host parameters, and the processor's kit members. They travel as
// root attributes and child elements of the ProjectState element. The functions here only read
// and write XML and parameters, so they work without a processor.
//
// Reading follows the rules of stored values everywhere: attribute names match exactly, element
// names without regard to case; ints read like atoi, doubles with the framework's reader; what is
// missing takes its default and what is out of range is clamped.
namespace quillon
{
// The kit as last loaded or saved, without its "name" and "order" attributes, on one line and
// without an XML header: comparing it with the current kit tells whether the kit was edited.
juce::String kitComparisonText(const juce::XmlElement& kit);

namespace extrastate
{
struct KitIdentity
{
    juce::String name;
    bool isUser = false;
    juce::String comparisonText;
    // The user kit's file, saved with it. Empty for a state saved without one (older states): the
    // listed user kit of that name then stands for it.
    juce::File file;
    // The kit's file cannot be known (a stored path that is not a kit file in the Kits folder):
    // Save then has nothing to write over.
    bool fileUnknown = false;
};

struct KitFolderSettings
{
    juce::String path;
    std::array<bool, kNumTracks> trackLocked {};
    bool useFactory = true;
    bool useExternal = true;
    bool onePack = false;
};

struct CustomKit
{
    std::array<int, kNumTracks> option {};
    std::array<juce::String, kNumTracks> path;
    // The file name of the factory sample an option of 1 or more plays, empty for other options
    // and in states saved without it.
    std::array<juce::String, kNumTracks> sampleFile;
};

// The host parameters a kit snapshot holds: every track's sound settings, track by track, then the
// send buses. Always the same parameters in the same order.
std::vector<juce::RangedAudioParameter*> kitParameters(const Parameters& parameters);

// Element lookups without regard to case; null when there is none.
juce::XmlElement* firstChildNamed(const juce::XmlElement& parent, juce::StringRef name);
juce::XmlElement* lastChildNamed(const juce::XmlElement& parent, juce::StringRef name);

//==================================================================================================
// Writing, in the order the saved element carries them.

// Removes IsTrackSelected from the track nodes of the first TemporaryProjectState: a selection
// is never saved.
void stripTrackSelection(juce::XmlElement& projectState);
// Takes the state of the editing session out of a preset: the selected pad, solo mode, and every
// track's mute and solo. A preset is a starting point, not a session.
void stripSessionState(juce::XmlElement& projectState);
void writeInstrumentSnapshots(juce::XmlElement& projectState, const Parameters& parameters, int selectedInstrument);
void writeInstrumentSnapshot(juce::XmlElement& instrument, const Parameters& parameters, int track);
void writeCustomKit(juce::XmlElement& projectState, const CustomKit& kit);
void writeRootValues(juce::XmlElement& projectState, const Parameters& parameters, bool midiPlayback);
void writeGlobalFX(juce::XmlElement& globalFX, const Parameters& parameters);
void writeKitInfo(juce::XmlElement& projectState, const KitIdentity& kit); // nothing without a name
void writeKitFolder(juce::XmlElement& projectState, const KitFolderSettings& settings);
void writeLfos(juce::XmlElement& projectState, const Parameters& parameters);

//==================================================================================================
// Reading. Parameters are set with host notification.

bool readMidiPlayback(const juce::XmlElement& projectState);
// The master values and swing: an absent master volume or punch keeps its value, the others go
// to 0.
void readRootValues(const juce::XmlElement& projectState, Parameters& parameters);
// An absent element reads as one without attributes; older send settings stand in for A and B.
void readGlobalFX(const juce::XmlElement* globalFX, Parameters& parameters);
KitFolderSettings readKitFolder(const juce::XmlElement& projectState);
void readLfos(const juce::XmlElement& projectState, Parameters& parameters);
// Returns whether the element held instrument snapshots (then the instrument area shows track 0).
bool readInstrumentSnapshots(const juce::XmlElement& projectState, Parameters& parameters);
void readInstrumentSnapshot(const juce::XmlElement& instrument, Parameters& parameters, int track);
// An older per-instrument EQ gain becomes the band's frequency, gain and Q, unless the element
// already has the band's own gain or the older gain is negligible.
void migrateLegacyEq(const juce::XmlElement& instrument, Parameters& parameters, int track, const char* legacyName,
                     int band, const char* newGainName, double frequency, double q);
// Rewrites five-field sample regions of the first SampleRegions child in the four-field form.
void migrateLegacyRegions(juce::XmlElement& projectState);
// Fills `kit` from the CustomKit child; false (and `kit` unchanged) when there is none.
bool readCustomKit(const juce::XmlElement& projectState, CustomKit& kit);
// The option that plays `sampleFile` from a track's factory list: its position there (from 1),
// so a sample added to or removed from the folder since the save changes nothing. A state without
// the name keeps its stored option; a name that is not in the list gives kMissingFactoryOption.
int factoryOptionOf(const juce::Array<juce::File>& factoryList, const juce::String& sampleFile, int storedOption);
// From the first KitInfo child; without one an empty identity. A stored kit file is taken only
// inside the Kits folder (storedKitFile); another one leaves the file unknown.
KitIdentity readKitInfo(const juce::XmlElement& projectState);

// Removes every extra child but KitInfo (all of each name), leaving the tree's own children.
void removeExtraChildren(juce::XmlElement& projectState);
void removeKitInfo(juce::XmlElement& projectState);
} // namespace extrastate
} // namespace quillon
