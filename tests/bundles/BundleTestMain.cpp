#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
// JUCE looks up the window manager's atoms only where they exist, and a bare X server without a
// window manager (the tests' Xvfb) has none of them: the first window the hosted editor shows would
// then ask the server for atom 0 and Xlib's default error handler would end the process. A desktop's
// window manager makes these at its start; here the test makes them, and keeps its connection open so
// the server keeps them.
Display* makeWindowManagerAtoms()
{
    if (std::getenv("DISPLAY") == nullptr)
        return nullptr;
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom(display, name, False);
    XSync(display, False);
    return display;
}
} // namespace

// Hosting needs a message manager, and this thread is its message thread.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    auto* atoms = makeWindowManagerAtoms();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    if (atoms != nullptr)
        XCloseDisplay(atoms);
    return result;
}
