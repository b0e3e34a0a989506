#pragma once

#include <functional>

#include <juce_core/juce_core.h>

// The one way a user's file is written: into a hidden temporary file beside the target, every
// write and the final size checked and the file synced, then renamed over the target. On any
// failure the target is left exactly as it was and the temporary file is removed. Not for the
// audio thread.
namespace quillon::userfile
{
// Writes what `produce` puts into the stream; `produce` returns false to give up. A failure's
// text names the file and ends with the reason ("Cannot write /x/Keep.kvtpreset: no space left on
// the disk"). A file that is there and read-only is never replaced.
juce::Result write(const juce::File& target, const std::function<bool(juce::OutputStream&)>& produce);

juce::Result writeBytes(const juce::File& target, const void* data, size_t numBytes);

// The text as UTF-8, without a byte order mark.
juce::Result writeText(const juce::File& target, const juce::String& text);

// Copies the regular file `source` onto `target`: the whole file, or a failure (a source that ends
// early or changes its size while it is read fails too).
juce::Result copy(const juce::File& source, const juce::File& target);

// The same, but fails rather than replace anything already at `target`.
juce::Result copyWithoutReplacing(const juce::File& source, const juce::File& target);

// The longest file name, in bytes of UTF-8, that the usual file systems take.
inline constexpr size_t kMaxFileNameBytes = 255;

// True for the name of a temporary file of these writes (hidden, and short whatever the target's
// name, so that every name that fits as a file can be written).
bool isTemporaryName(const juce::String& fileName);

// The reason alone of a failure of these writes ("no space left on the disk"), for a message that
// names the file its own way; any other text whole.
juce::String reasonOf(const juce::Result& failure);

// Removes the temporary files of these writes in `folder` (not below it) that nothing has written
// to for `minimumAge`: left by a save that was killed. Links and other files are left alone.
// Returns how many went.
int removeStaleTemporaryFiles(const juce::File& folder, juce::RelativeTime minimumAge);
} // namespace quillon::userfile
