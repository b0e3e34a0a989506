#include "model/StateBlock.h"

#include <cstring>

namespace quillon::stateblock
{
namespace
{
// Skips to just past `terminator`; false when the text ends first.
bool skipPast(juce::String::CharPointerType& p, const char* terminator)
{
    const auto length = (int) std::strlen(terminator);
    for (; ! p.isEmpty(); ++p)
        if (p.compareUpTo(juce::CharPointer_ASCII(terminator), length) == 0)
        {
            p += length;
            return true;
        }
    return false;
}

// A walk over the markup that the parser would recurse through: refuses document types and
// nesting deeper than kMaxElementDepth. Malformed text is left for the parser to refuse.
bool isShapeAcceptable(const juce::String& text)
{
    int depth = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        auto next = p + 1;
        if (*next == '!')
        {
            if (p.compareUpTo(juce::CharPointer_ASCII("<!--"), 4) == 0)
            {
                if (! skipPast(p, "-->"))
                    return true;
                continue;
            }
            if (p.compareUpTo(juce::CharPointer_ASCII("<![CDATA["), 9) == 0)
            {
                if (! skipPast(p, "]]>"))
                    return true;
                continue;
            }
            return false; // <!DOCTYPE and other declarations
        }
        if (*next == '?')
        {
            if (! skipPast(p, "?>"))
                return true;
            continue;
        }
        if (*next == '/')
        {
            --depth;
            if (! skipPast(p, ">"))
                return true;
            continue;
        }

        // An opening tag: find its end outside quoted attribute values.
        juce::juce_wchar quote = 0;
        juce::juce_wchar previous = 0;
        ++p;
        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
            previous = c;
        }
        if (p.isEmpty())
            return true;
        ++p;
        if (previous != '/' && ++depth > kMaxElementDepth)
            return false;
    }
    return true;
}
} // namespace

void write(const juce::XmlElement& projectState, juce::MemoryBlock& destData)
{
    destData.reset();
    juce::MemoryOutputStream out(destData, false);
    projectState.writeTo(out, juce::XmlElement::TextFormat());
}

std::unique_ptr<juce::XmlElement> parseProjectState(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || sizeInBytes > kMaxBlockBytes)
        return {};

    juce::MemoryInputStream in(data, (size_t) sizeInBytes, false);
    const auto text = in.readEntireStreamAsString();
    // The parser looks for a document type anywhere in the text, comments included.
    if (text.contains("<!DOCTYPE") || ! isShapeAcceptable(text))
        return {};

    auto root = juce::XmlDocument(text).getDocumentElement(false);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase("ProjectState"))
        return {};
    // The tree is found by its exact type later on.
    root->setTagName("ProjectState");
    return root;
}

ParseResult read(const void* data, int sizeInBytes, int projectVersion)
{
    ParseResult result;
    result.error = kUnknownFormat;

    auto root = parseProjectState(data, sizeInBytes);
    if (root == nullptr || ! root->hasAttribute("ProjectVersion"))
        return result;
    if (root->getStringAttribute("ProjectVersion").getIntValue() != projectVersion)
    {
        result.error = kIncompatibleVersion;
        return result;
    }

    result.projectState = std::move(root);
    result.error.clear();
    return result;
}
} // namespace quillon::stateblock
