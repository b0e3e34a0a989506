#include "engine/processor/SettingsFile.h"

#include "support/KeepAside.h"
#include "support/OutsideXml.h"
#include "support/UserFileWriter.h"

#include <cstdio>
#include <string>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace quillon
{
namespace
{
constexpr const char* kFileTag = "PROPERTIES";
constexpr const char* kValueTag = "VALUE";

// The file, its salvaged pieces and the values that are XML are all read as XML from outside.
outsidexml::Limits settingsLimits(std::size_t maxBytes)
{
    outsidexml::Limits limits;
    limits.maxBytes = maxBytes;
    return limits;
}

juce::PropertiesFile::Options withoutFrameworkSaving(juce::PropertiesFile::Options options)
{
    options.doNotSave = true;
    return options;
}

// One VALUE element as the framework reads it: a value that is XML is its child element.
void takeValue(const juce::XmlElement& element, juce::StringPairArray& values)
{
    const auto name = element.getStringAttribute("name");
    if (name.isEmpty())
        return;
    const auto* child = element.getFirstChildElement();
    values.set(name, child != nullptr ? outsidexml::singleLineText(*child) : element.getStringAttribute("val"));
}

// The VALUE elements that still parse one by one in a damaged file; one pass over its bytes.
juce::StringPairArray salvagedValues(const std::string& text, const outsidexml::Limits& limits)
{
    juce::StringPairArray values(false);
    const std::string open("<VALUE"), close("</VALUE>");
    for (auto start = text.find(open); start != std::string::npos;)
    {
        const auto tagEnd = text.find('>', start);
        if (tagEnd == std::string::npos)
            break;
        auto end = tagEnd + 1;
        if (text[tagEnd - 1] != '/')
        {
            const auto closing = text.find(close, tagEnd);
            end = closing == std::string::npos ? text.size() : closing + close.size();
        }
        const auto element = outsidexml::parse(text.data() + start, end - start, limits).root;
        if (element != nullptr && element->hasTagName(kValueTag))
            takeValue(*element, values);
        start = text.find(open, end);
    }
    return values;
}

// Holds an exclusive lock on a file beside the settings while a save reads and writes them. Every
// store opens the lock file itself, so instances in one process exclude each other as well as
// other processes do. Waits at most `waitMs`.
class ScopedFileLock
{
public:
    ScopedFileLock(const juce::File& lockFile, int waitMs)
    {
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        fd = ::open(lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const auto start = juce::Time::getMillisecondCounter();
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            if ((int) (juce::Time::getMillisecondCounter() - start) >= waitMs)
                return;
            juce::Thread::sleep(5);
        }
        held = true;
#else
        juce::ignoreUnused(lockFile, waitMs);
        held = true;
#endif
    }

    ~ScopedFileLock()
    {
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        if (fd >= 0)
            ::close(fd); // also releases the lock
#endif
    }

    bool isHeld() const noexcept { return held; }

private:
    int fd = -1;
    bool held = false;
};

juce::File lockFileOf(const juce::File& file) { return file.getSiblingFile("." + file.getFileName() + ".lock"); }

juce::Result writeValues(const juce::File& file, const juce::StringPairArray& values, const outsidexml::Limits& limits)
{
    juce::XmlElement doc(kFileTag);
    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = doc.createNewChildElement(kValueTag);
        element->setAttribute("name", values.getAllKeys()[i]);
        if (auto child = outsidexml::parse(values.getAllValues()[i], limits).root)
            element->addChildElement(child.release());
        else
            element->setAttribute("val", values.getAllValues()[i]);
    }
    // A file cut short by a full disk must never replace good settings.
    const auto written = userfile::write(file, [&doc](juce::OutputStream& out) {
        doc.writeTo(out, {});
        return true;
    });
    if (written.failed())
        std::fprintf(stderr, "Settings not saved: %s\n", written.getErrorMessage().toRawUTF8());
    return written;
}
} // namespace

// The framework is given no file: its loader would parse the file unguarded.
SettingsFile::SettingsFile(const Options& fileOptions, std::size_t maxFileBytes)
    : juce::PropertiesFile(juce::File(), withoutFrameworkSaving(fileOptions)), storedFile(fileOptions.getDefaultFile()),
      maxBytes(maxFileBytes)
{
    const juce::ScopedLock sl(getLock());
    juce::StringPairArray values(false);
    readStored(values);
    getAllProperties().addArray(values);
    lastRead = getAllProperties();
}

SettingsFile::~SettingsFile()
{
    saveIfNeeded();
    // What could not be written stays unwritten: the framework's save would write this store whole.
    setNeedsToBeSaved(false);
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl(getLock());
    return ! needsToBeSaved() || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl(getLock());

    // The save timer of a change runs on until a save succeeds, so a failed one is tried again.
    const auto stored = getFile();
    if (stored == juce::File() || stored.isDirectory() || ! stored.getParentDirectory().createDirectory())
        return false;

    const ScopedFileLock fileLock(lockFileOf(stored), lockWaitMs);
    juce::StringPairArray merged(false);
    if (! fileLock.isHeld() || ! readStored(merged))
        return false;

    // Only what this store changed since it last read the file goes over what is there now.
    const auto& current = getAllProperties();
    for (int i = 0; i < current.size(); ++i)
    {
        const auto& key = current.getAllKeys()[i];
        const auto& value = current.getAllValues()[i];
        if (! lastRead.containsKey(key) || lastRead[key] != value)
            merged.set(key, value);
    }
    for (const auto& key : lastRead.getAllKeys())
        if (! current.containsKey(key))
            merged.remove(juce::StringRef(key));

    if (const auto written = writeValues(stored, merged, settingsLimits(maxBytes)); written.failed())
    {
        saveFailure = userfile::reasonOf(written);
        saveFailed = true;
        return false;
    }

    getAllProperties() = merged;
    lastRead = merged;
    setNeedsToBeSaved(false);
    // The framework's save writes nothing here (its saving is off) but stops the save timer.
    juce::PropertiesFile::save();
    return true;
}

void SettingsFile::timerCallback() { saveIfNeeded(); }

juce::String SettingsFile::takeSaveFailure()
{
    if (! saveFailed.exchange(false))
        return {};
    const juce::ScopedLock sl(getLock());
    return saveFailure;
}

bool SettingsFile::readStored(juce::StringPairArray& values)
{
    const auto stored = getFile();
    if (! stored.existsAsFile() || stored.getSize() == 0)
        return true;

    if (const auto doc = outsidexml::readFile(stored, settingsLimits(maxBytes)).root;
        doc != nullptr && doc->hasTagName(kFileTag))
    {
        for (auto* element : doc->getChildWithTagNameIterator(kValueTag))
            takeValue(*element, values);
        return true;
    }

    if (! keepAside())
    {
        std::fprintf(stderr, "The settings file %s cannot be read or kept aside; it is left as it is\n",
                     stored.getFullPathName().toRawUTF8());
        return false;
    }
    juce::MemoryBlock bytes;
    if (stored.getSize() <= (juce::int64) maxBytes && stored.loadFileAsData(bytes))
        values.addArray(salvagedValues(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()),
                                       settingsLimits(maxBytes)));
    return true;
}

bool SettingsFile::keepAside()
{
    const auto stored = getFile();
    const auto copy = keepUnreadableAside(stored);
    if (copy == juce::File())
        return false;
    if (keptAside != copy)
        std::fprintf(stderr, "The settings file %s could not be read; it was kept as %s\n",
                     stored.getFullPathName().toRawUTF8(), copy.getFullPathName().toRawUTF8());
    keptAside = copy;
    return true;
}
} // namespace quillon
