/*
 * Decides from the words of a path which drum a sound is. The path is cut into components and each
 * component into lower-case tokens, which are matched against a table of words to give each
 * category a weighted score. Corrections then follow in a fixed order: open hats take over the hat
 * score, a kick score that rests on "bass" alone is dropped for melodic or loop names, and the
 * best category is weighed against the tom score. The tom's size is looked up last, once a tom has
 * won.
 */
#include "kits/DrumNameClassification.h"

#include <array>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "kits/DrumCategory.h"

namespace quillon
{
namespace
{
using Tokens = std::vector<std::string>;

// The two lists match differently. A word may sit anywhere in a token, so "kickdrum" matches
// "kick"; an abbreviation is too short for that and must be the whole token, so "bd2" matches "bd"
// but "bdx" does not.
struct CategoryWords
{
    std::initializer_list<const char*> words; // contained in a token
    std::initializer_list<const char*> abbreviations; // a whole token, digits may follow
};

// Indexed by category 0..12.
const std::array<CategoryWords, kNumDrumCategories> kCategoryWords { {
    { { "kick", "bass", "kik" }, { "bd", "kck", "kd" } },
    { { "rimshot", "sidestick" }, { "rim", "rs", "stick" } },
    { { "snare", "snr" }, { "sd", "sn" } },
    { { "clap", "snap" }, { "cp", "clp" } },
    { { "hihat", "hat" }, { "hh", "chh", "ch" } },
    { { "openhat" }, { "oh", "ohh" } },
    { {}, {} },
    { {}, {} },
    { {}, {} },
    { { "ride" }, { "rd" } },
    { { "crash", "cymbal", "splash", "china" }, { "cy", "cym", "cr" } },
    { { "cabasa", "shaker", "tamb", "conga", "bongo", "cowbell", "clave", "block", "maraca", "guiro", "triangle",
        "agogo", "timbale", "perc" },
      { "shk", "cb" } },
    { { "tomtom", "floortom", "lowtom", "midtom", "hitom", "hightom", "lotom" }, { "tom", "tm" } },
} };

// Found anywhere in a token of the file name or its folder; the folders above are not tested for
// these.
const std::initializer_list<const char*> kNonDrumWords { "loop", "bpm",   "vocal",  "vox",   "chord", "pad",
                                                         "lead", "synth", "melody", "pluck", "arp",   "stab" };

bool isAsciiLetterOrDigit(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLower(char c) noexcept { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Runs of ASCII letters and digits, lower-cased, also broken where a lower-case letter is
// followed by an upper-case one ("SynthKick" gives synth and kick).
Tokens tokensOf(const std::string& component)
{
    Tokens tokens;
    std::string current;
    for (size_t i = 0; i < component.size(); ++i)
    {
        const char c = component[i];
        if (! isAsciiLetterOrDigit(c))
        {
            if (! current.empty())
                tokens.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // token starts.
            current.clear();
            continue;
        }
        // A token in progress means i is at least 1, so reading component[i - 1] stays in range. A
        // run of capitals is not broken: "BDKick" gives the one token "bdkick".
        if (! current.empty() && isUpper(c) && isLower(component[i - 1]))
        {
            tokens.push_back(std::move(current));
            current.clear();
        }
        current += (char) std::tolower((unsigned char) c);
    }
    if (! current.empty())
        tokens.push_back(std::move(current));
    return tokens;
}

bool contains(const std::string& token, const char* word) { return token.find(word) != std::string::npos; }

// The abbreviation alone or followed only by digits.
bool isAbbreviation(const std::string& token, const std::string& abbreviation)
{
    // compare stops at the end of a shorter token, which then counts as different, so the loop
    // below starts within the token or at its end.
    if (token.compare(0, abbreviation.size(), abbreviation) != 0)
        return false;
    for (size_t i = abbreviation.size(); i < token.size(); ++i)
        if (token[i] < '0' || token[i] > '9')
            return false;
    return true;
}

bool anyToken(const Tokens& tokens, std::initializer_list<const char*> words,
              std::initializer_list<const char*> abbreviations)
{
    for (const auto& token : tokens)
    {
        for (const auto* word : words)
            if (contains(token, word))
                return true;
        for (const auto* abbreviation : abbreviations)
            if (isAbbreviation(token, abbreviation))
                return true;
    }
    return false;
}

std::vector<Tokens> componentTokens(const std::string& path)
{
    // Starts with one empty component, so back() is valid from the first character on. A leading
    // slash leaves an empty component, which yields no tokens and scores nothing.
    std::vector<std::string> components(1);
    for (const char c : path)
    {
        if (c == '/' || c == '\\')
            components.emplace_back();
        else
            components.back() += c;
    }
    auto& name = components.back();
    // Cuts at the last dot of the file name alone: "Kick.01.wav" keeps "Kick.01", and dots in
    // folder names stay.
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);

    std::vector<Tokens> tokens;
    for (const auto& component : components)
        tokens.push_back(tokensOf(component));
    return tokens;
}

// The size of a tom from the tokens of its file name and folder: 6, 7, 8 or still 12.
int tomSize(const Tokens& nearTokens)
{
    // Tested in the order low, mid, high, and the first hit wins. Single letters count as whole
    // tokens here, so "Tom L2" is a low tom; that is acceptable because the sound is already known
    // to be a tom.
    if (anyToken(nearTokens, { "low", "floor" }, { "low", "lo", "floor", "lt", "l" }))
        return kLowTomTrack;
    if (anyToken(nearTokens, { "mid" }, { "mid", "md", "mt", "m" }))
        return kMidTomTrack;
    if (anyToken(nearTokens, { "high" }, { "hi", "high", "ht", "h" }))
        return kHighTomTrack;
    return kUnsizedTomCategory;
}
} // namespace

DrumNameMatch classifyDrumName(const std::string& path)
{
    if (path.empty())
        return {};

    const auto components = componentTokens(path);
    const size_t last = components.size() - 1;

    std::array<int, kNumDrumCategories> score {};
    for (size_t c = 0; c < components.size(); ++c)
    {
        // A category gains a component's weight once, however many of its words match there.
        // "Drums/Snares/Kick 01.wav" gives kick 4 and snare 2, so the file name wins; several
        // folders above can add up.
        const int weight = c == last ? 4 : (c + 1 == last ? 2 : 1);
        for (int category = 0; category < kNumDrumCategories; ++category)
        {
            const auto& words = kCategoryWords[(size_t) category];
            if (anyToken(components[c], words.words, words.abbreviations))
                score[(size_t) category] += weight;
        }
    }

    const auto& nameTokens = components[last];
    Tokens nearTokens = nameTokens;
    if (last > 0)
        nearTokens.insert(nearTokens.end(), components[last - 1].begin(), components[last - 1].end());

    const bool nonDrum = anyToken(nearTokens, kNonDrumWords, {});

    // The whole hat score moves to open hat, so both spellings compete as one category. "Closed"
    // in the file name blocks this: "Open Hats/Closed Hat 01.wav" keeps its 4 + 2 = 6 as a plain
    // hat.
    auto& hat = score[4];
    if (hat > 0 && anyToken(nearTokens, { "open", "opn" }, { "o" }) && ! anyToken(nameTokens, { "closed", "clsd" }, {}))
    {
        score[5] += hat;
        hat = 0;
    }

    // "bass" scores as a kick but also names melodic sounds. "Bass Loop 01.wav" has no real kick
    // word, so its 4 points are dropped and it ends up rejected, while "Kick Loop.wav" stays a
    // kick. The lists below are the kick row of the table without "bass" and must keep step with
    // it.
    auto& kick = score[0];
    if (nonDrum && kick > 0)
    {
        bool saysKick = false;
        for (const auto& tokens : components)
            saysKick = saysKick || anyToken(tokens, { "kick", "kik" }, { "bd", "kck", "kd" });
        if (! saysKick)
            kick = 0;
    }

    // The strict comparison leaves a tie with the lower index: "Kick Snare 01.wav" scores 4 for
    // both and is a kick. Categories 6 to 8 have no words and cannot win here; sized toms come
    // from the tom score.
    int best = -1;
    for (int category = 0; category < kUnsizedTomCategory; ++category)
        if (score[(size_t) category] > 0 && (best < 0 || score[(size_t) category] > score[(size_t) best]))
            best = category;

    // A tom has to beat the best other category outright, so a tie such as "Conga Tom" goes to the
    // conga's category.
    const int tom = score[kUnsizedTomCategory];
    if (tom > 0 && (best < 0 || tom > score[(size_t) best]))
        return { tomSize(nearTokens), true };
    if (best >= 0)
        return { best, true };
    // Reached when no category scored: a non-drum word makes this a rejection, otherwise the name
    // leaves the question open.
    return { -1, nonDrum };
}
} // namespace quillon
