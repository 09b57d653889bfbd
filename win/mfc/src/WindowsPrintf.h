// The printf engine of CString::Format and TRACE: Windows' rules for a wide
// format string, independent of the C library's own wide printf (whose %s
// means a narrow string on this platform and a wide one on Windows).
#pragma once

#include <cstdarg>
#include <string>

namespace afximpl {

void AppendWindowsFormat(std::wstring& out, const wchar_t* format, va_list args);

}  // namespace afximpl
