// Settings of the GDI side that tests may change: what GetDeviceCaps reports
// for the display. They apply to every DC of the process.
#pragma once

namespace winapi {

class HeadlessGdiSettings {
public:
    // GetDeviceCaps(BITSPIXEL); 32 unless a test says otherwise.
    static void SetDisplayBitsPixel(int bits);
    static int GetDisplayBitsPixel();
    // GetDeviceCaps(HORZRES / VERTRES); the display back end's screen size
    // (as GetSystemMetrics reports it) unless set; 0 x 0 goes back to it.
    static void SetDisplaySize(int width, int height);
    // Back to the defaults.
    static void Reset();
};

}  // namespace winapi
