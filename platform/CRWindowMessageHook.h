// CRWindowMessageHook: watches (and may swallow) the messages of one window
// by subclassing it (GWLP_WNDPROC).
//
// Every hooked window gets one subclass procedure of ours, however many hooks
// it has; the hooks of a window form a chain, the newest first, run the way
// nested subclass procedures run:
//   newest.OnSubProc, ..., oldest.OnSubProc, the window's own procedure,
//   oldest.OnSubProcAfterProcessed, ..., newest.OnSubProcAfterProcessed.
// A hook whose OnSubProc returns true consumes the message: the older hooks
// and the window's procedure do not see it, and the message's result is 0
// (what a window procedure returns for a handled WM_KEYDOWN). The newer hooks
// still get OnSubProcAfterProcessed with that result. The result passed to
// OnSubProcAfterProcessed may be changed; the changed value is what the
// sender gets.
//
// Any hook may release itself or another hook, or hook another window, from
// inside a callback; a released hook gets no further calls. When the window
// is destroyed, every hook still on it is released after the window's
// procedure has handled WM_NCDESTROY (the hooks see that message first).
// When the last hook leaves, the window gets its own procedure back, unless
// someone subclassed it after us; then our procedure stays in between and
// passes everything through.
#pragma once

#include <windows.h>

class CRWindowMessageHook {
public:
    CRWindowMessageHook() = default;
    CRWindowMessageHook(const CRWindowMessageHook&) = delete;
    CRWindowMessageHook& operator=(const CRWindowMessageHook&) = delete;
    virtual ~CRWindowMessageHook();

    // Hooks `hWnd`, leaving the window hooked before. False (and hooked to
    // nothing) for a handle that is not a window or cannot be subclassed.
    // Hooking the current window again changes nothing.
    bool SetHookWindow(HWND hWnd);
    void ReleaseHookWindow();
    HWND GetHookWindow() const { return m_hWnd; }

    virtual bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    friend class CRWindowMessageHookChain;
    HWND m_hWnd = NULL;
    // Tells this attachment apart from an earlier one of the same object.
    unsigned long long m_attachSerial = 0;
};
