// The headless display back end: no screen, a fixed 1920 x 1080 desktop.
// Native windows are bookkeeping only; presented damage is counted; raw
// events come from Inject (the test harness). Waiting blocks on the real
// clock unless an idle policy (the harness's modal-loop guard) is installed.
#pragma once

#include "display/Display.h"

#include <map>

namespace winapi::display {

class HeadlessDisplay : public Display {
public:
    struct NativeWindow {
        NativeWindowInfo info;
        bool shown = false;
        int presentCount = 0;
        RECT lastDamage{0, 0, 0, 0};
    };
    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1080;

    const char* Name() const override { return "headless"; }
    SIZE ScreenSize() const override { return SIZE{kScreenWidth, kScreenHeight}; }

    void CreateNativeWindow(HWND hwnd, const NativeWindowInfo& info) override;
    void DestroyNativeWindow(HWND hwnd) override;
    void ShowNativeWindow(HWND hwnd, bool show) override;
    void MoveNativeWindow(HWND hwnd, const RECT& screenRect) override;
    void Present(HWND hwnd, const RECT& damage, const PictureView& picture) override;
    void SetCursor(HCURSOR cursor) override;
    void GrabPointer(HWND hwnd) override;
    void Wait(Waiter& waiter, DWORD timeoutMs) override;
    void Wake(Waiter& waiter) override;
    void WaitRealTime(Waiter& waiter, DWORD timeoutMs) override;

    // Hands a raw event to the window manager, as a real back end would.
    void Inject(const DisplayEvent& event);

    HCURSOR GetCurrentCursor() const;
    HWND GetGrabWindow() const;
    bool GetNativeWindow(HWND hwnd, NativeWindow& out) const;
    size_t NativeWindowCount() const;

private:
    mutable std::mutex m_mutex;
    std::map<HWND, NativeWindow> m_windows;
    HCURSOR m_cursor = nullptr;
    HWND m_grab = nullptr;
};

// The process's display if it is the headless one, otherwise null.
HeadlessDisplay* GetHeadlessDisplay();

}  // namespace winapi::display
