#pragma once

namespace quillon::engine
{
// One "i" statement built in place: p-fields in the shortest form that reads back exactly, "." as
// the decimal point whatever the locale, no allocation. Sized like an engine score string.
class ScoreEventText
{
public:
    static constexpr int capacity = 512;

    ScoreEventText() noexcept;

    // Appends one p-field. A field that would not fit marks the text incomplete.
    ScoreEventText& add(double value) noexcept;

    const char* get() const noexcept { return text; }
    int length() const noexcept { return size; }
    bool isComplete() const noexcept { return ! overflowed; }

private:
    char text[capacity];
    int size = 0;
    bool overflowed = false;
};
} // namespace quillon::engine
