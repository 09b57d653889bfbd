// Threads: ids, per-thread state and its end, critical sections, the last
// error and the module handle.
#include "internal/WindowManager.h"

#include <unistd.h>

#include <map>

namespace winapi::internal {

namespace {

std::atomic<DWORD>& NextThreadId() {
    static std::atomic<DWORD> next{1};
    return next;
}

std::atomic<int>& LiveThreads() {
    static std::atomic<int> live{0};
    return live;
}

struct ThreadRegistry {
    std::mutex mutex;
    std::map<DWORD, ThreadState*> byId;
    std::vector<ThreadState*> ended;  // kept (and reachable) for late lookups
};

ThreadRegistry& Registry() {
    static ThreadRegistry* registry = new ThreadRegistry;
    return *registry;
}

thread_local DWORD t_threadId = 0;
thread_local DWORD t_lastError = 0;

// Ends the thread's presence in the layer when the thread ends. States are
// never freed: another thread may still hold a pointer to one (a poster that
// looked up a window a moment ago) and finds it marked dead.
struct ThreadPresence {
    ThreadState* state = nullptr;
    bool counted = false;

    ~ThreadPresence() {
        if (state) EndThreadState(*state);
        if (counted) LiveThreads().fetch_sub(1);
    }

    static void EndThreadState(ThreadState& state) {
        DestroyThreadWindowsSilently(state);
        std::deque<SentMessage*> unanswered;
        {
            std::lock_guard lock(state.mutex);
            state.alive = false;
            unanswered.swap(state.incoming);
            state.posted.Clear();
            state.input.clear();
        }
        for (SentMessage* sent : unanswered) {
            ThreadState& sender = *sent->sender;
            bool wake = false;
            {
                std::lock_guard lock(sender.mutex);
                sent->result = 0;
                sent->done = true;
                ++sender.changes;
                wake = sender.waiting;
            }
            if (wake) display::GetDisplay().Wake(sender.waiter);
        }
        if (display::Display* d = display::GetDisplayIfChosen()) d->ForgetWaiter(state.waiter);
        std::lock_guard lock(Registry().mutex);
        Registry().byId.erase(state.id);
        Registry().ended.push_back(&state);
    }
};

thread_local ThreadPresence t_presence;

}  // namespace

void NoteCallingThread() {
    if (t_presence.counted) return;
    t_presence.counted = true;
    LiveThreads().fetch_add(1);
}

int LiveThreadCount() {
    return LiveThreads().load();
}

ThreadState& CurrentThread() {
    if (t_presence.state) return *t_presence.state;
    NoteCallingThread();
    auto* state = new ThreadState;
    state->id = GetCurrentThreadId();
    {
        std::lock_guard lock(Registry().mutex);
        Registry().byId[state->id] = state;
    }
    t_presence.state = state;
    return *state;
}

ThreadState* FindThread(DWORD id) {
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().byId.find(id);
    return it == Registry().byId.end() ? nullptr : it->second;
}

void ResetThreadState(ThreadState& thread) {
    DestroyThreadWindowsSilently(thread);
    RemoveAllHooks(thread);
    {
        std::lock_guard lock(thread.mutex);
        thread.posted.Clear();
        thread.input.clear();
        thread.quit = false;
        thread.quitCode = 0;
        ++thread.changes;
    }
    thread.keys.fill(0);
    thread.messageTime = 0;
    thread.messagePos = POINT{0, 0};
    thread.tracking = MouseTracking{};
    thread.lastKey = LastKeyMessage{};
}

void WakeThread(ThreadState& thread) {
    PushToThread(thread, [] {});
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

DWORD WINAPI GetCurrentThreadId() {
    if (t_threadId == 0) t_threadId = NextThreadId().fetch_add(1);
    return t_threadId;
}

DWORD WINAPI GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

DWORD WINAPI GetLastError() {
    return t_lastError;
}
void WINAPI SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}

// The process is one module; no other is loaded by name.
HMODULE WINAPI GetModuleHandleW(LPCWSTR name) {
    static int theModule;
    if (name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&theModule);
}

// ---------------------------------------------------------------------------
// Critical sections: LockCount is the lock word (-1 when free, as Windows
// documents it), OwningThread and RecursionCount are kept up to date as
// Windows does, and DebugInfo marks an initialised section. The owner's own
// re-entry touches no shared word.

namespace {

int g_criticalSectionInitialised;

bool IsInitialised(LPCRITICAL_SECTION cs) {
    return cs && cs->DebugInfo == &g_criticalSectionInitialised;
}

HANDLE CallerAsOwner() {
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
}

// Other threads read the owner while it changes; only the owner itself ever
// stores its own id, so a stale value never equals the reader's.
std::atomic_ref<HANDLE> OwnerOf(LPCRITICAL_SECTION cs) {
    return std::atomic_ref<HANDLE>(cs->OwningThread);
}

BriefLockWord<std::atomic_ref<LONG>, LONG(-1)> LockWordOf(LPCRITICAL_SECTION cs) {
    return BriefLockWord<std::atomic_ref<LONG>, LONG(-1)>(std::atomic_ref<LONG>(cs->LockCount));
}

void NoteEntered(LPCRITICAL_SECTION cs, HANDLE owner) {
    OwnerOf(cs).store(owner, std::memory_order_relaxed);
    cs->RecursionCount = 1;
}

}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs) return;
    *cs = CRITICAL_SECTION{};
    cs->LockCount = -1;
    cs->DebugInfo = &g_criticalSectionInitialised;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
    if (!IsInitialised(cs)) return;
    const HANDLE caller = CallerAsOwner();
    if (OwnerOf(cs).load(std::memory_order_relaxed) == caller) {
        ++cs->RecursionCount;
        return;
    }
    LockWordOf(cs).Lock();
    NoteEntered(cs, caller);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    if (!IsInitialised(cs)) return FALSE;
    const HANDLE caller = CallerAsOwner();
    if (OwnerOf(cs).load(std::memory_order_relaxed) == caller) {
        ++cs->RecursionCount;
        return TRUE;
    }
    if (!LockWordOf(cs).TryLock()) return FALSE;
    NoteEntered(cs, caller);
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    if (!IsInitialised(cs) || cs->RecursionCount <= 0) return;
    if (OwnerOf(cs).load(std::memory_order_relaxed) != CallerAsOwner()) return;  // not the owner's to leave
    if (--cs->RecursionCount > 0) return;
    OwnerOf(cs).store(nullptr, std::memory_order_relaxed);
    LockWordOf(cs).Unlock();
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    if (!IsInitialised(cs)) return;
    cs->DebugInfo = nullptr;
}
