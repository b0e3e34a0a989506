#include "engine/processor/EditorHooks.h"

#include <atomic>

namespace quillon::editorhooks
{
namespace
{
// Hosts create instances on threads of their own: the functions are read there.
std::atomic<EditorFactory> installedFactory { nullptr };
std::atomic<WindowSystemSetUp> installedSetUp { nullptr };
} // namespace

void install(EditorFactory factory, WindowSystemSetUp setUp)
{
    installedFactory.store(factory);
    installedSetUp.store(setUp);
}

EditorFactory editorFactory() { return installedFactory.load(); }

WindowSystemSetUp windowSystemSetUp() { return installedSetUp.load(); }
} // namespace quillon::editorhooks
