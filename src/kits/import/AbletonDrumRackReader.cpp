/*
 * Reads a gzipped Ableton preset into zones, at least one for each drum pad that has a receiving
 * note. parseAbletonDrumRack unpacks and parses the file, finds the pads and passes each to
 * readPad, which takes either a single drum cell or the sample parts of a sampler. Both ways use
 * resolveAbletonFileRef to turn the written paths into a file on this disk. A preset that can't be
 * read as a drum rack throws ParseError, while a pad without samples becomes a zone marked
 * unplayable.
 */
#include "kits/import/AbletonDrumRackReader.h"

#include <climits>
#include <cmath>
#include <limits>

#include "kits/import/AbletonXml.h"
#include "kits/import/CancelCheck.h"
#include "kits/import/ExsReader.h"
#include "kits/import/ParseError.h"
#include "kits/import/PresetBytes.h"
#include "kits/import/SampleSearch.h"
#include "model/NumberText.h"
#include "model/Paths.h"

namespace quillon::kitimport
{
namespace
{
// The leading decimal number of a value, 0 when it has none; `fallback` for an empty value.
double numberOf(const juce::String& value, double fallback)
{
    if (value.isEmpty())
        return fallback;
    const auto text = value.toStdString();
    const char* p = text.c_str();
    double number = 0.0;
    // Infinity and NaN count as unreadable too and give 0, not `fallback`.
    return numbertext::readDouble(p, number) && std::isfinite(number) ? number : 0.0;
}

double numberAt(const juce::XmlElement* element, double fallback) { return numberOf(elementValue(element), fallback); }

// Follows the tags one level at a time. A missing step is not an early exit: its null goes on to
// the next childOf.
const juce::XmlElement* path(const juce::XmlElement* element, std::initializer_list<const char*> tags)
{
    for (const auto* tag : tags)
        element = childOf(element, tag);
    return element;
}

juce::String withoutExtension(const juce::String& fileName)
{
    // A dot in first place starts no extension: "kick.808.wav" gives "kick.808", while ".wav"
    // stays whole.
    const auto dot = fileName.lastIndexOfChar('.');
    return dot > 0 ? fileName.substring(0, dot) : fileName;
}

void readDrumCell(const juce::XmlElement& cell, const juce::XmlElement& fileRef, const juce::String& padName,
                  double mixerDb, Zone zone, const juce::File& preset, JobContext& context,
                  const AbletonLibraryFolders& libraries, std::vector<Zone>& zones)
{
    // Must come first: the name below falls back to the file name this call fills in.
    resolveAbletonFileRef(preset, fileRef, context, libraries, zone);
    zone.name = padName.isNotEmpty() ? padName : withoutExtension(zone.fileName);
    zone.volumeDb = numberAt(childOf(&cell, "Volume"), 0.0) + mixerDb;
    zone.pan = numberAt(childOf(&cell, "Pan"), 0.0);
    // Detune is in hundredths of a semitone: transpose 2 with detune -50 gives 1.5.
    zone.pitchSemitones =
        numberAt(childOf(&cell, "Voice_Transpose"), 0.0) + numberAt(childOf(&cell, "Voice_Detune"), 0.0) / 100.0;

    const auto start = numberAt(childOf(&cell, "Voice_PlaybackStart"), 0.0);
    const auto length = numberAt(childOf(&cell, "Voice_PlaybackLength"), 1.0);
    // The range is set only when it cuts something off. Start 0.25 with length 0.5 gives 0.25 to
    // 0.75; start 0.5 with length 0.8 is held at 1.0.
    if (start > 0.0 || length < 1.0)
    {
        zone.startNorm = start;
        zone.endNorm = std::min(start + length, 1.0);
    }
    zones.push_back(std::move(zone));
}

// Fills a base zone with what the whole pad shares, then adds one zone for a drum cell, or one
// copy of the base for each sample part. A pad without a receiving note adds none.
void readPad(const juce::XmlElement& pad, const juce::File& preset, JobContext& context,
             const AbletonLibraryFolders& libraries, std::vector<Zone>& zones)
{
    const auto receiving = elementValue(path(&pad, { "ZoneSettings", "ReceivingNote" }));
    if (receiving.isEmpty())
        return;
    const auto receivingText = receiving.toStdString();
    const char* p = receivingText.c_str();
    int received = 0;
    if (! numbertext::readInt(p, received))
        received = 0;
    // The written note counts downwards: 92 gives 128 - 92 = 36. The subtraction is done in 64
    // bits because a large negative value would overflow an int, and the result is then clamped.
    const auto note =
        static_cast<int>(juce::jlimit<juce::int64>(INT_MIN, INT_MAX, 128 - static_cast<juce::int64>(received)));

    const auto padName = elementValue(childOf(&pad, "Name"));

    double mixerDb = 0.0;
    {
        const auto* mixerPreset = childOf(&pad, "MixerPreset");
        const auto* mixer =
            mixerPreset != nullptr ? findFirstDescendant(*mixerPreset, "AudioBranchMixerDevice") : nullptr;
        const auto gain = numberAt(childOf(mixer, "Volume"), 1.0);
        // Linear gain to decibels: 0.5 gives about -6 dB, and a missing volume counts as 1.0, thus
        // 0 dB. The logarithm has no finite value at zero, so zero and negative gains become -60
        // dB.
        mixerDb = gain > 0.0 ? 20.0 * std::log10(gain) : -60.0;
    }

    Zone zone;
    zone.keyLow = zone.keyHigh = zone.rootKey = note;
    zone.keyTrack = 0.0;
    zone.chokeGroup = cutToInt(numberAt(path(&pad, { "ZoneSettings", "ChokeGroup" }), 0.0));

    if (const auto* cell = findFirstDescendant(pad, "DrumCell"))
        if (const auto* sampleRef = findFirstDescendant(*cell, "SampleRef"))
            if (const auto* fileRef = childOf(sampleRef, "FileRef"))
                return readDrumCell(*cell, *fileRef, padName, mixerDb, zone, preset, context, libraries, zones);

    const auto parts = findAllDescendants(pad, "MultiSamplePart");
    if (parts.empty())
    {
        // Kept as an unplayable zone so that the pad still appears in the result with its name and
        // note.
        zone.name = padName;
        zone.unplayable = true;
        zones.push_back(std::move(zone));
        return;
    }

    const auto* device = findFirstDescendant(pad, "OriginalSimpler");
    if (device == nullptr)
        device = findFirstDescendant(pad, "MultiSampler");

    for (const auto* part : parts)
    {
        throwIfCancelled(context.shouldCancel);
        Zone partZone = zone;
        partZone.name = padName.isNotEmpty() ? padName : elementValue(childOf(part, "Name"));
        if (const auto* fileRef = path(part, { "SampleRef", "FileRef" }))
            resolveAbletonFileRef(preset, *fileRef, context, libraries, partZone);

        partZone.velocityLow = cutToInt(numberAt(path(part, { "VelocityRange", "Min" }), 0.0));
        partZone.velocityHigh = cutToInt(numberAt(path(part, { "VelocityRange", "Max" }), 127.0));
        partZone.startFrame = cutToInt64(numberAt(childOf(part, "SampleStart"), 0.0));
        const auto end = cutToInt64(numberAt(childOf(part, "SampleEnd"), 0.0));
        // endFrame is one past the written end, so 999 becomes 1000; the largest value is kept as
        // it is, since adding 1 would overflow. An end below 1 leaves the zone's default.
        if (end >= 1)
            partZone.endFrame = end < std::numeric_limits<juce::int64>::max() ? end + 1 : end;

        if (device != nullptr)
        {
            partZone.volumeDb = numberAt(path(device, { "VolumeAndPan", "Volume" }), 0.0) + mixerDb;
            partZone.pan = numberAt(path(device, { "VolumeAndPan", "Panorama" }), 0.0);
            partZone.pitchSemitones = numberAt(path(device, { "Pitch", "TransposeKey" }), 0.0)
                                      + numberAt(path(device, { "Pitch", "TransposeFine" }), 0.0) / 100.0;
            partZone.reverse = elementValue(path(device, { "Player", "Reverse" })) == "true";
        }
        zones.push_back(std::move(partZone));
        checkZoneCount(zones);
    }
}
} // namespace

std::vector<Zone> parseAbletonDrumRack(const juce::File& preset, JobContext& context)
{
    const auto compressed = tryReadPresetBytes(preset);
    if (! compressed)
        throw ParseError("could not be opened");

    throwIfCancelled(context.shouldCancel);
    auto text = gunzip(*compressed, maxPresetBytes, context.shouldCancel);
    if (! text)
        throw ParseError("not an Ableton preset");
    throwIfCancelled(context.shouldCancel);
    const auto document = parseOutsideXml(std::move(*text), context.shouldCancel);
    if (document == nullptr)
        throw ParseError("not an Ableton preset");
    throwIfCancelled(context.shouldCancel);

    // These pointers lead into `document`, which must stay alive until the last pad is read.
    const auto pads = findAllDescendants(*document, "DrumBranchPreset");
    if (pads.empty())
        throw ParseError("not a drum rack");

    const auto libraries = AbletonLibraryFolders::find();
    std::vector<Zone> zones;
    const auto padCount = static_cast<int>(pads.size());
    for (int n = 0; n < padCount; ++n)
    {
        throwIfCancelled(context.shouldCancel);
        context.report("Finding the samples: pad " + juce::String(n + 1) + " of " + juce::String(padCount));
        readPad(*pads[static_cast<std::size_t>(n)], preset, context, libraries, zones);
        checkZoneCount(zones);
    }
    return zones;
}

// Tries the written absolute or home path first, then the relative path under the folders above
// the preset, the packs and the libraries. The search by file name runs only when there is no
// relative path. When no candidate fits, samplePath and fileName still tell what was wanted.
void resolveAbletonFileRef(const juce::File& preset, const juce::XmlElement& fileRef, JobContext& context,
                           const AbletonLibraryFolders& libraries, Zone& zone)
{
    const auto written = elementValue(childOf(&fileRef, "Path"));
    auto relative = elementValue(childOf(&fileRef, "RelativePath"));

    // Without a plain value the path is built from child elements: Dirs "Drums" and "Kicks" with
    // Name "a.wav" give "Drums/Kicks/a.wav". Without a Name it stays empty, since directories
    // alone point to no file.
    if (relative.isEmpty())
    {
        juce::StringArray parts;
        if (const auto* relativeElement = childOf(&fileRef, "RelativePath"))
            for (const auto* element : relativeElement->getChildIterator())
                if (element->getTagName().equalsIgnoreCase("RelativePathElement"))
                    if (const auto dir = element->getStringAttribute("Dir"); dir.isNotEmpty())
                        parts.add(dir);
        const auto name = elementValue(childOf(&fileRef, "Name"));
        if (name.isNotEmpty())
        {
            parts.add(name);
            relative = parts.joinIntoString("/");
        }
    }

    if (written.getNumBytesAsUTF8() > static_cast<std::size_t>(maxSamplePathBytes)
        || relative.getNumBytesAsUTF8() > static_cast<std::size_t>(maxSamplePathBytes))
    {
        zone.unplayable = true; // no disk holds such a path: it is neither kept nor searched
        return;
    }

    zone.samplePath = written.isNotEmpty() ? written : relative;
    zone.fileName = zone.samplePath.fromLastOccurrenceOf("/", false, false);

    if (written.startsWithChar('/') || written.startsWithChar('~'))
    {
        const auto expanded =
            written.startsWithChar('~') ? paths::userHomeFolder().getFullPathName() + written.substring(1) : written;
        if (juce::File::isAbsolutePath(expanded) && juce::File(expanded).existsAsFile())
        {
            zone.foundPath = expanded;
            return;
        }
    }

    if (relative.isNotEmpty())
    {
        juce::StringArray candidates;
        // From the preset's folder upwards, nearest first: /a/b/kit.adg gives /a/b, then /a. The
        // root is its own parent, which ends the loop before it is added.
        for (auto folder = preset.getParentDirectory(); folder.getParentDirectory() != folder;
             folder = folder.getParentDirectory())
            candidates.add(folder.getFullPathName());

        const auto pack = elementValue(childOf(&fileRef, "LivePackName"));
        if (pack.isNotEmpty())
            for (const auto& packFolder : libraries.packFolders)
            {
                const auto candidate = juce::File(packFolder).getChildFile(pack).getFullPathName();
                if (! candidates.contains(candidate, true))
                    candidates.add(candidate);
            }
        candidates.addArray(libraries.libraryFolders);

        for (const auto& candidate : candidates)
        {
            throwIfCancelled(context.shouldCancel);
            const auto found = resolveCaseInsensitive(resolvePath(candidate, relative));
            if (found.isNotEmpty())
            {
                zone.foundPath = found;
                return;
            }
        }
        return;
    }

    zone.foundPath = findSamplesInFolder(zone.fileName, context, presetSearchFolders(preset, 3));
}
} // namespace quillon::kitimport
