// Shared helpers of the user-side tests: a window class that records every
// message it receives and lets a test answer any of them.
#pragma once

#include <windows.h>

#include "HeadlessHarnessGTest.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace usertest {

struct Recorded {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Returns a result to answer a message, or nothing to pass it to DefWindowProcW.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

std::vector<Recorded>& Log();
std::map<HWND, Handler>& Handlers();
Handler& PendingHandler();

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// "UserTestWindow" (CS_DBLCLKS) and "UserTestPlain" (no class style).
LPCWSTR RecordingClass();
LPCWSTR PlainClass();

class UserTest : public winapi::harness::HeadlessTest {
public:
    ~UserTest() override;

    HWND MakeWindow(DWORD style, RECT rect, HWND parent = nullptr, Handler handler = {}, DWORD exStyle = 0,
                    LPCWSTR cls = nullptr, UINT_PTR id = 0);
    HWND MakePopup(RECT rect, Handler handler = {}) {
        return MakeWindow(WS_POPUP | WS_VISIBLE, rect, nullptr, std::move(handler));
    }
    HWND MakeChild(HWND parent, RECT rect, Handler handler = {}, UINT_PTR id = 0) {
        return MakeWindow(WS_CHILD | WS_VISIBLE, rect, parent, std::move(handler), 0, nullptr, id);
    }

    // The messages from `messages` (all of them when empty) that reached `hwnd`
    // (any window when null), in order.
    static std::vector<Recorded> Messages(HWND hwnd, std::initializer_list<UINT> messages = {});
    static std::vector<UINT> MessageIds(HWND hwnd, std::initializer_list<UINT> messages = {});
    static int Count(HWND hwnd, UINT message);
    static void ClearLog() { Log().clear(); }
};

// A window procedure that answers from a handler and records nothing.
inline std::optional<LRESULT> Pass(HWND, UINT, WPARAM, LPARAM) {
    return std::nullopt;
}

}  // namespace usertest
