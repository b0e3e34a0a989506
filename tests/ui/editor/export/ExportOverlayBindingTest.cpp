/*
 * Drives the overlay binding against a small recording service, so the wiring is tested without
 * rendering anything. A card's callback passes through the binding and lands as a tuple in the
 * service's request list; a report goes the other way, from the service's listeners into the
 * overlay's card state. The binding sits in an inner scope because it registers while being
 * constructed and must be off the listener list once destroyed, while overlay and service live on.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "support/MessageLoop.h"
#include "ui/editor/export/ExportOverlayBinding.h"

namespace quillon::test
{
namespace
{
// The export service's interface as the overlay uses it, recording what it is asked.
struct ServiceStandIn
{
    // The binding is a template over the service type, so these names and signatures are what it
    // compiles against; the empty bodies let a listener override just the reports it uses.
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void onDidStartExport() {}
        virtual void onDidFinishExport() {}
        virtual void onDidExportFile(int, int, const juce::String&) {}
        virtual void onDidFailExport(int, int, const juce::String&) {}
    };

    std::vector<Listener*> listeners;
    // Beat, track and sends flag in call order; track -1 is the whole mix, as in { 6, -1, true }.
    std::vector<std::tuple<int, int, bool>> requests;
    int cancels = 0;

    void addListener(Listener* l) { listeners.push_back(l); }
    void removeListener(Listener* l)
    {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    void requestExport(int beat, int track, bool withSends) { requests.emplace_back(beat, track, withSends); }
    void cancelQueuedExports() { ++cancels; }

    void reportFile(int beat, int track, const juce::String& file)
    {
        for (auto* l : listeners)
            l->onDidExportFile(beat, track, file);
    }
    void reportFailure(int beat, int track, const juce::String& reason)
    {
        for (auto* l : listeners)
            l->onDidFailExport(beat, track, reason);
    }
};

std::array<bool, kNumTracks> allTracks()
{
    std::array<bool, kNumTracks> all {};
    all.fill(true);
    return all;
}
} // namespace

TEST(ExportOverlayBinding, CardsAskTheServiceForTheOpenPadAndItsReportsReachThem)
{
    ServiceStandIn service;
    WaveformExportOverlay overlay;
    overlay.setSize(1074, 563);
    std::vector<int> midiPads;
    {
        ExportOverlayBinding<ServiceStandIn> binding(overlay, service, [&](int pad) {
            midiPads.push_back(pad);
            return juce::String();
        });
        EXPECT_EQ(service.listeners.size(), 1u);

        binding.open(6, allTracks());
        overlay.onRequestAudio();
        overlay.onRequestStem(3);
        // dontSendNotification flips the toggle without running its click handling, so the request
        // for track 4 shows that the sends flag is read at request time.
        overlay.stemSendsToggle.setToggleState(false, juce::dontSendNotification);
        overlay.onRequestStem(4);
        EXPECT_EQ(overlay.midiFileProvider(), juce::String());
        EXPECT_EQ(service.requests,
                  (std::vector<std::tuple<int, int, bool>> { { 6, -1, true }, { 6, 3, true }, { 6, 4, false } }));
        EXPECT_EQ(midiPads, (std::vector<int> { 6 }));

        overlay.stemRendering[3] = true;
        service.reportFailure(6, -1, "Muted");
        service.reportFailure(5, 3, "Failed"); // another pad: nothing changes
        service.reportFile(6, 3, "/nowhere/stem.wav");
        EXPECT_EQ(overlay.audioState, WaveformExportOverlay::failed);
        EXPECT_EQ(overlay.audioStatus, "Muted");
        EXPECT_TRUE(overlay.stemStatus[3].isEmpty());
        EXPECT_EQ(overlay.stemFiles[3], "/nowhere/stem.wav");
        EXPECT_FALSE(overlay.stemRendering[3]);

        // The sends toggle forgets the stems, not the mix.
        overlay.stemSendsToggle.triggerClick();
        // triggerClick() posts the click as a message, so the stems are still there until the
        // queue is drained.
        drainMessages();
        EXPECT_TRUE(overlay.stemFiles[3].isEmpty());
        EXPECT_EQ(overlay.audioState, WaveformExportOverlay::failed);

        binding.close();
        EXPECT_EQ(service.cancels, 1);
    }
    EXPECT_TRUE(service.listeners.empty());
}
} // namespace quillon::test
