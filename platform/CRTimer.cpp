#include "platform/CRTimer.h"

#include "platform/CRThreadSlot.h"

#include <unordered_map>

namespace {

// Native thread timers are delivered on the thread that set them, so each
// thread maps its own native ids to the timers they drive. An id that is no
// longer in the map (a timer stopped after the tick was queued) is ignored.
using CTimerMap = std::unordered_map<UINT_PTR, CRTimer*>;

CTimerMap* ThreadTimers() {
    static CRThreadLocal<CTimerMap> threadTimers;
    return threadTimers.Get();
}

}  // namespace

CRTimer::~CRTimer() {
    Disarm();
}

void CRTimer::SetTimer(DWORD elapse, int firstDelay) {
    m_elapse = 0;
    m_firstCallPending = false;
    if (elapse == 0) {
        Disarm();
        return;
    }
    m_elapse = elapse;
    m_firstCallPending = firstDelay > 0 && DWORD(firstDelay) != elapse;
    Arm(m_firstCallPending ? DWORD(firstDelay) : elapse);
}

void CRTimer::Arm(DWORD delay) {
    Disarm();
    m_nativeID = ::SetTimer(NULL, 0, delay, &CRTimer::TimerProc);
    if (m_nativeID == 0) {
        m_elapse = 0;
        m_firstCallPending = false;
        return;
    }
    if (CTimerMap* timers = ThreadTimers()) (*timers)[m_nativeID] = this;
}

void CRTimer::Disarm() {
    if (m_nativeID == 0) return;
    ::KillTimer(NULL, m_nativeID);
    if (CTimerMap* timers = ThreadTimers()) timers->erase(m_nativeID);
    m_nativeID = 0;
}

void CALLBACK CRTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    CTimerMap* timers = ThreadTimers();
    if (!timers) return;
    const auto found = timers->find(id);
    if (found == timers->end()) return;
    found->second->Fire();
}

void CRTimer::Fire() {
    if (m_firstCallPending) {
        m_firstCallPending = false;
        Arm(m_elapse);
    }
    OnTimer();  // may delete this: nothing may follow
}
