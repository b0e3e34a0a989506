#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "support/OutsideXml.h"

namespace quillon::kitimport
{
// Limits on XML from outside: those of the guard for outside XML.
inline constexpr int maxXmlDepth = outsidexml::kMaxDepth;
inline constexpr std::size_t maxXmlElements = outsidexml::kMaxElements;

// The bytes of a gzip stream, or nothing when `compressed` is not a whole, undamaged gzip stream.
// Throws ParseError "larger than 64 MB when unpacked" once the output passes `limit`, and
// "cancelled" once `shouldCancel` says so (asked after every 64 KB of output).
std::optional<std::string> gunzip(const std::string& compressed, std::size_t limit,
                                  const std::function<bool()>& shouldCancel = {});

// Parses XML text from outside (UTF-8, or Latin-1 when it is not) through the guard for outside
// XML; null when it is not well-formed. Throws ParseError with the guard's reason for any other
// refusal: "has a DOCTYPE", "has a processing instruction", "nested too deeply", "too many
// elements", "has a damaged base64 value" or "too large".
std::unique_ptr<juce::XmlElement> parseOutsideXml(const std::string& text);

// As parseOutsideXml, for a job that can be cancelled: the parse, which cannot be interrupted and
// takes seconds for tens of megabytes, runs on a thread of its own while the caller keeps asking
// `shouldCancel`. Once it says so this throws ParseError "cancelled" at once, and the parse is
// left to finish alone on its own copy of the text.
std::unique_ptr<juce::XmlElement> parseOutsideXml(std::string text, const std::function<bool()>& shouldCancel);

// Every descendant tagged `tag` (any letter case), at any depth, in document order.
std::vector<const juce::XmlElement*> findAllDescendants(const juce::XmlElement& element, const juce::String& tag);

// The first descendant tagged `tag` in a depth-first walk, or null.
const juce::XmlElement* findFirstDescendant(const juce::XmlElement& element, const juce::String& tag);

// The first direct child tagged `tag` (any letter case), or null; a null element has none.
const juce::XmlElement* childOf(const juce::XmlElement* element, const juce::String& tag);

// The element's "Value" attribute when it has one (even empty), else that of its first "Manual"
// child; `fallback` when the element is missing or the value so found is empty.
juce::String elementValue(const juce::XmlElement* element, const juce::String& fallback = {});
} // namespace quillon::kitimport
