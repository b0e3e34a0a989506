/*
 * Creates the plug-in's host parameters in one pass and keeps a typed pointer to each. The
 * constructor sends its calls through LayoutBuilder, which wraps each parameter in the matching
 * host class, gives ownership to the layout and returns the raw pointer for the member arrays. The
 * ranges map knob positions to values, and the text rules supply display and parsing. IDs, version
 * numbers and the order of creation form one contract with hosts and saved states, so changing any
 * of them affects existing sessions.
 */
#include "engine/parameters/Parameters.h"

#include "engine/parameters/HostChoiceParameter.h"
#include "engine/parameters/HostFloatParameter.h"
#include "engine/parameters/HostIntParameter.h"
#include "engine/parameters/ParameterChoices.h"
#include "engine/parameters/ParameterTexts.h"

#include <cmath>

namespace
{
using quillon::paramtext::TextRule;
namespace choices = quillon::parameterchoices;

// The lambdas copy the function pointers out of the rule, so they don't depend on its lifetime.
// The 0 given for unreadable text applies just where JUCE calls this function itself;
// HostFloatParameter overrides getValueForText and uses its own parser, which can refuse.
juce::AudioParameterFloatAttributes attributesFor(const TextRule& rule, const juce::String& label = {})
{
    return juce::AudioParameterFloatAttributes()
        .withLabel(label)
        .withStringFromValueFunction([toText = rule.toText](float v, int) { return toText(v); })
        .withValueFromStringFunction(
            [parse = rule.parse](const juce::String& text) { return parse(text).value_or(0.0f); });
}

// Creates each parameter, hands it to the layout and returns the typed pointer, so the order of
// the calls below is the host order.
class LayoutBuilder
{
public:
    explicit LayoutBuilder(juce::AudioProcessorValueTreeState::ParameterLayout& l) : layout(l) {}

    // A null rule means a plain number parser and JUCE's default display. Given attributes replace
    // those made from the rule, but typed text still goes through the rule's parser, so the two
    // should describe the same format.
    juce::AudioParameterFloat* addFloat(const juce::String& id, int version, const juce::String& name,
                                        juce::NormalisableRange<float> range, float defaultValue, const TextRule* rule,
                                        const juce::AudioParameterFloatAttributes* attributes = nullptr)
    {
        const auto parser = rule != nullptr ? rule->parse : &quillon::paramtext::leadingNumber;
        const auto attrs = attributes != nullptr ? *attributes
                           : rule != nullptr     ? attributesFor(*rule)
                                                 : juce::AudioParameterFloatAttributes();
        return add(std::make_unique<quillon::HostFloatParameter>(juce::ParameterID { id, version }, name,
                                                                 std::move(range), defaultValue, attrs, parser));
    }

    juce::AudioParameterChoice* addChoice(const juce::String& id, int version, const juce::String& name,
                                          const juce::StringArray& choiceTexts, int defaultIndex)
    {
        return add(std::make_unique<quillon::HostChoiceParameter>(juce::ParameterID { id, version }, name, choiceTexts,
                                                                  defaultIndex));
    }

    juce::AudioParameterInt* addInt(const juce::String& id, int version, const juce::String& name, int lo, int hi,
                                    int defaultValue)
    {
        return add(
            std::make_unique<quillon::HostIntParameter>(juce::ParameterID { id, version }, name, lo, hi, defaultValue));
    }

private:
    template <typename Parameter>
    Parameter* add(std::unique_ptr<Parameter> parameter)
    {
        // The raw pointer is taken before the move empties the unique_ptr. Moving ownership leaves
        // the object where it is, so the pointer stays valid as long as the parameter's new owner
        // keeps it.
        auto* raw = parameter.get();
        layout.add(std::move(parameter));
        return raw;
    }

    // Borrowed from the caller; the builder is a local of the constructor and doesn't outlive it.
    juce::AudioProcessorValueTreeState::ParameterLayout& layout;
};

// An interval of 0 means no snapping, and a skew of 1 leaves the knob's travel even.
juce::NormalisableRange<float> linear(float start, float end, float interval, float skew = 1.0f)
{
    return { start, end, interval, skew };
}

juce::String trackPrefix(int t) { return choices::trackName(t) + " "; }
juce::String busPrefix(int n) { return "Send " + juce::String(n) + " "; }
juce::String lfoPrefix(int k) { return "LFO " + juce::String(k) + " "; }

constexpr float kSendADefaults[] = { 0.5882353f, 0.8775510f, 0.7894737f };
// By the same route these give a p2 of 0.7 for Room, a cutoff of 10000 Hz for Reverb and, as 5 *
// 0.6 = 3 picks the fourth division, 0.5 for Delay.
constexpr float kSendBDefaults[] = { 0.7f, 0.830482f, 0.6f };

// -40 to +6 dB with -9 dB at the middle of the knob.
constexpr float kSendVolumeSkew = 1.7563407f;

struct EqxBand
{
    // A position in eqBandNames(), which differs from the band's own index for the high shelf:
    // band 2 uses name 4.
    int nameIndex;
    float defaultFreq, defaultQ;
};

// The third band is the high shelf; the last of the five band names stands in for it.
constexpr EqxBand kEqxBands[Parameters::kNumEqBands] = {
    { 0, 100.0f, 0.71f },
    { 1, 250.0f, 2.0f },
    { 4, 8000.0f, 0.71f },
    { 3, 3500.0f, 2.0f },
};
} // namespace

