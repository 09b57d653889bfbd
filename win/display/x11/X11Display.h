// The X11 display back end, on Xlib with MIT-SHM when the server offers it.
//
// One X window per native window of the window manager; popups and tool
// windows are override-redirect, so that no window manager decorates or
// moves them. Each window keeps a shared-memory image of its picture;
// Present copies only the damaged rectangle into it and puts only that
// rectangle, and waits for the server to have read the segment only before
// writing it again. Small rectangles, and servers without MIT-SHM, get a
// plain put straight from the picture.
//
// Events: whichever thread waits polls the X connection and its own eventfd,
// drains the Xlib queue under the back end's lock, translates the events and
// hands them to the window manager after releasing the lock (the window
// manager presents under its own lock, so the order is always WM → X).
// Calls that may read events into the Xlib queue outside a wait (a sync
// after a shared-memory put) signal a shared eventfd, so that a waiter never
// sleeps on events Xlib has already read.
//
// With an idle policy installed (a scripted tour on screen), a wait hands
// the server's pending events to the window manager and then runs the
// policy instead of polling.
//
// ITEMS_X11_NO_SHM=1 turns shared memory off (the XPutImage path).
#pragma once

#include "display/Display.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace winapi::display {

class X11Clipboard;

class X11Display : public Display {
public:
    // Counters of what reached the X server, for tests and benchmarks.
    struct Stats {
        int shmPuts = 0;
        int plainPuts = 0;
        uint64_t pixelsPut = 0;
    };

    // Connects to `displayName` (null: $DISPLAY); IsConnected tells whether
    // that worked.
    explicit X11Display(const char* displayName = nullptr);
    ~X11Display() override;

    bool IsConnected() const;
    bool UsesSharedMemory() const;

    const char* Name() const override { return "x11"; }
    SIZE ScreenSize() const override;
    // Xft.dpi from the server's resources when set, else the screen's size
    // in pixels over its size in millimetres.
    SIZE Dpi() const override;

    void CreateNativeWindow(HWND hwnd, const NativeWindowInfo& info) override;
    void DestroyNativeWindow(HWND hwnd) override;
    void ShowNativeWindow(HWND hwnd, bool show) override;
    void MoveNativeWindow(HWND hwnd, const RECT& screenRect) override;
    void SetNativeWindowTitle(HWND hwnd, const WCHAR* title) override;
    void Beep() override;
    // The CLIPBOARD selection (X11Clipboard).
    void OfferClipboardText(const std::wstring& text) override;
    bool ReadForeignClipboardText(std::wstring& text) override;
    void Present(HWND hwnd, const RECT& damage, const PictureView& picture) override;
    void SetCursor(HCURSOR cursor) override;
    void GrabPointer(HWND hwnd) override;
    void Wait(Waiter& waiter, DWORD timeoutMs) override;
    void Wake(Waiter& waiter) override;
    void WaitRealTime(Waiter& waiter, DWORD timeoutMs) override;
    void ForgetWaiter(Waiter& waiter) override;
    // XGetImage of the whole window.
    bool ReadNativeWindow(HWND hwnd, std::vector<uint32_t>& pixels, SIZE& size) override;

    // The X window id of a native window (0 for none), its current cursor
    // shape (XC_ value, -1 for the default) and the counters.
    unsigned long NativeWindowId(HWND hwnd) const;
    int CurrentCursorShape() const;
    Stats GetStats(HWND hwnd) const;
    // The eventfds kept for waiting threads.
    size_t WaiterDescriptorCount() const;
    // Hands every event the server has sent so far to the window manager
    // (a wait does this too).
    void DispatchPending();
    // Returns once the server has carried out every request made so far, so
    // that another client sees their effect.
    void Sync();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<X11Clipboard> m_clipboard;
};

}  // namespace winapi::display
