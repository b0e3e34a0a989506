/*
 * Checks the text form of a motion template in both directions, the file operations around it, and
 * the building of a template from the locks in a block. The file tests share the template from
 * wobble(): format() gives the exact text, parse() reads it back, and what write() leaves on disk
 * is compared with format() again. The lock tests fill a LockBlock, pass its lanes to
 * motionFromLocks() and read the result as one line from describeCurves().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/LockParameters.h"
#include "model/LockTypes.h"
#include "patterns/MotionFileReader.h"
#include "patterns/MotionFileWriter.h"
#include "patterns/MotionFixtures.h"
#include "patterns/MotionFromLocks.h"
#include "support/LockBlock.h"
#include "support/ScopedNumericLocale.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
namespace
{
using namespace locks;
// As a point's y this means "no value": format() writes it as "x" and describeCurves() prints it
// as "nan".
const float noLock = std::numeric_limits<float>::quiet_NaN();

// One held relative curve with gaps and one linear absolute curve, so both settings of each flag
// get written. Two bars of 16 steps run from 0 to 31, so the last point sits on the final step.
motion::Template wobble()
{
    motion::Template motion;
    motion.name = "Wobble";
    motion.group = "USER";
    motion.bars = 2;
    motion.curves.push_back({ kLockPitch, true, true, { { 0, 3.0f }, { 1, noLock }, { 8, -2.5f }, { 9, noLock } } });
    motion.curves.push_back({ kLockDecay, false, false, { { 0, 0.05f }, { 31, 1.0f } } });
    return motion;
}

// The empty braces zero the array, so with these bases a relative value equals the lock's own
// value.
std::array<float, kNumLockParameters> bases() { return {}; }
} // namespace

TEST(MotionFileWriter, WritesTheFormatByteForByteAndTheReaderTakesItBack)
{
    // Stays in force until the test ends, so format() and parse() both run under it. The expected
    // text still has a point in "-2.5" and "0.05".
    test::ScopedNumericLocale comma;
    const auto text = motionfile::format(wobble());
    EXPECT_EQ(text, "KVMOTION 1\r\nname Wobble\r\ngroup USER\r\nbars 2\r\n"
                    "curve 0 1 1 0:3 1:x 8:-2.5 9:x\r\ncurve 2 0 0 0:0.05 31:1\r\n");

    const auto read = motionfile::parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, "Wobble");
    EXPECT_EQ(read->bars, 2);
    // Compared as text because NaN is unequal to itself, so comparing the gap points directly
    // would fail even after a perfect round trip.
    EXPECT_EQ(test::describeCurves(*read), test::describeCurves(wobble()));
}

TEST(MotionFileWriter, ANameCannotAddLines)
{
    auto motion = wobble();
    motion.name = "Evil\r\ncurve 5 0 0 0:6\nbars 8";
    const auto text = motionfile::format(motion);
    // Each line-break character becomes one space: "\r\n" leaves two and "\n" leaves one. The
    // injected "curve" and "bars" words stay on the name line, so the reader still finds 2 bars
    // and 2 curves.
    EXPECT_NE(text.find("name Evil  curve 5 0 0 0:6 bars 8\r\n"), std::string::npos) << text;
    const auto read = motionfile::parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bars, 2);
    EXPECT_EQ(read->curves.size(), 2u);
}

TEST(MotionFileWriter, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    test::TemporaryUserFolder user;
    const auto folder = user.root().getChildFile("motions");
    ASSERT_TRUE(folder.createDirectory());
    const auto target = folder.getChildFile("Wobble.kvmotion");
    ASSERT_TRUE(target.replaceWithText("old"));

    ASSERT_TRUE(motionfile::write(target, wobble()));
    EXPECT_EQ(target.loadFileAsString().toStdString(), motionfile::format(wobble()));
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
              1);
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1) << "a hidden leftover";
}

// The file chooser takes any name that fits; the temporary file beside it must not be longer.
TEST(MotionFileWriter, ANameOfTheLongestLengthIsWritten)
{
    test::TemporaryUserFolder user;
    const auto folder = user.root().getChildFile("motions");
    ASSERT_TRUE(folder.createDirectory());
    // 246 letters plus the 9 characters of ".kvmotion" make 255 bytes, the usual limit for one
    // file name.
    const auto target = folder.getChildFile(juce::String::repeatedString("w", 246) + ".kvmotion");
    ASSERT_EQ(target.getFileName().getNumBytesAsUTF8(), 255u);
    ASSERT_TRUE(motionfile::write(target, wobble()));
    EXPECT_EQ(target.loadFileAsString().toStdString(), motionfile::format(wobble()));
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1);
}

TEST(MotionFileWriter, AFailedWriteKeepsTheTargetAndReportsIt)
{
    test::TemporaryUserFolder user;
    // A regular file stands where the target's folder should be: nothing can be opened below it.
    const auto blocker = user.root().getChildFile("notAFolder");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    EXPECT_FALSE(motionfile::write(blocker.getChildFile("Wobble.kvmotion"), wobble()));

    // A folder at the target's name is never replaced, not even an empty one.
    const auto folder = user.root().getChildFile("m");
    const auto target = folder.getChildFile("Taken.kvmotion");
    ASSERT_TRUE(target.createDirectory());
    EXPECT_FALSE(motionfile::write(target, wobble()));
    EXPECT_TRUE(target.isDirectory());
    // Only files are counted, so the folder Taken.kvmotion does not show up; zero means that the
    // refused write left no temporary file beside it.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 0);
}

TEST(MotionFileWriter, DeletesOnlyARegularMotionFileInsideTheFolder)
{
    test::TemporaryUserFolder user;
    const auto folder = user.root().getChildFile("Motions");
    ASSERT_TRUE(folder.createDirectory());
    const auto outside = user.root().getChildFile("Outside.kvmotion");
    const auto wrongType = folder.getChildFile("Notes.txt");
    // The extension is right, but the file lies one level too deep: only direct children of the
    // folder may be deleted.
    const auto nested = folder.getChildFile("sub").getChildFile("Deep.kvmotion");
    const auto dir = folder.getChildFile("Dir.kvmotion");
    const auto link = folder.getChildFile("Link.kvmotion");
    ASSERT_TRUE(nested.getParentDirectory().createDirectory());
    for (const auto& f : { outside, wrongType, nested })
        ASSERT_TRUE(f.replaceWithText("x"));
    ASSERT_TRUE(dir.createDirectory());
    // The link has a fitting name inside the folder but leads to a file outside it, which must
    // survive the call below.
    ASSERT_TRUE(outside.createSymbolicLink(link, true));

    for (const auto& f : { outside, wrongType, nested, dir, link })
        EXPECT_FALSE(motionfile::deleteSavedMotion(f, folder)) << f.getFullPathName();
    for (const auto& f : { outside, wrongType, nested })
        EXPECT_TRUE(f.existsAsFile());
    EXPECT_TRUE(dir.isDirectory());

    // The extension matches in any case, so an upper-case one is deleted too.
    const auto mine = folder.getChildFile("Mine.KVMOTION");
    ASSERT_TRUE(mine.replaceWithText("x"));
    EXPECT_TRUE(motionfile::deleteSavedMotion(mine, folder));
    EXPECT_FALSE(mine.exists());
}

TEST(MotionFromLocks, PointsMarkEachChangeAndNoLockBetweenLocks)
{
    test::LockBlock block;
    const auto v = encodeLockValue(kLockDecay, 0.4f);
    block.at(2, kLockDecay, 16) = v;
    block.at(2, kLockDecay, 24) = v;
    block.at(3, kLockPan, 20) = encodeLockValue(kLockPan, 0.5f); // another track: not saved

    // Reading starts at step 16, so the locks at 16 and 24 become points 0 and 8. Each is followed
    // by a gap point, which keeps two equal locks from merging into one held value.
    const auto motion = motionFromLocks(block.lanes(), 2, 16, 1, bases());
    EXPECT_EQ(motion.group, "USER");
    EXPECT_EQ(motion.bars, 1);
    EXPECT_EQ(test::describeCurves(motion), "Decay abs hold 0:0.4 1:nan 8:0.4 9:nan");
}

TEST(MotionFromLocks, PitchAndVolumeAreSavedAgainstTheKnobButTheVolumeFloorStaysAbsolute)
{
    test::LockBlock block;
    block.at(0, kLockPitch, 0) = encodeLockValue(kLockPitch, 5.0f);
    block.at(0, kLockVolume, 0) = encodeLockValue(kLockVolume, -24.0f);
    block.at(0, kLockVolume, 1) = encodeLockValue(kLockVolume, -6.0f);
    auto base = bases();
    base[kLockPitch] = 2.0f;
    base[kLockVolume] = -3.0f;

    // Pitch is stored as 5 - 2 = 3 and the second Volume lock as -6 - (-3) = -3. The -24 lock is
    // stored unchanged, as subtracting the base would turn silence into -21.
    const auto motion = motionFromLocks(block.lanes(), 0, 0, 1, base);
    EXPECT_EQ(test::describeCurves(motion), "Pitch rel hold 0:3 1:nan | Volume rel hold 0:-24 1:-3 2:nan");
}

TEST(MotionFromLocks, StepsPastThePadAreNoLock)
{
    test::LockBlock block;
    block.at(1, kLockPan, 112) = encodeLockValue(kLockPan, -1.0f);
    // Four bars from step 112 would run to step 175. The lock at 112 becomes point 0, and one gap
    // point at 1 covers all that follows.
    const auto motion = motionFromLocks(block.lanes(), 1, 112, 4, bases());
    ASSERT_EQ(motion.curves.size(), 1u);
    EXPECT_EQ(test::describeCurves(motion), "Pan abs hold 0:-1 1:nan");
    EXPECT_EQ(motionfile::format(motion).find("curve 4 0 1 0:-1 1:x\r\n") != std::string::npos, true);

    // Tracks 12 and -1 yield a motion without curves, although the block does hold a lock on track
    // 1.
    EXPECT_TRUE(motionFromLocks(block.lanes(), 12, 0, 1, bases()).curves.empty());
    EXPECT_TRUE(motionFromLocks(block.lanes(), -1, 0, 1, bases()).curves.empty());
}
} // namespace quillon
