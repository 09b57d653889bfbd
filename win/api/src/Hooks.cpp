// Thread hooks. A chain runs newest first; CallNextHookEx continues after
// the hook that is running now (the handle argument is not needed, as on
// current Windows). A hook removed while a chain runs stays in place, marked,
// until no chain of the thread runs, so that removing itself or any other
// hook from inside a callback is safe.
#include "internal/WindowManager.h"

#include <algorithm>
#include <cassert>

namespace winapi::internal {

namespace {

std::atomic<uintptr_t>& NextHookHandle() {
    static std::atomic<uintptr_t> next{0x10000};
    return next;
}

bool IsSupportedType(int type) {
    return type == WH_GETMESSAGE || type == WH_CALLWNDPROC || type == WH_CALLWNDPROCRET || type == WH_CBT;
}

void SweepRemoved(ThreadState& thread) {
    if (!thread.hookCalls.empty()) return;
    auto& hooks = thread.hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const HookRecord& h) { return h.removed; }),
                hooks.end());
}

// Calls the first live hook of `type` after position `from` (or from the
// start when `from` is npos).
LRESULT CallFrom(ThreadState& thread, int type, size_t from, int code, WPARAM wParam, LPARAM lParam) {
    const size_t start = from == SIZE_MAX ? 0 : from + 1;
    for (size_t i = start; i < thread.hooks.size(); ++i) {
        const HookRecord hook = thread.hooks[i];
        if (hook.type != type || hook.removed) continue;
        thread.hookCalls.push_back(hook.handle);
        assert(!WmLockHeld() && "hooks run without the window-manager lock");
        const LRESULT result = hook.proc(code, wParam, lParam);
        thread.hookCalls.pop_back();
        SweepRemoved(thread);
        return result;
    }
    return 0;
}

size_t IndexOf(const ThreadState& thread, HHOOK handle) {
    for (size_t i = 0; i < thread.hooks.size(); ++i) {
        if (thread.hooks[i].handle == handle) return i;
    }
    return SIZE_MAX;
}

}  // namespace

bool HasHooks(const ThreadState& thread, int type) {
    return std::any_of(thread.hooks.begin(), thread.hooks.end(),
                       [&](const HookRecord& h) { return h.type == type && !h.removed; });
}

LRESULT CallHookChain(ThreadState& thread, int type, int code, WPARAM wParam, LPARAM lParam) {
    return CallFrom(thread, type, SIZE_MAX, code, wParam, lParam);
}

void RemoveAllHooks(ThreadState& thread) {
    for (HookRecord& h : thread.hooks) h.removed = true;
    SweepRemoved(thread);
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

HHOOK WINAPI SetWindowsHookExW(int type, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    ThreadState& thread = CurrentThread();
    if (!proc || !IsSupportedType(type) || threadId != thread.id) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HHOOK handle = reinterpret_cast<HHOOK>(NextHookHandle().fetch_add(1));
    thread.hooks.insert(thread.hooks.begin(), HookRecord{handle, type, proc, false});
    return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK handle) {
    ThreadState& thread = CurrentThread();
    const size_t index = IndexOf(thread, handle);
    if (index == SIZE_MAX || thread.hooks[index].removed) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    thread.hooks[index].removed = true;
    SweepRemoved(thread);
    return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
    ThreadState& thread = CurrentThread();
    if (thread.hookCalls.empty()) return 0;
    const size_t index = IndexOf(thread, thread.hookCalls.back());
    if (index == SIZE_MAX) return 0;
    return CallFrom(thread, thread.hooks[index].type, index, code, wParam, lParam);
}
