#pragma once

namespace quillon
{
// The window system's one-time set-up, done by the first instance of a process on the message
// thread before it plays, so that no editor's first window does it while audio runs. Defined
// with the editor, under ui/shell, so the engine includes no window header.
void prepareWindowSystem();
} // namespace quillon
