// The window classes every process finds registered: the system's own
// controls. Each control source describes its class; the class table adds
// them when it is first used.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace winapi::internal {

// A system class: double clicks, the window's state pointer in its extra
// bytes, and the cursor given.
inline WNDCLASSEXW SystemClass(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.lpszClassName = name;
    return wc;
}

WNDCLASSEXW EditClass();
WNDCLASSEXW ComboBoxClass();
WNDCLASSEXW ComboListClass();

inline std::vector<WNDCLASSEXW> SystemClasses() {
    return {EditClass(), ComboBoxClass(), ComboListClass()};
}

// The per-window state of a control. A window torn down without its
// messages (the test harness's reset) never sees WM_NCDESTROY: its state is
// freed when the next control of the kind is made.
template <typename State>
class ControlStates {
public:
    State* Make(HWND hwnd) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_states.begin(); it != m_states.end();)
            it = IsWindow(it->first) ? std::next(it) : m_states.erase(it);
        auto& slot = m_states[hwnd];
        slot = std::make_unique<State>();
        return slot.get();
    }
    void Free(HWND hwnd) {
        std::lock_guard lock(m_mutex);
        m_states.erase(hwnd);
    }

    // A control's window procedure: the state is made at WM_NCCREATE (its
    // `hwnd` set, then `made` fills in the rest), lives in the window's
    // extra bytes, is handed to `handle` for every other message and is
    // freed once the default procedure has had WM_NCDESTROY.
    template <typename Made, typename Handle>
    LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Made made, Handle handle) {
        if (message == WM_NCCREATE) {
            State* state = Make(hwnd);
            state->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
            made(*state, reinterpret_cast<const CREATESTRUCTW*>(lParam));
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, 0));
        if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
        if (message != WM_NCDESTROY) return handle(*state, message, wParam, lParam);
        SetWindowLongPtrW(hwnd, 0, 0);
        Free(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

private:
    std::mutex m_mutex;
    std::map<HWND, std::unique_ptr<State>> m_states;
};

// The combo box's side of its edit child (ComboBox.cpp): keys the combo box
// takes before the edit does, and the edit's focus changes with the window
// that takes or gave the focus.
bool ComboBoxTakesEditKey(HWND combo, UINT vk);
void ComboBoxEditFocusChanged(HWND combo, bool gained, HWND other);

}  // namespace winapi::internal
