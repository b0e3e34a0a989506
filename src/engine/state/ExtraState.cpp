/*
 * Writes sound parameters, kit choice, folder settings and LFOs into the project's XML and reads
 * them back, with a fallback where an attribute is absent. Two tables pair attribute names with
 * parameters, one for a track's sound and one for a send bus, and the writers, the readers and
 * kitParameters() all go through them. Parameter values that are read pass through setters that
 * clamp them. The writers that create a child append it without looking for an earlier one, so a
 * reused tree has to be cleared with removeExtraChildren() and removeKitInfo() first. Snapshots,
 * custom kit, folder and LFOs are read from the last child of their name, kit info from the first.
 */
#include "engine/state/ExtraState.h"

#include <cmath>

#include "engine/samples/MissingFactorySample.h"
#include "kits/KitFiles.h"
#include "model/PadContentKeys.h"
#include "model/SampleRegion.h"
#include "model/StateBlock.h"
#include "support/OutsideXml.h"

namespace quillon
{
// Works on a copy, so the caller's element keeps its attributes. Two kits that differ only in name
// and order give the same text. Only the outermost element loses these two; nested elements keep
// theirs.
juce::String kitComparisonText(const juce::XmlElement& kit)
{
    juce::XmlElement copy(kit);
    copy.removeAttribute("name");
    copy.removeAttribute("order");
    return outsidexml::singleLineText(copy);
}

namespace extrastate
{
namespace
{
const char* const kInstrumentSnapshots = "InstrumentSnapshots";
const char* const kCustomKit = "CustomKit";
const char* const kGlobalFX = "GlobalFX";
const char* const kKitInfo = "KitInfo";
const char* const kKitFolder = "KitFolder";
const char* const kLfos = "LFOs";

bool isTrack(int track) noexcept { return track >= 0 && track < kNumTracks; }

// The comparison text came from a kit file or a host's state.
outsidexml::Limits comparisonTextLimits()
{
    // Only the byte limit is set here; the other limits stay at the defaults of
    // outsidexml::Limits.
    outsidexml::Limits limits;
    limits.maxBytes = stateblock::kMaxBlockBytes;
    return limits;
}

//==================================================================================================
// Parameter values

double plainValue(const juce::RangedAudioParameter& parameter)
{
    // getValue() gives the normalised 0..1 position, so it is converted to the parameter's own
    // units, which setPlain() expects when the value is read back.
    return (double) parameter.convertFrom0to1(parameter.getValue());
}

int choiceIndex(const juce::AudioParameterChoice& parameter) { return parameter.getIndex(); }

// Stored numbers come from outside: a value beyond the range takes the range's end, and one that
// is not a number leaves the parameter at its default rather than reaching the engine.
void setPlain(juce::RangedAudioParameter* parameter, double value)
{
    if (parameter == nullptr)
        return;
    // Has to come before the clamp: every comparison with NaN is false, so jlimit would hand it
    // through. An infinity is not caught here and ends up at one end of the range.
    if (std::isnan(value))
    {
        // getDefaultValue() is normalised already and needs no convertTo0to1().
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
        return;
    }
    const auto& range = parameter->getNormalisableRange();
    // Clamped as a double before the cast, because converting a double that float cannot hold is
    // undefined. A stored 1e300 is range.end by the time it becomes a float.
    const auto plain = (float) juce::jlimit((double) range.start, (double) range.end, value);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}

void setNormalised(juce::RangedAudioParameter* parameter, double value)
{
    if (parameter == nullptr)
        return;
    parameter->setValueNotifyingHost(std::isnan(value) ? parameter->getDefaultValue()
                                                       : (float) juce::jlimit(0.0, 1.0, value));
}

// The index is clamped to the list first: with six choices, a stored 99 selects index 5 and a
// stored -3 selects index 0.
void setChoice(juce::AudioParameterChoice* parameter, int index)
{
    if (parameter != nullptr)
        setPlain(parameter, juce::jlimit(0, parameter->choices.size() - 1, index));
}

//==================================================================================================
// Attribute reading

int readInt(const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    // The fallback is for an absent attribute only. An attribute whose text does not start with a
    // number gives 0, as getIntValue() does for such text.
    return element.hasAttribute(name) ? element.getStringAttribute(name).getIntValue() : fallback;
}

double readDouble(const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    return element.hasAttribute(name) ? element.getDoubleAttribute(name) : fallback;
}

//==================================================================================================
// Instrument snapshots: the attributes of one track's sound, in the order they are written.

enum class Form
{
    // Stored in the parameter's own units and clamped to its range by setPlain() when read.
    plainDouble,
    // Stored as the index in the choice list. Writer and reader static_cast the parameter to
    // AudioParameterChoice on the strength of this value, so no other kind of parameter may have
    // it.
    choiceIndex
};

// One stored attribute of a track's sound. The accessor is a plain function pointer, so an entry
// can use a lambda without captures or a template instance such as eqFreq<0>.
struct InstrumentField
{
    const char* name;
    juce::RangedAudioParameter* (*parameter)(const Parameters&, size_t track);
    Form form;
    // Applied when the attribute is absent: in the parameter's own units, or cast to an index for
    // a choice.
    double fallback;
};

// The band is a template argument because the table's function pointer takes only the parameters
// and the track. Bands 0 to 3 serve the ls, pk, hs and ph attributes in that order.
template <size_t Band>
juce::RangedAudioParameter* eqFreq(const Parameters& p, size_t t)
{
    return p.eqBands[Band].freq[t];
}
template <size_t Band>
juce::RangedAudioParameter* eqGain(const Parameters& p, size_t t)
{
    return p.eqBands[Band].gain[t];
}
template <size_t Band>
juce::RangedAudioParameter* eqQ(const Parameters& p, size_t t)
{
    return p.eqBands[Band].q[t];
}

// Choke groups: the two hats choke each other unless a stored value says otherwise.
constexpr double kChokeFallbackMarker = -1.0;
// Gives choice 1 for tracks 4 and 5 and choice 0 for the others. A table entry has one fallback
// for all tracks, so "choke" holds the marker instead and readInstrumentSnapshot() replaces it
// with this value. No other entry may use -1 as its real fallback.
double chokeFallback(int track) { return (track == 4 || track == 5) ? 1.0 : 0.0; }

// The names are the stored format and need not match the members: "delay" holds send3, "macroA"
// drive, "macroB" send1 and "macroC" send2. If one is renamed, projects saved with the old name
// read the fallback instead. The order also sets the order of the list kitParameters() returns.
const InstrumentField kInstrumentFields[] = {
    { "volume", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.volume[t]; },
      Form::plainDouble, 0.0 },
    { "delay", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.send3[t]; },
      Form::plainDouble, 0.0 },
    { "pan", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.pan[t]; }, Form::plainDouble,
      0.0 },
    { "macroA", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.drive[t]; },
      Form::plainDouble, 0.0 },
    { "macroB", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.send1[t]; },
      Form::plainDouble, 0.0 },
    { "macroC", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.send2[t]; },
      Form::plainDouble, 0.0 },
    { "pitch", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.pitch[t]; },
      Form::plainDouble, 0.0 },
    { "decay", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.decay[t]; },
      Form::plainDouble, 1.0 },
    { "djFilter", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.djFilter[t]; },
      Form::plainDouble, 0.0 },
    { "resonance", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.resonance[t]; },
      Form::plainDouble, 0.0 },
    { "crush", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.crush[t]; },
      Form::plainDouble, 0.0 },
    { "driveMode", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.driveMode[t]; },
      Form::choiceIndex, 0.0 },
    { "choke", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.choke[t]; },
      Form::choiceIndex, kChokeFallbackMarker },
    { "attackShare", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.attack[t]; },
      Form::plainDouble, 0.0 },
    { "bellFreq", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.bellFreq[t]; },
      Form::plainDouble, 1000.0 },
    { "bellGain", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.bellGain[t]; },
      Form::plainDouble, 0.0 },
    { "bellQ", [](const Parameters& p, size_t t) -> juce::RangedAudioParameter* { return p.bellQ[t]; },
      Form::plainDouble, 2.0 },
    { "lsFreq", eqFreq<0>, Form::plainDouble, 100.0 },
    { "lsGain", eqGain<0>, Form::plainDouble, 0.0 },
    { "lsQ", eqQ<0>, Form::plainDouble, 0.71 },
    { "pkFreq", eqFreq<1>, Form::plainDouble, 250.0 },
    { "pkGain", eqGain<1>, Form::plainDouble, 0.0 },
    { "pkQ", eqQ<1>, Form::plainDouble, 2.0 },
    { "hsFreq", eqFreq<2>, Form::plainDouble, 8000.0 },
    { "hsGain", eqGain<2>, Form::plainDouble, 0.0 },
    { "hsQ", eqQ<2>, Form::plainDouble, 0.71 },
    { "phFreq", eqFreq<3>, Form::plainDouble, 3500.0 },
    { "phGain", eqGain<3>, Form::plainDouble, 0.0 },
    { "phQ", eqQ<3>, Form::plainDouble, 2.0 },
};

