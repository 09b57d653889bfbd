// The animation modules' own liveness watch: nested watches across the end of
// the watched object, watches that outlive it, and watches of separate
// objects.
#include "animation/CItemsAnimationLife.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CWatched {
    CItemsAnimationLife m_life;
};

TEST(CItemsAnimationLifeTest, EveryWatchOfAnObjectEndsWithIt) {
    auto watched = std::make_unique<CWatched>();
    CItemsAnimationLife::CWatch outer(watched->m_life);
    {
        CItemsAnimationLife::CWatch inner(watched->m_life);
        EXPECT_TRUE(inner.IsAlive());
    }
    auto inner = std::make_unique<CItemsAnimationLife::CWatch>(watched->m_life);
    watched.reset();  // inside both watches, as a handler deleting the item
    EXPECT_FALSE(inner->IsAlive());
    EXPECT_FALSE(outer.IsAlive());
    inner.reset();  // ends without touching the object that went
    EXPECT_FALSE(outer.IsAlive());
}

TEST(CItemsAnimationLifeTest, WatchesOfDifferentObjectsAreApart) {
    CWatched kept;
    auto gone = std::make_unique<CWatched>();
    CItemsAnimationLife::CWatch keptWatch(kept.m_life);
    CItemsAnimationLife::CWatch goneWatch(gone->m_life);
    gone.reset();
    EXPECT_TRUE(keptWatch.IsAlive());
    EXPECT_FALSE(goneWatch.IsAlive());
    // A watch begun after the others ended is alive again.
    auto next = std::make_unique<CWatched>();
    CItemsAnimationLife::CWatch nextWatch(next->m_life);
    EXPECT_TRUE(nextWatch.IsAlive());
    EXPECT_FALSE(goneWatch.IsAlive());
}

TEST(CItemsAnimationLifeTest, AnEndedWatchLeavesTheChain) {
    auto watched = std::make_unique<CWatched>();
    { CItemsAnimationLife::CWatch ended(watched->m_life); }
    CItemsAnimationLife::CWatch watch(watched->m_life);
    watched.reset();  // walks only the live watch (ASan would see a stale one)
    EXPECT_FALSE(watch.IsAlive());
}

}  // namespace
