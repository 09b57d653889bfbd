// Locking for the queue mutexes and critical sections, which posting
// threads and the receiving thread take for a few dozen instructions each
// time. A waiter first spins reading the lock word, which leaves the cache
// line shared with the holder instead of taking it away with every retry,
// and sleeps on the word only when the holder stays long: going to sleep
// and being woken costs far more than such a wait. Windows' critical
// sections spin likewise.
#pragma once

#include <atomic>

namespace winapi::internal {

inline void RelaxWhileSpinning() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The lock word's three states, offset by `Free` so that a word whose free
// state is documented otherwise (a critical section's LockCount, -1) can
// hold them: free, taken, and taken with a thread that may sleep on it.
template <class Word, auto Free = 0>
class BriefLockWord {
public:
    explicit BriefLockWord(Word word) : m_word(word) {}

    bool TryLock() {
        auto expected = Free;
        return m_word.compare_exchange_strong(expected, Taken, std::memory_order_acquire,
                                              std::memory_order_relaxed);
    }

    void Lock() {
        if (TryLock()) return;
        constexpr int kSpins = 200;
        for (int i = 0; i < kSpins; ++i) {
            RelaxWhileSpinning();
            if (m_word.load(std::memory_order_relaxed) == Free && TryLock()) return;
        }
        // Marked as slept on, so that the holder's unlock wakes a sleeper.
        while (m_word.exchange(Contended, std::memory_order_acquire) != Free)
            m_word.wait(Contended, std::memory_order_relaxed);
    }

    void Unlock() {
        if (m_word.exchange(Free, std::memory_order_release) == Contended) m_word.notify_one();
    }

private:
    static constexpr decltype(Free) Taken = Free + 1;
    static constexpr decltype(Free) Contended = Free + 2;
    Word m_word;
};

// A mutex on a brief lock word; usable with std::lock_guard.
class BriefMutex {
public:
    void lock() { Word().Lock(); }
    bool try_lock() { return Word().TryLock(); }
    void unlock() { Word().Unlock(); }

private:
    BriefLockWord<std::atomic<int>&> Word() { return BriefLockWord<std::atomic<int>&>(m_state); }
    std::atomic<int> m_state{0};
};

}  // namespace winapi::internal