//==================================================================================================
// Send buses: ten attributes per bus, "send" + bus + suffix.

enum class SendForm
{
    choiceIndex,
    normalised,
    plainDouble
};

// One stored attribute of a send bus. The accessor takes the bus from 0 while the attribute names
// count from 1, so loops that build names pass bus - 1 here.
struct SendField
{
    const char* suffix;
    juce::RangedAudioParameter* (*parameter)(const Parameters&, size_t bus);
    SendForm form;
};

// The order is tied to the fallbacks array in readGlobalFX(), which is indexed by the position in
// this table. An entry added or moved here needs the same change there, or a field takes another
// one's fallback.
const SendField kSendFields[] = {
    { "Effect", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendEffect[b]; },
      SendForm::choiceIndex },
    { "A", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendA[b]; },
      SendForm::normalised },
    { "B", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendB[b]; },
      SendForm::normalised },
    { "Effect2", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendSlotEffect[b]; },
      SendForm::choiceIndex },
    { "A2", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendSlotA[b]; },
      SendForm::normalised },
    { "B2", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendSlotB[b]; },
      SendForm::normalised },
    { "LowCut", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendLowCut[b]; },
      SendForm::normalised },
    { "HighCut", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendHighCut[b]; },
      SendForm::normalised },
    { "Volume", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendVolume[b]; },
      SendForm::plainDouble },
    { "Volume2", [](const Parameters& p, size_t b) -> juce::RangedAudioParameter* { return p.sendSlotVolume[b]; },
      SendForm::plainDouble },
};

