#include "ThreadState.h"

namespace afximpl {

namespace {

// Constant-initialised, so it stays readable while and after the state
// itself is destroyed.
thread_local bool t_stateDestroyed = false;

struct ThreadStateHolder {
    ThreadState state;
    ~ThreadStateHolder() { t_stateDestroyed = true; }
};

}  // namespace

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

ThreadState* TryGetThreadState() {
    if (t_stateDestroyed) return nullptr;
    return &GetThreadState();
}

ThreadState& GetThreadState() {
    thread_local ThreadStateHolder holder;
    return holder.state;
}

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
