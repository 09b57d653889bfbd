// The per-thread clock windows: one hidden window per thread and per counter
// class, sampling GetTickCount() every 10 ms, so that every animation of a
// thread reads one shared time. Sending the counter's clock message (a
// message registered under the counter class's type name) samples at once.
//
//   DWORD now = CRTimerCounterT<CRTimerCounter>::GetTick();
//   CRTimerCounterT<CRTimerCounter>::Sample();   // a fresh sample first
//
// A thread's window lives until the thread ends: it is destroyed on that
// thread when the thread exits, so a new thread that gets the same id makes
// a window of its own instead of finding a dead one.
#pragma once

#include <afxwin.h>

#include "platform/CRThreadSlot.h"

#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

template <class COUNTER>
class CRTimerWindow : public CWnd {
public:
    CRTimerWindow(const CRTimerWindow&) = delete;
    CRTimerWindow& operator=(const CRTimerWindow&) = delete;
    ~CRTimerWindow() override {
        if (GetSafeHwnd()) DestroyWindow();
    }

    // The calling thread's window, made on first use; null when the window
    // could not be made or the thread is ending.
    static CRTimerWindow* GetInstance() {
        CHolder* holder = ThreadHolder();
        if (!holder) return nullptr;
        // A window destroyed behind its back (the thread's windows torn
        // down) is made again.
        if (holder->m_window && !::IsWindow(holder->m_window->GetSafeHwnd())) holder->Release();
        if (!holder->m_window) holder->m_window.reset(Make());
        return holder->m_window.get();
    }
    // The windows alive now, one per thread that made one.
    static size_t GetInstanceCount() {
        std::lock_guard<std::mutex> guard(Table().m_lock);
        return Table().m_windows.size();
    }
    static UINT GetClockMessage() {
        static const UINT message =
            ::RegisterWindowMessageW(AfxGetTypeNameW(typeid(typename COUNTER::Counter)));
        return message;
    }

    DWORD GetLastTick() const { return m_lastTick; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER || message == GetClockMessage()) m_lastTick = ::GetTickCount();
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CRTimerWindow() = default;

    static CRTimerWindow* Make() {
        auto* window = new CRTimerWindow;
        window->CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), L"", WS_POPUP,
                         CRect(0, 0, 0, 0), nullptr, 0);
        if (!window->GetSafeHwnd()) {
            delete window;
            return nullptr;
        }
        ::SetTimer(window->GetSafeHwnd(), 0, 10, nullptr);
        window->m_lastTick = ::GetTickCount();
        std::lock_guard<std::mutex> guard(Table().m_lock);
        Table().m_windows[::GetCurrentThreadId()] = window;
        return window;
    }

    // The process-wide table of windows by thread id; never destroyed, so
    // threads ending during static destruction still find it.
    struct CTable {
        std::mutex m_lock;
        std::unordered_map<DWORD, CRTimerWindow*> m_windows;
    };
    static CTable& Table() {
        static auto* table = new CTable;
        return *table;
    }

    // Owns the calling thread's window and ends it when the thread ends.
    struct CHolder {
        std::unique_ptr<CRTimerWindow> m_window;
        ~CHolder() { Release(); }
        void Release() {
            if (!m_window) return;
            {
                std::lock_guard<std::mutex> guard(Table().m_lock);
                Table().m_windows.erase(::GetCurrentThreadId());
            }
            m_window.reset();
        }
    };
    // Null once the thread is ending.
    static CHolder* ThreadHolder() {
        static CRThreadLocal<CHolder> holder;
        return holder.Get();
    }

    DWORD m_lastTick = 0;
};

// Selects a clock window by the counter class T and reads its time.
template <class T>
class CRTimerCounterT {
public:
    using Counter = T;
    using Window = CRTimerWindow<CRTimerCounterT<T>>;

    // The last sample of the calling thread's clock (GetTickCount() when the
    // window could not be made).
    static DWORD GetTick() {
        Window* window = Window::GetInstance();
        return window ? window->GetLastTick() : ::GetTickCount();
    }
    // Takes a fresh sample now.
    static void Sample() {
        if (Window* window = Window::GetInstance())
            ::SendMessageW(window->GetSafeHwnd(), Window::GetClockMessage(), 0, 0);
    }
};

// The counter class of message scripts.
class CRTimerCounter {};