// Bus 2 with the suffix "LowCut" gives "send2LowCut".
juce::String sendAttribute(int bus, const char* suffix) { return "send" + juce::String(bus) + suffix; }

struct SendPair
{
    float a, b;
};

// What the older global send settings give for A and B of bus 1..3, in single precision as they
// always were.
SendPair legacySendPair(const juce::XmlElement& globalFX, int bus)
{
    const auto has = [&](const char* name) { return globalFX.hasAttribute(name); };
    const auto value = [&](const char* name) { return (float) globalFX.getDoubleAttribute(name); };

    // Maps revSize from 0.1..0.95 to 0..1: 0.525 gives 0.5. The value for an absent attribute is
    // what a revSize of 0.6 would give, (0.6 - 0.1) / 0.85. B has no older attribute and is fixed.
    if (bus == 1)
        return { has("revSize") ? juce::jlimit(0.0f, 1.0f, (value("revSize") - 0.1f) / 0.85f) : 0.5882353f, 0.7f };
    // Maps longDecay from 0.5..0.99 to 0..1. The value for an absent attribute matches a longDecay
    // of 0.93, as 0.43 / 0.49 is 0.877551.
    if (bus == 2)
        return { has("longDecay") ? juce::jlimit(0.0f, 1.0f, (value("longDecay") - 0.5f) / 0.49f) : 0.8775510f,
                 0.830482f };

    // Reached for bus 3. Maps delayFb from 0..0.95 to 0..1; the value for an absent attribute
    // matches a delayFb of 0.75.
    SendPair pair { has("delayFb") ? juce::jlimit(0.0f, 1.0f, value("delayFb") / 0.95f) : 0.7894737f, 0.6f };
    // An index of 0..5 spread over 0..1: 2 gives 0.4. Without the attribute B stays at 0.6, the
    // same as index 3.
    if (has("delayDiv"))
        pair.b = (float) juce::jlimit(0, 5, globalFX.getStringAttribute("delayDiv").getIntValue()) / 5.0f;
    return pair;
}

//==================================================================================================
// LFOs: five attributes per LFO, "lfo" + number + suffix.

juce::String lfoAttribute(int lfo, const char* suffix) { return "lfo" + juce::String(lfo) + suffix; }

// Deletes each child of that name, so pointers to them are invalid afterwards. Case is ignored, as
// in firstChildNamed() and lastChildNamed(), so what those can find is also what this removes.
void removeChildrenNamed(juce::XmlElement& parent, juce::StringRef name)
{
    // Goes from the last child to the first, so that a removal does not shift the children still
    // to be visited.
    for (int i = parent.getNumChildElements(); --i >= 0;)
        if (auto* child = parent.getChildElement(i); child != nullptr && child->getTagName().equalsIgnoreCase(name))
            parent.removeChildElement(child, true);
}
} // namespace

