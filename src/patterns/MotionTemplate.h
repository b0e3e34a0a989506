#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::motion
{
struct Point
{
    float x = 0.0f; // step position within the template, from 0
    float y = 0.0f; // value or offset in the parameter's units; NaN means no lock
};

// The movement of one lock parameter over a template.
struct Curve
{
    int param = 0; // lock parameter number 0..14
    bool relative = false; // y is an offset added to the track's base value
    bool hold = false; // each point's y holds until the next point, instead of a ramp
    std::vector<Point> points;

    // The lock byte of the curve at a step position within the template (0 = no lock).
    uint8_t lockValueAt(int position, float base) const;
};

// A named, reusable movement of one or more lock parameters over 1, 2, 4 or 8 bars.
struct Template
{
    std::string name;
    std::string group;
    int bars = 1;
    std::vector<Curve> curves;

    int lengthInSteps() const noexcept { return 16 * bars; }
};
} // namespace quillon::motion
