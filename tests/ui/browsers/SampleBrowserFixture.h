#pragma once

#include <memory>
#include <vector>

#include "support/MessageLoop.h"
#include "ui/browsers/BrowserTestRig.h"
#include "ui/browsers/SampleFileBrowserView.h"

namespace quillon::test
{
// A sample browser on a processor in temporary user folders, with its callbacks recorded.
struct SampleBrowserFixture
{
    BrowserRig rig;
    QuillonAudioProcessor& processor { rig.processor };
    juce::File folders { rig.userFolder.root().getChildFile("Browse") };
    std::unique_ptr<SampleFileBrowserView> view;
    int closes = 0, loads = 0;
    std::vector<int> trackChanges;
    juce::Array<juce::File> usedFolders;

    SampleBrowserFixture() { folders.createDirectory(); }
    ~SampleBrowserFixture()
    {
        view.reset();
        drainMessages();
    }

    SampleFileBrowserView& open(int track, const juce::File& start, bool folderMode = false)
    {
        std::function<void(juce::File)> useFolder;
        if (folderMode)
            useFolder = [this](juce::File folder) { usedFolders.add(folder); };
        // As the root view: the browser opens on the shown track and makes its choice the shown one.
        processor.selectedInstrument = track;
        view = std::make_unique<SampleFileBrowserView>(
            processor, track, [this] { ++closes; },
            [this](int shown) {
                trackChanges.push_back(shown);
                processor.selectedInstrument = shown;
            },
            [this] { ++loads; }, useFolder, start);
        view->setSize(900, 500);
        return *view;
    }

    // Runs the message loop until the shown folder's scan has ended.
    bool waitForScan(int timeoutMs = 20000)
    {
        return runMessageLoopUntil([this] { return view->statusText != "Reading the folder..."; }, timeoutMs);
    }

    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        for (const auto& entry : view->entries)
            names.add(entry.file.getFileName());
        return names;
    }
};
} // namespace quillon::test
