#include "support/UserTestSupport.h"

#include <algorithm>

namespace usertest {

std::vector<Recorded>& Log() {
    static std::vector<Recorded> log;
    return log;
}

std::map<HWND, Handler>& Handlers() {
    static std::map<HWND, Handler> handlers;
    return handlers;
}

Handler& PendingHandler() {
    static Handler pending;
    return pending;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && PendingHandler()) {
        Handlers()[hwnd] = std::move(PendingHandler());
        PendingHandler() = nullptr;
    }
    Log().push_back(Recorded{hwnd, message, wParam, lParam});
    auto it = Handlers().find(hwnd);
    if (it != Handlers().end() && it->second) {
        Handler handler = it->second;  // the handler may replace itself
        if (std::optional<LRESULT> answer = handler(hwnd, message, wParam, lParam)) return *answer;
    }
    if (message == WM_NCDESTROY) Handlers().erase(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {

LPCWSTR Register(LPCWSTR name, UINT style) {
    WNDCLASSW wc{};
    if (GetClassInfoW(nullptr, name, &wc)) return name;
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
    return name;
}

}  // namespace

LPCWSTR RecordingClass() {
    return Register(L"UserTestWindow", CS_DBLCLKS);
}
LPCWSTR PlainClass() {
    return Register(L"UserTestPlain", 0);
}

UserTest::~UserTest() {
    harness.Reset();
    Log().clear();
    Handlers().clear();
    PendingHandler() = nullptr;
}

HWND UserTest::MakeWindow(DWORD style, RECT rect, HWND parent, Handler handler, DWORD exStyle, LPCWSTR cls,
                          UINT_PTR id) {
    PendingHandler() = std::move(handler);
    HWND hwnd = CreateWindowExW(exStyle, cls ? cls : RecordingClass(), L"", style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(id), nullptr, nullptr);
    PendingHandler() = nullptr;
    return hwnd;
}

std::vector<Recorded> UserTest::Messages(HWND hwnd, std::initializer_list<UINT> messages) {
    std::vector<Recorded> out;
    for (const Recorded& r : Log()) {
        if (hwnd && r.hwnd != hwnd) continue;
        if (messages.size() && std::find(messages.begin(), messages.end(), r.message) == messages.end())
            continue;
        out.push_back(r);
    }
    return out;
}

std::vector<UINT> UserTest::MessageIds(HWND hwnd, std::initializer_list<UINT> messages) {
    std::vector<UINT> ids;
    for (const Recorded& r : Messages(hwnd, messages)) ids.push_back(r.message);
    return ids;
}

int UserTest::Count(HWND hwnd, UINT message) {
    return static_cast<int>(Messages(hwnd, {message}).size());
}

}  // namespace usertest
