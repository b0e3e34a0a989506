/*
 * Writes the chosen sounds into a kit's Track elements in two passes. The first finds the loudest
 * chosen sound, whose level the second needs as its 0 dB reference, so the passes cannot be
 * joined. The second finds each element's sound by its "index" attribute, not by its position, and
 * changes the element only once its sample file is known.
 */
#include "kits/import/ImportCommit.h"

#include <cmath>

#include "model/NumberText.h"

namespace quillon::kitimport
{
namespace
{
// A track volume of -24 dB or less is the volume parameter's silence, so the quietest imported
// sound stays just above it instead of being muted.
constexpr double quietestVolumeDb = -23.9;

const Sound* chosenSound(const std::array<int, kNumTracks>& chosen, const std::vector<Sound>& sounds, int track)
{
    if (track < 0 || track >= kNumTracks)
        return nullptr;
    const auto index = chosen[static_cast<std::size_t>(track)];
    return index >= 0 && index < static_cast<int>(sounds.size()) ? &sounds[static_cast<std::size_t>(index)] : nullptr;
}

void writeRegion(juce::XmlElement& track, const Sound& sound)
{
    // Start stops at 0.995 so that the shortest region, 0.005, still fits before the file's end:
    // 0.999 becomes 0.995 to 1. The check against 1 below catches a float sum that lands just
    // above it.
    const auto start = static_cast<float>(juce::jlimit(0.0, 0.995, sound.startNorm));
    auto end = static_cast<float>(sound.endNorm);
    if (end < start + 0.005f)
        end = start + 0.005f;
    if (end > 1.0f)
        end = 1.0f;

    // A whole, forward sound is stored as no attribute at all, so a region left from the track's
    // former sample has to be removed.
    if (sound.reverse || start != 0.0f || end != 1.0f)
        track.setAttribute("region", numbertext::formatFixed(start, 6) + " " + numbertext::formatFixed(end, 6) + " "
                                         + (sound.reverse ? "1" : "0") + " 0");
    else
        track.removeAttribute("region");
}
} // namespace

double pitchValueOf(double tuningSemitones)
{
    // The falling side is doubled because an octave down only loses half the gain: +7 semitones is
    // gain 1.498 and gives 0.498, -7 is gain 0.667 and gives about -0.665.
    const auto gain = std::pow(2.0, juce::jlimit(-12.0, 12.0, tuningSemitones) / 12.0);
    return gain >= 1.0 ? gain - 1.0 : 2.0 * (gain - 1.0);
}

int applyImportToKitXml(juce::XmlElement& kit, const std::array<int, kNumTracks>& chosen,
                        const std::vector<Sound>& sounds, ImportedSampleFiles& files, bool useLevels)
{
    auto reference = -1000.0;
    for (int t = 0; t < kNumTracks; ++t)
        if (const auto* sound = chosenSound(chosen, sounds, t))
            reference = std::max(reference, sound->volumeDb);

    int written = 0;
    for (auto* track : kit.getChildWithTagNameIterator("Track"))
    {
        const auto* sound = chosenSound(chosen, sounds, track->getIntAttribute("index", -1));
        if (sound == nullptr)
            continue;

        const auto file = files.fileFor(*sound);
        if (file == juce::File())
            continue;

        track->removeAttribute("sample");
        track->setAttribute("path", file.getFullPathName());
        writeRegion(*track, *sound);
        if (useLevels)
        {
            // The loudest sound gets 0 dB and the others keep their distance: with a reference of
            // -3, a sound at -9 is written as -6.
            track->setAttribute("volume",
                                juce::String(juce::jlimit(quietestVolumeDb, 6.0, sound->volumeDb - reference)));
            track->setAttribute("pan", juce::String(juce::jlimit(-1.0, 1.0, sound->pan)));
            track->setAttribute("pitch", juce::String(pitchValueOf(sound->tuning)));
        }
        ++written;
    }
    return written;
}
} // namespace quillon::kitimport
