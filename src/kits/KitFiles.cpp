#include "kits/KitFiles.h"

#include <algorithm>

#include "kits/KitList.h"
#include "support/OutsideXml.h"
#include "support/UserFileWriter.h"
#include "model/EmbeddedResources.h"
#include "model/Paths.h"

namespace quillon
{
namespace
{
constexpr int kMaxStemLength = 100;
const char* const kFactoryKitMark = "_kvkit_sealed";

bool isReservedDeviceName(const juce::String& stem)
{
    static const juce::StringArray reserved = [] {
        juce::StringArray names { "CON", "PRN", "AUX", "NUL" };
        for (int n = 1; n <= 9; ++n)
        {
            names.add("COM" + juce::String(n));
            names.add("LPT" + juce::String(n));
        }
        return names;
    }();
    // Exact: "con" is an ordinary name.
    return reserved.contains(stem.upToFirstOccurrenceOf(".", false, false));
}

// Kits come from outside, and older editors saved some in Latin-1.
outsidexml::Limits kitLimits()
{
    outsidexml::Limits limits;
    limits.maxBytes = (std::size_t) kMaxKitFileBytes;
    limits.encoding = outsidexml::Encoding::utf8OrLatin1;
    return limits;
}

std::unique_ptr<juce::XmlElement> kitOf(outsidexml::Document document)
{
    if (document.root == nullptr || ! document.root->hasTagName(kitRootTag()))
        return nullptr;
    return std::move(document.root);
}

juce::String kitFileText(const juce::XmlElement& kit) { return kit.toString(juce::XmlElement::TextFormat()); }

// A free name beside `file` for moving it out of the way: "<stem> (n)<extension>".
juce::File freeSiblingName(const juce::File& file)
{
    for (int n = 1;; ++n)
    {
        const auto candidate = file.getSiblingFile(file.getFileNameWithoutExtension() + " (" + juce::String(n) + ")"
                                                   + file.getFileExtension());
        if (! candidate.exists())
            return candidate;
    }
}
} // namespace

const juce::String& kitRootTag()
{
    static const juce::String tag("KorvantaKit");
    return tag;
}

const juce::String& kitFileExtension()
{
    static const juce::String extension(".kvkit");
    return extension;
}

juce::File getKitsFolder() { return paths::kitsFolder(); }

juce::File storedKitFile(const juce::String& storedPath)
{
    // Written as a full path; "~", relative paths and "." or ".." parts are never ours.
    if (! storedPath.startsWithChar('/') || storedPath.length() > 4096 || storedPath.containsChar(0))
        return {};
    const juce::File file(storedPath);
    const auto folder = getKitsFolder();
    if (folder == juce::File() || file.getParentDirectory() != folder
        || ! file.getFileExtension().equalsIgnoreCase(kitFileExtension()) || file.getFileName().startsWithChar('.'))
        return {};
    return file;
}

juce::String kitFileName(const juce::String& name)
{
    const auto trimmed = name.trim();
    juce::String mapped;
    for (auto p = trimmed.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool replaced = c < 0x20 || juce::String("/\\:*?\"<>|").containsChar(c);
        mapped += replaced ? juce::juce_wchar('-') : c;
    }

    int start = 0, end = mapped.length();
    while (start < end && (mapped[start] == '.' || mapped[start] == ' '))
        ++start;
    while (end > start && (mapped[end - 1] == '.' || mapped[end - 1] == ' '))
        --end;

    auto stem = mapped.substring(start, end).substring(0, kMaxStemLength);
    // The cap counts bytes too: a hundred letters of another script can be more than a file name holds.
    if ((stem + kitFileExtension()).getNumBytesAsUTF8() > userfile::kMaxFileNameBytes)
    {
        while ((stem + kitFileExtension()).getNumBytesAsUTF8() > userfile::kMaxFileNameBytes)
            stem = stem.dropLastCharacters(1);
        stem = stem.trimCharactersAtEnd(". ");
    }
    if (stem.isEmpty())
        stem = "Kit";
    if (isReservedDeviceName(stem))
        stem << "_";
    return stem;
}

juce::Result writeKitFile(const juce::XmlElement& kit, const juce::File& target)
{
    return userfile::writeText(target, kitFileText(kit));
}

juce::Result saveKitFileTo(juce::XmlElement& kit, const juce::String& name, const juce::File& kitFile)
{
    kit.setAttribute("name", name.trim());
    kit.setAttribute("version", 1);
    kit.removeAttribute("order");
    if (kitFile == juce::File())
        return juce::Result::fail("the kit has no file");
    if (kitFile.isDirectory())
        return juce::Result::fail("a folder has that name");
    return writeKitFile(kit, kitFile);
}

juce::File saveKitFile(juce::XmlElement& kit, const juce::String& name, juce::String* failureReason)
{
    const auto fail = [failureReason](const juce::Result& failure) {
        if (failureReason != nullptr)
            *failureReason = userfile::reasonOf(failure);
        return juce::File();
    };
    const auto folder = getKitsFolder();
    if (! folder.isDirectory())
        if (const auto created = folder.createDirectory(); created.failed())
            return fail(juce::Result::fail("the Kits folder cannot be made (" + created.getErrorMessage() + ")"));

    const auto target = folder.getChildFile(kitFileName(name) + kitFileExtension());
    const auto written = saveKitFileTo(kit, name, target);
    return written.wasOk() ? target : fail(written);
}

juce::File existingKitFile(const juce::String& name)
{
    const auto target = getKitsFolder().getChildFile(kitFileName(name) + kitFileExtension());
    if (target.existsAsFile())
        return target;
    for (const auto& file : getKitsFolder().findChildFiles(juce::File::findFiles, false, "*"))
        if (file.getFileName().equalsIgnoreCase(target.getFileName()))
            return file;
    return {};
}

juce::File renameKitFile(const juce::File& kitFile, const juce::String& newName, juce::String* failureReason)
{
    // The kit's file under a name, or a failure that says why.
    const auto written = [failureReason](const juce::Result& result) {
        if (result.failed() && failureReason != nullptr)
            *failureReason = userfile::reasonOf(result);
        return result.wasOk();
    };
    auto kit = loadKitXml({ {}, false, kitFile, {} });
    if (kit == nullptr)
        return {};
    kit->setAttribute("name", newName.trim());

    const auto target = kitFile.getSiblingFile(kitFileName(newName) + kitFileExtension());
    if (target == kitFile)
        return written(writeKitFile(*kit, kitFile)) ? kitFile : juce::File();

    const bool caseOnly = target.getFullPathName().equalsIgnoreCase(kitFile.getFullPathName());
    if (! caseOnly && target.exists())
        return {};

    if (! caseOnly)
    {
        // The new file first: until the old one is gone the kit merely exists twice.
        if (! written(writeKitFile(*kit, target)))
            return {};
        if (kitFile.deleteFile())
            return target;
        // The old file stays: the new one goes again, so the kit is not listed under both names.
        return target.deleteFile() ? juce::File() : target;
    }

    // A change of letter case only: on a file system that ignores case both names are one file,
    // so the old file steps aside under a free name and comes back if the new one cannot be made.
    const auto aside = freeSiblingName(kitFile);
    if (! kitFile.moveFileTo(aside))
        return {};
    if (! written(writeKitFile(*kit, target)))
    {
        aside.moveFileTo(kitFile);
        return {};
    }
    aside.deleteFile();
    return target;
}

std::unique_ptr<juce::XmlElement> loadKitXml(const KitListEntry& entry)
{
    try
    {
        if (! entry.isFactory)
            return kitOf(outsidexml::readFile(entry.file, kitLimits()));
        if (findEmbeddedResource(entry.resourceName) == nullptr)
            return nullptr;
        const auto block = readEmbeddedResource(entry.resourceName);
        return kitOf(outsidexml::parse(block.getData(), block.getSize(), kitLimits()));
    }
    catch (...)
    {
        return nullptr; // this kit is not read; the list and the host go on
    }
}

std::vector<KitListEntry> factoryKitEntries()
{
    std::vector<kitlist::FactoryKit> kits;
    const auto* resources = embeddedResources();
    for (int i = 0; i < numEmbeddedResources(); ++i)
    {
        const juce::String resourceName(resources[i].name);
        if (resourceName.contains(kFactoryKitMark))
            kits.push_back({ resourceName, loadKitXml({ {}, true, {}, resourceName }) });
    }
    return kitlist::orderFactoryKits(kits);
}

juce::String kitReadFailedText(const juce::String& name) { return "Couldn't read " + name + "."; }
} // namespace quillon
