// The standalone program: JUCE's standalone window around the plug-in, with the project kept in a
// session file of its own (StandaloneSession) in place of the framework's settings file, which
// keeps only the audio device and the window's place and is read through the guard for outside
// XML (StandaloneSettings).
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstdio>

#include "engine/processor/StandaloneSession.h"
#include "engine/processor/StandaloneSettings.h"
#include "model/Paths.h"

namespace quillon
{
namespace
{
class StandaloneWindow final : public juce::StandaloneFilterWindow
{
public:
    StandaloneWindow(const juce::String& title, juce::PropertySet* settings, std::function<void()> onClose)
        : juce::StandaloneFilterWindow(
            title, juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
            settings, false),
          close(std::move(onClose))
    {
    }

    // The framework's close would save the project into the settings file: the session does it.
    void closeButtonPressed() override { close(); }

private:
    std::function<void()> close;
};

class StandaloneApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return juce::CharPointer_UTF8(JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        // The audio device and the window's place stay where the framework always kept them.
        settings = standalonesettings::open(standalonesettings::options(getApplicationName()));
        session =
            std::make_unique<StandaloneSession>(paths::standaloneSessionFolder(), [this]() -> juce::AudioProcessor* {
                return window != nullptr ? window->getAudioProcessor() : nullptr;
            });

        // The project an older version kept in the settings file; the window must not load it
        // itself, and it leaves the settings file only once the session file holds it.
        const auto earlierText = settings->getValue(standalonesettings::kEarlierStateKey);
        const auto earlierState = standalonesettings::earlierState(earlierText);
        settings->removeValue(standalonesettings::kEarlierStateKey);

        auto title = getApplicationName();
        if (session->number() > 1)
            title << " (session " << session->number() << ")";
        window = std::make_unique<StandaloneWindow>(title, settings.get(), [this] { closeFromWindow(); });

        const auto restored = session->restore(earlierState);
        if (earlierText.isNotEmpty() && ! restored.tookEarlierState && session->number() <= 1
            && ! session->file().existsAsFile())
            settings->setValue(standalonesettings::kEarlierStateKey, earlierText);

        session->onAutosaveProblem = [this](const juce::String& text) {
            if (text.isNotEmpty() && window != nullptr)
                juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Session not saved",
                                                       text + " Korvanta tries again at the next change.", {},
                                                       window.get());
        };

        window->setVisible(true);
        if (restored.notice.isNotEmpty())
        {
            std::fprintf(stderr, "%s\n", restored.notice.toRawUTF8());
            juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Session", restored.notice,
                                                   {}, window.get());
        }
    }

    void shutdown() override
    {
        // The session's writes end before the processor goes.
        session = nullptr;
        window = nullptr;
        if (settings != nullptr)
            settings->saveIfNeeded();
        settings = nullptr;
    }

    // A logout, a shutdown or SIGTERM: nobody is there to answer, so a failure is only reported.
    void systemRequestedQuit() override
    {
        if (session != nullptr)
            session->saveNow();
        quitWhenNoModalIsOpen();
    }

private:
    // The user closes the window: a project that cannot be saved keeps the window open unless they
    // choose to quit anyway.
    void closeFromWindow()
    {
        const auto saved = session != nullptr ? session->saveNow() : juce::Result::ok();
        if (saved.wasOk())
        {
            quit();
            return;
        }
        juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::WarningIcon, "Session not saved",
                                           StandaloneSession::failureText(session->file(), saved)
                                               + " The session file keeps the project as it was last saved.",
                                           "Quit anyway", "Keep open", window.get(),
                                           juce::ModalCallbackFunction::create([](int choice) {
                                               if (choice == 1)
                                                   juce::JUCEApplicationBase::quit();
                                           }));
    }

    void quitWhenNoModalIsOpen()
    {
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay(100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->quit();
            });
        else
            quit();
    }

    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<StandaloneSession> session;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace
} // namespace quillon

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new quillon::StandaloneApp(); }
