/*
 * Turns untrusted bytes into an XML tree or a short reason for refusing them. The path runs from
 * size limit to byte marks, encoding, a scan of the raw markup, the framework's parser and last
 * the base64 attributes of the finished tree. Each stage relies on those before it: the scan must
 * precede the parser, which would already have recursed and allocated. Files and strings both end
 * in the same byte-level parse, while decodeBase64 applies the attribute check to a single value.
 */
#include "support/OutsideXml.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "support/OutsideAudio.h"

namespace quillon::outsidexml
{
namespace
{
const char* const kCannotBeRead = "cannot be read";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no NUL.
bool isUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end)
    {
        const auto c = *p++;
        if (c < 0x80)
        {
            if (c == 0)
                return false;
            continue;
        }
        int extra = 0;
        // `lowest` is the smallest code point that needs this many bytes; a smaller result is an
        // overlong form. E2 82 AC starts as 2, becomes 0x82, then 0x20AC, which is above 0x800 and
        // passes.
        std::uint32_t point = 0, lowest = 0;
        if ((c & 0xe0) == 0xc0)
            extra = 1, point = c & 0x1fu, lowest = 0x80;
        else if ((c & 0xf0) == 0xe0)
            extra = 2, point = c & 0x0fu, lowest = 0x800;
        else if ((c & 0xf8) == 0xf0)
            extra = 3, point = c & 0x07u, lowest = 0x10000;
        else
            return false;
        // Checked before the continuation bytes are touched, so a sequence cut off at the end is
        // not read past it.
        if (end - p < extra)
            return false;
        for (int i = 0; i < extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (p[i] & 0x3fu);
        }
        p += extra;
        if (point < lowest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
    }
    return true;
}

std::string latin1AsUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes)
    {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80)
            text += static_cast<char>(c);
        else
        {
            // Each byte from 0x80 up becomes two: E9 gives C3 A9. That is why twice the input size
            // is reserved.
            text += static_cast<char>(0xc0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return text;
}

bool startsWithAt(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

// Tries a match only at each '<', so the word must begin with one and be in lower case.
bool containsIgnoringCase(std::string_view text, std::string_view lowerCaseWord)
{
    for (auto at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    {
        // Any later '<' has even less text after it, so the search can stop.
        if (text.size() - at < lowerCaseWord.size())
            return false;
        std::size_t i = 0;
        while (i < lowerCaseWord.size()
               && (char) std::tolower(static_cast<unsigned char>(text[at + i])) == lowerCaseWord[i])
            ++i;
        if (i == lowerCaseWord.size())
            return true;
    }
    return false;
}

// A walk over the markup before the parser sees it: what the parser mishandles, and the nesting and
// element count it would recurse through and allocate. Null when the text may be parsed.
const char* shapeProblem(std::string_view text, const Limits& limits)
{
    // Anywhere, comments included: the parser's entity look-ups reach a document type wherever it is.
    if (containsIgnoringCase(text, "<!doctype"))
        return reason::doctype;

    auto at = text.find_first_not_of(" \t\r\n");
    if (at != std::string_view::npos && startsWithAt(text, at, "<?xml"))
    {
        const auto close = text.find("?>", at + 5);
        if (close == std::string_view::npos)
            return reason::notXml;
        at = close + 2;
    }

    // Gives the position just after the terminator, or npos, which the end of the loop turns into
    // a refusal. Callers start past the opening mark so that its own characters cannot count
    // towards the terminator.
    const auto skipPast = [&text](std::size_t from, std::string_view terminator) {
        const auto found = text.find(terminator, from);
        return found == std::string_view::npos ? found : found + terminator.size();
    };

    int depth = 0;
    std::size_t elements = 0;
    for (at = text.find('<', at); at != std::string_view::npos; at = text.find('<', at))
    {
        if (startsWithAt(text, at, "<!--"))
            at = skipPast(at + 4, "-->");
        else if (startsWithAt(text, at, "<![CDATA["))
            at = skipPast(at + 9, "]]>");
        else if (startsWithAt(text, at, "<?"))
            return reason::processingInstruction;
        else if (startsWithAt(text, at, "<!"))
            return reason::notXml;
        else if (startsWithAt(text, at, "</"))
        {
            --depth;
            at = skipPast(at + 2, ">");
        }
        else
        {
            // An opening tag: its end is the first '>' outside quoted attribute values. No '<' may
            // come before it, quoted or not: the parser ends a damaged tag early and reads the rest
            // as text, so a "<?" there would be a processing instruction this walk never saw.
            auto end = at + 1;
            char quote = 0;
            for (; end < text.size(); ++end)
            {
                const auto c = text[end];
                if (c == '<')
                    return reason::notXml;
                // Only the quote that opened a value closes it, so an apostrophe or '>' inside
                // double quotes is passed over.
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (end >= text.size())
                return reason::notXml;
            if (++elements > limits.maxElements)
                return reason::tooManyElements;
            // A self-closing tag counts as an element but adds no depth: in <a><b/><c> the depth
            // at c is 2.
            if (text[end - 1] != '/' && ++depth > limits.maxDepth)
                return reason::tooDeep;
            at = end + 1;
        }
        if (at == std::string_view::npos)
            return reason::notXml;
    }
    return nullptr;
}

// The framework's base64 alphabet, as MemoryBlock::toBase64Encoding writes it.
bool isBase64Char(juce::juce_wchar c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '+';
}

// "<size>.<text>" with the text as long as the framework writes for that size: the size is then
// bounded by the text, and the text cannot write past the block the size asks for.
bool isSoundBase64(const juce::String& value, std::size_t cap)
{
    const int dot = value.indexOfChar('.');
    if (dot < 0)
        return true; // the framework keeps it as text
    // At most ten digits, so the sum below stays under 10,000,000,000 and cannot overflow 64 bits
    // before it meets the cap.
    if (dot == 0 || dot > 10)
        return false;

    std::uint64_t size = 0;
    auto p = value.getCharPointer();
    for (int i = 0; i < dot; ++i)
    {
        const auto c = p.getAndAdvance();
        if (c < '0' || c > '9')
            return false;
        size = size * 10 + (std::uint64_t)(c - '0');
    }
    if (size > cap)
        return false;

    ++p; // the dot
    std::uint64_t length = 0;
    while (! p.isEmpty())
    {
        if (! isBase64Char(p.getAndAdvance()))
            return false;
        ++length;
    }
    // Six bits per character, rounded up: 3 bytes need 4 characters, 4 bytes need 6.
    return length == (size * 8 + 5) / 6;
}

bool hasSoundBase64(const juce::XmlElement& element, std::size_t cap)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName(i).startsWith("base64:") && ! isSoundBase64(element.getAttributeValue(i), cap))
            return false;
    for (const auto* child : element.getChildIterator())
        if (! hasSoundBase64(*child, cap))
            return false;
    return true;
}

Document refused(const char* why) { return { nullptr, why }; }

Document parseUtf8(std::string_view text, const Limits& limits)
{
    if (const auto* problem = shapeProblem(text, limits))
        return refused(problem);

    juce::XmlDocument document(juce::String::fromUTF8(text.data(), (int) text.size()));
    auto root = document.getDocumentElement();
    if (root == nullptr)
        return refused(reason::notXml);
    // Runs on the parsed tree, so the values are checked after the parser has resolved any
    // entities in them.
    if (! hasSoundBase64(*root, limits.maxBase64Bytes))
        return refused(reason::badBase64);
    return { std::move(root), {} };
}

// Works from the top down: <a>hi<b/></a> loses "hi", while an element holding only text keeps it.
void dropMixedText(juce::XmlElement& element)
{
    bool hasText = false, hasElements = false;
    for (const auto* child : element.getChildIterator())
        (child->isTextElement() ? hasText : hasElements) = true;
    if (hasText && hasElements)
        element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        dropMixedText(*child);
}
} // namespace

Document parse(const void* data, std::size_t size, const Limits& limits)
{
    jassert(limits.maxBytes <= (std::size_t) INT_MAX);
    // Decided from the size alone, before any byte is looked at.
    if (size > limits.maxBytes || size > (std::size_t) INT_MAX)
        return refused(reason::tooLarge);
    if (data == nullptr || size == 0)
        return refused(reason::notXml);

    std::string_view bytes(static_cast<const char*>(data), size);
    // Some writers end text with NUL bytes.
    while (! bytes.empty() && bytes.back() == '\0')
        bytes.remove_suffix(1);
    // In Latin-1 mode FF FE is not refused here, since both bytes are letters there. UTF-16 markup
    // still fails the NUL test below, because its '<' is stored with a zero byte.
    if (startsWithAt(bytes, 0, "\xef\xbb\xbf"))
        bytes.remove_prefix(3);
    else if (limits.encoding == Encoding::utf8
             && (startsWithAt(bytes, 0, "\xff\xfe") || startsWithAt(bytes, 0, "\xfe\xff")))
        return refused(reason::notUtf8); // UTF-16
    if (bytes.find('\0') != std::string_view::npos)
        return refused(reason::notXml);

    try
    {
        // UTF-8 is tried first in both modes: every byte string can be read as Latin-1, so the
        // reverse order would garble real UTF-8.
        if (isUtf8(bytes))
            return parseUtf8(bytes, limits);
        if (limits.encoding != Encoding::utf8OrLatin1)
            return refused(reason::notUtf8);
        return parseUtf8(latin1AsUtf8(bytes), limits);
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory while converting or building the tree becomes an ordinary refusal,
        // not an exception for the caller.
        return refused(reason::tooLarge);
    }
}

Document parse(const juce::String& text, const Limits& limits)
{
    return parse(text.toRawUTF8(), text.getNumBytesAsUTF8(), limits);
}

Document readFile(const juce::File& file, const Limits& limits)
{
    if (! sample::isRegularFile(file))
        return refused(kCannotBeRead);
    // A cheap early refusal; the capped read below still holds if the file grows in the meantime.
    if (file.getSize() > (juce::int64) limits.maxBytes)
        return refused(reason::tooLarge);

    // At most one byte past the cap: a link to a device reports no size and never ends.
    juce::FileInputStream in(file);
    if (! in.openedOk())
        return refused(kCannotBeRead);
    try
    {
        juce::MemoryBlock block;
        // The extra byte tells a full file from an oversized one: with a cap of 100, up to 101 are
        // asked for, 100 pass and 101 are refused.
        if ((std::size_t) in.readIntoMemoryBlock(block, (juce::int64) limits.maxBytes + 1) > limits.maxBytes)
            return refused(reason::tooLarge);
        return parse(block.getData(), block.getSize(), limits);
    }
    catch (const std::bad_alloc&)
    {
        return refused(reason::tooLarge);
    }
}

std::optional<juce::MemoryBlock> decodeBase64(const juce::String& value, std::size_t maxBytes)
{
    // The dot is tested separately because isSoundBase64 accepts a value without one, which is
    // right for an attribute kept as text but leaves nothing to decode here.
    if (! value.containsChar('.') || ! isSoundBase64(value, maxBytes))
        return std::nullopt;
    try
    {
        juce::MemoryBlock bytes;
        if (! bytes.fromBase64Encoding(value))
            return std::nullopt;
        return bytes;
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

juce::String singleLineText(const juce::XmlElement& element)
{
    // Text is dropped from a copy, so the caller's element stays whole.
    juce::XmlElement copy(element);
    dropMixedText(copy);
    return copy.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace quillon::outsidexml
