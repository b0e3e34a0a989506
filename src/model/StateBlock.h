#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "support/OutsideXml.h"

// The bytes of the plug-in state that a host stores: the text of one XML document in UTF-8, as
// the framework writes it by default, with the ProjectState element as its root.
namespace quillon::stateblock
{
// Blocks beyond this size are refused unread: no project comes near it.
inline constexpr int kMaxBlockBytes = 64 * 1024 * 1024;
// Deeper than any saved project nests; a deeper document is refused before the parser recurses.
inline constexpr int kMaxElementDepth = outsidexml::kMaxDepth;

inline const char* const kUnknownFormat = "Error - unknown format";
inline const char* const kIncompatibleVersion = "Error - incompatible version";

// Replaces the contents of `destData` with the document text of `projectState`.
void write(const juce::XmlElement& projectState, juce::MemoryBlock& destData);

struct ParseResult
{
    std::unique_ptr<juce::XmlElement> projectState; // null when refused
    juce::String error; // the status text of a refusal
};

// The ProjectState element of a document, read through the guard for outside XML (size, UTF-8,
// nesting, no document type or processing instruction, sound base64 values) and with a root
// "ProjectState" in any letter case (renamed to that exact name). Null when refused.
std::unique_ptr<juce::XmlElement> parseProjectState(const void* data, int sizeInBytes);

// Reads a block and checks it before anything of it is used: parseProjectState, and a
// ProjectVersion equal to `projectVersion`.
ParseResult read(const void* data, int sizeInBytes, int projectVersion);
} // namespace quillon::stateblock
