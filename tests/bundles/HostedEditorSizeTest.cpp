#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>

#include "ui/editor/EditorSizing.h"
#include "support/GeometryPrinters.h"
#include "support/MessageLoop.h"

#include <cmath>
#include <vector>

// The editor as hosts meet it through JUCE's VST3 and LV2 hosting: the plug-in's UI runs in an X
// window embedded in the host's own, and a host's resize travels through both. What the user sees
// is the window tree on the X server, so the checks read it there.
namespace
{
enum class Format
{
    vst3,
    lv2
};

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(Format format, juce::AudioPluginFormat& host, juce::String& error)
{
    juce::String identifier = KORVANTA_VST3_BUNDLE;
    if (format == Format::lv2)
    {
        host.searchPathsForPlugins(
            juce::FileSearchPath(juce::File(KORVANTA_LV2_BUNDLE).getParentDirectory().getFullPathName()), false, false);
        identifier = KORVANTA_LV2_URI;
    }
    juce::OwnedArray<juce::PluginDescription> found;
    host.findAllTypesForFile(found, identifier);
    if (found.isEmpty())
    {
        error = "no plug-in found";
        return nullptr;
    }
    return host.createInstanceFromDescription(*found[0], 44100.0, 512, error);
}

struct XWindowBox
{
    Window window;
    juce::Rectangle<int> bounds; // in its parent
};

std::vector<XWindowBox> viewableChildren(Display* display, Window parent)
{
    std::vector<XWindowBox> result;
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0)
        return result;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        // JUCE's keyboard proxies are single pixels outside their window, never seen.
        if (attributes.width <= 1 || attributes.height <= 1)
            continue;
        result.push_back({ children[i], { attributes.x, attributes.y, attributes.width, attributes.height } });
    }
    if (children != nullptr)
        XFree(children);
    return result;
}

// What the windows below `top` show: a window is seen only where every window above it reaches,
// so a window whose parents are smaller than it is cut off. Collects the windows without children
// (the plug-in's own) that are cut off, and the size of the deepest one.
struct WindowTree
{
    juce::StringArray clipped;
    juce::Rectangle<int> innermost;
    juce::String layout; // every window, for the failure message
};

// `seen` is the part of `window` that its parents show, in the window's own coordinates.
void walk(Display* display, Window window, juce::Rectangle<int> size, juce::Rectangle<int> seen, int depth,
          int& deepest, WindowTree& tree)
{
    if (depth > deepest)
    {
        deepest = depth;
        tree.innermost = size;
    }
    const auto children = viewableChildren(display, window);
    if (children.empty() && seen != size)
        tree.clipped.add(size.toString() + " shows only " + seen.toString());
    for (const auto& child : children)
    {
        tree.layout << juce::String::repeatedString(" ", depth + 1) << child.bounds.toString() << "\n";
        const auto childSeen = child.bounds.getIntersection(seen) - child.bounds.getPosition();
        walk(display, child.window, child.bounds.withZeroOrigin(), childSeen, depth + 1, deepest, tree);
    }
}

WindowTree readWindowTree(Display* display, juce::Component& editor)
{
    WindowTree tree;
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return tree;
    XSync(display, False);
    const auto top = (Window) peer->getNativeHandle();
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, top, &attributes) == 0)
        return tree;
    int deepest = -1;
    const juce::Rectangle<int> size(attributes.width, attributes.height);
    walk(display, top, size, size, 0, deepest, tree);
    return tree;
}

// Runs the message loop until the host's editor and the window tree below it have held still for
// a while: the embedded window answers through posted calls, X events of both sides and the UI's
// idle timer, and the plug-in may look at its window again a little later.
juce::Rectangle<int> settle(Display* display, juce::Component& editor)
{
    auto last = editor.getLocalBounds();
    auto lastLayout = readWindowTree(display, editor).layout;
    int still = 0;
    for (int round = 0; round < 400 && still < 12; ++round)
    {
        quillon::test::runMessageLoopUntil([] { return false; }, 25);
        const auto now = editor.getLocalBounds();
        const auto layout = readWindowTree(display, editor).layout;
        still = now == last && layout == lastLayout ? still + 1 : 0;
        last = now;
        lastLayout = layout;
    }
    return last;
}

struct Landed
{
    juce::Rectangle<int> size;
    WindowTree tree;
};

