#include "HostStateBlock.h"

#include <cstring>

namespace quillon::test
{
namespace
{
// Where the plug-in's bytes sit in a host state, and the state with them taken out.
struct Envelope
{
    // VST3: the XML envelope and the wrapper's private data that follows the plug-in's block.
    std::unique_ptr<juce::XmlElement> xml;
    juce::MemoryBlock privateData;
    // LV2: the preset text and where the base64 literal of the plug-in's block lies in it.
    juce::String text;
    int literalStart = -1, literalEnd = -1;

    juce::MemoryBlock plugin;
    juce::String error;
};

bool isVst3(juce::AudioPluginInstance& instance) { return instance.getPluginDescription().pluginFormatName == "VST3"; }

// The VST3 wrapper ends the component's state with its private data: a zero int64, the data, the
// data's size as a little-endian int64 and this marker.
constexpr const char* privateDataMarker = "JUCEPrivateData";

Envelope openVst3(const juce::MemoryBlock& hostState)
{
    Envelope envelope;
    envelope.xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int) hostState.getSize());
    auto* component = envelope.xml != nullptr ? envelope.xml->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock state;
    if (component == nullptr || ! state.fromBase64Encoding(component->getAllSubText()))
    {
        envelope.error = "no component state in the VST3 host state";
        return envelope;
    }

    const auto markerSize = std::strlen(privateDataMarker);
    const auto size = state.getSize();
    const auto* bytes = static_cast<const char*>(state.getData());
    if (size < markerSize + 2 * sizeof(juce::int64)
        || std::memcmp(bytes + size - markerSize, privateDataMarker, markerSize) != 0)
    {
        envelope.error = "the VST3 component state does not end with the wrapper's private data";
        return envelope;
    }
    const auto privateSize =
        (juce::uint64) juce::ByteOrder::littleEndianInt64(bytes + size - markerSize - sizeof(juce::int64));
    const auto envelopeSize = 2 * sizeof(juce::int64) + privateSize + markerSize;
    if (privateSize > size || envelopeSize > size)
    {
        envelope.error = "the VST3 wrapper's private data is longer than the component state";
        return envelope;
    }
    const auto pluginSize = size - (size_t) envelopeSize;
    envelope.plugin.append(bytes, pluginSize);
    envelope.privateData.append(bytes + pluginSize, (size_t) envelopeSize);
    return envelope;
}

juce::MemoryBlock closeVst3(Envelope& envelope, const juce::MemoryBlock& pluginBlock)
{
    auto state = pluginBlock;
    state.append(envelope.privateData.getData(), envelope.privateData.getSize());
    auto* component = envelope.xml->getChildByName("IComponent");
    component->deleteAllTextElements();
    component->addTextElement(state.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(*envelope.xml, hostState);
    return hostState;
}

Envelope openLv2(juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState)
{
    Envelope envelope;
    envelope.text = hostState.toString();
    // The LV2 wrapper stores the block under the plug-in's URI with this suffix, as a plain string.
    const auto property = "<" + instance.getPluginDescription().fileOrIdentifier + ":StateString>";
    const auto at = envelope.text.indexOf(property);
    const auto open = at < 0 ? -1 : envelope.text.indexOfChar(at + property.length(), '"');
    const auto close = open < 0 ? -1 : envelope.text.indexOfChar(open + 1, '"');
    if (close < 0 || close == open + 1)
    {
        envelope.error = "no " + property + " string in the LV2 host state";
        return envelope;
    }
    envelope.literalStart = open + 1;
    envelope.literalEnd = close;
    if (! envelope.plugin.fromBase64Encoding(envelope.text.substring(envelope.literalStart, envelope.literalEnd)))
        envelope.error = "the LV2 state string is not the wrapper's base64";
    return envelope;
}

juce::MemoryBlock closeLv2(const Envelope& envelope, const juce::MemoryBlock& pluginBlock)
{
    const auto text = envelope.text.replaceSection(envelope.literalStart, envelope.literalEnd - envelope.literalStart,
                                                   pluginBlock.toBase64Encoding());
    return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

Envelope open(juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState)
{
    return isVst3(instance) ? openVst3(hostState) : openLv2(instance, hostState);
}
} // namespace

HostStateBlock pluginBlockOf(juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState)
{
    auto envelope = open(instance, hostState);
    return { envelope.error.isEmpty() ? envelope.plugin : juce::MemoryBlock(), envelope.error };
}

HostStateBlock wrapForHost(juce::AudioPluginInstance& instance, const juce::MemoryBlock& pluginBlock)
{
    juce::MemoryBlock own;
    instance.getStateInformation(own);
    auto envelope = open(instance, own);
    if (envelope.error.isNotEmpty())
        return { {}, envelope.error };
    return { isVst3(instance) ? closeVst3(envelope, pluginBlock) : closeLv2(envelope, pluginBlock), {} };
}
} // namespace quillon::test
