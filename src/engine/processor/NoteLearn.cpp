/*
 * Passes a learn request and its note between threads through two shared atomics, with target 0
 * meaning nobody is learning.
 */
#include "engine/processor/NoteLearn.h"

namespace quillon
{
NoteLearn::NoteLearn(std::atomic<int>& t, std::atomic<int>& n) noexcept : target(t), learnedNote(n) {}

void NoteLearn::start(int code) noexcept
{
    learnedNote.store(-1);
    target.store(code);
}

bool NoteLearn::release(int code) noexcept
{
    int expected = code;
    // Compares and clears in one step, so a target another view has just taken stays.
    return target.compare_exchange_strong(expected, 0);
}

bool NoteLearn::holds(int code) const noexcept { return target.load() == code; }

int NoteLearn::learnedNoteFor(int code) const noexcept { return holds(code) ? learnedNote.load() : -1; }
} // namespace quillon
