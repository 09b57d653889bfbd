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
// Critical sections: a heap-allocated recursive mutex behind LockSemaphore,
// with OwningThread and RecursionCount kept up to date as Windows does.

namespace {

std::recursive_mutex* MutexOf(LPCRITICAL_SECTION cs) {
    return static_cast<std::recursive_mutex*>(cs->LockSemaphore);
}

void NoteEntered(LPCRITICAL_SECTION cs) {
    cs->OwningThread = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
    ++cs->RecursionCount;
}

}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs) return;
    *cs = CRITICAL_SECTION{};
    cs->LockCount = -1;
    cs->LockSemaphore = new std::recursive_mutex;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs || !cs->LockSemaphore) return;
    MutexOf(cs)->lock();
    NoteEntered(cs);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs || !cs->LockSemaphore) return FALSE;
    if (!MutexOf(cs)->try_lock()) return FALSE;
    NoteEntered(cs);
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs || !cs->LockSemaphore || cs->RecursionCount <= 0) return;
    if (--cs->RecursionCount == 0) cs->OwningThread = nullptr;
    MutexOf(cs)->unlock();
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    if (!cs || !cs->LockSemaphore) return;
    delete MutexOf(cs);
    cs->LockSemaphore = nullptr;
}
