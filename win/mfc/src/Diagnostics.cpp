/*
 * Writes assertion failures and trace output to stderr, and offers pointer checks that test for
 * null only. Both AfxTrace overloads format into a wide string through AppendWindowsFormat, then
 * WriteTrace turns it into UTF-8; the narrow overload first rewrites its format to wide
 * conventions.
 */
#include <afx.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TextConversion.h"
#include "WindowsPrintf.h"

void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
    std::fprintf(stderr, "Assertion failed: %s(%d)\n", lpszFileName ? lpszFileName : "?", nLine);
    std::abort();
}

namespace {

void WriteTrace(const std::wstring& text) {
    std::fputs(afximpl::WideToUtf8(text.c_str(), text.size()).c_str(), stderr);
}

}  // namespace

void AFX_CDECL AfxTrace(LPCWSTR lpszFormat, ...) {
    std::wstring text;
    va_list args;
    va_start(args, lpszFormat);
    afximpl::AppendWindowsFormat(text, lpszFormat, args);
    va_end(args);
    WriteTrace(text);
}

// A narrow TRACE format follows the narrow printf rules of Windows, where
// %s is a narrow string: widen the format and swap the string meanings.
void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) {
    if (!lpszFormat) return;
    std::wstring format = afximpl::Utf8ToWide(lpszFormat);
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != L'%') continue;
        size_t j = i + 1;
        while (j < format.size() && std::wstring(L"-+ #0123456789.*").find(format[j]) != std::wstring::npos)
            ++j;
        // "%5s" becomes "%5S", while "%hs" and "%ls" stay as they are because their prefix already
        // fixes the string type.
        if (j < format.size() && (format[j] == L's' || format[j] == L'c'))
            format[j] = format[j] == L's' ? L'S' : L'C';
        // Resuming after the examined character keeps the second % of "%%" from starting a
        // directive.
        i = j;
    }
    std::wstring text;
    va_list args;
    va_start(args, lpszFormat);
    afximpl::AppendWindowsFormat(text, format.c_str(), args);
    va_end(args);
    WriteTrace(text);
}

BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL) {
    // An empty range passes even with a null pointer.
    return lp != nullptr || nBytes == 0;
}

BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int) {
    return lpsz != nullptr;
}
