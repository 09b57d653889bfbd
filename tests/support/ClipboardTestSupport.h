// Text on the clipboard, put and read as a program does.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

namespace cliptest {

inline HGLOBAL TextBlock(const std::wstring& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* bytes = static_cast<wchar_t*>(GlobalLock(block));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, bytes);
    GlobalUnlock(block);
    return block;
}

// False when the clipboard could not be opened.
inline bool PutTextOnClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TextBlock(text));
    CloseClipboard();
    return true;
}

inline std::wstring TextOnClipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

}  // namespace cliptest
