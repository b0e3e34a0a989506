#include "ui/shell/help/HelpTexts.h"

#include <cstring>
#include <deque>
#include <string>

#include "model/EmbeddedResources.h"
#include "model/KeyNames.h"

namespace quillon
{
namespace
{
// The rows point into these strings, which never move once the table is built.
struct HelpTable
{
    std::deque<std::string> strings;
    std::vector<HelpEntry> rows;
};

// The resource holds one row per line: the key, a tab, the text. "\n" in a text stands for a
// line break (a title line). Empty lines and lines starting with "#" are comments.
HelpTable readHelpTable()
{
    HelpTable table;
    const auto bytes = readEmbeddedResource("help_texts_txt_sealed");
    const std::string all(static_cast<const char*>(bytes.getData()), bytes.getSize());

    std::size_t start = 0;
    while (start < all.size())
    {
        auto end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        if (! line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;

        std::string text;
        for (std::size_t i = tab + 1; i < line.size(); ++i)
        {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n')
            {
                text += '\n';
                ++i;
            }
            else
                text += line[i];
        }
        const auto& key = table.strings.emplace_back(line.substr(0, tab));
        const auto& storedText = table.strings.emplace_back(std::move(text));
        table.rows.push_back({ key.c_str(), key.size(), storedText.c_str() });
    }
    return table;
}

const HelpTable& table()
{
    static const HelpTable instance = readHelpTable();
    return instance;
}
} // namespace

const std::vector<HelpEntry>& helpTexts() { return table().rows; }

juce::String helpText(const char* key, std::size_t keyLength)
{
    if (key == nullptr)
        return {};
    // A plain walk: lengths first, so most rows are passed over without comparing bytes.
    for (const auto& row : helpTexts())
        if (row.keyLength == keyLength && std::memcmp(row.key, key, keyLength) == 0)
            return withPlatformKeyNames(juce::String::fromUTF8(row.text));
    return {};
}

juce::String helpText(const char* key) { return helpText(key, key != nullptr ? std::strlen(key) : 0); }

juce::String helpText(const juce::String& key)
{
    const auto utf8 = key.toRawUTF8();
    return helpText(utf8, std::strlen(utf8));
}
} // namespace quillon
