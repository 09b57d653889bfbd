// CRTimer: a periodic call of OnTimer() on the thread that starts it.
//
// Built on the thread timers of the Windows API (SetTimer with a TIMERPROC
// and no window): the calls come from that thread's message loop, like
// WM_TIMER. SetTimer(elapse, firstDelay) replaces whatever ran before:
// OnTimer comes every `elapse` ms, the first call after `firstDelay` ms when
// that is above 0, after one period otherwise; elapse 0 stops. The period
// reads back through GetElapse() (0 while stopped).
//
// OnTimer may stop, restart or delete its own timer - or the object that
// owns it: nothing touches the object after OnTimer returns. A timer is used
// on one thread; the destructor stops it.
#pragma once

#include <windows.h>

class CRTimer {
public:
    CRTimer() = default;
    CRTimer(const CRTimer&) = delete;
    CRTimer& operator=(const CRTimer&) = delete;
    virtual ~CRTimer();
    virtual void OnTimer() = 0;

    void SetTimer(DWORD elapse, int firstDelay);
    DWORD GetElapse() const { return m_elapse; }
    bool IsTimerRunning() const { return m_elapse != 0; }

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
    void Arm(DWORD delay);
    void Disarm();
    void Fire();

    DWORD m_elapse = 0;
    UINT_PTR m_nativeID = 0;
    bool m_firstCallPending = false;
};
