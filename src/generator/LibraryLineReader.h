#pragma once

#include <optional>
#include <string_view>

#include "generator/BeatLibraryRecords.h"

namespace quillon
{
// Reads one pattern line ("genre dense tension group bars" then track.step.offset.velocity hits).
// Gives nothing for a line with a bad head or without a single usable hit.
std::optional<PatternRecord> readPatternLine(std::string_view line);

// Reads what follows the 'P' (loop) or 'F' (fill) tag of a percussion line
// ("category genreMask levelMask n" then track.step.velocity.ratchets hits).
// Gives nothing for a bad head; a record without events is still returned.
std::optional<PercussionRecord> readPercussionLine(std::string_view afterTag, bool isLoop);
} // namespace quillon
