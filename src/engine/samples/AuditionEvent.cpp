/*
 * Builds the score line that plays one sample once, and works out how long it lasts. The region's
 * fractions are clamped and turned into frame bounds, which are written only when the region is
 * trimmed, reversed or looped; otherwise those fields stay zero. The duration is chosen alongside
 * and goes into both the note and the returned event.
 */
#include "engine/samples/AuditionEvent.h"

#include <cmath>

#include "engine/csound/Csound.h"
#include "engine/samples/SampleTablePaths.h"
#include "model/NumberText.h"

namespace quillon
{
namespace
{
constexpr int maxNoteLength = 510;
constexpr int lockFields = 15;
constexpr double loopSeconds = 2.0;
constexpr double emptySeconds = 1.0;
} // namespace

AuditionEvent makeAuditionEvent(int track, int layer, int frames, const TrackRegion& region)
{
    const double s0 = region.start;
    const double e0 = region.end;
    const bool reverse = (region.flags & TrackRegion::reverse) != 0;
    const bool loop = (region.flags & TrackRegion::loop) != 0;

    const double s = juce::jlimit(0.0, 0.995, s0);
    // Keeps at least 0.005 of the sample: a region of 0.5 to 0.5 over 1000 frames becomes frames
    // 500 to 505.
    const double e = e0 < s + 0.005 ? s + 0.005 : juce::jmin(e0, 1.0);
    const double f0 = std::floor(s * frames);
    const double f1 = juce::jmax(std::round(e * frames), f0 + 1.0);

    double p6 = 0.0, p7 = 0.0, p8 = 0.0, p9 = 0.0;
    double seconds = emptySeconds;
    // Tests the region as given, not the clamped bounds.
    const bool trimmed = s0 != 0.0 || e0 != 1.0;

    if (frames > 0 && (trimmed || reverse || loop))
    {
        p6 = f0;
        p7 = f1;
        p8 = reverse ? 1.0 : 0.0;
        p9 = loop ? 1.0 : 0.0;
        seconds = loop                   ? loopSeconds
                  : (trimmed || reverse) ? (f1 - f0) / Csound::engineRate
                                         : frames / Csound::engineRate;
    }
    else if (frames > 0)
    {
        seconds = frames / Csound::engineRate;
    }

    const int instrument = track + 2;
    AuditionEvent event;
    event.seconds = seconds;

    using numbertext::formatFixed;
    auto& note = event.note;
    note << "i " << instrument << " 0 " << formatFixed(seconds, 6) << " 1.0 " << sampleTableNumber(track, layer) << " "
         << formatFixed(p6, 0) << " " << formatFixed(p7, 0) << " " << formatFixed(p8, 0) << " " << formatFixed(p9, 0)
         << " " << formatFixed(0.0, 6);
    // Ten fields precede these; fifteen zeros make 25.
    for (int i = 0; i < lockFields && note.length() < maxNoteLength; ++i)
        note << " 0";
    return event;
}
} // namespace quillon
