// Settings of the GDI side that tests may change: what GetDeviceCaps reports
// for the display. They apply to every DC of the process.
#pragma once

namespace winapi {

class HeadlessGdiSettings {
public:
    // GetDeviceCaps(BITSPIXEL); 32 unless a test says otherwise.
    static void SetDisplayBitsPixel(int bits);
    static int GetDisplayBitsPixel();
    // GetDeviceCaps(HORZRES / VERTRES); 1920 x 1080 unless set.
    static void SetDisplaySize(int width, int height);
    // Back to the defaults.
    static void Reset();
};

}  // namespace winapi
