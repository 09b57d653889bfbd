// The hand-over of posted item messages: queue ids taken round-robin past
// those in use, and entries taken over oldest first, also while several
// threads hand over at once.
#include "host/CItemsMsgHandOver.h"

#include <gtest/gtest.h>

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
