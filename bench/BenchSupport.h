// What the benchmark programs share.
#pragma once

#include "core/CItem.h"
#include "host/CItemsWnd.h"

#include <windows.h>

// Handles what the measured work left in the thread's queue (paints, posted
// ends), as the message loop would.
inline void DrainMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A host window (shown unless asked otherwise) with its base item as large.
class CBenchWindow {
public:
    explicit CBenchWindow(CSize size = CSize(400, 300), bool shown = true) {
        m_wnd.Create(nullptr, CRect(CPoint(0, 0), size), WS_POPUP | (shown ? WS_VISIBLE : 0), 0);
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(CPoint(0, 0), size));
    }
    ~CBenchWindow() {
        m_base.Destroy();
        m_wnd.DestroyWindow();
    }
    CBenchWindow(const CBenchWindow&) = delete;
    CBenchWindow& operator=(const CBenchWindow&) = delete;

    CItemsWnd& Window() { return m_wnd; }
    CItem& Base() { return m_base; }
    // Gives the window the keyboard focus and lets the queue settle.
    void Focus() {
        m_wnd.SetFocus();
        DrainMessages();
    }

private:
    CItemsWnd m_wnd;
    CItem m_base;
};
