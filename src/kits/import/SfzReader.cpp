/*
 * Turns an SFZ preset's text into zones. readSfzZones strips comments, lifts out the #define
 * directives, replaces the defined names and only then looks for tokens, each step working on the
 * text the one before it left. walkTokens finds headers and opcodes and hands them to TokenWalk,
 * which keeps one opcode set per header level. When a header follows a region, or the text ends,
 * readSfzOpcodes merges those sets into one zone. Input that is refused leaves as a ParseError.
 */
#include "kits/import/SfzReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kits/import/CancelCheck.h"
#include "kits/import/ExsReader.h"
#include "kits/import/ParseError.h"
#include "kits/import/PresetBytes.h"
#include "model/NumberText.h"

namespace quillon::kitimport
{
namespace
{
// Defines may make each other grow; past this many bytes scanned while replacing them the preset
// is refused rather than left to run for minutes.
constexpr std::size_t maxDefineScanBytes = std::size_t(1) << 30;

// The opcodes a region reads; only these are merged across the levels.
const char* const regionOpcodeNames[] = { "sample",         "key",    "lokey", "hikey",        "pitch_keycenter",
                                          "pitch_keytrack", "lovel",  "hivel", "volume",       "pan",
                                          "transpose",      "tune",   "pitch", "offset",       "end",
                                          "direction",      "off_by", "group", "seq_position", "trigger" };

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string lowerAscii(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string withForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

juce::String toText(const std::string& bytes) { return textFromBytes(bytes.data(), bytes.size()); }

std::string withoutComments(const std::string& text, CancelCheck& cancel)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        cancel.step();
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            // The line break itself is kept, so words on either side of a comment stay apart.
            const auto lineEnd = text.find('\n', i);
            i = lineEnd == std::string::npos ? text.size() : lineEnd;
            continue;
        }
        out += text[i++];
    }
    return out;
}

using Defines = std::vector<std::pair<std::string, std::string>>;

// Takes "#define $KEY 36" out of the text and stores the pair "$KEY", "36".
std::string withoutDefines(const std::string& text, Defines& defines, CancelCheck& cancel)
{
    static const std::string directive = "#define";
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(directive); at != std::string::npos; at = text.find(directive, from))
    {
        cancel.step();
        out.append(text, from, at - from);
        auto position = at + directive.size();
        auto name = readWord(text, position);
        auto value = readWord(text, position);
        if (! name.empty() && name[0] == '$')
            defines.emplace_back(std::move(name), std::move(value));
        from = position;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string withDefinesReplaced(std::string text, Defines defines, CancelCheck& cancel)
{
    // Longer names go first, or $KICK would eat the start of $KICK2. The stable sort lets the
    // earlier of two defines with one name win, since its pass normally uses up the name.
    std::stable_sort(defines.begin(), defines.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });

    std::size_t scanned = 0;
    for (const auto& [name, value] : defines)
    {
        cancel.now();
        // Each define costs a scan of the whole text as it stands: 1024 defines over an unchanging
        // 1 MiB reach the limit exactly, one more is refused.
        scanned += text.size();
        if (scanned > maxDefineScanBytes)
            throw ParseError("too many defines");

        auto at = text.find(name);
        if (at == std::string::npos)
            continue;

        std::string out;
        std::size_t from = 0;
        // The search runs over the old text, not over `out`, so a value that contains its own name
        // cannot loop; names in it that sort later are replaced in their own pass.
        for (; at != std::string::npos; at = text.find(name, from))
        {
            cancel.step();
            out.append(text, from, at - from);
            out += value;
            from = at + name.size();
            if (out.size() > maxPresetBytes)
                throw ParseError("too large after its defines");
        }
        out.append(text, from, std::string::npos);
        if (out.size() > maxPresetBytes)
            throw ParseError("too large after its defines");
        text = std::move(out);
    }
    return text;
}

struct Token
{
    bool isHeader = false;
    std::string name;
    std::size_t start = 0;
    std::size_t valuePosition = 0;
};

