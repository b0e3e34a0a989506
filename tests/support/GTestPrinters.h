#pragma once

#include <ostream>

#include <juce_core/juce_core.h>

// Readable failure messages for the framework's text types.
namespace juce
{
inline void PrintTo(const String& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const StringArray& texts, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < texts.size(); ++i)
        *os << (i > 0 ? ", " : " ") << '"' << texts[i].toStdString() << '"';
    *os << " }";
}
} // namespace juce
