#pragma once

#include "engine/csound/ControlChannelSetter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

    explicit RecordingChannelSetter(size_t capacity = 1024) { writes.reserve(capacity); }

    void setControlChannel(const char* name, double value) noexcept override
    {
        if (writes.size() < writes.capacity())
            writes.push_back({ name, value });
        else
            ++overflow;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& w : writes)
            result.emplace_back(w.name);
        return result;
    }

    // Every write as (name, value), in order.
    using Written = std::vector<std::pair<std::string, double>>;
    Written written() const
    {
        Written result;
        for (const auto& w : writes)
            result.emplace_back(w.name, w.value);
        return result;
    }

    // The last value written to `name`, or `fallback` when it was not written.
    double valueOf(const std::string& name, double fallback = -12345.0) const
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

// The writes were these names in this order, with these values to within 1e-5.
inline void expectWritten(const RecordingChannelSetter& engine, const RecordingChannelSetter::Written& expected)
{
    const auto got = engine.written();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].first, expected[i].first);
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-5) << got[i].first;
    }
}
} // namespace quillon::test
