// The printf engine of CString::Format and TRACE: Windows' rules for a wide
// format string, independent of the C library's own wide printf (whose %s
// means a narrow string on this platform and a wide one on Windows).
#pragma once

#include <cstdarg>
#include <string>

namespace afximpl {

// The widest field (width or precision) a format may ask for: no text needs
// more, and a hostile format ("%99999999999d") would otherwise build a string
// of gigabytes.
constexpr long long kMaxFormatField = 1 << 24;
// Numbers are printed by the C library, whose printf (on Windows) builds a
// field on the stack: their fields stop far sooner.
constexpr long long kMaxNumberField = 4096;

// Appends the formatted text; false, with `out` holding only part of it, when
// a field is past kMaxFormatField (the format fails).
bool AppendWindowsFormat(std::wstring& out, const wchar_t* format, va_list args);

}  // namespace afximpl
