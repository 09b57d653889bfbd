// Per-thread objects that end with their thread.
//
//   static CRThreadLocal<CState> s_state;
//   if (CState* state = s_state.Get()) ...   // null once the thread is ending
//
// A thread's objects are destroyed when the thread exits, newest slot first.
// While they are being destroyed the others can still be found, but none is
// made any more: code run from a thread-exit destructor finds null and leaves
// the thread alone.
//
// On Windows the objects hang off a system TLS slot and end with this
// library's thread-detach notification. The cross compiler emulates C++
// thread_local objects, and a thread-exit destructor that touches one (a
// per-thread state marking itself gone in a flag) hangs or crashes the
// thread's exit there. Elsewhere one thread_local object ends them.
#pragma once

#include <cstddef>
#include <memory>

class CRThreadSlot {
public:
    using Destroy = void (*)(void*);

    // Slots are meant to live as long as the process (static objects).
    explicit CRThreadSlot(Destroy destroy);
    CRThreadSlot(const CRThreadSlot&) = delete;
    CRThreadSlot& operator=(const CRThreadSlot&) = delete;

    // The calling thread's value, null when it has none.
    void* Find() const;
    // Gives the calling thread's value to the slot; false when the thread's
    // values have already ended (the value stays the caller's).
    bool Store(void* value) const;

    // Whether values can still be stored on the calling thread.
    static bool IsThreadActive();
    // Destroys the calling thread's values; called when the thread exits.
    static void EndThread();

private:
    size_t m_index;
    Destroy m_destroy;
};

template <class T>
class CRThreadLocal {
public:
    // The calling thread's object, made on first use; null once the thread's
    // objects have ended or are ending.
    T* Get() {
        if (void* found = m_slot.Find()) return static_cast<T*>(found);
        if (!CRThreadSlot::IsThreadActive()) return nullptr;
        auto object = std::make_unique<T>();
        if (!m_slot.Store(object.get())) return nullptr;
        return object.release();
    }

private:
    static void Delete(void* object) { delete static_cast<T*>(object); }

    CRThreadSlot m_slot{&Delete};
};