// Built from the two tables, so a field added to either is in the list as well. The order is all
// fields of track 0, then of track 1 and so on, followed by the send buses. Master values, swing
// and LFOs are in neither table and so not in the list.
std::vector<juce::RangedAudioParameter*> kitParameters(const Parameters& parameters)
{
    std::vector<juce::RangedAudioParameter*> list;
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        for (const auto& field : kInstrumentFields)
            list.push_back(field.parameter(parameters, t));
    for (size_t bus = 0; bus < (size_t) Parameters::kNumSendBuses; ++bus)
        for (const auto& field : kSendFields)
            list.push_back(field.parameter(parameters, bus));
    return list;
}

// The child still belongs to the parent, so the pointer must not be deleted or used once the child
// is removed. It can be changed through the pointer even though the parent is const. Null when
// there is no such child.
juce::XmlElement* firstChildNamed(const juce::XmlElement& parent, juce::StringRef name)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(name))
            return child;
    return nullptr;
}

// Does not stop at the first match: where a name occurs twice the later child wins, which is the
// one appended last.
juce::XmlElement* lastChildNamed(const juce::XmlElement& parent, juce::StringRef name)
{
    juce::XmlElement* last = nullptr;
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(name))
            last = child;
    return last;
}

//==================================================================================================
void stripTrackSelection(juce::XmlElement& projectState)
{
    // The selection is kept on the children of Tracks, inside TemporaryProjectState. If either
    // level is absent there is nothing to strip.
    auto* temporary = firstChildNamed(projectState, "TemporaryProjectState");
    auto* tracks = temporary != nullptr ? firstChildNamed(*temporary, "Tracks") : nullptr;
    if (tracks == nullptr)
        return;
    for (auto* track : tracks->getChildIterator())
        track->removeAttribute("IsTrackSelected");
}

void stripSessionState(juce::XmlElement& projectState)
{
    auto* temporary = firstChildNamed(projectState, "TemporaryProjectState");
    if (temporary == nullptr)
        return;
    // Removed before Tracks is looked up, so these two go even when the state has no Tracks child.
    temporary->removeAttribute("SelectedGeneratedBeatSlotID");
    temporary->removeAttribute("IsInSoloMode");
    // Takes away mute and solo only. IsTrackSelected stays, as that is the job of
    // stripTrackSelection().
    if (auto* tracks = firstChildNamed(*temporary, "Tracks"))
        for (auto* track : tracks->getChildIterator())
        {
            track->removeAttribute("IsTrackMute");
            track->removeAttribute("IsTrackSolo");
        }
}

// Writes each field of the table, also those at their default, so reading the element back needs
// no fallback.
void writeInstrumentSnapshot(juce::XmlElement& instrument, const Parameters& parameters, int track)
{
    // jassert does nothing in a release build, so the caller has to pass a track in range; it is
    // used as an array index below.
    jassert(isTrack(track));
    for (const auto& field : kInstrumentFields)
    {
        const auto* parameter = field.parameter(parameters, (size_t) track);
        if (field.form == Form::choiceIndex)
            instrument.setAttribute(field.name,
                                    choiceIndex(*static_cast<const juce::AudioParameterChoice*>(parameter)));
        else
            instrument.setAttribute(field.name, plainValue(*parameter));
    }
}

void writeInstrumentSnapshots(juce::XmlElement& projectState, const Parameters& parameters, int selectedInstrument)
{
    auto* snapshots = projectState.createNewChildElement(kInstrumentSnapshots);
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto* instrument = snapshots->createNewChildElement("Instrument");
        instrument->setAttribute("index", t);
        writeInstrumentSnapshot(*instrument, parameters, t);
    }
    // Belongs to the container and not to one track. readInstrumentSnapshots() sets sound
    // parameters only and does not return it.
    snapshots->setAttribute("selectedInstrument", selectedInstrument);
}

void writeCustomKit(juce::XmlElement& projectState, const CustomKit& kit)
{
    auto* customKit = projectState.createNewChildElement(kCustomKit);
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto* track = customKit->createNewChildElement("Track");
        track->setAttribute("index", t);
        track->setAttribute("selectedOption", kit.option[(size_t) t]);
        track->setAttribute("path", kit.path[(size_t) t]);
        // Left out when empty. readCustomKit() gets an empty string for an absent attribute, so
        // the value survives the round trip.
        if (kit.sampleFile[(size_t) t].isNotEmpty())
            track->setAttribute("sampleFile", kit.sampleFile[(size_t) t]);
    }
}

