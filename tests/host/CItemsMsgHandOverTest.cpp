// The hand-over of posted item messages: queue ids taken round-robin past
// those in use, entries taken over oldest first, also while several threads
// hand over at once, and spent entries handed back in bounded batches.
#include "host/CItemsMsgHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct CEntry {
    int m_value = 0;
    CEntry* m_nextHandedOver = nullptr;
};

using CHandOver = CItemsMsgHandOver<CEntry>;

// Takes `count` ids and returns them.
std::vector<int> Take(CHandOver& handOver, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(handOver.TakeQueueId());
    return ids;
}

TEST(ItemsMsgHandOverTest, IdsGoRoundRobinPastThoseInUse) {
    CHandOver handOver;
    EXPECT_EQ(Take(handOver, 3), (std::vector<int>{0, 1, 2}));
    handOver.ReleaseQueueId(1);
    EXPECT_EQ(handOver.TakeQueueId(), 3) << "a freed id waits for its turn";

    // Up to the end, where the round wraps to the freed id and then passes
    // over the ids still in use, whole words of them at a time.
    for (int id = 4; id < 0x10000; ++id) ASSERT_EQ(handOver.TakeQueueId(), id);
    EXPECT_EQ(handOver.TakeQueueId(), 1);
    for (int id : {64, 65, 200, 0xFFFF}) handOver.ReleaseQueueId(static_cast<WORD>(id));
    EXPECT_EQ(Take(handOver, 4), (std::vector<int>{64, 65, 200, 0xFFFF}));

    EXPECT_EQ(handOver.TakeQueueId(), -1) << "all 65,536 in use";
    handOver.ReleaseQueueId(12345);
    EXPECT_EQ(handOver.TakeQueueId(), 12345);
    EXPECT_EQ(handOver.TakeQueueId(), -1);
}

TEST(ItemsMsgHandOverTest, EntriesAreTakenOverOldestFirstAndOnlyOnce) {
    CHandOver handOver;
    EXPECT_EQ(handOver.TakeHandedOver(), nullptr);
    CEntry entries[3];
    for (int i = 0; i < 3; ++i) {
        entries[i].m_value = i;
        handOver.HandOver(&entries[i]);
    }
    std::vector<int> taken;
    for (CEntry* entry = handOver.TakeHandedOver(); entry; entry = entry->m_nextHandedOver)
        taken.push_back(entry->m_value);
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(handOver.TakeHandedOver(), nullptr);
}

TEST(ItemsMsgHandOverTest, EveryEntryOfManyThreadsArrivesOnceInItsThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 20000;
    CHandOver handOver;
    std::vector<std::vector<CEntry>> entries(kThreads, std::vector<CEntry>(kPerThread));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kPerThread; ++n) {
                entries[t][n].m_value = t * kPerThread + n;
                handOver.HandOver(&entries[t][n]);
            }
        });
    }
    std::vector<int> lastOfThread(kThreads, -1);
    int arrived = 0;
    const auto takeOver = [&] {
        for (CEntry* entry = handOver.TakeHandedOver(); entry; entry = entry->m_nextHandedOver) {
            const int thread = entry->m_value / kPerThread;
            EXPECT_GT(entry->m_value, lastOfThread[thread]);
            lastOfThread[thread] = entry->m_value;
            ++arrived;
        }
    };
    while (arrived < kThreads * kPerThread / 2) takeOver();  // while they post
    for (std::thread& thread : threads) thread.join();
    takeOver();
    EXPECT_EQ(arrived, kThreads * kPerThread);
}

}  // namespace

// ---- Spent entries on their way back -------------------------------------------

// Counts the entries alive, so that the bound and the destructor show.
struct CCountedEntry {
    CCountedEntry() { ++s_alive; }
    CCountedEntry(const CCountedEntry&) = delete;
    CCountedEntry& operator=(const CCountedEntry&) = delete;
    ~CCountedEntry() { --s_alive; }
    CCountedEntry* m_nextHandedOver = nullptr;
    static inline int s_alive = 0;
};

using CCountedHandOver = CItemsMsgHandOver<CCountedEntry>;
constexpr int kBatch = static_cast<int>(CCountedHandOver::kReturnBatch);
constexpr int kMaxSpares = static_cast<int>(CCountedHandOver::kMaxSpares);

void RecycleNew(CCountedHandOver& handOver, int count) {
    for (int i = 0; i < count; ++i) handOver.Recycle(new CCountedEntry);
}

// Takes every spare there is and deletes it; returns how many there were.
int TakeAllSpares(CCountedHandOver& handOver) {
    int taken = 0;
    while (CCountedEntry* spare = handOver.TakeSpare()) {
        EXPECT_EQ(spare->m_nextHandedOver, nullptr);
        delete spare;
        ++taken;
    }
    return taken;
}

TEST(ItemsMsgHandOverTest, SparesGoBackInWholeBatchesAndUpToTheirBound) {
    {
        CCountedHandOver handOver;
        EXPECT_EQ(handOver.TakeSpare(), nullptr);
        RecycleNew(handOver, kBatch - 1);
        EXPECT_EQ(handOver.TakeSpare(), nullptr) << "a batch goes back only when full";
        RecycleNew(handOver, 1);
        EXPECT_EQ(TakeAllSpares(handOver), kBatch);

        // A burst far beyond the bound: the rest is deleted, not kept.
        RecycleNew(handOver, kMaxSpares + 10 * kBatch + 5);
        EXPECT_LE(CCountedEntry::s_alive, kMaxSpares + kBatch);
        EXPECT_EQ(TakeAllSpares(handOver), kMaxSpares);
        // Taken by the posters, the spares make room again.
        RecycleNew(handOver, kBatch);
        EXPECT_EQ(TakeAllSpares(handOver), kBatch);
        RecycleNew(handOver, kBatch + 3);  // a batch back, a part-batch still on the window's side
    }
    EXPECT_EQ(CCountedEntry::s_alive, 0) << "the hand-over deletes the spares it holds";
}

TEST(ItemsMsgHandOverTest, SparesCirculateBetweenAPosterAndTheWindowsThread) {
    constexpr int kMessages = 50000;
    {
        CCountedHandOver handOver;
        std::atomic<CCountedEntry*> inFlight{nullptr};  // one at a time, poster to window
        std::thread poster([&] {
            for (int n = 0; n < kMessages; ++n) {
                CCountedEntry* entry = handOver.TakeSpare();
                if (!entry) entry = new CCountedEntry;
                CCountedEntry* expected = nullptr;
                while (!inFlight.compare_exchange_weak(expected, entry)) expected = nullptr;
            }
        });
        for (int n = 0; n < kMessages; ++n) {
            CCountedEntry* entry = nullptr;
            while (!(entry = inFlight.exchange(nullptr))) std::this_thread::yield();
            handOver.Recycle(entry);
        }
        poster.join();
        EXPECT_LE(CCountedEntry::s_alive, 3 * kBatch) << "entries are reused, not made anew";
    }
    EXPECT_EQ(CCountedEntry::s_alive, 0);
}
