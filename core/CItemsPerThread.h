// A value kept per user-interface thread: one process-wide table from thread id
// to the value, guarded by its own lock, with an entry made for a thread on its
// first use. The per-thread defaults of items and fonts and the per-thread list
// of host windows live in such tables. The tables are made on first use and
// never destroyed, so that windows and items that outlive static destruction
// (a static window of an application) still find them.
#pragma once

#include <windows.h>

#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>

template <class T>
class CItemsPerThread {
public:
    template <class... Args>
    explicit CItemsPerThread(Args&&... initial) : m_initial(std::forward<Args>(initial)...) {}
    CItemsPerThread(const CItemsPerThread&) = delete;
    CItemsPerThread& operator=(const CItemsPerThread&) = delete;

    T Get() const {
        return With([](const T& value) { return value; });
    }
    void Set(const T& value) {
        With([&](T& stored) { stored = value; });
    }

    // Runs fn on the calling thread's value while holding the table's lock.
    template <class Fn>
    decltype(auto) With(Fn&& fn) const {
        return WithThread(::GetCurrentThreadId(), std::forward<Fn>(fn));
    }
    template <class Fn>
    decltype(auto) WithThread(DWORD threadId, Fn&& fn) const {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_values.find(threadId);
        if (found == m_values.end()) {
            if constexpr (std::is_copy_constructible_v<T>) {
                found = m_values.emplace(threadId, m_initial).first;
            } else {
                found = m_values.try_emplace(threadId).first;  // containers start empty
            }
        }
        return fn(found->second);
    }

private:
    const T m_initial;
    mutable std::mutex m_lock;
    mutable std::unordered_map<DWORD, T> m_values;
};
