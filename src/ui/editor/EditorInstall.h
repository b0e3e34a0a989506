#pragma once

namespace quillon
{
// Joins the editor to the engine: processors made after this have this editor, and the first of
// them sets up the window system. The plug-in's entry point calls it; so does any program that
// opens the editor.
void installEditor();
} // namespace quillon
