// The way item messages travel from posting threads to the books of the
// window's thread without the window's message lock: the queue ids in use as
// a bitmap, and the posted entries on a list that the window's thread takes
// over whole. Spent entries travel back the same way, in batches, so that a
// busy queue stays off the heap and each entry is made and freed on the
// posters' side. A poster and the window's thread then share almost no
// memory but the entries themselves; the lock they used to share for every
// message was the cost of posting from another thread.
#pragma once

#include <afxwin.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

// `Entry` has an `Entry* m_nextHandedOver`.
template <class Entry>
class CItemsMsgHandOver {
public:
    static constexpr unsigned kQueueIds = 0x10000;
    // Spent entries go back in batches of this many; at most about
    // kMaxSpares are kept, so that a burst leaves a bounded heap behind.
    static constexpr unsigned kReturnBatch = 64;
    static constexpr uint64_t kMaxSpares = 8192;

    CItemsMsgHandOver() = default;
    CItemsMsgHandOver(const CItemsMsgHandOver&) = delete;
    CItemsMsgHandOver& operator=(const CItemsMsgHandOver&) = delete;
    // Owns the spares only: whoever took entries over deletes them.
    ~CItemsMsgHandOver() {
        DeleteChain(m_posterSpares);
        DeleteChain(m_returned.exchange(nullptr));
        DeleteChain(m_spentFirst);
    }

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
    void HandOver(Entry* entry) { PushChain(m_handedOver, entry, entry); }

    // The entries handed over since the last call, oldest first (linked by
    // m_nextHandedOver; the caller owns them).
    //
    // The push and this look are sequentially consistent: a poster that
    // pushes and then reads a flag, against a taker that writes the flag and
    // then looks here, never both miss the other's write.
    Entry* TakeHandedOver() {
        if (!m_handedOver.load(std::memory_order_seq_cst)) return nullptr;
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

    // For one poster at a time: a spent entry to fill again, or null (the
    // caller makes a new one).
    Entry* TakeSpare() {
        if (!m_posterSpares && m_returned.load(std::memory_order_relaxed)) {
            m_posterSpares = m_returned.exchange(nullptr, std::memory_order_acquire);
        }
        Entry* spare = m_posterSpares;
        if (!spare) return nullptr;
        m_posterSpares = spare->m_nextHandedOver;
        spare->m_nextHandedOver = nullptr;
        // Told to the window's thread now and then, and when the list runs
        // out, so that it knows room for more.
        if (++m_sparesTaken % kReturnBatch == 0 || !m_posterSpares)
            m_sparesTakenSeen.store(m_sparesTaken, std::memory_order_relaxed);
        return spare;
    }

    // For the window's thread (the caller serialises the calls): keeps a
    // spent entry for the posters, or deletes it when enough are kept.
    void Recycle(Entry* spent) {
        spent->m_nextHandedOver = m_spentFirst;
        if (!m_spentFirst) m_spentLast = spent;
        m_spentFirst = spent;
        if (++m_spentCount < kReturnBatch) return;
        Entry* const batch = std::exchange(m_spentFirst, nullptr);
        m_spentCount = 0;
        // The posters' count lags by what they took since they last told,
        // so the spares are overcounted, never under.
        if (m_sparesReturned - m_sparesTakenSeen.load(std::memory_order_relaxed) >= kMaxSpares) {
            DeleteChain(batch);
            return;
        }
        PushChain(m_returned, batch, m_spentLast);
        m_sparesReturned += kReturnBatch;
    }

private:
    static void PushChain(std::atomic<Entry*>& list, Entry* first, Entry* last) {
        last->m_nextHandedOver = list.load(std::memory_order_relaxed);
        while (!list.compare_exchange_weak(last->m_nextHandedOver, first, std::memory_order_seq_cst,
                                           std::memory_order_relaxed)) {
        }
    }
    static void DeleteChain(Entry* first) {
        while (first) delete std::exchange(first, first->m_nextHandedOver);
    }

    static constexpr unsigned kBitsPerWord = 64;
    std::array<std::atomic<uint64_t>, kQueueIds / kBitsPerWord> m_used{};
    unsigned m_lastQueueId = kQueueIds - 1;  // the first id handed out is 0
    // Apart from the bitmap's lines, which posters and the window's thread
    // touch at different ids.
    alignas(64) std::atomic<Entry*> m_handedOver{nullptr};
    // The spares' way back: the window's thread's batch in the making, the
    // batches returned, and the posters' own list, each side on lines of its
    // own.
    alignas(64) Entry* m_spentFirst = nullptr;
    Entry* m_spentLast = nullptr;
    unsigned m_spentCount = 0;
    uint64_t m_sparesReturned = 0;
    alignas(64) std::atomic<Entry*> m_returned{nullptr};
    alignas(64) Entry* m_posterSpares = nullptr;
    uint64_t m_sparesTaken = 0;
    alignas(64) std::atomic<uint64_t> m_sparesTakenSeen{0};
};
