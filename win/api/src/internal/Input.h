// The entry point of raw display events into the window manager.
#pragma once

#include "display/Display.h"

namespace winapi::internal {

// Updates the asynchronous input state (cursor position, GetAsyncKeyState)
// and queues the event at the thread that owns its target window. Any
// thread; takes the WM lock.
void DeliverDisplayEvent(const display::DisplayEvent& event);

// Forgets every input state of the process (harness reset).
void ResetGlobalInputState();

}  // namespace winapi::internal
