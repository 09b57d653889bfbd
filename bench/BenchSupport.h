// What the benchmark programs share.
#pragma once

#include <windows.h>

// Handles what the measured work left in the thread's queue (paints, posted
// ends), as the message loop would.
inline void DrainMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