// These are attributes of the root itself, so writing them again replaces the old values, unlike
// the writers that append a child.
void writeRootValues(juce::XmlElement& projectState, const Parameters& parameters, bool midiPlayback)
{
    projectState.setAttribute("midiPlayback", midiPlayback ? 1 : 0);
    projectState.setAttribute("masterVolume", plainValue(*parameters.masterVolume));
    projectState.setAttribute("masterPunch", plainValue(*parameters.masterPunch));
    projectState.setAttribute("swing", plainValue(*parameters.swing));
    projectState.setAttribute("masterLow", plainValue(*parameters.masterLow));
    projectState.setAttribute("masterMid", plainValue(*parameters.masterMid));
    projectState.setAttribute("masterHigh", plainValue(*parameters.masterHigh));
}

// Fills an element the caller provides and leaves its other attributes alone. Once the send
// attributes are there, readGlobalFX() no longer uses what legacySendPair() derives from the older
// ones.
void writeGlobalFX(juce::XmlElement& globalFX, const Parameters& parameters)
{
    for (int bus = 1; bus <= Parameters::kNumSendBuses; ++bus)
        for (const auto& field : kSendFields)
        {
            const auto* parameter = field.parameter(parameters, (size_t) bus - 1);
            const auto name = sendAttribute(bus, field.suffix);
            if (field.form == SendForm::choiceIndex)
                globalFX.setAttribute(name, choiceIndex(*static_cast<const juce::AudioParameterChoice*>(parameter)));
            else
                globalFX.setAttribute(name, plainValue(*parameter));
        }
}

void writeKitInfo(juce::XmlElement& projectState, const KitIdentity& kit)
{
    // A kit without a name leaves no trace in the state, and readKitInfo() then returns a default
    // KitIdentity.
    if (kit.name.isEmpty())
        return;
    auto* info = projectState.createNewChildElement(kKitInfo);
    info->setAttribute("name", kit.name);
    info->setAttribute("user", kit.isUser ? 1 : 0);
    // Copies of a kit share its name: only the file tells which one Save writes. Kept as track
    // sample files are, by full path; an unknown file stays unknown.
    if (kit.isUser && (kit.file != juce::File() || kit.fileUnknown))
        info->setAttribute("file", kit.fileUnknown ? juce::String() : kit.file.getFullPathName());
    // The comparison text is stored as a nested element, not as a string. Text that does not parse
    // within the limits is left out while the name and the other attributes stay. release() passes
    // ownership to info.
    if (auto parsed = outsidexml::parse(kit.comparisonText, comparisonTextLimits()).root)
        info->addChildElement(parsed.release());
}

void writeKitFolder(juce::XmlElement& projectState, const KitFolderSettings& settings)
{
    auto* folder = projectState.createNewChildElement(kKitFolder);
    folder->setAttribute("path", settings.path);
    juce::String locks;
    // One character per track, in track order: with only tracks 0 and 2 locked the text begins
    // with "1010".
    for (const bool locked : settings.trackLocked)
        locks << (locked ? "1" : "0");
    folder->setAttribute("locks", locks);
    folder->setAttribute("factory", settings.useFactory ? 1 : 0);
    folder->setAttribute("external", settings.useExternal ? 1 : 0);
    folder->setAttribute("onePack", settings.onePack ? 1 : 0);
}

void writeLfos(juce::XmlElement& projectState, const Parameters& parameters)
{
    auto* lfos = projectState.createNewChildElement(kLfos);
    // The attribute names count LFOs from 1, the parameter arrays from 0.
    for (int k = 1; k <= Parameters::kNumLfos; ++k)
    {
        const auto i = (size_t) k - 1;
        lfos->setAttribute(lfoAttribute(k, "Shape"), choiceIndex(*parameters.lfoShape[i]));
        lfos->setAttribute(lfoAttribute(k, "Rate"), choiceIndex(*parameters.lfoRate[i]));
        lfos->setAttribute(lfoAttribute(k, "Depth"), plainValue(*parameters.lfoDepth[i]));
        // -1 is None, 0..11 a track.
        lfos->setAttribute(lfoAttribute(k, "Track"), choiceIndex(*parameters.lfoTrack[i]) - 1);
        lfos->setAttribute(lfoAttribute(k, "Target"), choiceIndex(*parameters.lfoTarget[i]));
    }
}

