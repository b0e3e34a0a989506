#pragma once

#include <atomic>

namespace quillon
{
// The hand-shake through which a view learns the next MIDI note played, over the processor's
// `pitchListen` (the learn target) and `lastNoteOn` (the note the audio thread saw last).
// A view takes the target with its own code and gives it back only while it still holds it, so a
// view that stops never cancels another view's learning.
class NoteLearn
{
public:
    NoteLearn(std::atomic<int>& target, std::atomic<int>& learnedNote) noexcept;

    static constexpr int trackCode(int track) noexcept { return 0x100 | track; }
    static constexpr int padCode(int pad) noexcept { return 0x200 | pad; }

    // Forgets any note played before, then takes the target; a note already held does not count.
    void start(int code) noexcept;

    // Gives the target back when it still holds `code`; true when it did.
    bool release(int code) noexcept;

    bool holds(int code) const noexcept;

    // The note learned for `code`, or -1 while none has arrived or another view holds the target.
    int learnedNoteFor(int code) const noexcept;

private:
    std::atomic<int>& target;
    std::atomic<int>& learnedNote;
};
} // namespace quillon
