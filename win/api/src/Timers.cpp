// Window and thread timers. A timer is not a queued message: WM_TIMER is
// synthesised when the queue is otherwise empty and a timer is due, at most
// one per timer per retrieval, and the next deadline is counted from that
// retrieval (so a late timer never catches up with a burst).
#include "internal/Clock.h"
#include "internal/WindowManager.h"

#include <algorithm>

namespace winapi::internal {

namespace {

// The counter is shared by all threads and is atomic, so SetTimer calls running at once on
// different threads draw different ids.
std::atomic<UINT_PTR>& NextThreadTimerId() {
    static std::atomic<UINT_PTR> next{0x7FF0};
    return next;
}

// An elapse of 0 becomes USER_TIMER_MINIMUM, so a timer taken from the queue is not due again at
// the same instant.
UINT ClampElapse(UINT elapse) {
    if (elapse < USER_TIMER_MINIMUM) return USER_TIMER_MINIMUM;
    if (elapse > USER_TIMER_MAXIMUM) return USER_TIMER_MAXIMUM;
    return elapse;
}

// Both bounds at zero mean no filter at all; otherwise the range includes both ends, so min = max
// = WM_TIMER accepts timers and nothing else.
bool InRange(UINT min, UINT max, UINT message) {
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

// A null filter takes any timer, and -1 takes just the thread timers, which have no window.
// Otherwise the handle must be equal: a filter on a parent does not match its child's timers.
bool WindowFilterMatches(HWND filter, HWND hwnd) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
    return filter == hwnd;
}

}  // namespace

// ReleaseRecord calls this before the window's record is freed, so no WM_TIMER can be built for a
// handle that is gone.
void RemoveWindowTimers(ThreadState& thread, HWND hwnd) {
    auto& timers = thread.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

// Picks the timer that has been due longest. With now = 1000 and deadlines 990, 970 and 1020 it
// takes 970; on equal deadlines the one earlier in the list wins.
bool TakeDueTimer(ThreadState& thread, HWND filterHwnd, UINT min, UINT max, bool remove, MSG& out) {
    if (!InRange(min, max, WM_TIMER)) return false;
    const uint64_t now = NowMs();
    Timer* due = nullptr;
    for (Timer& t : thread.timers) {
        if (t.due > now || !WindowFilterMatches(filterHwnd, t.hwnd)) continue;
        if (!due || t.due < due->due) due = &t;
    }
    if (!due) return false;
    POINT pt{0, 0};
    GetCursorPos(&pt);
    out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), pt};
    // A mere peek leaves the deadline alone, so the same timer is found again. On removal, a 100
    // ms timer due at 1000 but taken at 1250 is next due at 1350, not 1100.
    if (remove) due->due = now + due->elapse;
    return true;
}

// Looks at all the thread's timers without a filter; UINT64_MAX means there is none to wait for.
uint64_t NextTimerDeadline(const ThreadState& thread) {
    uint64_t next = UINT64_MAX;
    for (const Timer& t : thread.timers) next = std::min(next, t.due);
    return next;
}

// Window, id and procedure must all match a timer the calling thread still has. A WM_TIMER whose
// timer was since killed, or set again with another procedure, fails the test.
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    WmLock lock;
    const ThreadState& thread = CurrentThread();
    return std::any_of(thread.timers.begin(), thread.timers.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    ThreadState& thread = CurrentThread();
    WmLock lock;
    if (hwnd) {
        Window* w = FindWindowRecord(hwnd);
        // Timers are kept in the list of the thread that owns the window, so a window of another
        // thread is refused.
        if (!w || w->thread != &thread) {
            SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    const uint64_t due = NowMs() + ClampElapse(elapse);
    auto& timers = thread.timers;
    auto existing = std::find_if(timers.begin(), timers.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (!hwnd && existing == timers.end()) {
        // A thread timer gets a fresh id unless it names one of the thread's timers.
        UINT_PTR fresh;
        // Zero is skipped because SetTimer returns it for failure, and an id this thread already
        // uses is skipped because the counter may run into one after wrapping.
        do {
            fresh = NextThreadTimerId().fetch_add(1);
        } while (fresh == 0 || std::any_of(timers.begin(), timers.end(),
                                           [&](const Timer& t) { return !t.hwnd && t.id == fresh; }));
        id = fresh;
    }
    // Setting an existing timer again restarts it: the new deadline counts from now, whatever was
    // left of the old one.
    if (existing != timers.end()) {
        existing->elapse = ClampElapse(elapse);
        existing->proc = proc;
        existing->due = due;
    } else {
        timers.push_back(Timer{hwnd, id, ClampElapse(elapse), proc, due});
    }
    // A window timer with id 0 is stored under 0 but answered as 1, since 0 would read as failure.
    // KillTimer still has to be given 0 for it.
    return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    ThreadState& thread = CurrentThread();
    WmLock lock;
    auto& timers = thread.timers;
    // The window is part of the key, so a thread timer and a window timer may share an id without
    // one call killing the other.
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) {
        SetLastError(hwnd && !FindWindowRecord(hwnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timers.erase(it);
    return TRUE;
}