// Gives null for other headers and for the empty name in force before the first header;
// TokenWalk::take then drops their opcodes.
SfzOpcodes* setOf(SfzLevels& levels, const std::string& header)
{
    if (header == "control")
        return &levels.control;
    if (header == "global")
        return &levels.global;
    if (header == "master")
        return &levels.master;
    if (header == "group")
        return &levels.group;
    if (header == "region")
        return &levels.region;
    return nullptr;
}

class TokenWalk
{
public:
    TokenWalk(const juce::String& baseFolderIn, std::vector<Zone>& zonesIn) : baseFolder(baseFolderIn), zones(zonesIn)
    {
    }

    void take(const Token& token, const std::string& value)
    {
        if (! token.isHeader)
        {
            if (auto* set = setOf(levels, header))
                (*set)[token.name] = value;
            return;
        }

        // Must come before the header and the sets change, while they still describe the region
        // just ended; outside a region it adds nothing.
        flush();
        header = token.name;
        levels.inRegion = header == "region";
        // An outer header clears the levels inside it and keeps those around it: a new master
        // drops the old group's opcodes but still inherits from global. The region set may stay
        // filled, as inRegion is then false and the next region clears it.
        if (levels.inRegion)
            levels.region.clear();
        else if (header == "global")
            levels.global.clear(), levels.master.clear(), levels.group.clear();
        else if (header == "master")
            levels.master.clear(), levels.group.clear();
        else if (header == "group")
            levels.group.clear();
        else if (header == "control")
            levels.control.clear();
    }

    // Counting after each region stops a long preset at the zone cap instead of after the whole
    // text.
    void flush()
    {
        readSfzOpcodes(levels, baseFolder, zones);
        checkZoneCount(zones);
    }

private:
    juce::String baseFolder;
    std::vector<Zone>& zones;
    SfzLevels levels;
    std::string header;
};

// Tokens are handed on as soon as the next one starts, since that is where a value ends; so no
// token list is kept for a large text.
void walkTokens(const std::string& text, TokenWalk& walk, CancelCheck& cancel)
{
    std::optional<Token> previous;
    auto handOn = [&](std::size_t end) {
        if (previous)
            walk.take(*previous, trimmed(text.substr(previous->valuePosition, end - previous->valuePosition)));
    };

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        cancel.step();
        if (text[i] == '<')
        {
            const auto close = text.find('>', i + 1);
            if (close == std::string::npos)
                break;
            handOn(i);
            previous = Token { true, lowerAscii(text.substr(i + 1, close - i - 1)), i, close + 1 };
            i = close;
        }
        else if (text[i] == '=')
        {
            // Walking back from the '=' finds the name, so values may hold spaces: "sample=Kick
            // 01.wav key=36" gives sample the value "Kick 01.wav".
            auto nameStart = i;
            while (nameStart > 0 && isWordChar(text[nameStart - 1]))
                --nameStart;
            // An '=' with no word before it stays in the running value: "sample==a.wav" gives
            // "=a.wav".
            if (nameStart == i || (previous && nameStart < previous->valuePosition))
                continue;
            handOn(nameStart);
            previous = Token { false, lowerAscii(text.substr(nameStart, i - nameStart)), nameStart, i + 1 };
        }
    }
    handOn(text.size());
    walk.flush();
}

const std::string* find(const SfzOpcodes& opcodes, const std::string& name)
{
    const auto it = opcodes.find(name);
    return it != opcodes.end() ? &it->second : nullptr;
}

// The innermost level that holds an opcode wins: volume=-6 in the group beats volume=0 in global.
// The control set is not merged; readSfzOpcodes takes default_path from it directly.
SfzOpcodes mergedRegionOpcodes(const SfzLevels& levels)
{
    SfzOpcodes merged;
    for (const auto* name : regionOpcodeNames)
        for (const auto* set : { &levels.region, &levels.group, &levels.master, &levels.global })
            if (const auto* value = find(*set, name))
            {
                merged[name] = *value;
                break;
            }
    return merged;
}

std::string lowerTrimmed(const std::string& value) { return lowerAscii(trimmed(value)); }
} // namespace