//==================================================================================================
bool readMidiPlayback(const juce::XmlElement& projectState) { return readInt(projectState, "midiPlayback", 0) != 0; }

void readRootValues(const juce::XmlElement& projectState, Parameters& parameters)
{
    // Master volume and punch keep their current value when the project does not have them, unlike
    // the four values further down.
    if (projectState.hasAttribute("masterVolume"))
        setPlain(parameters.masterVolume, projectState.getDoubleAttribute("masterVolume"));
    if (projectState.hasAttribute("masterPunch"))
        setPlain(parameters.masterPunch, projectState.getDoubleAttribute("masterPunch"));
    // Set to 0 when absent, as otherwise a project without these attributes would keep the swing
    // and tone of whatever was loaded before.
    setPlain(parameters.swing, readDouble(projectState, "swing", 0.0));
    setPlain(parameters.masterLow, readDouble(projectState, "masterLow", 0.0));
    setPlain(parameters.masterMid, readDouble(projectState, "masterMid", 0.0));
    setPlain(parameters.masterHigh, readDouble(projectState, "masterHigh", 0.0));
}

void readGlobalFX(const juce::XmlElement* globalFX, Parameters& parameters)
{
    // Stands in for a null element, so a project without global FX still resets each send
    // parameter to its fallback instead of leaving it as it was.
    const juce::XmlElement empty("GlobalFX");
    const auto& element = globalFX != nullptr ? *globalFX : empty;

    for (int bus = 1; bus <= Parameters::kNumSendBuses; ++bus)
    {
        const auto legacy = legacySendPair(element, bus);
        // In the order of kSendFields. Bus 2 with neither new nor older attributes gets effect 1,
        // A 0.877551 and B 0.830482. The older values count only as fallbacks: where "send1A" is
        // present, "revSize" has no effect on it.
        const double fallbacks[] = { (double) bus - 1, legacy.a, legacy.b, 0.0, 0.5, 0.5, 0.0, 1.0, 0.0, 0.0 };

        for (size_t f = 0; f < std::size(kSendFields); ++f)
        {
            const auto& field = kSendFields[f];
            auto* parameter = field.parameter(parameters, (size_t) bus - 1);
            const auto name = sendAttribute(bus, field.suffix);
            if (field.form == SendForm::choiceIndex)
                setPlain(parameter, readInt(element, name, (int) fallbacks[f]));
            else if (field.form == SendForm::normalised)
                setNormalised(parameter, readDouble(element, name, fallbacks[f]));
            else
                setPlain(parameter, readDouble(element, name, fallbacks[f]));
        }
    }
}

KitFolderSettings readKitFolder(const juce::XmlElement& projectState)
{
    KitFolderSettings settings;
    const auto* folder = lastChildNamed(projectState, kKitFolder);
    // Without the child the defaults of KitFolderSettings apply.
    if (folder == nullptr)
        return settings;

    settings.path = folder->getStringAttribute("path");
    const auto locks = folder->getStringAttribute("locks");
    // Stops at the shorter of the two: tracks beyond the end of the text keep their default, and
    // surplus characters are ignored. Anything but '1' means unlocked.
    for (int t = 0; t < kNumTracks && t < locks.length(); ++t)
        settings.trackLocked[(size_t) t] = locks[t] == '1';
    settings.useFactory = folder->getBoolAttribute("factory", true);
    settings.useExternal = folder->getBoolAttribute("external", true);
    settings.onePack = folder->getBoolAttribute("onePack", false);
    // Generation needs at least one source of sounds.
    if (! settings.useFactory && ! settings.useExternal)
        settings.useFactory = true;
    return settings;
}

