// The per-thread state of the window classes: the handle maps (permanent
// objects attached on this thread, and the temporary wrappers FromHandle
// made), the window under construction, the message being handled (for
// CWnd::Default), the thread's CWinThread, and the message-map lookup cache.
#pragma once

#include <afxwin.h>

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace afximpl {

// Permanent objects are not owned; temporary ones are, and are detached
// (their handle cleared) before they are deleted so that their destructors
// leave the handle alone.
template <class Handle, class Object>
class HandleMap {
public:
    Object* LookupPermanent(Handle handle) const {
        auto it = m_permanent.find(handle);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    void SetPermanent(Handle handle, Object* object) { m_permanent[handle] = object; }
    void RemovePermanent(Handle handle, const Object* object) {
        auto it = m_permanent.find(handle);
        if (it != m_permanent.end() && it->second == object) m_permanent.erase(it);
    }
    Object* LookupTemporary(Handle handle) const {
        auto it = m_temporary.find(handle);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }
    Object* AddTemporary(Handle handle, std::unique_ptr<Object> object) {
        Object* result = object.get();
        m_temporary[handle] = std::move(object);
        return result;
    }
    template <class Detach>
    void DeleteTemporaries(Detach detach) {
        auto temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporary) detach(entry.second.get());
    }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};

struct MessageMapKey {
    const AFX_MSGMAP* map;
    UINT message;
    bool operator==(const MessageMapKey&) const = default;
};

struct MessageMapKeyHash {
    size_t operator()(const MessageMapKey& key) const noexcept {
        return std::hash<const void*>()(key.map) ^ (static_cast<size_t>(key.message) * 0x9E3779B97F4A7C15ull);
    }
};

struct ThreadState {
    ThreadState() = default;
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    void DeleteTemporaryWindows();
    void DeleteTemporaryMenus();
    void DeleteTemporaryDCs();
    void DeleteTemporaryGdiObjects();
    void DeleteAllTemporaries();

    HandleMap<HWND, CWnd> windows;
    HandleMap<HMENU, CMenu> menus;
    HandleMap<HDC, CDC> dcs;
    HandleMap<HGDIOBJ, CGdiObject> gdiObjects;  // permanent only
    // Temporary GDI wrappers by class, so that FromHandle of each class
    // yields an object of that class.
    std::map<std::pair<std::type_index, HGDIOBJ>, std::unique_ptr<CGdiObject>> temporaryGdiObjects;

    // While a message is being handled the temporary objects stay: a
    // handler may hold one across a nested message loop.
    int tempMapLock = 0;

    CWnd* pWndInit = nullptr;
    MSG lastSentMsg = {};

    CWinThread* pThread = nullptr;
    std::unique_ptr<CWinThread> ownedThread;

    std::unordered_map<MessageMapKey, const AFX_MSGMAP_ENTRY*, MessageMapKeyHash> messageEntries;
};

ThreadState& GetThreadState();
// Null once the calling thread's state has been destroyed (during thread or
// process exit), for destructors of objects that may outlive it.
ThreadState* TryGetThreadState();
#ifdef _WIN32
// Ends the calling thread's state (from the library's thread detach).
void DestroyThreadState();
#endif

const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message);

// The temporary GDI wrapper of class T for a handle.
template <class T>
T* TemporaryGdiObject(HGDIOBJ handle) {
    ThreadState& state = GetThreadState();
    auto key = std::make_pair(std::type_index(typeid(T)), handle);
    auto it = state.temporaryGdiObjects.find(key);
    if (it != state.temporaryGdiObjects.end()) return static_cast<T*>(it->second.get());
    auto object = std::make_unique<T>();
    object->m_hObject = handle;
    T* result = object.get();
    state.temporaryGdiObjects.emplace(key, std::move(object));
    return result;
}

}  // namespace afximpl
