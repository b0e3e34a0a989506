#pragma once

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/AnsweringConfirmPresenter.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
// A processor in its own temporary user folders, for the overlays that read and write presets,
// settings and the trash.
struct BrowserRig
{
    TemporaryUserFolder userFolder;
    HeadlessHost host;
    QuillonAudioProcessor& processor { host.processor() };
    ProjectStateService& project { *processor.projectState };
};
} // namespace quillon::test
