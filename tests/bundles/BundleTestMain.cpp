#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#if KORVANTA_SANITIZED
#include <dlfcn.h>
#endif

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

#if KORVANTA_SANITIZED
// GCC's sanitizer runtimes name a frame through libbacktrace, which lists the loaded libraries once,
// at the first report it names (a suppressed one included), and never again: the bundles' binaries,
// which the tests load and unload as hosts do, came later and their frames printed as bare offsets,
// which no suppression by function name matches. So the process loads them before any test and
// keeps them at one address to its end; the hosts' own loads and unloads then only count references.
void keepBundleBinariesLoaded()
{
    for (const char* bundle : { KORVANTA_LV2_BUNDLE, KORVANTA_VST3_BUNDLE })
        for (const auto& binary : juce::File(bundle).findChildFiles(juce::File::findFiles, true, "*.so"))
            if (dlopen(binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL) == nullptr)
                std::fprintf(stderr, "cannot load %s: %s\n", binary.getFullPathName().toRawUTF8(), dlerror());
}
#endif
} // namespace

// Hosting needs a message manager, and this thread is its message thread.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#if KORVANTA_SANITIZED
    keepBundleBinariesLoaded();
#endif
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