std::vector<Landed> resizeInTurn(Format format, const std::vector<juce::Rectangle<int>>& requests)
{
    std::unique_ptr<juce::AudioPluginFormat> host;
    if (format == Format::vst3)
        host = std::make_unique<juce::VST3PluginFormat>();
    else
        host = std::make_unique<juce::LV2PluginFormat>();
    juce::String error;
    auto plugin = loadPlugin(format, *host, error);
    EXPECT_NE(plugin, nullptr) << error;
    if (plugin == nullptr)
        return {};

    auto* display = XOpenDisplay(nullptr);
    EXPECT_NE(display, nullptr);
    if (display == nullptr)
        return {};
    std::vector<Landed> landed;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        EXPECT_NE(editor, nullptr);
        if (editor == nullptr)
        {
            XCloseDisplay(display);
            return {};
        }
        editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor->setVisible(true);
        settle(display, *editor);
        for (const auto& request : requests)
        {
            editor->setSize(request.getWidth(), request.getHeight());
            const auto size = settle(display, *editor);
            landed.push_back({ size, readWindowTree(display, *editor) });
        }
        plugin->editorBeingDeleted(editor.get());
    }
    quillon::test::drainMessages();
    XCloseDisplay(display);
    return landed;
}

// Opens the editor on the desktop, asks for `asked` as a host's window would and returns the
// size the editor settles on once the embedded window has answered.
juce::Rectangle<int> sizeAfterAHostResize(juce::AudioPluginInstance& plugin, juce::Rectangle<int> asked)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return {};
    editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor->setVisible(true);
    quillon::test::runMessageLoopUntil([] { return false; }, 1000);

    editor->setSize(asked.getWidth(), asked.getHeight());
    // The embedded window answers through posted calls and the UI's idle timer: let them settle.
    auto last = editor->getLocalBounds();
    for (int i = 0; i < 20; ++i)
    {
        quillon::test::runMessageLoopUntil([] { return false; }, 100);
        const auto now = editor->getLocalBounds();
        if (now == last && i >= 5)
            break;
        last = now;
    }
    const auto settled = editor->getLocalBounds();
    plugin.editorBeingDeleted(editor.get());
    editor.reset();
    quillon::test::drainMessages();
    return settled;
}
// Sizes at and past the limits, a pixel either side of the design size, and a fixed run of sizes
// anywhere a host's window may take, one after the other as a user drags a host's frame. Every
// fourth of the run is below the limits, where the editor lands larger than the host asked and a
// host's window left at the size asked cuts it off.
std::vector<juce::Rectangle<int>> hostRequests()
{
    std::vector<juce::Rectangle<int>> requests { { 1200, 563 },  { 800, 600 },  { 1074, 563 }, { 1075, 564 },
                                                 { 1073, 562 },  { 537, 281 },  { 400, 200 },  { 3222, 1689 },
                                                 { 4000, 1000 }, { 1090, 570 }, { 900, 900 },  { 1920, 1080 } };
    juce::Random random(79);
    while (requests.size() < 104)
    {
        if (requests.size() % 4 == 0)
            requests.push_back({ 200 + random.nextInt(337), 100 + random.nextInt(181) });
        else
            requests.push_back({ 500 + random.nextInt(2800), 250 + random.nextInt(1500) });
    }
    return requests;
}
} // namespace

TEST(HostResizedEditor, IsNeverCutOffByItsEmbeddingWindowAndLandsOnOneSizeInBothFormats)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    const auto requests = hostRequests();
    const auto vst3 = resizeInTurn(Format::vst3, requests);
    const auto lv2 = resizeInTurn(Format::lv2, requests);
    ASSERT_EQ(vst3.size(), requests.size());
    ASSERT_EQ(lv2.size(), requests.size());

    namespace sizing = quillon::editorsizing;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        SCOPED_TRACE("host asked for " + requests[i].toString());
        for (const auto* landed : { &vst3[i], &lv2[i] })
        {
            const auto format = landed == &vst3[i] ? "VST3" : "LV2";
            EXPECT_TRUE(landed->tree.clipped.isEmpty())
                << format << ": " << landed->tree.clipped.joinIntoString("; ") << "\n"
                << landed->size.toString() << "\n"
                << landed->tree.layout;
            EXPECT_EQ(landed->tree.innermost.getWidth(), landed->size.getWidth()) << format;
            EXPECT_EQ(landed->tree.innermost.getHeight(), landed->size.getHeight()) << format;
            const auto ratio = (double) landed->size.getWidth() / (double) landed->size.getHeight();
            EXPECT_NEAR(ratio, sizing::kAspectRatio, 0.01) << format << " " << landed->size.toString();
        }
        EXPECT_EQ(lv2[i].size, vst3[i].size);
    }
}

// JUCE's LV2 wrapper kept its window at the size the host asked and fitted the editor inside, and
// JUCE's constrainer picked the side to adjust from the size before: one request for 1200 x 563
// came out 1200 x 629 in one run and 1074 x 563 inside a 1200 x 563 window in the next.
TEST(Lv2Editor, AHostResizeLandsOnTheSameSizeOfTheEditorsShapeEveryTime)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    juce::LV2PluginFormat format;
    juce::String error;
    auto plugin = loadPlugin(Format::lv2, format, error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_TRUE(plugin->hasEditor());

    const juce::Rectangle<int> expected(1074, 563);
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE("editor opened " + juce::String(run + 1) + " time(s)");
        EXPECT_EQ(sizeAfterAHostResize(*plugin, { 1200, 563 }), expected);
    }
}