void readLfos(const juce::XmlElement& projectState, Parameters& parameters)
{
    // Lets a project without LFOs go through the same loop, which then sets each LFO to the
    // fallbacks below rather than keeping the previous project's settings.
    const juce::XmlElement empty(kLfos);
    const auto* found = lastChildNamed(projectState, kLfos);
    const auto& lfos = found != nullptr ? *found : empty;

    for (int k = 1; k <= Parameters::kNumLfos; ++k)
    {
        const auto i = (size_t) k - 1;
        setChoice(parameters.lfoShape[i], readInt(lfos, lfoAttribute(k, "Shape"), 0));
        setChoice(parameters.lfoRate[i], readInt(lfos, lfoAttribute(k, "Rate"), 4));
        setNormalised(parameters.lfoDepth[i], readDouble(lfos, lfoAttribute(k, "Depth"), 0.5));
        // Stored as the track, -1 for None; read with overflow kept out of the addition.
        const auto track = juce::jlimit(-1, kNumTracks, readInt(lfos, lfoAttribute(k, "Track"), -1));
        // None comes first in the choice list, so -1 selects entry 0 and track 11 entry 12. A
        // stored 2147483647 is cut to kNumTracks before 1 is added, and setChoice() then limits
        // the sum to the list.
        setChoice(parameters.lfoTrack[i], track + 1);
        setChoice(parameters.lfoTarget[i], readInt(lfos, lfoAttribute(k, "Target"), 1));
    }
}

// The result tells whether the container exists, not whether a track was read from it. On false no
// parameter has been touched.
bool readInstrumentSnapshots(const juce::XmlElement& projectState, Parameters& parameters)
{
    const auto* snapshots = lastChildNamed(projectState, kInstrumentSnapshots);
    if (snapshots == nullptr)
        return false;

    for (const auto* instrument : snapshots->getChildIterator())
    {
        // Without this test an element lacking the attribute would read as index 0 and overwrite
        // the first track.
        if (! instrument->hasAttribute("index"))
            continue;
        const auto track = instrument->getStringAttribute("index").getIntValue();
        // Elements are applied in document order, so a later one with the same index replaces the
        // earlier. Tracks without an element keep their current values.
        if (isTrack(track))
            readInstrumentSnapshot(*instrument, parameters, track);
    }
    return true;
}

// Sets each table field of the track, with the fallback where the attribute is absent, so nothing
// of the sound that was there before remains in these fields.
void readInstrumentSnapshot(const juce::XmlElement& instrument, Parameters& parameters, int track)
{
    if (! isTrack(track))
        return;
    const auto t = (size_t) track;

    for (const auto& field : kInstrumentFields)
    {
        auto* parameter = field.parameter(parameters, t);
        // Track 4 without a "choke" attribute gets 1 here, track 3 gets 0. The exact comparison
        // works because the marker is a constant copied into the table, never a computed number.
        const auto fallback = field.fallback == kChokeFallbackMarker ? chokeFallback(track) : field.fallback;
        if (field.form == Form::choiceIndex)
            setChoice(static_cast<juce::AudioParameterChoice*>(parameter),
                      readInt(instrument, field.name, (int) fallback));
        else
            setPlain(parameter, readDouble(instrument, field.name, fallback));
    }

    // Has to follow the loop above, which has just set the bands to their fallbacks and would
    // overwrite migrated values. An eqLow of 3 without "lsGain" gives band 0 the frequency 250,
    // gain 3 and Q 0.71.
    migrateLegacyEq(instrument, parameters, track, "eqLow", 0, "lsGain", 250.0, 0.71);
    migrateLegacyEq(instrument, parameters, track, "eqMid", 1, "pkGain", 800.0, 0.5);
    migrateLegacyEq(instrument, parameters, track, "eqHigh", 2, "hsGain", 2500.0, 0.71);

    // Older projects had no upper bell: keep it below the high shelf.
    auto& upper = parameters.eqBands[3];
    // Compared after the migration, because eqHigh can move the shelf. With the shelf at its
    // fallback of 8000 the bell stays at 3500; once eqHigh has put the shelf at 2500, the bell
    // goes to 1600.
    auto& highShelf = parameters.eqBands[2];
    if (! instrument.hasAttribute("phFreq") && upper.freq[t]->get() >= highShelf.freq[t]->get())
        setPlain(upper.freq[t], 1600.0);
}

// Carries one gain of the older EQ attributes over to a band, together with the frequency and Q
// the caller gives. The new gain attribute wins whenever it is present, even if it holds 0.
void migrateLegacyEq(const juce::XmlElement& instrument, Parameters& parameters, int track, const char* legacyName,
                     int band, const char* newGainName, double frequency, double q)
{
    if (! isTrack(track) || band < 0 || band >= Parameters::kNumEqBands)
        return;

    const auto gain = readDouble(instrument, legacyName, 0.0);
    // An absent attribute reads as 0 and stops here too. Gains smaller than 0.05 in either
    // direction count as flat, and the band then keeps its frequency and Q as well.
    if (! std::isfinite(gain) || std::abs(gain) < 0.05 || instrument.hasAttribute(newGainName))
        return;

    auto& eq = parameters.eqBands[(size_t) band];
    setPlain(eq.freq[(size_t) track], frequency);
    // Limited to 12 either way, so an older gain of 20 arrives as 12; setPlain() then applies the
    // parameter's own range.
    setPlain(eq.gain[(size_t) track], juce::jlimit(-12.0, 12.0, gain));
    setPlain(eq.q[(size_t) track], q);
}

