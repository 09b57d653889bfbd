// The display back end: the only part of the layer that talks to a real (or
// simulated) screen. It presents native surfaces for top-level windows (and
// children of the desktop), sets the cursor, grabs the pointer and waits for
// raw events. Everything Windows-like — children, popups, owned windows,
// z-order, hit testing, capture, focus, messages — stays in the window
// manager, which turns the raw events into messages.
//
// Threads: Present/Create/... are called by the thread that owns the window.
// Wait is called by any thread that has nothing to do; Wake may be called from
// any thread and makes that waiter's current or next Wait return. Raw events
// are handed to the window manager with internal::DeliverDisplayEvent, from
// any thread, never while the back end holds a lock the window manager might
// need (it may route, wake and call back into Wake).
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace winapi::display {

// A raw event in screen coordinates, as a pointer, keyboard or the native
// window system reports it.
struct DisplayEvent {
    enum class Kind {
        PointerMove,
        ButtonDown,  // button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
        ButtonUp,
        Wheel,    // wheelDelta in multiples of WHEEL_DELTA, positive = away from the user
        KeyDown,  // vk (VK_ value), ch: the character the key produces, 0 for none
        KeyUp,
        Resize,      // window: its new window rectangle in `rect` (screen coordinates)
        Close,       // window: the user asked the native window to close
        Activate,    // window: the native window system gave the application the focus
        Deactivate,  // the application lost the focus to another application
        Exposed,     // window: the native surface lost `rect` (window coordinates)
    };
    Kind kind = Kind::PointerMove;
    HWND window = nullptr;
    POINT pt{0, 0};
    UINT button = 0;
    int wheelDelta = 0;
    UINT vk = 0;
    WCHAR ch = 0;
    RECT rect{0, 0, 0, 0};
};

// How a native surface should behave: popups and tool windows are not
// decorated and do not appear in task lists.
struct NativeWindowInfo {
    RECT rect{0, 0, 0, 0};  // window rectangle, screen coordinates
    bool popup = false;
    bool toolWindow = false;
    bool topmost = false;
};

// One blocked thread. The window manager keeps one per thread.
struct Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
};

// A composed picture: 0x00RRGGBB pixels, rows top-down.
struct PictureView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    virtual ~Display() = default;

    virtual const char* Name() const = 0;
    virtual SIZE ScreenSize() const = 0;
    // The screen's resolution in dots per inch, across and down, as
    // GetDeviceCaps(LOGPIXELSX / LOGPIXELSY) answers it: 96 without a screen.
    virtual SIZE Dpi() const { return SIZE{96, 96}; }

    virtual void CreateNativeWindow(HWND hwnd, const NativeWindowInfo& info) = 0;
    virtual void DestroyNativeWindow(HWND hwnd) = 0;
    virtual void ShowNativeWindow(HWND hwnd, bool show) = 0;
    virtual void MoveNativeWindow(HWND hwnd, const RECT& screenRect) = 0;
    // The caption text, for window managers and task lists (optional).
    virtual void SetNativeWindowTitle(HWND, const WCHAR* /*title*/) {}
    // The user is told that input was refused (optional).
    virtual void Beep() {}

    // The clipboard shared with other programs (optional; without one the
    // clipboard stays inside the process). OfferClipboardText: this process
    // now holds the clipboard, with this text. ReadForeignClipboardText: the
    // text another program holds it with; false when none does (this
    // process holds it, or it is empty, or the back end shares none).
    virtual void OfferClipboardText(const std::wstring& /*text*/) {}
    virtual bool ReadForeignClipboardText(std::wstring& /*text*/) { return false; }
    // `damage` is in window coordinates (origin at the window's top-left).
    virtual void Present(HWND hwnd, const RECT& damage, const PictureView& picture) = 0;

    virtual void SetCursor(HCURSOR cursor) = 0;
    virtual void GrabPointer(HWND hwnd) = 0;  // null releases the grab

    // Blocks until Wake(waiter) or until timeoutMs passed (INFINITE = no
    // limit); raw events that arrive meanwhile are delivered as they come.
    // With an idle policy installed the policy runs instead of the wait.
    virtual void Wait(Waiter& waiter, DWORD timeoutMs) = 0;
    virtual void Wake(Waiter& waiter) = 0;
    // The wait on the real clock, whatever the idle policy (used by it).
    virtual void WaitRealTime(Waiter& waiter, DWORD timeoutMs) = 0;
    // The waiter's thread has ended: whatever the back end keeps for it goes.
    virtual void ForgetWaiter(Waiter& /*waiter*/) {}

    // What the screen shows of a native window, read back from the window
    // system (0x00RRGGBB, rows top-down); false when the back end has no
    // screen to read or the window is not on it.
    virtual bool ReadNativeWindow(HWND /*hwnd*/, std::vector<uint32_t>& /*pixels*/, SIZE& /*size*/) {
        return false;
    }

    // Replaces the real-time wait; it must return when the waiter is woken
    // and may deliver events or advance a virtual clock instead of blocking
    // (the harness's modal-loop guard and scripted input).
    using IdlePolicy = std::function<void(Waiter& waiter, DWORD timeoutMs)>;
    void SetIdlePolicy(IdlePolicy policy);

    // Where every back end hands its raw events (pointer, keys, size, close):
    // the window manager installs itself once, when the layer is loaded, so
    // that the back ends need know nothing of it. Any thread.
    using EventSink = void (*)(const DisplayEvent& event);
    static void SetEventSink(EventSink sink);

protected:
    IdlePolicy GetIdlePolicy() const;
    // Passes the event to the sink; dropped while none is installed.
    static void DeliverEvent(const DisplayEvent& event);

private:
    mutable std::mutex m_idlePolicyMutex;
    IdlePolicy m_idlePolicy;
};

// The back end of the process, chosen on first use by ITEMS_DISPLAY
// (headless or x11; without it, x11 when DISPLAY is set). Headless is the
// fallback when the X server cannot be reached.
Display& GetDisplay();
// The back end if GetDisplay has chosen one already, otherwise null.
Display* GetDisplayIfChosen();

// The choice GetDisplay makes from the two variables (null when unset);
// `unknown` is set for an ITEMS_DISPLAY value that names no back end.
enum class BackEnd { Headless, X11 };
BackEnd ChooseBackEnd(const char* itemsDisplay, const char* display, bool* unknown = nullptr);

}  // namespace winapi::display
