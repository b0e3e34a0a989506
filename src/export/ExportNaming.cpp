/*
 * Formats numbers and track names and joins them into an export's file name. The name shows the
 * tempo through formatNumber, while the content key uses sixDigits, so 120 and 120.001 both read
 * "120" in the name but differ in the key. The fingerprint part then tells the two files apart.
 */
#include "export/ExportNaming.h"

#include <array>
#include <cmath>
#include <locale>
#include <sstream>

#include "model/NumberText.h"
#include "model/Sizes.h"

namespace quillon
{
std::string formatNumber(double value)
{
    if (! std::isfinite(value))
        return "0";

    const double whole = std::round(value);
    // 119.996 lies 0.004 from 120 and gives "120"; 92.5 goes on to "92.50" and loses its zero
    // below. The size bound keeps the cast within long long.
    if (std::abs(value - whole) < 0.005 && std::abs(whole) < 9.0e15)
        return std::to_string((long long) whole);

    auto text = numbertext::formatFixed(value, 2).toStdString();
    while (! text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}

std::string sixDigits(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(6);
    out << value;
    return out.str();
}

std::string stemName(int track, bool withSends)
{
    static constexpr std::array<const char*, kNumTracks> names { "Kick",    "Rim",     "Snare",  "Clap",
                                                                 "Hat",     "OpenHat", "LowTom", "MidTom",
                                                                 "HighTom", "Ride",    "Crash",  "Cabasa" };
    if (track < 0 || track >= kNumTracks)
        return "Track";
    std::string name = names[(size_t) track];
    if (! withSends)
        name += "-Dry";
    return name;
}

std::string jobStemName(int track, bool withSends)
{
    // Any negative track counts as the mix, so "Track" comes back from here only for 12 and up.
    return track < 0 ? std::string("Mix") : stemName(track, withSends);
}

juce::String exportFileName(int beat, double tempo, const std::string& stem, uint64_t fingerprint,
                            const char* extension)
{
    // Pads count from 0 inside the program, so beat 0 is named "Pad01".
    juce::String name =
        "Korvanta_Pad" + juce::String(beat + 1).paddedLeft('0', 2) + "_" + juce::String(formatNumber(tempo)) + "bpm";
    if (! stem.empty())
        name << "_" << juce::String(stem);
    // The hex text has no leading zeros of its own; padding keeps this part at sixteen digits even
    // for a small value.
    name << "_" << juce::String::toHexString(fingerprint).paddedLeft('0', 16)
         << juce::String(extension != nullptr ? extension : "");
    return name;
}
} // namespace quillon
