/*
 * Reads the screen's colour depth in bits per pixel, or 0 without a device context.
 */
#include "platform/CRMachineInfo.h"

int CRMachineInfo::GetDisplayBitsPixel() {
    const HDC screen = ::GetDC(NULL);
    if (!screen) return 0;
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(NULL, screen);
    return bits;
}
