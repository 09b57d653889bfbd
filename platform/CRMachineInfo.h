// CRMachineInfo: facts about the display and the system.
#pragma once

#include <windows.h>

class CRMachineInfo {
public:
    // Bits per pixel of the screen (GetDeviceCaps(BITSPIXEL) of the screen
    // DC); 0 when the screen DC cannot be had.
    static int GetDisplayBitsPixel();
    // The framework's platform is always Windows Vista or later.
    static bool IsWindowsVISTAorLater() { return true; }
};