void readSfzZones(const juce::File& preset, std::vector<Zone>& zones, const std::function<bool()>& shouldCancel)
{
    CancelCheck cancel(shouldCancel);
    auto text = withoutComments(tryReadPresetBytes(preset).value_or(std::string()), cancel);
    // Looked for after the comments are gone, so a commented-out #include does not refuse the
    // preset.
    if (text.find("#include") != std::string::npos)
        throw ParseError("#include is not supported");

    Defines defines;
    text = withoutDefines(text, defines, cancel);
    text = withDefinesReplaced(std::move(text), std::move(defines), cancel);

    const auto baseFolder = preset.getParentDirectory().getFullPathName().replaceCharacter('\\', '/');
    // Collected apart, so an error while parsing leaves the caller's zones as they were. The count
    // at the end covers those already there plus the new ones.
    std::vector<Zone> read;
    TokenWalk walk(baseFolder, read);
    walkTokens(text, walk, cancel);

    zones.insert(zones.end(), read.begin(), read.end());
    checkZoneCount(zones);
}

void readSfzOpcodes(const SfzLevels& levels, const juce::String& baseFolder, std::vector<Zone>& zones)
{
    if (! levels.inRegion)
        return;

    const auto merged = mergedRegionOpcodes(levels);
    const auto* sample = find(merged, "sample");
    if (sample == nullptr)
        return;

    Zone zone;
    const auto* defaultPath = find(levels.control, "default_path");
    if (sample->size() + (defaultPath != nullptr ? defaultPath->size() : 0)
        > static_cast<std::size_t>(maxSamplePathBytes))
        zone.unplayable = true; // no disk holds such a path: it is neither kept nor searched
    else
    {
        const auto sampleValue = withForwardSlashes(*sample);
        // "Kicks\Deep.wav" gives samplePath "Kicks/Deep.wav", fileName "Deep.wav" and name "Deep".
        // Asking for a dot past the first character keeps a name such as ".wav" whole.
        zone.samplePath = toText(sampleValue);
        zone.fileName = zone.samplePath.fromLastOccurrenceOf("/", false, false);
        const auto dot = zone.fileName.lastIndexOfChar('.');
        zone.name = dot > 0 ? zone.fileName.substring(0, dot) : zone.fileName;

        // In SFZ a leading '*' names a built-in generator such as *sine, so there is no file to
        // find.
        if (sampleValue.rfind('*', 0) == 0)
            zone.unplayable = true;
        else
        {
            // default_path is a plain prefix with no separator added: "Kit/kick_" and "01.wav"
            // give "Kit/kick_01.wav".
            const auto joined = withForwardSlashes(defaultPath != nullptr ? *defaultPath : std::string()) + sampleValue;
            zone.absolutePath = resolvePath(baseFolder, toText(joined));
        }
    }

    // `key` sets all three first so the more specific opcodes can override it, in whatever order
    // the preset wrote them: key=36 with pitch_keycenter=60 answers key 36 with root 60.
    if (const auto* key = find(merged, "key"))
        zone.keyLow = zone.keyHigh = zone.rootKey = parseNoteName(*key);
    if (const auto* key = find(merged, "lokey"))
        zone.keyLow = parseNoteName(*key);
    if (const auto* key = find(merged, "hikey"))
        zone.keyHigh = parseNoteName(*key);
    if (const auto* key = find(merged, "pitch_keycenter"); key != nullptr && lowerTrimmed(*key) != "sample")
        zone.rootKey = parseNoteName(*key);

    zone.keyTrack = readSfzNumber(merged, "pitch_keytrack", 100.0) / 100.0;
    zone.velocityLow = cutToInt(readSfzNumber(merged, "lovel", 0.0));
    zone.velocityHigh = cutToInt(readSfzNumber(merged, "hivel", 127.0));
    zone.volumeDb = readSfzNumber(merged, "volume", 0.0);
    zone.pan = juce::jlimit(-1.0, 1.0, readSfzNumber(merged, "pan", 0.0) / 100.0);

    // Both opcodes are in cents, and tune wins when both exist; transpose=1 with tune=-50 gives
    // 0.5 semitones.
    const auto cents =
        find(merged, "tune") != nullptr ? readSfzNumber(merged, "tune", 0.0) : readSfzNumber(merged, "pitch", 0.0);
    zone.pitchSemitones = readSfzNumber(merged, "transpose", 0.0) + cents / 100.0;

    zone.startFrame = cutToInt64(readSfzNumber(merged, "offset", 0.0));
    const auto end = readSfzNumber(merged, "end", 0.0);
    // The opcode names the last frame played, endFrame the one after it: end=999 gives 1000. An
    // absent or zero end keeps endFrame at -1. The limit test prevents overflow when adding one.
    if (find(merged, "end") != nullptr && end > 0.0)
    {
        const auto last = cutToInt64(end);
        zone.endFrame = last < std::numeric_limits<juce::int64>::max() ? last + 1 : last;
    }

    if (const auto* direction = find(merged, "direction"))
        zone.reverse = lowerTrimmed(*direction) == "reverse";

    // off_by only switches choking on; the number comes from `group`, so group=3 with off_by=1
    // gives 3.
    const auto offBy = readSfzNumber(merged, "off_by", 0.0);
    zone.chokeGroup =
        find(merged, "off_by") != nullptr && offBy != 0.0 ? cutToInt(readSfzNumber(merged, "group", 0.0)) : 0;
    zone.sequencePosition = cutToInt(readSfzNumber(merged, "seq_position", 1.0));

    // Zones for other triggers, such as release, are still appended, but mergeZones leaves them
    // out.
    if (const auto* trigger = find(merged, "trigger"); trigger != nullptr && lowerTrimmed(*trigger) != "attack")
        zone.unplayable = true;

    zones.push_back(std::move(zone));
}

