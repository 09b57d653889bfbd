#include "ThreadState.h"

namespace afximpl {

ThreadState::~ThreadState() {
    DeleteAllTemporaries();
    ownedThread.reset();
}

void ThreadState::DeleteTemporaryWindows() {
    windows.DeleteTemporaries([](CWnd* pWnd) { pWnd->m_hWnd = nullptr; });
}

void ThreadState::DeleteTemporaryMenus() {
    menus.DeleteTemporaries([](CMenu* pMenu) { pMenu->m_hMenu = nullptr; });
}

void ThreadState::DeleteTemporaryDCs() {
    dcs.DeleteTemporaries([](CDC* pDC) { pDC->m_hDC = pDC->m_hAttribDC = nullptr; });
}

void ThreadState::DeleteTemporaryGdiObjects() {
    auto temporary = std::move(temporaryGdiObjects);
    temporaryGdiObjects.clear();
    for (auto& entry : temporary) entry.second->m_hObject = nullptr;
}

void ThreadState::DeleteAllTemporaries() {
    DeleteTemporaryWindows();
    DeleteTemporaryMenus();
    DeleteTemporaryDCs();
    DeleteTemporaryGdiObjects();
}

#ifdef _WIN32

// On Windows the state hangs off a system TLS slot and ends with this
// library's thread-detach notification, as a DLL's per-thread data does
// there. The cross compiler emulates C++ thread_local objects, and touching
// one from another's thread-exit destructor (as ending a state did) leaves
// that emulation's lock taken, so that the process hangs when it exits.
namespace {

ThreadState* const kDestroyedState = reinterpret_cast<ThreadState*>(1);

DWORD StateSlot() {
    static const DWORD slot = ::TlsAlloc();
    return slot;
}

ThreadState* SlotValue() {
    return static_cast<ThreadState*>(::TlsGetValue(StateSlot()));
}

ThreadState* NewSlotState() {
    auto* state = new ThreadState;
    ::TlsSetValue(StateSlot(), state);
    return state;
}

}  // namespace

void DestroyThreadState() {
    ThreadState* state = SlotValue();
    if (!state || state == kDestroyedState) return;
    ::TlsSetValue(StateSlot(), kDestroyedState);
    delete state;
}

ThreadState* TryGetThreadState() {
    ThreadState* state = SlotValue();
    if (state == kDestroyedState) return nullptr;
    return state ? state : NewSlotState();
}

// After the thread's state has ended (a window destroyed by another
// library's thread-exit destructor) a new one serves the rest of the
// thread's life.
ThreadState& GetThreadState() {
    ThreadState* state = TryGetThreadState();
    return state ? *state : *NewSlotState();
}

#else

namespace {

// Constant-initialised, so it stays readable while and after the state
// itself is destroyed.
thread_local bool t_stateDestroyed = false;

struct ThreadStateHolder {
    ThreadState state;
    ~ThreadStateHolder() { t_stateDestroyed = true; }
};

}  // namespace

ThreadState* TryGetThreadState() {
    if (t_stateDestroyed) return nullptr;
    return &GetThreadState();
}

ThreadState& GetThreadState() {
    thread_local ThreadStateHolder holder;
    return holder.state;
}

#endif

namespace {

const AFX_MSGMAP_ENTRY* SearchMessageEntry(const AFX_MSGMAP* map, UINT message) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nKind != AfxEntryEnd; ++entry) {
            if (entry->nKind == AfxEntryMessage && entry->nMessage == message) return entry;
            // Registered ids start at 0xC000; a variable not yet filled (0)
            // must not catch WM_NULL.
            if (entry->nKind == AfxEntryRegistered && message >= 0xC000 &&
                *entry->pnRegisteredMessage == message)
                return entry;
        }
    }
    return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message) {
    auto& cache = GetThreadState().messageEntries;
    const MessageMapKey key{map, message};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const AFX_MSGMAP_ENTRY* entry = SearchMessageEntry(map, message);
    cache.emplace(key, entry);
    return entry;
}

}  // namespace afximpl

#ifdef _WIN32
// A thread's state ends when the thread does; at process exit (reserved
// set) the states stay, for the static destructors still to run.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_THREAD_DETACH || (reason == DLL_PROCESS_DETACH && !reserved))
        afximpl::DestroyThreadState();
    return TRUE;
}
#endif
