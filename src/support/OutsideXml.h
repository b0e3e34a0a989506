#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <juce_core/juce_core.h>

// The one way XML from outside (a host's state, presets, kits, the settings file, imported drum
// racks) is read. The framework's parser trusts its input: bytes that are not UTF-8 are read past
// their end, a processing instruction followed by text never ends, deep nesting overflows the
// stack, a document type can expand entities without end, and a "base64:" attribute's declared
// size is allocated as it stands when the tree becomes a ValueTree. Everything of that kind is
// refused here, whole, before the parser or anything after it sees the text.
namespace quillon::outsidexml
{
// Deeper than anything this program writes nests.
inline constexpr int kMaxDepth = 256;
// Far more than any file this program reads holds; each element costs some hundred bytes.
inline constexpr std::size_t kMaxElements = 2000000;
// The most one "base64:" attribute may decode to: a pad's packed events are a few kilobytes.
inline constexpr std::size_t kMaxBase64Bytes = 16 * 1024 * 1024;

enum class Encoding
{
    utf8, // anything else is refused
    utf8OrLatin1 // text that is not UTF-8 is read as Latin-1, as older editors saved it
};

struct Limits
{
    std::size_t maxBytes = 0;
    Encoding encoding = Encoding::utf8;
    int maxDepth = kMaxDepth;
    std::size_t maxElements = kMaxElements;
    std::size_t maxBase64Bytes = kMaxBase64Bytes;
};

// The short reasons of a refusal, as `Document::error` gives them.
namespace reason
{
inline constexpr const char* tooLarge = "too large";
inline constexpr const char* notUtf8 = "not UTF-8 text";
inline constexpr const char* doctype = "has a DOCTYPE";
inline constexpr const char* processingInstruction = "has a processing instruction";
inline constexpr const char* tooDeep = "nested too deeply";
inline constexpr const char* tooManyElements = "too many elements";
inline constexpr const char* badBase64 = "has a damaged base64 value";
inline constexpr const char* notXml = "not well-formed XML";
} // namespace reason

struct Document
{
    std::unique_ptr<juce::XmlElement> root; // null when refused
    juce::String error; // one of the reasons above when refused
};

// Parses `size` bytes of a document. A UTF-8 byte order mark and NUL bytes at the very end are
// taken off; a UTF-16 document is text that is not UTF-8, and any other NUL byte is not XML. Only the XML
// declaration may open with "<?"; "<!" opens only comments and CDATA; no '<' stands inside a tag,
// not even in a quoted value. A "base64:" attribute that holds a '.' must be "<size>.<text>"
// exactly as the framework writes it, with a size up to the cap.
Document parse(const void* data, std::size_t size, const Limits& limits);
Document parse(const juce::String& text, const Limits& limits);

// An outside file read at most one byte past `limits.maxBytes`, then parsed. Only a regular file
// (or a link to one) is opened: a FIFO or a device could block the read for good. `error` is
// "cannot be read" when it was not read.
Document readFile(const juce::File& file, const Limits& limits);

// The bytes of a value as the framework's MemoryBlock::toBase64Encoding writes it ("<size>.<text>",
// the text exactly as long as that size needs), or nothing when the value is not that or declares
// more than `maxBytes`. The framework's own decoder allocates whatever size the value declares and
// writes the text past it.
std::optional<juce::MemoryBlock> decodeBase64(const juce::String& value, std::size_t maxBytes);

// The element as single-line text (no header). The framework's single-line writer fails on an
// element holding both text and elements; the text of such an element is left out here.
juce::String singleLineText(const juce::XmlElement& element);
} // namespace quillon::outsidexml
