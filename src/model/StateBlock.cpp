/*
 * Writes a project state as XML text and reads it back behind checks. Reading goes from size to
 * guarded parse to root name in parseProjectState, then to the version in read, which hands over
 * the element only after the last check.
 */
#include "model/StateBlock.h"


namespace quillon::stateblock
{
void write(const juce::XmlElement& projectState, juce::MemoryBlock& destData)
{
    destData.reset();
    // The stream trims the block to the written length when it is destroyed at the end of this
    // function.
    juce::MemoryOutputStream out(destData, false);
    projectState.writeTo(out, juce::XmlElement::TextFormat());
}

std::unique_ptr<juce::XmlElement> parseProjectState(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || sizeInBytes > kMaxBlockBytes)
        return {};

    outsidexml::Limits limits;
    limits.maxBytes = (std::size_t) kMaxBlockBytes;
    limits.maxDepth = kMaxElementDepth;
    auto root = outsidexml::parse(data, (std::size_t) sizeInBytes, limits).root;
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase("ProjectState"))
        return {};
    // The tree is found by its exact type later on.
    root->setTagName("ProjectState");
    return root;
}

ParseResult read(const void* data, int sizeInBytes, int projectVersion)
{
    ParseResult result;
    // Set first so that an early return carries an error; it is cleared only on success.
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