// Position 0 is silence at -120 dB; above it the knob runs in a straight line from just over -24
// to 6 dB, so 0.5 gives -9 and 0.8 gives 0. Going back, -24 dB and below land on position 0. The
// last function is the snap, which leaves values untouched.
juce::NormalisableRange<float> Parameters::volumeWithSilenceRange()
{
    return { -120.0f, 6.0f, [](float, float, float x) { return x <= 0.0f ? -120.0f : 30.0f * x - 24.0f; },
             [](float, float, float v) { return v <= -24.0f ? 0.0f : (v + 24.0f) / 30.0f; },
             [](float, float, float v) { return v; } };
}

// Equal knob steps multiply the value by equal ratios: for 40 to 16000 the middle is 800, twenty
// times the bottom and a twentieth of the top.
juce::NormalisableRange<float> Parameters::logRange(float lo, float hi)
{
    // A zero or negative lower end would break the division and the logarithm, and equal ends
    // would divide by log(1) = 0.
    jassert(lo > 0.0f && hi > lo);
    return { lo, hi, [](float start, float end, float x) { return start * std::pow(end / start, x); },
             [](float start, float end, float v) {
                 // Clamping first keeps zero or negative input out of the logarithm and the result
                 // within 0..1.
                 return std::log(juce::jlimit(start, end, v) / start) / std::log(end / start);
             },
             [](float start, float end, float v) { return juce::jlimit(start, end, v); } };
}

juce::AudioParameterFloatAttributes Parameters::masterEqAttributes()
{
    return attributesFor(quillon::paramtext::masterEq, "dB");
}

juce::AudioParameterFloatAttributes Parameters::djFilterAttributes()
{
    return attributesFor(quillon::paramtext::filter);
}

juce::AudioParameterFloatAttributes Parameters::swingAttributes() { return attributesFor(quillon::paramtext::swing); }

