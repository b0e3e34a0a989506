#include "engine/samples/SampleTablePaths.h"

#include "engine/csound/Csound.h"
#include "model/Sizes.h"

namespace quillon
{
namespace
{
bool isAsciiLetter(juce::juce_wchar c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

juce::String layerPrefix(int track, int layer) { return "t" + juce::String(track) + "_s" + juce::String(layer) + "_"; }
} // namespace

// Track 2, layer 3 gives 2 * 8 + 3 + 1 = 20; the + 1 keeps table 0 out of use.
int sampleTableNumber(int track, int layer) noexcept { return track * kNumSampleLayers + layer + 1; }

bool isSafeScorePath(const juce::String& path) noexcept
{
    const auto length = path.length();
    for (int i = 0; i < length; ++i)
    {
        const auto c = path[i];
        if (isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '-' || c == '.' || c == '/' || c == ':')
            continue;
        // Refusing a trailing space here also keeps path[i + 1] below inside the string.
        if (c != ' ' || i == length - 1)
            return false;

        const auto next = path[i + 1];
        if (next == ' ')
            return false;
        // "Room 2.wav" is refused, while "Room b.wav" and "Kick 2.wav" pass.
        if (i > 0 && (path[i - 1] == 'm' || path[i - 1] == 'n') && ! (isAsciiLetter(next) || next == '_'))
            return false;
    }
    return true;
}

juce::String sanitisedBaseName(const juce::File& file)
{
    auto name = file.getFileNameWithoutExtension();
    juce::String out;
    out.preallocateBytes((size_t) name.getNumBytesAsUTF8());
    // Different names can end up alike: "a b" and "a_b" both give "a_b", so the callers' prefixes,
    // not this name, keep tracks and layers apart.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        out += (isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_') ? c : (juce::juce_wchar) '_';
    }
    return out;
}

juce::File conversionTarget(const juce::File& folder, int track, int layer, const juce::File& source)
{
    return folder.getChildFile(layerPrefix(track, layer) + sanitisedBaseName(source) + "_conv.wav");
}

juce::File exportConversionTarget(const juce::File& folder, int track, const juce::File& source)
{
    return folder.getChildFile("t" + juce::String(track) + "_export_" + sanitisedBaseName(source) + "_conv.wav");
}

juce::File retryConversionTarget(const juce::File& folder, int track, const juce::File& source)
{
    return folder.getChildFile("t" + juce::String(track) + "_retry_" + sanitisedBaseName(source) + "_conv.wav");
}

juce::File aliasTarget(const juce::File& folder, int track, int layer, const juce::File& source)
{
    const bool wav = source.getFileExtension().equalsIgnoreCase(".wav");
    return folder.getChildFile(layerPrefix(track, layer) + sanitisedBaseName(source) + (wav ? "_src.wav" : "_src.aif"));
}

juce::String sampleTableStatement(int table, const juce::String& path)
{
    return "f " + juce::String(table) + " 0 0 1 \"" + path + "\" 0 0 0";
}

bool fitsScoreStatement(int table, const juce::String& path)
{
    // The path goes into the statement unescaped, so its check comes first; the strict < leaves a
    // byte for the terminating null, which the byte count omits.
    return isSafeScorePath(path)
           && sampleTableStatement(table, path).getNumBytesAsUTF8() < (size_t) Csound::scoreStringSize;
}
} // namespace quillon
