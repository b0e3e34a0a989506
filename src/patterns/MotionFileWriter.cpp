/*
 * Builds the whole text of a motion in memory before the target is touched, and deletes a saved
 * motion only once the file has passed every check.
 */
#include "patterns/MotionFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/UserFileWriter.h"

namespace quillon::motionfile
{
namespace
{
constexpr const char* kLineEnd = "\r\n";

std::string oneLine(std::string text)
{
    // Characters are replaced one for one, so a CR LF pair becomes two spaces.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// "%g" under any locale: a locale's decimal comma is put back to ".".
std::string shortNumber(float value)
{
    // "%g" keeps six significant digits, so 0.1234567 is written as 0.123457; its longest output
    // fits well within 32 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", (double) value);
    std::string result(text);
    std::replace(result.begin(), result.end(), ',', '.');
    return result;
}
} // namespace

std::string format(const motion::Template& motion)
{
    std::string text = std::string("KVMOTION 1") + kLineEnd;
    text += "name " + oneLine(motion.name) + kLineEnd;
    text += "group " + oneLine(motion.group) + kLineEnd;
    text += "bars " + std::to_string(motion.bars) + kLineEnd;
    for (const auto& curve : motion.curves)
    {
        // The field order must match what parseCurve reads: an absolute hold curve of parameter 3
        // begins "curve 3 0 1".
        text += "curve " + std::to_string(curve.param) + (curve.relative ? " 1" : " 0") + (curve.hold ? " 1" : " 0");
        for (const auto& point : curve.points)
            text += " " + shortNumber(point.x) + ":" + (std::isnan(point.y) ? std::string("x") : shortNumber(point.y));
        text += kLineEnd;
    }
    return text;
}

juce::Result write(const juce::File& target, const motion::Template& motion)
{
    const auto text = format(motion);
    return userfile::writeBytes(target, text.data(), text.size());
}

bool deleteSavedMotion(const juce::File& file, const juce::File& folder)
{
    if (! file.existsAsFile() || file.isSymbolicLink() || ! file.hasFileExtension("kvmotion")
        || file.getParentDirectory() != folder)
        return false;
    return file.deleteFile();
}
} // namespace quillon::motionfile
