#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "model/LockParameters.h"
#include "patterns/FactoryMotions.h"

namespace quillon::test
{
// The factory template of that name and length.
inline const motion::Template& factoryMotion(const std::string& name, int bars)
{
    for (const auto& motion : motion::factoryTemplates())
        if (motion.name == name && motion.bars == bars)
            return motion;
    throw std::runtime_error("no factory motion " + name);
}

// The curves as one line, "Pan abs lin 0:-1 15:1", curves joined by " | "; a point without a
// value shows as "nan".
inline std::string describeCurves(const motion::Template& motion)
{
    std::string text;
    for (const auto& curve : motion.curves)
    {
        if (! text.empty())
            text += " | ";
        text += locks::lockParameter(curve.param).name;
        text += curve.relative ? " rel" : " abs";
        text += curve.hold ? " hold" : " lin";
        for (const auto& point : curve.points)
        {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, " %g:%g", (double) point.x, (double) point.y);
            text += buffer;
        }
    }
    return text;
}

// Name, group, bars and curves: "Wobble|USER|1|Pan abs hold 0:-0.5 8:0.5".
inline std::string describeMotion(const motion::Template& motion)
{
    return motion.name + "|" + motion.group + "|" + std::to_string(motion.bars) + "|" + describeCurves(motion);
}
} // namespace quillon::test
