#pragma once

#include "engine/csound/ControlChannelSetter.h"

#include <string>
#include <vector>

namespace quillon::test
{
// Records every control-channel write in order. Room for `capacity` writes is reserved up front so
// that recording never allocates; writes beyond it are counted as overflow, not stored.
class RecordingChannelSetter final : public quillon::ControlChannelSetter
{
public:
    struct Write
    {
        const char* name;
        double value;
    };

    explicit RecordingChannelSetter (size_t capacity = 1024) { writes.reserve (capacity); }

    void setControlChannel (const char* name, double value) noexcept override
    {
        if (writes.size() < writes.capacity())
            writes.push_back ({ name, value });
        else
            ++overflow;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& w : writes)
            result.emplace_back (w.name);
        return result;
    }

    // The last value written to `name`, or `fallback` when it was not written.
    double valueOf (const std::string& name, double fallback = -12345.0) const
    {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (name == it->name)
                return it->value;
        return fallback;
    }

    void clear() noexcept { writes.clear(); }

    std::vector<Write> writes;
    int overflow = 0;
};
} // namespace quillon::test
