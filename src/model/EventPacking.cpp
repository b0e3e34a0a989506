#include "model/EventPacking.h"

#include <algorithm>
#include <cstring>

namespace quillon
{
namespace
{
void writeInt(char* destination, int32_t value)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian((uint32_t) value);
    std::memcpy(destination, &littleEndian, sizeof(littleEndian));
}

int32_t readInt(const char* source)
{
    uint32_t value;
    std::memcpy(&value, source, sizeof(value));
    return (int32_t) juce::ByteOrder::swapIfBigEndian(value);
}

int32_t storedRatchets(const BeatEventV3& event) { return event.ratchet ? std::clamp(event.ratchetCount, 2, 4) : 0; }
} // namespace

juce::MemoryBlock packEventsV3(const std::vector<BeatEventV3>& events)
{
    juce::MemoryBlock block(events.size() * kPackedEventSize, false);
    auto* out = static_cast<char*>(block.getData());
    for (const auto& event : events)
    {
        writeInt(out, event.step);
        writeInt(out + 4, event.offset);
        writeInt(out + 8, event.velocity);
        writeInt(out + 12, storedRatchets(event));
        out += kPackedEventSize;
    }
    return block;
}

void unpackEventsV3(const void* data, size_t size, std::vector<BeatEventV3>& out)
{
    out.clear();
    if (data == nullptr)
        return;

    const auto count = size / kPackedEventSize;
    out.resize(count);
    const auto* in = static_cast<const char*>(data);
    for (auto& event : out)
    {
        event.step = readInt(in);
        event.offset = readInt(in + 4);
        event.velocity = readInt(in + 8);
        const auto ratchets = readInt(in + 12);
        event.ratchet = ratchets != 0;
        // A stored 1 or a negative count still plays as a ratchet, of the fewest hits.
        event.ratchetCount = ratchets >= 2 ? std::min(ratchets, 4) : 2;
        in += kPackedEventSize;
    }
}

std::vector<BeatEventV3> unpackEventsV3(const juce::var& value)
{
    std::vector<BeatEventV3> events;
    if (const auto* block = value.getBinaryData())
        unpackEventsV3(block->getData(), block->getSize(), events);
    return events;
}

std::string formatIntLists(const std::vector<LegacyBeatEvent>& lists)
{
    std::string text;
    for (const auto& list : lists)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (i > 0)
                text += ',';
            text += std::to_string(list[i]);
        }
        text += ';';
    }
    return text;
}

std::vector<LegacyBeatEvent> parseIntLists(const juce::String& text)
{
    // Read in place: a state load reads every pad's tracks, and a string for each event and number
    // would be most of it. A number is read where it starts, as getIntValue reads it: its reading
    // stops at the ',' or ';' after it, neither a digit nor space.
    std::vector<LegacyBeatEvent> lists;
    for (auto item = text.getCharPointer(); ! item.isEmpty();)
    {
        if (*item == ';')
        {
            ++item;
            continue;
        }
        LegacyBeatEvent event;
        auto at = item;
        for (auto number = at;; number = ++at)
        {
            event.push_back(juce::CharacterFunctions::getIntValue<int>(number));
            while (! at.isEmpty() && *at != ',' && *at != ';')
                ++at;
            if (*at != ',')
                break;
        }
        lists.push_back(std::move(event));
        item = at;
    }
    return lists;
}
} // namespace quillon