int parseNoteName(const std::string& value)
{
    const auto note = lowerTrimmed(value);
    if (note.empty())
        throw ParseError("an empty note");

    const auto first = note[0];
    // A digit or a minus sign means a plain key number; one that can't be read, such as "-", gives
    // 0.
    if ((first >= '0' && first <= '9') || first == '-')
    {
        const char* p = note.c_str();
        double number = 0.0;
        return numbertext::readDouble(p, number) ? cutToInt(number) : 0;
    }

    static const int semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // a .. g
    if (first < 'a' || first > 'g' || note.size() < 2)
        throw ParseError("note '" + value + "'");

    auto key = static_cast<double>(semitones[first - 'a']);
    std::size_t octaveStart = 1;
    if (note[1] == '#')
        key += 1.0, octaveStart = 2;
    else if (note[1] == 'b')
        key -= 1.0, octaveStart = 2;

    const char* p = note.c_str() + octaveStart;
    double octave = 0.0;
    if (! numbertext::readDouble(p, octave))
        octave = 0.0;
    // With c-1 as key 0, "bb3" is 11 - 1 + 12 * (3 + 1) = 58.
    return cutToInt(key + 12.0 * (static_cast<double>(cutToInt(octave)) + 1.0));
}

double readSfzNumber(const SfzOpcodes& opcodes, const std::string& name, double fallback)
{
    const auto* value = find(opcodes, name);
    if (value == nullptr)
        return fallback;
    const char* p = value->c_str();
    double number = 0.0;
    // Infinities and NaN also give the fallback, so they reach neither the integer conversions nor
    // the zone's fields.
    return numbertext::readDouble(p, number) && std::isfinite(number) ? number : fallback;
}

std::string readWord(const std::string& text, std::size_t& position)
{
    while (position < text.size() && isWhite(text[position]))
        ++position;
    const auto start = position;
    while (position < text.size() && ! isWhite(text[position]))
        ++position;
    return text.substr(start, position - start);
}

std::string trimmed(const std::string& text)
{
    std::size_t start = 0, end = text.size();
    // Each loop stops where the other end stands, so text of white space alone gives an empty
    // string.
    while (start < end && isWhite(text[start]))
        ++start;
    while (end > start && isWhite(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}
} // namespace quillon::kitimport
