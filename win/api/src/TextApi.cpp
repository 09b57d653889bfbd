// Text output and measurement through a device context.
#include "internal/GdiDC.h"

using namespace winapi::internal;

int WINAPI DrawTextW(HDC hdc, LPCWSTR, int, LPRECT, UINT) {
    if (!FindDc(hdc)) return 0;
    return 0;
}

BOOL WINAPI TextOutW(HDC hdc, int, int, LPCWSTR, int) {
    return FindDc(hdc) ? TRUE : FALSE;
}

BOOL WINAPI ExtTextOutW(HDC hdc, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) {
    return FindDc(hdc) ? TRUE : FALSE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR, int, LPSIZE) {
    return FindDc(hdc) ? TRUE : FALSE;
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW) {
    return FindDc(hdc) ? TRUE : FALSE;
}
