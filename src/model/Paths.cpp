/*
 * Computes the program's folders from two bases, one for user data and one for settings, and adds
 * the maker and product folders to each. Both bases look at one process-wide test root on each
 * call, and no result is cached here. The functions only build paths; creating the folders is left
 * to the callers.
 */
#include "model/Paths.h"

namespace quillon::paths
{
namespace
{
// Returned by reference so that the setter below can assign to it. Being a local static, it is
// built on first use, whatever order other files' statics start in.
juce::File& testRoot()
{
    static juce::File root;
    return root;
}

juce::File underMakerAndProduct(const juce::File& base)
{
    return base.getChildFile(makerFolderName).getChildFile(productFolderName);
}

juce::File userDataBase()
{
    if (testRoot() != juce::File())
        return testRoot().getChildFile("data");
#if JUCE_MAC
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getChildFile("Application Support");
#else
    // userApplicationDataDirectory is ~/.config on Linux; user data belongs in ~/.local/share.
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local").getChildFile("share");
#endif
}

juce::File settingsBase()
{
    // Checked before the macOS branch borrows the data base; otherwise a test's settings would
    // land in "data" there instead of "config".
    if (testRoot() != juce::File())
        return testRoot().getChildFile("config");
#if JUCE_MAC
    return userDataBase();
#else
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}
} // namespace

juce::File userDataFolder() { return underMakerAndProduct(userDataBase()); }

juce::File presetsFolder() { return userDataFolder().getChildFile("Presets"); }
juce::File kitsFolder() { return userDataFolder().getChildFile("Kits"); }
juce::File importedSamplesFolder() { return userDataFolder().getChildFile("Imported Samples"); }
juce::File motionsFolder() { return userDataFolder().getChildFile("Motions"); }
juce::File exportsFolder() { return userDataFolder().getChildFile("Exports"); }

juce::File factorySamplesFolder()
{
#if JUCE_MAC
    // Under a test root this is skipped, so tests on macOS get a "Samples" folder inside their own
    // data and not the system-wide one.
    if (testRoot() == juce::File())
        return underMakerAndProduct(juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory)
                                        .getChildFile("Application Support"))
            .getChildFile("Samples");
#endif
    // A plain user cannot write the system-wide folder on Linux, and the factory samples are
    // written out by the program itself, so they live with the user's data.
    return userDataFolder().getChildFile("Samples");
}

juce::File trashFolder()
{
#if JUCE_MAC
    if (testRoot() == juce::File())
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".Trash");
#endif
    // Hangs off the base and not the product folder, because the trash is the user's and not the
    // program's. Under a test root it becomes data/Trash on each platform.
    return userDataBase().getChildFile("Trash");
}

juce::Array<juce::File> volumesFolderCandidates()
{
#if JUCE_MAC
    return { juce::File("/Volumes") };
#else
    const auto user = juce::SystemStats::getLogonName();
    juce::Array<juce::File> candidates;
    // A user name that is not a plain file name must not walk elsewhere in the tree.
    if (user.isNotEmpty() && user != "." && user != ".." && ! user.containsChar('/'))
    {
        candidates.add(juce::File("/run/media").getChildFile(user));
        candidates.add(juce::File("/media").getChildFile(user));
    }
    // These need no user name, so the list is never empty: "sam" gives /run/media/sam, /media/sam,
    // /media, /mnt, and a refused name just the last two.
    candidates.add(juce::File("/media"));
    candidates.add(juce::File("/mnt"));
    return candidates;
#endif
}

juce::File userHomeFolder()
{
    if (testRoot() != juce::File())
        return testRoot().getChildFile("home");
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

juce::File settingsFolder() { return underMakerAndProduct(settingsBase()); }
juce::File settingsFile() { return settingsFolder().getChildFile("Korvanta.settings"); }
juce::File standaloneSessionFolder() { return settingsFolder(); }

// Affects later calls only. A File handed out earlier keeps its old path, such as the presets
// folder that PresetService stores when constructed, so set the root before building such objects.
void setRootForTesting(const juce::File& root) { testRoot() = root; }
juce::File rootForTesting() { return testRoot(); }
} // namespace quillon::paths
