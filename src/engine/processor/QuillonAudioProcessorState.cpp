// The plug-in state that the host stores: the project tree with the pad mappings and the temporary
// state, followed by what lives outside the tree (track sounds, send buses, LFOs, master values
// and the kit members).
#include "engine/processor/QuillonAudioProcessor.h"

#include <cmath>
#include <mutex>

#include "engine/state/ExtraState.h"
#include "model/StateBlock.h"

namespace
{
constexpr float kSilentTrimDb = -100.0f;

float padGainOf(float trimDb) { return trimDb > kSilentTrimDb ? std::pow(10.0f, 0.05f * trimDb) : 0.0f; }
} // namespace

void QuillonAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // A host saves from a thread of its own while the message thread edits the project.
    const quillon::MessageThreadLock messageThreadPaused;

    // Leaves unchanged pads, the live tree and the undo history alone: a host's autosave changes nothing.
    auto projectElement = projectState->createSavedProjectXml();
    jassert(projectElement != nullptr);
    if (projectElement == nullptr)
        return;

    writeExtraState(*projectElement);
    quillon::stateblock::write(*projectElement, destData);
}

void QuillonAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // Nothing a host hands over may end it; the block's checks refuse what is known to throw.
    try
    {
        applyStateBlock(data, sizeInBytes, {}, true);
    }
    catch (...)
    {
        projectState->setMessageLabel(quillon::stateblock::kUnknownFormat);
    }
}

void QuillonAudioProcessor::applyStateBlock(const void* data, int sizeInBytes, juce::ValueTree project,
                                            bool clearUndoHistory)
{
    // A host loads from a thread of its own (JUCE's LV2 host also on every prepareToPlay, into a
    // new instance): no timer or posted call of the message thread may read the project, the
    // beats or the kit while they are replaced.
    const quillon::MessageThreadLock messageThreadPaused;

    // Everything is checked before anything is applied: a refused block changes nothing.
    auto parsed = quillon::stateblock::read(data, sizeInBytes, projectState->projectVersion);
    if (parsed.projectState == nullptr)
    {
        projectState->setMessageLabel(parsed.error);
        return;
    }

    // The extra parts go first: attaching the tree reads the older MIDI playback flag.
    auto& projectElement = *parsed.projectState;
    readExtraState(projectElement);
    auto loaded = juce::ValueTree::fromXml(projectElement);
    if (project.isValid())
    {
        // The kept tree is the one later undo steps refer to, by child index. The editing state
        // and pad mappings it held went on with the project that replaced it: the block has them
        // as they were, and they take the place of the kept ones (or come last).
        for (const auto& type : { quillon::keys::BeatMappingsKey, quillon::keys::TemporaryProjectState })
        {
            const auto saved = loaded.getChildWithName(type);
            if (! saved.isValid())
                continue;
            const int index = project.indexOf(project.getChildWithName(type));
            project.removeChild(index, nullptr);
            project.addChild(saved.createCopy(), index, nullptr);
        }
        loaded = project;
    }

    if (clearUndoHistory)
        projectState->loadProjectState(loaded);
    else
        projectState->attachProjectState(loaded);

    // A pad switch the player reported before the load belongs to the project it replaced: followed
    // after it, it would move the loaded project to that pad. The timer, which reads these events,
    // is paused while this runs.
    bool tookAny = false;
    takePlayerEvents(tookAny);

    for (int p = 0; p < quillon::kNumPads; ++p)
        padAudio.slotGain[(size_t) p].store(padGainOf(projectState->padTrims[(size_t) p]));

    // The host shows the loaded pad.
    const int selected = projectState->getSelectedBeat();
    if (selected >= 0 && selected < quillon::kNumPads && parameters.pad != nullptr
        && parameters.pad->get() - 1 != selected)
        syncSelectedBeat();
}

