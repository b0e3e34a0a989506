/*
 * Checks the names of MIDI notes 0 to 127, with the octave of middle C as an optional argument;
 * numbers outside that range give an empty name.
 */
#include <gtest/gtest.h>

#include "model/NoteNames.h"

namespace quillon
{
TEST(NoteNames, SharpNamesWithMiddleCInOctaveThree)
{
    struct Case
    {
        int note;
        const char* name;
    };
    // Note 36 lies two octaves below 60, so it is C1 here and C2 when middle C is C4.
    const Case cases[] = {
        { 36, "C1" },  { 60, "C3" },  { 61, "C#3" }, { 0, "C-2" }, { 11, "B-2" },
        { 127, "G8" }, { 70, "A#3" }, { -1, "" },    { 128, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(noteName(c.note), c.name) << c.note;

    EXPECT_EQ(noteName(60, 4), "C4") << "the keyboard's own octave for middle C";
    EXPECT_EQ(noteName(36, 4), "C2");
}
} // namespace quillon
