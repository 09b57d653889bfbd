// The clipboard: one store for the process, opened by one thread at a time.
// Blocks handed over with SetClipboardData belong to the store until the
// next EmptyClipboard. Closing the clipboard after a change offers its text
// to the display back end, which shares it with other programs where it can
// (X11: the CLIPBOARD selection); reading text that another program holds
// asks the back end, and keeps the answer until the next change.
#include "display/Display.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr DWORD kErrorClipboardNotOpen = 1418;

struct ClipboardStore {
    std::mutex mutex;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    bool changed = false;  // emptied or written since it was opened
    std::map<UINT, HANDLE> formats;
};

ClipboardStore& Store() {
    static auto* store = new ClipboardStore;
    return *store;
}

bool IsOpenHere(const ClipboardStore& store) {
    return store.openThread != 0 && store.openThread == GetCurrentThreadId();
}

void FreeFormats(ClipboardStore& store) {
    for (auto& [format, block] : store.formats) GlobalFree(block);
    store.formats.clear();
}

HGLOBAL TextBlock(const std::wstring& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    auto* bytes = static_cast<WCHAR*>(block ? GlobalLock(block) : nullptr);
    if (!bytes) return block;
    std::copy(text.c_str(), text.c_str() + text.size() + 1, bytes);
    GlobalUnlock(block);
    return block;
}

std::wstring TextOf(HANDLE block) {
    const auto* bytes = static_cast<const WCHAR*>(block ? GlobalLock(block) : nullptr);
    if (!bytes) return {};
    const size_t capacity = GlobalSize(block) / sizeof(WCHAR);
    const std::wstring text(bytes, std::find(bytes, bytes + capacity, L'\0'));
    GlobalUnlock(block);
    return text;
}

// Takes in the text another program holds the clipboard with, if any.
void TakeForeignText(ClipboardStore& store) {
    std::wstring text;
    if (!winapi::display::GetDisplay().ReadForeignClipboardText(text)) return;
    FreeFormats(store);
    store.owner = nullptr;
    store.formats[CF_UNICODETEXT] = TextBlock(text);
}

}  // namespace

BOOL WINAPI OpenClipboard(HWND hwnd) {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (store.openThread && !IsOpenHere(store)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    store.openThread = GetCurrentThreadId();
    store.openWindow = hwnd;
    store.changed = false;
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    std::wstring offered;
    bool offer = false;
    {
        ClipboardStore& store = Store();
        std::lock_guard lock(store.mutex);
        if (!IsOpenHere(store)) {
            SetLastError(kErrorClipboardNotOpen);
            return FALSE;
        }
        store.openThread = 0;
        store.openWindow = nullptr;
        if (store.changed) {
            auto text = store.formats.find(CF_UNICODETEXT);
            offered = text != store.formats.end() ? TextOf(text->second) : std::wstring();
            offer = true;
        }
        store.changed = false;
    }
    if (offer) winapi::display::GetDisplay().OfferClipboardText(offered);
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (!IsOpenHere(store)) {
        SetLastError(kErrorClipboardNotOpen);
        return FALSE;
    }
    FreeFormats(store);
    store.owner = store.openWindow;
    store.changed = true;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE block) {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (!IsOpenHere(store) || !block) {
        SetLastError(kErrorClipboardNotOpen);
        return nullptr;
    }
    auto previous = store.formats.find(format);
    if (previous != store.formats.end() && previous->second != block) GlobalFree(previous->second);
    store.formats[format] = block;
    store.changed = true;
    return block;
}

HANDLE WINAPI GetClipboardData(UINT format) {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (!IsOpenHere(store)) {
        SetLastError(kErrorClipboardNotOpen);
        return nullptr;
    }
    if (format == CF_UNICODETEXT && !store.changed) TakeForeignText(store);
    auto found = store.formats.find(format);
    return found != store.formats.end() ? found->second : nullptr;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (format == CF_UNICODETEXT && !store.changed) TakeForeignText(store);
    return store.formats.count(format) ? TRUE : FALSE;
}

HWND WINAPI GetClipboardOwner() {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.owner && IsWindow(store.owner) ? store.owner : nullptr;
}

HWND WINAPI GetOpenClipboardWindow() {
    ClipboardStore& store = Store();
    std::lock_guard lock(store.mutex);
    return store.openThread ? store.openWindow : nullptr;
}
