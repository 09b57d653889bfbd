// The way item messages travel from posting threads to the books of the
// window's thread without the window's message lock: the queue ids in use as
// a bitmap, and the posted entries on a list that the window's thread takes
// over whole. A poster and the window's thread then share almost no memory
// but the entries themselves; the lock they used to share for every message
// was the cost of posting from another thread.
#pragma once

#include <afxwin.h>

#include <array>
#include <atomic>
#include <cstdint>

// `Entry` has an `Entry* m_nextHandedOver`.
template <class Entry>
class CItemsMsgHandOver {
public:
    static constexpr unsigned kQueueIds = 0x10000;

    // For one poster at a time (the caller serialises posters): the first
    // free queue id after the last one handed out (round-robin, so that a
    // stale window message rarely meets a reused id), or -1 when all are in
    // use.
    int TakeQueueId() {
        for (unsigned scanned = 0; scanned < kQueueIds + kBitsPerWord;) {
            const unsigned id = (m_lastQueueId + 1 + scanned) % kQueueIds;
            std::atomic<uint64_t>& word = m_used[id / kBitsPerWord];
            const unsigned bit = id % kBitsPerWord;
            const uint64_t freeFromBit = ~word.load(std::memory_order_acquire) >> bit;
            if (freeFromBit == 0) {
                scanned += kBitsPerWord - bit;
                continue;
            }
            const unsigned found = id + static_cast<unsigned>(__builtin_ctzll(freeFromBit));
            // Only posters set bits, one at a time; the window's thread only
            // clears them, so a bit seen clear is still clear.
            word.fetch_or(uint64_t{1} << (found % kBitsPerWord), std::memory_order_relaxed);
            m_lastQueueId = found;
            return static_cast<int>(found);
        }
        return -1;
    }

    // From any thread, once the id's entry has left the books.
    void ReleaseQueueId(WORD id) {
        m_used[id / kBitsPerWord].fetch_and(~(uint64_t{1} << (id % kBitsPerWord)), std::memory_order_release);
    }

    // From any thread: the entry joins the list the window's thread takes.
    void HandOver(Entry* entry) {
        entry->m_nextHandedOver = m_handedOver.load(std::memory_order_relaxed);
        while (!m_handedOver.compare_exchange_weak(entry->m_nextHandedOver, entry, std::memory_order_release,
                                                   std::memory_order_relaxed)) {
        }
    }

    // The entries handed over since the last call, oldest first (linked by
    // m_nextHandedOver; the caller owns them).
    Entry* TakeHandedOver() {
        if (!m_handedOver.load(std::memory_order_relaxed)) return nullptr;
        Entry* newestFirst = m_handedOver.exchange(nullptr, std::memory_order_acquire);
        Entry* oldestFirst = nullptr;
        while (newestFirst) {
            Entry* const next = newestFirst->m_nextHandedOver;
            newestFirst->m_nextHandedOver = oldestFirst;
            oldestFirst = newestFirst;
            newestFirst = next;
        }
        return oldestFirst;
    }

private:
    static constexpr unsigned kBitsPerWord = 64;
    std::array<std::atomic<uint64_t>, kQueueIds / kBitsPerWord> m_used{};
    unsigned m_lastQueueId = kQueueIds - 1;  // the first id handed out is 0
    // Apart from the bitmap's lines, which posters and the window's thread
    // touch at different ids.
    alignas(64) std::atomic<Entry*> m_handedOver{nullptr};
};
