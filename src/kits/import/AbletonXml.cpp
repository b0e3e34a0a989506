/*
 * Unpacks the bytes of a gzip-compressed preset, parses the text into an XML tree and looks
 * elements up in that tree. Unpacking and parsing both work under size limits and can be
 * cancelled; refusals and cancellation are thrown as ParseError, while damaged gzip or malformed
 * XML comes back as nothing or null. The lookups return plain pointers into the tree, so the
 * caller must keep its root alive while using them.
 */
#include "kits/import/AbletonXml.h"

#include <algorithm>
#include <exception>

#include <zlib.h>

#include "kits/import/CancelCheck.h"
#include "kits/import/ParseError.h"
#include "kits/import/PresetBytes.h"
#include "support/DetachableThread.h"
#include "support/OutsideXml.h"

namespace quillon::kitimport
{
namespace
{
// How often a job waiting for its parse looks at its cancel predicate.
constexpr int cancelLookMs = 20;

bool hasTag(const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase(tag);
}

// Adds a match before going into its children, which gives document order, and searches below a
// match too, so nested elements of the same tag are all found.
void collect(const juce::XmlElement& element, const juce::String& tag, std::vector<const juce::XmlElement*>& found)
{
    for (const auto* child : element.getChildIterator())
    {
        if (hasTag(*child, tag))
            found.push_back(child);
        collect(*child, tag, found);
    }
}
} // namespace

std::optional<std::string> gunzip(const std::string& compressed, std::size_t limit,
                                  const std::function<bool()>& shouldCancel)
{
    if (compressed.empty())
        return std::nullopt;

    z_stream stream {};
    // Adding 16 to the window bits makes zlib expect a gzip header and check the checksum and
    // length in the trailer.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;

    // zlib's input pointer is not const by default, but inflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::string out;
    // The trailer's size, when the stream tells the truth, spares the copies of a growing text:
    // a copy of tens of megabytes is a long stretch in which the job cannot look at its cancel
    // predicate. A false one costs at most the limit in untouched address space.
    if (compressed.size() >= 18)
    {
        // A gzip stream ends with its unpacked length, low byte first: 00 00 01 00 gives 65536. It
        // is only a hint for the reserve below; the loop counts the real output.
        const auto* trailer = reinterpret_cast<const unsigned char*>(compressed.data() + compressed.size() - 4);
        const std::size_t told = std::size_t(trailer[0]) | (std::size_t(trailer[1]) << 8)
                                 | (std::size_t(trailer[2]) << 16) | (std::size_t(trailer[3]) << 24);
        out.reserve(std::min(told, limit + 1));
    }
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the room left over, so 1000 left of 65536 means 64536 new bytes.
        out.append(buffer, sizeof(buffer) - stream.avail_out);
        // Tested after each buffer, so the text passes the limit by at most 64 KB before it is
        // refused.
        if (out.size() > limit)
        {
            // z_stream has no destructor: each way out after inflateInit2 has to call inflateEnd
            // or zlib's state leaks.
            inflateEnd(&stream);
            throw ParseError("larger than 64 MB when unpacked");
        }
        if (shouldCancel != nullptr && shouldCancel())
        {
            inflateEnd(&stream);
            throw ParseError("cancelled");
        }
        // Out of input before the end: a truncated stream.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    inflateEnd(&stream);
    // Only Z_STREAM_END means that the trailer was reached and matched; damage and truncation
    // leave the loop with another status.
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::unique_ptr<juce::XmlElement> parseOutsideXml(const std::string& text)
{
    outsidexml::Limits limits;
    limits.maxBytes = maxPresetBytes;
    limits.encoding = outsidexml::Encoding::utf8OrLatin1;
    limits.maxDepth = maxXmlDepth;
    limits.maxElements = maxXmlElements;
    auto document = outsidexml::parse(text.data(), text.size(), limits);
    if (document.root == nullptr && document.error != outsidexml::reason::notXml)
        throw ParseError(document.error.toStdString());
    return std::move(document.root);
}

std::unique_ptr<juce::XmlElement> parseOutsideXml(std::string text, const std::function<bool()>& shouldCancel)
{
    // Shared by the caller and the parsing thread, and kept alive by whichever lets go last. It
    // has no lock: the caller must not touch it between a successful start and the thread's end.
    struct Parse
    {
        std::string text;
        std::unique_ptr<juce::XmlElement> document;
        std::exception_ptr failure;
    };
    auto parse = std::make_shared<Parse>();
    parse->text = std::move(text);

    DetachableThread thread;
    const bool started = thread.start([parse] {
        // An exception does not cross threads by itself, so it is stored here and thrown again in
        // the caller.
        try
        {
            parse->document = parseOutsideXml(parse->text);
        }
        catch (...)
        {
            parse->failure = std::current_exception();
        }
        parse->text = {};
    });
    // The lambda has not run, so the text is still whole. This parse runs on the caller's thread
    // and cannot be cancelled.
    if (! started)
        return parseOutsideXml(parse->text);

    // A cancel throws out of this loop while the parse may still be running; the lambda's own
    // share of the data keeps it valid until then.
    while (! thread.waitForExit(cancelLookMs))
        throwIfCancelled(shouldCancel);
    // The thread has ended: what it left is ours alone now.
    if (parse->failure != nullptr)
        std::rethrow_exception(parse->failure);
    return std::move(parse->document);
}

std::vector<const juce::XmlElement*> findAllDescendants(const juce::XmlElement& element, const juce::String& tag)
{
    std::vector<const juce::XmlElement*> found;
    collect(element, tag, found);
    return found;
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct child that comes second.
const juce::XmlElement* findFirstDescendant(const juce::XmlElement& element, const juce::String& tag)
{
    for (const auto* child : element.getChildIterator())
    {
        if (hasTag(*child, tag))
            return child;
        if (const auto* found = findFirstDescendant(*child, tag))
            return found;
    }
    return nullptr;
}

const juce::XmlElement* childOf(const juce::XmlElement* element, const juce::String& tag)
{
    if (element == nullptr)
        return nullptr;
    for (const auto* child : element->getChildIterator())
        if (hasTag(*child, tag))
            return child;
    return nullptr;
}

juce::String elementValue(const juce::XmlElement* element, const juce::String& fallback)
{
    if (element == nullptr)
        return fallback;

    juce::String value;
    // An empty "Value" still hides "Manual": the result is then the fallback, not the child's
    // value.
    if (element->hasAttribute("Value"))
        value = element->getStringAttribute("Value");
    else if (const auto* manual = childOf(element, "Manual"))
        value = manual->getStringAttribute("Value");
    return value.isEmpty() ? fallback : value;
}
} // namespace quillon::kitimport