// Parameters are added in groups of rising version number, 1 to 10, so a later group never shifts
// the place of an earlier one. That is why related controls, such as the LFOs and the send
// settings, are spread over several loops. A new parameter belongs after the last group, with a
// higher version.
Parameters::Parameters(juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    namespace text = quillon::paramtext;
    using quillon::kNumTracks;
    LayoutBuilder b(layout);

    const auto percent01 = [&](const juce::String& id, int version, const juce::String& name, float interval,
                               float defaultValue) {
        return b.addFloat(id, version, name, linear(0.0f, 1.0f, interval), defaultValue, &text::percent);
    };

    // k counts from 1 in the IDs and names, while the arrays count from 0. By default the rate is
    // index 4, "1 bar", and the target index 1, "Filter", but the track is "None".
    const auto makeLfo = [&](int k, int version) {
        const auto i = juce::String(k);
        const auto prefix = lfoPrefix(k);
        lfoShape[(size_t) k - 1] = b.addChoice("LfoShape" + i, version, prefix + "Shape", choices::lfoShapeNames(), 0);
        lfoRate[(size_t) k - 1] = b.addChoice("LfoRate" + i, version, prefix + "Rate", choices::lfoRateNames(), 4);
        lfoDepth[(size_t) k - 1] = percent01("LfoDepth" + i, version, prefix + "Depth", 0.01f, 0.5f);
        lfoTrack[(size_t) k - 1] = b.addChoice("LfoTrack" + i, version, prefix + "Track", choices::lfoTrackNames(), 0);
        lfoTarget[(size_t) k - 1] =
            b.addChoice("LfoTarget" + i, version, prefix + "Target", choices::lfoTargetNames(), 1);
    };

    // References to the member pointers themselves, so makeEqBand can fill either the single
    // bell's arrays or those of an extra band.
    struct EqBandPointers
    {
        juce::AudioParameterFloat*& freq;
        juce::AudioParameterFloat*& gain;
        juce::AudioParameterFloat*& q;
    };
    // The caller builds the three IDs because the two families use different patterns: "BellFreq3"
    // for track 3, but "EqxFreq1_3" for band 1 of track 3.
    const auto makeEqBand = [&](const juce::String& prefix, const juce::String& freqId, const juce::String& gainId,
                                const juce::String& qId, float defaultFreq, float defaultQ, int version,
                                EqBandPointers out) {
        out.freq =
            b.addFloat(freqId, version, prefix + "Freq", logRange(40.0f, 16000.0f), defaultFreq, &text::frequency);
        out.gain = b.addFloat(gainId, version, prefix + "Gain", linear(-12.0f, 12.0f, 0.1f), 0.0f, &text::eqGain);
        out.q = b.addFloat(qId, version, prefix + "Q", logRange(0.5f, 8.0f), defaultQ, &text::q);
    };

    // Version 1: master and the eight channel-strip controls of each track.
    masterVolume = b.addFloat("MasterVolume", 1, "MASTER VOL", linear(-70.0f, 6.0f, 0.0f), 0.0f, &text::masterDb);
    masterPunch = percent01("MasterPunch", 1, "PUNCH", 0.0f, 0.75f);

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto i = juce::String(t);
        const auto prefix = trackPrefix(t);
        volume[(size_t) t] =
            b.addFloat("Volume" + i, 1, prefix + "Volume", volumeWithSilenceRange(), 0.0f, &text::trackDb);
        pan[(size_t) t] = b.addFloat("Pan" + i, 1, prefix + "Pan", linear(-1.0f, 1.0f, 0.01f), 0.0f, &text::pan);
        pitch[(size_t) t] =
            b.addFloat("Pitch" + i, 1, prefix + "Pitch", linear(-1.0f, 1.0f, 0.01f), 0.0f, &text::pitch);
        // The range starts at 0.05, so the lowest setting shows "5%" and zero can't be reached.
        decay[(size_t) t] =
            b.addFloat("Decay" + i, 1, prefix + "Decay", linear(0.05f, 1.0f, 0.005f), 1.0f, &text::percent);
        // From here the IDs don't match the names: MacroA is Drive, MacroB and MacroC are Send 1
        // and 2, and "Filter" is Send 3. The real filter control uses "DJFilter". Saved values are
        // found by ID, so renaming one would lose them.
        drive[(size_t) t] = percent01("MacroA" + i, 1, prefix + "Drive", 0.005f, 0.0f);
        send1[(size_t) t] = percent01("MacroB" + i, 1, prefix + "Send 1", 0.005f, 0.0f);
        send2[(size_t) t] = percent01("MacroC" + i, 1, prefix + "Send 2", 0.005f, 0.0f);
        send3[(size_t) t] = percent01("Filter" + i, 1, prefix + "Send 3", 0.005f, 0.0f);
    }

    const auto swingAttrs = swingAttributes();
    swing = b.addFloat("Swing", 2, "Swing", linear(0.0f, 1.0f, 0.005f), 0.0f, &text::swing, &swingAttrs);

    const auto djFilterAttrs = djFilterAttributes();
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto i = juce::String(t);
        const auto prefix = trackPrefix(t);
        djFilter[(size_t) t] = b.addFloat("DJFilter" + i, 3, prefix + "Filter", linear(-1.0f, 1.0f, 0.005f), 0.0f,
                                          &text::filter, &djFilterAttrs);
        resonance[(size_t) t] = percent01("Resonance" + i, 3, prefix + "Resonance", 0.005f, 0.0f);
        crush[(size_t) t] = percent01("Crush" + i, 3, prefix + "Crush", 0.005f, 0.0f);
        driveMode[(size_t) t] =
            b.addChoice("DriveMode" + i, 3, prefix + "Drive Character", choices::driveModeNames(), 0);
    }

    // HAT and O HAT share choke group 1, so an open hat is cut by a closed one.
    for (int t = 0; t < kNumTracks; ++t)
        choke[(size_t) t] = b.addChoice("Choke" + juce::String(t), 4, trackPrefix(t) + "Choke", choices::chokeNames(),
                                        (t == 4 || t == 5) ? 1 : 0);

    // The first four LFOs belong to version 4; the rest follow in the version 8 group.
    for (int k = 1; k <= 4; ++k)
        makeLfo(k, 4);

    for (int n = 1; n <= kNumSendBuses; ++n)
    {
        const auto i = juce::String(n);
        const auto prefix = busPrefix(n);
        const auto bus = (size_t) n - 1;
        // The default is the bus's own index, so the buses start on Room, Reverb and Delay, the
        // effects the A and B defaults were worked out for.
        sendEffect[bus] = b.addChoice("SendEffect" + i, 4, prefix + "Effect", choices::sendEffectNames(), n - 1);
        // No text rule is given, because what A and B mean depends on the chosen effect; typed
        // text is read as a bare knob position.
        sendA[bus] = b.addFloat("SendA" + i, 4, prefix + "A", linear(0.0f, 1.0f, 0.0f), kSendADefaults[bus], nullptr);
        sendB[bus] = b.addFloat("SendB" + i, 4, prefix + "B", linear(0.0f, 1.0f, 0.0f), kSendBDefaults[bus], nullptr);
    }

    for (int t = 0; t < kNumTracks; ++t)
        attack[(size_t) t] = b.addFloat("Attack" + juce::String(t), 5, trackPrefix(t) + "Attack",
                                        linear(0.0f, 0.95f, 0.005f), 0.0f, &text::percent);

    const auto masterEqAttrs = masterEqAttributes();
    const auto masterEq = [&](const char* id, const char* name) {
        return b.addFloat(id, 6, name, linear(-9.0f, 9.0f, 0.1f), 0.0f, &text::masterEq, &masterEqAttrs);
    };
    masterLow = masterEq("MasterLow", "MASTER LOW");
    masterMid = masterEq("MasterMid", "MASTER MID");
    masterHigh = masterEq("MasterHigh", "MASTER HIGH");

    for (int n = 1; n <= kNumSendBuses; ++n)
    {
        const auto i = juce::String(n);
        const auto prefix = busPrefix(n);
        const auto bus = (size_t) n - 1;
        const auto unit = linear(0.0f, 1.0f, 0.0f);
        // Index 0 is "Off", so the second slot starts without an effect. Its indices are one
        // higher than those of sendEffect for the same effect.
        sendSlotEffect[bus] =
            b.addChoice("SendSlotEffect" + i, 7, prefix + "Effect 2", choices::sendSlotEffectNames(), 0);
        sendSlotA[bus] = b.addFloat("SendSlotA" + i, 7, prefix + "A 2", unit, 0.5f, nullptr);
        sendSlotB[bus] = b.addFloat("SendSlotB" + i, 7, prefix + "B 2", unit, 0.5f, nullptr);
        // The two cuts start at opposite ends of their knobs, 0 and 1.
        sendLowCut[bus] = b.addFloat("SendLowCut" + i, 7, prefix + "Low cut", unit, 0.0f, nullptr);
        sendHighCut[bus] = b.addFloat("SendHighCut" + i, 7, prefix + "High cut", unit, 1.0f, nullptr);
    }

    for (int k = 5; k <= kNumLfos; ++k)
        makeLfo(k, 8);

    for (int n = 1; n <= kNumSendBuses; ++n)
    {
        const auto i = juce::String(n);
        const auto prefix = busPrefix(n);
        const auto bus = (size_t) n - 1;
        // -9 dB lies 31/46, or 0.674, of the way up the range, and 0.674 raised to the skew is
        // 0.5, the middle of the knob.
        const auto range = linear(-40.0f, 6.0f, 0.1f, kSendVolumeSkew);
        sendVolume[bus] = b.addFloat("SendVolume" + i, 8, prefix + "Volume", range, 0.0f, nullptr);
        sendSlotVolume[bus] = b.addFloat("SendSlotVolume" + i, 8, prefix + "Volume 2", range, 0.0f, nullptr);
    }

    // Pads count from 1 here, so code that indexes an array with this value must subtract 1.
    pad = b.addInt("Pad", 8, "Pad", 1, quillon::kNumPads, 1);

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto i = juce::String(t);
        const auto track = (size_t) t;
        // The braces bind this track's three member pointers by reference, and the call fills them
        // in.
        makeEqBand(choices::trackName(t) + " Bell ", "BellFreq" + i, "BellGain" + i, "BellQ" + i, 1000.0f, 2.0f, 9,
                   { bellFreq[track], bellGain[track], bellQ[track] });
    }

    const auto bandNames = choices::eqBandNames();
    for (int band = 0; band < kNumEqBands; ++band)
    {
        // The ID carries the band's index but the name comes from nameIndex: "EqxFreq2_0" is shown
        // as "KICK High shelf Freq".
        const auto& bandDefaults = kEqxBands[band];
        auto& out = eqBands[(size_t) band];
        // Tracks run inside bands, so the host lists one band for all the tracks before the next
        // band starts.
        for (int t = 0; t < kNumTracks; ++t)
        {
            const auto ids = juce::String(band) + "_" + juce::String(t);
            const auto track = (size_t) t;
            makeEqBand(trackPrefix(t) + bandNames[bandDefaults.nameIndex] + " ", "EqxFreq" + ids, "EqxGain" + ids,
                       "EqxQ" + ids, bandDefaults.defaultFreq, bandDefaults.defaultQ, 10,
                       { out.freq[track], out.gain[track], out.q[track] });
        }
    }
}
