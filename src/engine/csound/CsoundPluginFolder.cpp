#include "engine/csound/CsoundPluginFolder.h"

#include <cstdlib>
#include <mutex>

#include <dlfcn.h>

namespace quillon
{
namespace
{
std::mutex folderLock;

template <typename Make>
auto withoutPluginLibraries(CsoundMessageCallback quiet, Make&& make)
{
    // Another thread of this plug-in (an export next to the live engine) must not set the folder
    // or the callback back while this create or reset still uses them.
    const std::lock_guard<std::mutex> lock(folderLock);
    // No library can be found where a folder is looked for at a path that is never one.
    csoundSetOpcodedir("/dev/null");
    csoundSetDefaultMessageCallback(quiet);
    auto result = make();
    // Null gives Csound its own callback back.
    csoundSetDefaultMessageCallback(nullptr);
    csoundSetOpcodedir(usualCsoundPluginFolder().c_str());
    return result;
}
} // namespace

std::string usualCsoundPluginFolder()
{
    // Csound's own choice; it takes no override back, so the override is set to what it would pick.
    if (const char* fromEnvironment = std::getenv("OPCODE6DIR64"); fromEnvironment != nullptr && *fromEnvironment != 0)
        return fromEnvironment;

    Dl_info library {};
    if (dladdr(reinterpret_cast<void*>(&csoundCreate), &library) != 0 && library.dli_fname != nullptr)
    {
        const std::string path(library.dli_fname);
        const auto slash = path.rfind('/');
        if (slash != std::string::npos)
            return path.substr(0, slash) + "/csound/plugins64-6.0";
    }
    return "/usr/lib/x86_64-linux-gnu/csound/plugins64-6.0";
}

CSOUND* createCsoundWithoutPluginLibraries(CsoundMessageCallback quiet)
{
    return withoutPluginLibraries(quiet, [] { return csoundCreate(nullptr); });
}

void resetCsoundWithoutPluginLibraries(CSOUND* cs, CsoundMessageCallback quiet)
{
    withoutPluginLibraries(quiet, [cs] {
        csoundReset(cs);
        return 0;
    });
}
} // namespace quillon
