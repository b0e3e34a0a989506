// The sample browser: in sample mode over the pad strip of the editor, and alone in folder mode
// at the kit panel's size, each on a small folder of samples written for the picture.
#include <juce_audio_processors/juce_audio_processors.h>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Paths.h"
#include "support/MessageLoop.h"
#include "support/TestWavFiles.h"
#include "ui/browsers/SampleFileBrowserView.h"
#include "ui/browsers/samplebrowser/BrowserSettings.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"

namespace quillon::snapshot
{
namespace
{
// Paints the sample browser inside the full editor and on its own, both on one shared processor.
// sampleFolder writes the samples and the browser settings first, since the views are built to
// read them. The folder is read while messages are dispatched, so settle must run between opening
// a view and selecting a row or painting.
QuillonAudioProcessor& browserProcessor()
{
    static auto processor = std::make_unique<QuillonAudioProcessor>();
    return *processor;
}

// Home/Samples/Drums with a few samples of several lengths, a subfolder and a pin.
juce::File sampleFolder(QuillonAudioProcessor& processor)
{
    const auto drums = paths::userHomeFolder().getChildFile("Samples/Drums");
    // The files stay for the whole run, so later scenes and the second theme find the folder and
    // skip the writing.
    if (! drums.isDirectory())
    {
        drums.getChildFile("Loops").createDirectory();
        paths::userHomeFolder().getChildFile("Projects").createDirectory();
        const char* names[] = { "Kick Deep", "Kick 2",  "Snare Crack", "Clap Wide", "Hat Closed",
                                "Hat Open",  "Tom Low", "Ride Bell",   "Crash 12" };
        int i = 0;
        for (const auto* name : names)
        {
            // Varies rate, channels and length by index: "Kick Deep" (0) is 48 kHz, mono and 0.15
            // s, "Kick 2" (1) is 44.1 kHz, stereo and 0.55 s, and the last (8) lasts 3.35 s.
            const double rate = i % 3 == 0 ? 48000.0 : 44100.0;
            test::writeSineWav(drums.getChildFile(juce::String(name) + ".wav"), rate, 1 + i % 2,
                               (int) (rate * (0.15 + 0.4 * i)), 220.0);
            ++i;
        }
        test::writeSineWav(drums.getChildFile("Too Long.wav"), 44100.0, 1, 44100 * 31);
        samplebrowser::writeSetting(processor.settings, settingskeys::sampleBrowserPins,
                                    paths::userHomeFolder().getChildFile("Projects").getFullPathName());
    }
    // Written on every call, unlike the pin, so each scene starts from Drums whatever folder was
    // stored before.
    samplebrowser::writeSetting(processor.settings, settingskeys::sampleBrowserFolder, drums.getFullPathName());
    return drums;
}

void settle(SampleFileBrowserView& view)
{
    // The text must match the view's own wording exactly. If it differed, the first test would
    // hold at once and the wait could end before the list is read.
    test::runMessageLoopUntil(
        [&] { return view.statusText != "Reading the folder..." && view.pendingReveal == juce::File(); }, 5000);
    view.timerCallback();
}

const SceneRegistration sampleBrowserScenesRegistration({
    { "editor-sample-browser", 1074, 563,
      [](juce::Graphics& g) {
          auto& processor = browserProcessor();
          sampleFolder(processor);
          MorvaneAudioProcessorEditor editor(processor);
          auto& root = *editor.getRootView();
          // The state changes without a notification and the handler is then called by hand, so it
          // runs once, at once, and sees the button on.
          root._instrumentToggleButton.setToggleState(true, juce::dontSendNotification);
          root._instrumentToggleButton.onClick();
          processor.selectedInstrument = 3;
          root._showSampleBrowser(3);
          if (auto* view = root._sampleBrowser.get())
          {
              settle(*view);
              // The row can be selected only after settle, when the list is filled. The preview is
              // then stopped and a timer tick run by hand before the editor is painted.
              view->list.selectRow(2);
              view->_stopPreview(true);
              view->timerCallback();
          }
          paintAt(g, editor, 0, 0);
      } },
    { "sample-browser-folder-mode", 452, 344,
      [](juce::Graphics& g) {
          auto& processor = browserProcessor();
          const auto drums = sampleFolder(processor);
          SampleFileBrowserView view(
              processor, 0, [] {}, {}, {}, [](juce::File) {}, drums.getParentDirectory());
          view.setSize(452, 344);
          // Shows Samples, the parent, although the stored setting names Drums.
          view._showFolder(drums.getParentDirectory());
          settle(view);
          paintAt(g, view, 0, 0);
      } },
});
} // namespace
} // namespace quillon::snapshot
