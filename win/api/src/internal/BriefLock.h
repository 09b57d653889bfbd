// Locking for the queue mutexes, which posting threads and the receiving
// thread take for a few dozen instructions each time: a waiter retries a
// short while before it sleeps, since going to sleep and being woken costs
// far more than the wait. Windows' critical sections spin likewise.
#pragma once

#include <mutex>

namespace winapi::internal {

inline void RelaxWhileSpinning() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Locks `mutex`, retrying try_lock before blocking. For any mutex type.
template <class Mutex>
void LockBriefly(Mutex& mutex) {
    constexpr int kTries = 64;
    for (int i = 0; i < kTries; ++i) {
        if (mutex.try_lock()) return;
        RelaxWhileSpinning();
    }
    mutex.lock();
}

// A std::mutex whose lock() is LockBriefly; usable with std::lock_guard.
class BriefMutex {
public:
    void lock() { LockBriefly(m_mutex); }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

}  // namespace winapi::internal