void migrateLegacyRegions(juce::XmlElement& projectState)
{
    auto* regions = firstChildNamed(projectState, "SampleRegions");
    if (regions == nullptr)
        return;

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto name = regionKey(t).toString();
        // Three outcomes: no value leaves the attribute as it is, an empty text removes it, and
        // any other text replaces it.
        const auto migrated = sample::migrateLegacyRegionText(regions->getStringAttribute(name));
        if (! migrated.has_value())
            continue;
        if (migrated->isEmpty())
            regions->removeAttribute(name);
        else
            regions->setAttribute(name, *migrated);
    }
}

// Changes only the tracks listed with a valid index; the others keep what the caller had in kit.
// Returns true as soon as the container exists, even if it lists no usable track.
bool readCustomKit(const juce::XmlElement& projectState, CustomKit& kit)
{
    const auto* customKit = lastChildNamed(projectState, kCustomKit);
    if (customKit == nullptr)
        return false;

    for (const auto* track : customKit->getChildIterator())
    {
        if (! track->hasAttribute("index"))
            continue;
        const auto t = track->getStringAttribute("index").getIntValue();
        if (! isTrack(t))
            continue;
        // Taken as stored, without a range check. factoryOptionOf() can turn it into the option
        // that fits the present factory list.
        kit.option[(size_t) t] = readInt(*track, "selectedOption", 1);
        kit.path[(size_t) t] = track->getStringAttribute("path");
        kit.sampleFile[(size_t) t] = track->getStringAttribute("sampleFile");
    }
    return true;
}

// Options count from 1, so the file at index 0 is option 1. The file name decides rather than the
// number, because positions shift when the list changes: a stored option 3 whose file is now at
// index 4 becomes 5. The names must match in case, and the first match is taken.
int factoryOptionOf(const juce::Array<juce::File>& factoryList, const juce::String& sampleFile, int storedOption)
{
    // Below 1 the option is no position in the list, and without a file name there is nothing to
    // search for, so the stored number is returned unchanged.
    if (storedOption < 1 || sampleFile.isEmpty())
        return storedOption;
    for (int n = 0; n < factoryList.size(); ++n)
        if (factoryList[n].getFileName() == sampleFile)
            return n + 1;
    // The stored number is not used as a last resort, since that position may now hold a different
    // sample.
    return kMissingFactoryOption;
}

KitIdentity readKitInfo(const juce::XmlElement& projectState)
{
    KitIdentity kit;
    const auto* info = firstChildNamed(projectState, kKitInfo);
    if (info == nullptr)
        return kit;

    kit.name = info->getStringAttribute("name");
    kit.isUser = info->getBoolAttribute("user", false);
    // An absent attribute leaves file and fileUnknown at their defaults. One that yields no file
    // sets fileUnknown, and writeKitInfo() writes that state back as an attribute without a path.
    if (kit.isUser && info->hasAttribute("file"))
    {
        kit.file = storedKitFile(info->getStringAttribute("file"));
        kit.fileUnknown = kit.file == juce::File();
    }
    // Put through kitComparisonText() again, so the text has the same form as one made directly
    // from a kit element and the two can be compared.
    if (const auto* stored = firstChildNamed(*info, "KorvantaKit"))
        kit.comparisonText = kitComparisonText(*stored);
    return kit;
}

// Removes all children of each name, so no older duplicate is left for a reader to find. KitInfo
// is not among them.
void removeExtraChildren(juce::XmlElement& projectState)
{
    for (const auto* name : { kInstrumentSnapshots, kCustomKit, kGlobalFX, kLfos, kKitFolder })
        removeChildrenNamed(projectState, name);
}

// Separate from removeExtraChildren(), so a caller can clear the other children and keep the kit's
// identity.
void removeKitInfo(juce::XmlElement& projectState) { removeChildrenNamed(projectState, kKitInfo); }
} // namespace extrastate
} // namespace quillon
