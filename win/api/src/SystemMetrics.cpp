// Fixed system metrics and parameters: the values of a 96 DPI desktop with
// the classic sizes, and the screen of the display back end.
#include "display/Display.h"
#include "internal/SystemParameters.h"

#include <windows.h>

#include <atomic>

namespace {

// Answers system metric and parameter queries from constants, the current screen size and one
// switchable flag. GetSystemMetrics tries the constant table first and asks the display only for
// an index the table does not hold, so sizes that follow the screen are read afresh on each call.
// The high contrast flag is the only state kept here: SetHighContrastMode writes it and
// SystemParametersInfoW reads it. It is atomic, so the two may run on different threads without a
// lock.
std::atomic<bool> g_highContrast{false};

// Returns -1 for an index outside the table. Zero cannot serve as that marker because it is a real
// answer, for instance for SM_SWAPBUTTON.
int FixedMetric(int index) {
    switch (index) {
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return 17;
        case SM_CYCAPTION:
            return 23;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYMENU:
            return 20;
        case SM_CYSMCAPTION:
            return 17;
        case SM_CXSIZE:
            return 36;
        case SM_CYSIZE:
            return 22;
        case SM_CXMIN:
        case SM_CXMINTRACK:
            return 136;
        case SM_CYMIN:
        case SM_CYMINTRACK:
            return 39;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG:
            return 4;
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK:
            return 15;
        case SM_CXFOCUSBORDER:
        case SM_CYFOCUSBORDER:
            return 1;
        case SM_CXPADDEDBORDER:
            return 4;
        case SM_MOUSEPRESENT:
        case SM_MOUSEWHEELPRESENT:
        case SM_CMONITORS:
            return 1;
        case SM_CMOUSEBUTTONS:
            return 3;
        case SM_SWAPBUTTON:
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

int WINAPI GetSystemMetrics(int index) {
    const int fixed = FixedMetric(index);
    // The test must accept 0, or SM_XVIRTUALSCREEN would fall through to the display query.
    if (fixed >= 0) return fixed;
    const SIZE screen = winapi::display::GetDisplay().ScreenSize();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXMAXIMIZED:
            return screen.cx;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
        case SM_CYMAXIMIZED:
            return screen.cy;
        case SM_CYFULLSCREEN:
            // The client height of a maximized window: a screen 1080 high gives 1080 - 23 = 1057.
            return screen.cy - FixedMetric(SM_CYCAPTION);
        default:
            return 0;
    }
}

void winapi::internal::SetHighContrastMode(bool on) {
    g_highContrast.store(on);
}

BOOL WINAPI SystemParametersInfoW(UINT action, UINT, PVOID param, UINT) {
    // This check comes before the action is looked at, so a null param fails without setting the
    // last error, unlike an unknown action.
    if (!param) return FALSE;
    switch (action) {
        case SPI_GETHIGHCONTRAST: {
            auto* hc = static_cast<HIGHCONTRASTW*>(param);
            // Only the flags and the scheme pointer are written; the caller's cbSize stays as it
            // was.
            hc->dwFlags = HCF_AVAILABLE | (g_highContrast.load() ? HCF_HIGHCONTRASTON : 0);
            hc->lpszDefaultScheme = nullptr;
            return TRUE;
        }
        case SPI_GETMOUSEHOVERWIDTH:
        case SPI_GETMOUSEHOVERHEIGHT:
            *static_cast<UINT*>(param) = 4;
            return TRUE;
        case SPI_GETMOUSEHOVERTIME:
            *static_cast<UINT*>(param) = 400;
            return TRUE;
        case SPI_GETWHEELSCROLLLINES:
            *static_cast<UINT*>(param) = 3;
            return TRUE;
        // The work area is the whole screen, with nothing set aside for a taskbar.
        case SPI_GETWORKAREA: {
            const SIZE screen = winapi::display::GetDisplay().ScreenSize();
            *static_cast<RECT*>(param) = RECT{0, 0, screen.cx, screen.cy};
            return TRUE;
        }
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

UINT WINAPI GetCaretBlinkTime() {
    // Milliseconds between caret inversions.
    return 530;
}

BOOL WINAPI MessageBeep(UINT) {
    winapi::display::GetDisplay().Beep();
    // Success is reported whatever the display does with the beep.
    return TRUE;
}
