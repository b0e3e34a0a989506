// The kit: its snapshot element, applying one, and kit edits as undo steps.

#include "engine/processor/QuillonAudioProcessor.h"

#include "engine/processor/KitChangeAction.h"
#include "kits/KitFiles.h"
#include "model/SampleRegion.h"

namespace
{
namespace extra = quillon::extrastate;

using ProjectService = quillon::ProjectStateService;

// A stored user path counts only when it is absolute ('~' is the home folder); anything else
// stands for no file.
juce::String userSamplePathOf(const juce::String& stored)
{
    // Empty and relative text end here too, because juce::File expects an absolute path.
    if (! stored.startsWithChar('~') && ! stored.startsWithChar('/'))
        return {};
    // The full path has '~' expanded, so "~/kick.wav" becomes a path inside the home folder.
    // applyKitXml compares this form with customKitPath to tell whether the sound changes.
    return juce::File(stored).getFullPathName();
}
} // namespace

// Builds the kit from the live state: one Track element per track, then the send buses. Besides
// giving the text that applyKitChange, markKitSaved and loadKit compare or store, its attributes
// are the ones applyKitXml reads, so a change to either method has to be matched in the other.
std::unique_ptr<juce::XmlElement> QuillonAudioProcessor::makeKitXml()
{
    auto kit = std::make_unique<juce::XmlElement>(quillon::kitRootTag());
    kit->setAttribute("version", 1);

    const auto regions = projectState->getSampleRegions();
    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        const auto i = (size_t) t;
        auto* track = kit->createNewChildElement("Track");
        track->setAttribute("index", t);

        // Option 0 means the user's own file, and 1 up to the list size means a factory sample
        // counted from one, so option 3 is list entry 2. Any other option writes neither
        // attribute, and applyKitXml then leaves that track's sound as it is.
        const int option = customKitOption[i];
        if (option == 0)
            track->setAttribute("path", customKitPath[i]);
        else if (option >= 1 && option <= factorySamples[i].size())
            track->setAttribute("sample", factorySamples[i][option - 1].getFileNameWithoutExtension());

        extra::writeInstrumentSnapshot(*track, parameters, t);

        // Only a region that differs from the default is written, so a missing attribute is normal
        // and not a sign of a damaged kit.
        if (! regions[i].isDefault())
            track->setAttribute("region", quillon::sample::formatRegion(regions[i]));
    }

    extra::writeGlobalFX(*kit->createNewChildElement("SendBuses"), parameters);
    return kit;
}

// Applies a kit in the form makeKitXml writes, without opening an undo transaction or touching the
// kit's identity; both are left to the caller. A locked track that is skipped keeps its sound,
// instrument values and region, but the send buses are read whatever the locks say.
void QuillonAudioProcessor::applyKitXml(const juce::XmlElement& kit, bool skipLockedTracks, bool applyRegions)
{
    for (const auto* track : kit.getChildWithTagNameIterator("Track"))
    {
        // Without this check a missing index would read as 0 and the element would overwrite the
        // first track.
        if (! track->hasAttribute("index"))
            continue;
        const int t = track->getStringAttribute("index").getIntValue();
        if (! ProjectService::isTrack(t))
            continue;
        const auto i = (size_t) t;
        if (skipLockedTracks && kitTrackLocked[i])
            continue;

        // A factory sample name wins over a path when a track has both. With neither attribute the
        // sound stays, but the instrument values and the region below are still applied.
        if (track->hasAttribute("sample"))
        {
            // An unknown name keeps the sound: the kit may come from a program with other samples.
            const auto name = track->getStringAttribute("sample");
            const auto& list = factorySamples[i];
            for (int n = 0; n < list.size(); ++n)
                if (list[n].getFileNameWithoutExtension() == name)
                {
                    // Reselecting the sample that is already chosen would load it again for
                    // nothing. List entry n is option n + 1, since option 0 is taken by the user's
                    // file.
                    if (customKitOption[i] != n + 1)
                        selectKitSample(t, n + 1);
                    break;
                }
        }
        else if (track->hasAttribute("path"))
        {
            const auto path = userSamplePathOf(track->getStringAttribute("path"));
            // The option is compared as well as the path, because customKitPath keeps its last
            // value while a factory sample is chosen: the same path with option 2 still has to be
            // loaded.
            if (customKitOption[i] != 0 || path != customKitPath[i])
                selectKitUserSample(t, path);
        }

        extra::readInstrumentSnapshot(*track, parameters, t);

        // Runs also when the region attribute is absent, since that is how makeKitXml stores a
        // default region.
        if (applyRegions)
            projectState->setSampleRegion(t, quillon::sample::parseRegion(track->getStringAttribute("region")), false);
    }

    extra::readGlobalFX(kit.getChildByName("SendBuses"), parameters);

    // Called once by hand, after the parameters of all tracks and the send buses have been read.
    valueTreePropertyChanged(parameterState.state, juce::Identifier());
    kitChangeBroadcaster.sendChangeMessage();
}

