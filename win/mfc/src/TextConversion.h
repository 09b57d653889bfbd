// UTF-8 <-> wide conversion for the narrow strings that MFC classes accept.
// Wide strings are UTF-16 where wchar_t has 16 bits (Windows) and UTF-32
// where it has 32; malformed input becomes U+FFFD, as Windows converts it.
#pragma once

#include <cstddef>
#include <string>

namespace afximpl {

std::wstring Utf8ToWide(const char* text, size_t length);
std::wstring Utf8ToWide(const char* text);
std::string WideToUtf8(const wchar_t* text, size_t length);
std::string WideToUtf8(const wchar_t* text);

}  // namespace afximpl
