#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/ImportJob.h"
#include "kits/import/Result.h"
#include "model/Sizes.h"
#include "support/DetachedTasks.h"

namespace quillon
{
// What the kit import view shows and does, without a window: the job's progress and result,
// the twelve track choices, the rows' texts and the commit. Message thread only, apart from the
// job it starts, which reaches it only through posted messages while it is alive.
class KitImportModel : public kitimport::ImportJobListener
{
public:
    struct TrackChoice
    {
        int sound = -1; // index into sounds, -1 for none
        bool take = false; // the track receives the sound on import
        bool pickedByUser = false; // chosen in the track's sound menu
    };

    // What the kit says of one track; read from the processor by whoever owns the model.
    struct KitTrack
    {
        bool locked = false;
        juce::String currentSound; // the name of the track's sound now, without extension
    };
    using KitTracks = std::array<KitTrack, kNumTracks>;

    // One row as refresh() leaves it.
    struct Row
    {
        juce::String soundText, foundBy, currentSound;
        bool uncertain = false, taken = false, locked = false;
        bool takeEnabled = false; // the take toggle and the preview button
        bool soundButtonEnabled = false; // the sound menu
    };

    KitImportModel(const juce::File& preset, std::function<KitTracks()> readKit);
    ~KitImportModel() override;

    // Launches the import job on a thread of `tasks`; the job reaches the model only through posted
    // messages while it is alive, so it may outlive the model and the tasks' owner.
    void start(DetachedTasks& tasks, kitimport::SoundClassifier classify = kitimport::classifySound);

    void importProgress(const juce::String& text) override;
    void importFinished(std::shared_ptr<const kitimport::Result> result) override;
    void showResult(const kitimport::Result& result);

    void refresh();

    // The row toggle, the sound menu's answer (1 none, n + 2 for sound n; 0 dismissed) and the levels toggle.
    void setTake(int track, bool take);
    void pickFromMenu(int track, int menuId);
    void setUseLevels(bool use);

    // Whether sound `index` belongs on `track` (toms suit every tom track).
    bool suits(int index, int track) const;

    // The kit change: the chosen sounds written into a copy of the kit from `makeKitXml`, handed
    // to `applyKit` under the undo name "Import " + preset name when at least one track took a
    // sound. Sounds whose file could not be made keep their track as it was and are named, with
    // the reason, to onImportFailures. onClose runs in every case, last.
    void commit(const std::function<std::unique_ptr<juce::XmlElement>()>& makeKitXml,
                const std::function<void(const juce::XmlElement&, const juce::String&)>& applyKit);

    std::function<void()> onChange; // after progress, the result or a refresh
    std::function<void()> onClose;
    std::function<void(const juce::StringArray&)> onImportFailures;

    juce::String presetName;
    std::vector<kitimport::Sound> sounds;
    std::array<int, kNumTracks> suggested = kitimport::Result::makeNoSuggestions();
    bool failed = false, finished = false, useLevels = false;
    std::array<TrackChoice, kNumTracks> choices {};

    juce::String statusText { "Reading the preset..." };
    std::array<Row, kNumTracks> rows {};
    bool importEnabled = false;
    juce::String importText { "Import" };
    juce::String optionsHint;

private:
    const juce::File preset;
    std::function<KitTracks()> readKit;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};
} // namespace quillon
