/*
 * Checks CCriticalSection and its scoped owner CSingleLock: nesting, relocking, exclusion between
 * threads and a null target. A CSingleLock tracks its own single hold, while the section counts
 * each entry by its owning thread. The tests therefore ask a second thread whether the section is
 * really free.
 */
#include <afxmt.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Whether another thread could take the section right now.
bool FreeForOtherThreads(CCriticalSection& section) {
    // The owning thread could always enter again, so the attempt has to come from another thread.
    // Joining before the read makes a plain bool sufficient.
    bool taken = false;
    std::thread probe([&] {
        taken = TryEnterCriticalSection(section) != FALSE;
        if (taken) LeaveCriticalSection(section);
    });
    probe.join();
    return taken;
}

TEST(CSingleLockTest, NestedLocksOnOneThreadAreReentrant) {
    CCriticalSection section;
    {
        CSingleLock outer(&section, TRUE);
        EXPECT_TRUE(outer.IsLocked());
        {
            CSingleLock inner(&section);
            // Without the second argument the constructor only attaches to the section; Lock must
            // be called to enter it.
            EXPECT_FALSE(inner.IsLocked());
            EXPECT_TRUE(inner.Lock());
            EXPECT_TRUE(inner.IsLocked());
            EXPECT_FALSE(FreeForOtherThreads(section));
        }
        // The inner scope released only its own lock.
        EXPECT_FALSE(FreeForOtherThreads(section));
    }
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(CSingleLockTest, LockUnlockAndRelock) {
    CCriticalSection section;
    CSingleLock lock(&section);
    EXPECT_TRUE(lock.Lock());
    // A repeated Lock on the same object adds no entry, so the single Unlock below frees the
    // section.
    EXPECT_TRUE(lock.Lock());  // still one lock
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(FreeForOtherThreads(section));
    EXPECT_TRUE(lock.Unlock());  // unlocking an unlocked scope is harmless
    EXPECT_TRUE(FreeForOtherThreads(section));
    EXPECT_TRUE(lock.Lock());
    EXPECT_FALSE(FreeForOtherThreads(section));
}

TEST(CSingleLockTest, DirectLockOfTheSection) {
    CCriticalSection section;
    EXPECT_TRUE(section.Lock());
    // Direct calls do count: two entries need two Unlock calls, and the section is still held
    // after the first.
    EXPECT_TRUE(section.Lock(100));
    EXPECT_FALSE(FreeForOtherThreads(section));
    section.Unlock();
    EXPECT_FALSE(FreeForOtherThreads(section));
    section.Unlock();
    EXPECT_TRUE(FreeForOtherThreads(section));
    EXPECT_TRUE(section.IsKindOf(RUNTIME_CLASS(CSyncObject)));
}

TEST(CSingleLockTest, ExcludesOtherThreads) {
    CCriticalSection section;
    int counter = 0;
    std::atomic<bool> overlapped{false};
    std::atomic<int> inside{0};
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            CSingleLock lock(&section, TRUE);
            // fetch_add returns the previous value, so anything but 0 means another thread is
            // inside. The matching decrement runs before the lock's destructor leaves the section.
            if (inside.fetch_add(1) != 0) overlapped = true;
            ++counter;
            inside.fetch_sub(1);
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    // Three threads add 2000 each to a plain int; a lost update would leave the sum below 6000.
    EXPECT_EQ(6000, counter);
    EXPECT_FALSE(overlapped);
}

TEST(CSingleLockTest, NullObjectDoesNothing) {
    CSingleLock lock(nullptr, TRUE);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(lock.Lock());
}

}  // namespace
