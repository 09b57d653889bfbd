// The block pool that items and hook modules live in: every size gets
// writable, aligned blocks of its own; released blocks serve the next
// request of their size, on the thread that released them or, once that
// thread ended, on any thread; the figures count exactly what is handed out.
#include "core/CItemsBlockPool.h"

#include "core/CItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

struct CBlock {
    void* at;
    std::size_t size;
};

std::size_t HandedOut() {
    const CItemsBlockPool::CStats stats = CItemsBlockPool::GetStats();
    return stats.reserved - stats.idle;
}

TEST(BlockPoolTest, EverySizeGetsAlignedBlocksOfItsOwn) {
    std::vector<CBlock> blocks;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size = 1; size <= CItemsBlockPool::kLargestBlock + 8; ++size)
            blocks.push_back({CItemsBlockPool::Allocate(size), size});
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(blocks[i].at);
        EXPECT_EQ(address % (blocks[i].size % 16 == 0 ? 16 : 8), 0u) << "size " << blocks[i].size;
        std::memset(blocks[i].at, static_cast<int>(i % 251), blocks[i].size);
    }
    // No block overlaps another: each still holds its own pattern.
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].at);
        EXPECT_TRUE(std::all_of(bytes, bytes + blocks[i].size, [&](unsigned char b) { return b == i % 251; }))
            << "size " << blocks[i].size;
    }
    for (const CBlock& block : blocks) CItemsBlockPool::Release(block.at, block.size);
    CItemsBlockPool::Release(nullptr, 40);
}

TEST(BlockPoolTest, ReleasedBlocksServeTheNextRequestsOfTheirSizeAndAreCounted) {
    if (!CItemsBlockPool::IsPooling()) GTEST_SKIP() << "every block comes from the heap in this build";
    const std::size_t before = HandedOut();
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i) blocks.push_back(CItemsBlockPool::Allocate(44));  // held as 48
    EXPECT_EQ(HandedOut() - before, 5000u * 48);
    const std::set<void*> released(blocks.begin(), blocks.end());
    for (void* block : blocks) CItemsBlockPool::Release(block, 44);
    EXPECT_EQ(HandedOut(), before);
    std::vector<void*> again;
    for (int i = 0; i < 5000; ++i) again.push_back(CItemsBlockPool::Allocate(48));
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [&](void* block) { return released.count(block) > 0; }));
    for (void* block : again) CItemsBlockPool::Release(block, 48);
}

TEST(BlockPoolTest, BlocksCrossThreadsAndOutliveTheThreadThatReleasedThem) {
    if (!CItemsBlockPool::IsPooling()) GTEST_SKIP() << "every block comes from the heap in this build";
    constexpr std::size_t kSize = 136;  // a size nothing else in this program asks for
    constexpr int kCount = 3000;
    // Made on one thread, released on another that then ends.
    std::vector<void*> made;
    std::thread([&] {
        for (int i = 0; i < kCount; ++i) made.push_back(CItemsBlockPool::Allocate(kSize));
    }).join();
    std::thread([&] {
        for (void* block : made) CItemsBlockPool::Release(block, kSize);
    }).join();
    // A third thread draws from the depot before it carves anything new:
    // all of them where the runtime tells the pool of a thread's end, all
    // but what one thread keeps of a size elsewhere.
    const std::set<void*> released(made.begin(), made.end());
    std::vector<void*> taken;
    std::thread([&] {
        for (int i = 0; i < kCount; ++i) taken.push_back(CItemsBlockPool::Allocate(kSize));
    }).join();
    const auto reused = std::count_if(taken.begin(), taken.end(), [&](void* block) { return released.count(block) > 0; });
    EXPECT_GE(reused, kCount - 512);
#if !defined(_WIN32)
    EXPECT_EQ(reused, kCount);
#endif
    for (void* block : taken) CItemsBlockPool::Release(block, kSize);
}

// One thread makes blocks and another releases them, round after round: the
// released ones serve the next rounds, and the pool stops growing.
TEST(BlockPoolTest, BlocksMadeHereAndReleasedThereKeepGoingRound) {
    if (!CItemsBlockPool::IsPooling()) GTEST_SKIP() << "every block comes from the heap in this build";
    constexpr std::size_t kSize = 152;  // a size nothing else in this program asks for
    std::vector<std::size_t> reserved;
    for (int round = 0; round < 20; ++round) {
        std::vector<void*> made;
        std::thread([&] {
            for (int i = 0; i < 4000; ++i) made.push_back(CItemsBlockPool::Allocate(kSize));
        }).join();
        for (void* block : made) CItemsBlockPool::Release(block, kSize);
        reserved.push_back(CItemsBlockPool::GetStats().reserved);
    }
    // What the releasing thread keeps of the size settles within a few
    // rounds (it keeps between one and two batches); after that nothing new is carved.
    EXPECT_EQ(reserved.back(), reserved[9]);
}

// Items take their memory from the pool, one aligned beyond 16 from the
// heap, and placement into storage of the caller's stays open.
TEST(BlockPoolTest, ItemsOfEveryAlignmentAndPlacementFindTheirMemory) {
    struct alignas(64) CWideItem : CItem {
        char m_wide[64];
    };
    const std::size_t before = HandedOut();
    auto* plain = new CItem;
    auto* wide = new CWideItem;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    if (CItemsBlockPool::IsPooling()) {
        EXPECT_EQ(HandedOut() - before, sizeof(CItem));
    }
    delete wide;
    delete plain;
    EXPECT_EQ(HandedOut(), before);

    alignas(CItem) unsigned char storage[sizeof(CItem)];
    CItem* placed = new (storage) CItem;
    EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(storage));
    placed->~CItem();
}

}  // namespace