//==================================================================================================
void QuillonAudioProcessor::writeExtraState(juce::XmlElement& projectElement)
{
    namespace extra = quillon::extrastate;

    extra::stripTrackSelection(projectElement);
    extra::writeInstrumentSnapshots(projectElement, parameters, selectedInstrument);

    extra::CustomKit kit;
    kit.option = trackSamples.customKitOption;
    kit.path = trackSamples.customKitPath;
    for (size_t t = 0; t < kit.sampleFile.size(); ++t)
    {
        const int option = trackSamples.customKitOption[t];
        if (option >= 1 && option <= trackSamples.factorySamples[t].size())
            kit.sampleFile[t] = trackSamples.factorySamples[t][option - 1].getFileName();
        // A missing sound is saved as it was loaded, so that it plays again once its file is back.
        if (const auto missing = trackSamples.missingFactorySample((int) t); missing.isNotEmpty())
        {
            kit.option[t] = trackSamples.missingFactorySamples[t].storedOption;
            kit.sampleFile[t] = missing;
        }
    }
    extra::writeCustomKit(projectElement, kit);

    extra::writeRootValues(projectElement, parameters, projectState->isAnyTrackMidiRouted());
    extra::writeGlobalFX(*projectElement.createNewChildElement("GlobalFX"), parameters);
    extra::writeKitInfo(projectElement, kitActions.kitIdentity());
    extra::writeKitFolder(projectElement,
                          { kitActions.kitFolderPath, kitActions.kitTrackLocked, kitActions.kitUseFactory,
                            kitActions.kitUseExternal, kitActions.kitOnePack });
    extra::writeLfos(projectElement, parameters);
}

void QuillonAudioProcessor::readExtraState(juce::XmlElement& projectElement)
{
    namespace extra = quillon::extrastate;

    projectState->legacyMidiPlayback = extra::readMidiPlayback(projectElement);
    // The playing pad plays its steps until its next pad switch.
    padAudio.slotAudioMode.store(0);

    extra::readRootValues(projectElement, parameters);
    extra::readGlobalFX(extra::lastChildNamed(projectElement, "GlobalFX"), parameters);

    // Always taken, also when empty: a loaded project starts without a scanned sound pool, and
    // without a Generate or re-roll that waited for the previous one's.
    kitActions.dropWaitingGeneration();
    const auto folder = extra::readKitFolder(projectElement);
    kitActions.kitFolderPath = folder.path;
    kitActions.kitTrackLocked = folder.trackLocked;
    kitActions.kitUseFactory = folder.useFactory;
    kitActions.kitUseExternal = folder.useExternal;
    kitActions.kitOnePack = folder.onePack;
    kitActions.kitFolderService.restart(kitActions.kitFolderPath);

    extra::readLfos(projectElement, parameters);

    if (extra::readInstrumentSnapshots(projectElement, parameters))
    {
        selectedInstrument = 0;
        valueTreePropertyChanged(parameterState.state, juce::Identifier());
    }

    extra::migrateLegacyRegions(projectElement);

    extra::CustomKit kit;
    kit.option = trackSamples.customKitOption;
    kit.path = trackSamples.customKitPath;
    if (extra::readCustomKit(projectElement, kit))
    {
        for (size_t t = 0; t < kit.option.size(); ++t)
        {
            const int option = extra::factoryOptionOf(trackSamples.factorySamples[t], kit.sampleFile[t], kit.option[t]);
            trackSamples.customKitOption[t] = option;
            trackSamples.missingFactorySamples[t] =
                option == quillon::kMissingFactoryOption
                    ? quillon::MissingFactorySample { kit.option[t], kit.sampleFile[t] }
                    : quillon::MissingFactorySample {};
        }
        trackSamples.customKitPath = kit.path;

        bool applyNow = false;
        {
            const std::lock_guard<quillon::RecursivePriorityMutex> lock(engineHost.engineReadyLock);
            applyNow = engineHost.engineReady;
            if (! applyNow)
                customKitPending = true;
        }
        if (applyNow)
            trackSamples.applyCustomKitSamples();
    }

    extra::removeExtraChildren(projectElement);

    auto identity = extra::readKitInfo(projectElement);
    // An older state names no file: the file known for the same user kit still is its file.
    if (identity.file == juce::File() && ! identity.fileUnknown && identity.isUser && kitActions.kitIsUser
        && identity.name.equalsIgnoreCase(kitActions.kitName))
    {
        identity.file = kitActions.kitFile;
        identity.fileUnknown = kitActions.kitFileUnknown;
    }
    kitActions.setKitIdentity(identity);
    extra::removeKitInfo(projectElement);
}