// Runs the mutation first and records it afterwards. The kit's text before and after decides
// whether anything changed, while the captured values are what the undo step receives. Both have
// to be taken before the mutation runs.
void QuillonAudioProcessor::applyKitChange(const juce::String& undoName, std::function<void()> mutation)
{
    const auto before = makeKitXml();
    const auto valuesBefore = quillon::KitValues::capture(*this);
    mutation();

    if (quillon::kitComparisonText(*before) == quillon::kitComparisonText(*makeKitXml()))
    {
        // A mutation that left the kit as it was adds no undo step, but listeners are still told.
        kitChangeBroadcaster.sendChangeMessage();
        return;
    }

    // An edit keeps the kit's name and stored text, so the kit now shows as changed.
    const auto identity = kitIdentity();
    auto& undoManager = projectState->undoManager;
    undoManager.beginNewTransaction(undoName);
    // The undo manager takes ownership of the action and performs it at once, although the
    // mutation has already run. The action is therefore created while the processor holds the new
    // values and is handed the old ones. The same identity is passed twice because an edit does
    // not rename the kit.
    undoManager.perform(new quillon::KitChangeAction(*this, valuesBefore, identity, identity));
}

// Takes the current state as the kit's reference text, so later edits are measured against what
// was just saved. A saved kit counts as a user kit.
void QuillonAudioProcessor::markKitSaved(const juce::String& name, const juce::File& file)
{
    setKitIdentity({ name, true, quillon::kitComparisonText(*makeKitXml()), file });
}

void QuillonAudioProcessor::setKitIdentity(const quillon::extrastate::KitIdentity& identity)
{
    kitName = identity.name;
    kitIsUser = identity.isUser;
    kitComparisonText = identity.comparisonText;
    // Only a user kit has a file; a file passed along with a factory identity is dropped.
    kitFile = identity.isUser ? identity.file : juce::File();
    kitChangeBroadcaster.sendChangeMessage();
}

void QuillonAudioProcessor::selectKitSample(int track, int option)
{
    if (! ProjectService::isTrack(track))
        return;
    const auto i = (size_t) track;
    // customKitPath is left alone here, so a path may be stored while a factory sample plays. Code
    // that wants the current sound has to look at the option first.
    customKitOption[i] = option;
    const auto& list = factorySamples[i];
    // An option outside the list is still stored, but an empty path is loaded for it.
    loadTrackSample(track, option >= 1 && option <= list.size() ? list[option - 1].getFullPathName() : juce::String());
}

void QuillonAudioProcessor::selectKitUserSample(int track, const juce::String& path)
{
    if (! ProjectService::isTrack(track))
        return;
    customKitOption[(size_t) track] = 0;
    customKitPath[(size_t) track] = path;
    loadTrackSample(track, path);
}

// Unlike loadKit, an import also replaces locked tracks and keeps the current kit's identity.
void QuillonAudioProcessor::applyImportedKit(const juce::XmlElement& kit, const juce::String& undoName)
{
    auto& undoManager = projectState->undoManager;
    // The transaction has to be open before applyKitXml runs, or the region changes would join the
    // previous undo step.
    undoManager.beginNewTransaction(undoName);
    const auto before = quillon::KitValues::capture(*this);
    // The regions join this transaction, so one undo takes the whole import back.
    applyKitXml(kit, false, true);
    const auto identity = kitIdentity();
    undoManager.perform(new quillon::KitChangeAction(*this, before, identity, identity));
}

// Gives the file name without its extension, or an empty string when the track number is invalid,
// no user file is set or the option lies outside the factory list.
juce::String QuillonAudioProcessor::kitTrackSoundName(int track) const
{
    if (! ProjectService::isTrack(track))
        return {};
    const auto i = (size_t) track;
    const auto option = customKitOption[i];
    if (option == 0)
        return customKitPath[i].isEmpty() ? juce::String() : juce::File(customKitPath[i]).getFileNameWithoutExtension();
    const auto& list = factorySamples[i];
    return option >= 1 && option <= list.size() ? list[option - 1].getFileNameWithoutExtension() : juce::String();
}

bool QuillonAudioProcessor::loadKit(const quillon::KitListEntry& entry)
{
    // Read first: an unreadable kit leaves the kit and the undo history as they are.
    const auto kit = quillon::loadKitXml(entry);
    if (kit == nullptr)
        return false;

    // Values and identity are both captured before applyKitXml overwrites the tracks, so that undo
    // can bring back the old sounds together with the old kit name.
    const auto before = quillon::KitValues::capture(*this);
    const auto identityBefore = kitIdentity();

    // The regions join this transaction, so one undo takes the whole load back.
    auto& undoManager = projectState->undoManager;
    undoManager.beginNewTransaction("Load kit " + entry.name);
    applyKitXml(*kit, true, true);

    // The comparison text comes from the state after loading, not from the kit's own XML. Locked
    // tracks kept their sounds, so the two may differ, and a kit that was just loaded would
    // otherwise show as changed.
    const extra::KitIdentity identityAfter { entry.name, ! entry.isFactory, quillon::kitComparisonText(*makeKitXml()),
                                             entry.isFactory ? juce::File() : entry.file };
    undoManager.perform(new quillon::KitChangeAction(*this, before, identityBefore, identityAfter));
    return true;
}
