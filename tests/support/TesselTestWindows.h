// Plain native windows for the Tessel tests: a class whose procedure writes
// what it receives into a trace, and a scope that destroys what it created.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel_test {

constexpr UINT kProbe = WM_USER + 7;    // a message nobody else sends
constexpr LRESULT kProbeResult = 1234;  // what the window procedure answers to it

// Every window of the test class appends "wnd" when it receives kProbe.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

inline LRESULT CALLBACK TraceWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) {
        Trace().push_back("wnd");
        return kProbeResult;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

inline LPCWSTR TraceClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TraceWndProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"TesselTraceWindow";
        return RegisterClassExW(&wc);
    }();
    EXPECT_NE(atom, 0);
    return L"TesselTraceWindow";
}

class CWindows {
public:
    CWindows() { Trace().clear(); }
    ~CWindows() {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
            if (IsWindow(*it)) DestroyWindow(*it);
        }
    }
    CWindows(const CWindows&) = delete;
    CWindows& operator=(const CWindows&) = delete;

    HWND TopLevel(int width = 400, int height = 300) {
        return Add(CreateWindowExW(0, TraceClass(), L"", WS_POPUP, 0, 0, width, height, NULL, NULL,
                                   GetModuleHandleW(NULL), NULL));
    }
    HWND Child(HWND parent, const RECT& rect) {
        return Add(CreateWindowExW(0, TraceClass(), L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent, NULL,
                                   GetModuleHandleW(NULL), NULL));
    }

private:
    HWND Add(HWND hWnd) {
        EXPECT_NE(hWnd, nullptr);
        m_windows.push_back(hWnd);
        return hWnd;
    }
    std::vector<HWND> m_windows;
};

inline std::string Joined(const std::vector<std::string>& trace) {
    std::string text;
    for (const std::string& entry : trace) text += (text.empty() ? "" : " ") + entry;
    return text;
}

}  // namespace tessel_test
