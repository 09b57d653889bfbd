// Item messages through the host window's queue: delivery order and timing
// on the virtual clock, withdrawal, tagging of window messages against
// reused queue ids, the limit of 65,536 pending ids, destruction of
// receivers, posting from other threads, and CItemsItemNotify.
#include "support/ItemTestSupport.h"
#include "messaging/CItemsItemNotify.h"
#include "messaging/CItemsMsgQueArray.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <functional>
#include <future>
#include <thread>

namespace {

// Records the ids of the messages it receives, with the tick of arrival.
class CMsgItem : public CItem {
public:
    void OnNotifyMessage(const CItemsMsg& msg) override {
        m_received.push_back(msg.nMsgID);
        m_ticks.push_back(::GetTickCount());
        if (m_onMessage) m_onMessage(msg);
        CItem::OnNotifyMessage(msg);
    }
    std::vector<int> m_received;
    std::vector<DWORD> m_ticks;
    std::function<void(const CItemsMsg&)> m_onMessage;
};

CItemsMsg MessageOf(int id) {
    CItemsMsg msg;
    msg.nMsgID = id;
    return msg;
}

std::vector<int> QueueIdsOf(const CItem& item) {
    CItemsMsgQueArray queued;
    item.GetItemsMsgQueAll(queued);
    std::vector<int> ids;
    for (INT_PTR i = 0; i < queued.GetSize(); ++i) ids.push_back(queued[i].GetQueID());
    return ids;
}

class ItemsMsgQueueTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&m_item, &m_other});
    }
    void TearDown() override {
        m_item.Destroy();
        m_other.Destroy();
        ItemWindowTest::TearDown();
    }
    CMsgItem m_item;
    CMsgItem m_other;
};

TEST_F(ItemsMsgQueueTest, DelayedMessagesArriveWithinOneTimerPeriodAfterTheirDelay) {
    const int delays[] = {1, 30, 49, 50, 51, 120, 1000};
    for (int delay : delays) {
        SCOPED_TRACE(delay);
        m_item.m_received.clear();
        m_item.m_ticks.clear();
        const DWORD posted = ::GetTickCount();
        m_item.PostMessageW(MessageOf(delay), delay);
        harness.PumpUntilIdle();
        for (int waited = 0; waited < delay + 100 && m_item.m_received.empty(); ++waited) harness.Advance(1);
        ASSERT_EQ(m_item.m_received, std::vector<int>{delay});
        const DWORD elapsed = m_item.m_ticks[0] - posted;
        EXPECT_GE(elapsed, static_cast<DWORD>(delay));
        EXPECT_LE(elapsed, static_cast<DWORD>(delay + 50));
    }
}

TEST_F(ItemsMsgQueueTest, DelaysOfZeroAndBelowMinusOneArriveAtTheNextPump) {
    const int delays[] = {0, -2, -50, INT_MIN};
    for (int delay : delays) {
        SCOPED_TRACE(delay);
        m_item.m_received.clear();
        m_item.PostMessageW(MessageOf(7), delay);
        EXPECT_TRUE(m_item.m_received.empty()) << "queued, not sent";
        harness.PumpUntilIdle();
        EXPECT_EQ(m_item.m_received, std::vector<int>{7});
    }
}

TEST_F(ItemsMsgQueueTest, MessagesArriveInPostingOrderAndAPostFromAHandlerComesAfterIt) {
    m_item.m_onMessage = [&](const CItemsMsg& msg) {
        if (msg.nMsgID == 1) m_item.PostMessageW(MessageOf(3), 0);
    };
    m_item.PostMessageW(MessageOf(1), 0);
    m_item.PostMessageW(MessageOf(2), 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(m_item.m_received, (std::vector<int>{1, 2, 3}));
}

// The window fills the entries of delivered messages again for later ones
// (they come back in batches, so each round posts more than one): each
// message arrives with its own fields only, also after a delivery nested in
// a handler.
TEST_F(ItemsMsgQueueTest, ReusedEntriesCarryOnlyTheirOwnMessage) {
    constexpr size_t kPlainPerRound = 300;
    std::vector<CItemsMsg> seen;
    m_item.m_onMessage = [&](const CItemsMsg& msg) {
        seen.push_back(msg);
        if (msg.nMsgID == 1) CItemsTestPeer::PostItemsMsg(m_wnd, &m_item, MessageOf(2), -1);
    };
    CItemsMsg full = MessageOf(1);
    full.nParam1 = 11;
    full.nParam2 = 12;
    full.strParam1 = L"first";
    full.strParam2 = L"a string too long for any short-string buffer";
    full.pParam1 = 13;
    full.pParam2 = 14;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        seen.clear();
        m_item.PostMessageW(full, 0);
        for (size_t i = 0; i < kPlainPerRound; ++i) m_item.PostMessageW(MessageOf(3), 0);
        harness.PumpUntilIdle();
        ASSERT_EQ(seen.size(), kPlainPerRound + 2);
        EXPECT_EQ(seen[0].nParam1, 11);
        EXPECT_EQ(seen[0].strParam2, full.strParam2);
        EXPECT_EQ(seen[0].pParam2, 14u);
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].nMsgID, i == 1 ? 2 : 3);
            EXPECT_EQ(seen[i].nParam1, 0);
            EXPECT_EQ(seen[i].nParam2, 0);
            EXPECT_TRUE(seen[i].strParam1.IsEmpty());
            EXPECT_TRUE(seen[i].strParam2.IsEmpty());
            EXPECT_EQ(seen[i].pParam1, 0u);
            EXPECT_EQ(seen[i].pParam2, 0u);
        }
    }
}

// Posts from one thread arrive in their order whatever the other posters do.
TEST_F(ItemsMsgQueueTest, EachPostingThreadsMessagesArriveInItsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    std::vector<int> nextOfThread(kThreads, 0);
    int outOfOrder = 0;
    m_item.m_onMessage = [&](const CItemsMsg& msg) {
        if (msg.nParam2 != nextOfThread[static_cast<size_t>(msg.nParam1)]++) ++outOfOrder;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kPerThread; ++n) {
                CItemsMsg msg = MessageOf(1);
                msg.nParam1 = t;
                msg.nParam2 = n;
                m_item.PostMessageW(msg, 0);
            }
        });
    }
    while (m_item.m_received.size() < kThreads * kPerThread / 2) PumpMessages();  // while they post
    for (std::thread& thread : threads) thread.join();
    PumpMessages();
    EXPECT_EQ(m_item.m_received.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(outOfOrder, 0);
}

// Counts the window messages "CItemNotifyMsg" this thread retrieves while
// it lives.
class CNotifyMsgCounter {
public:
    CNotifyMsgCounter() {
        s_count = 0;
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &Count, nullptr, ::GetCurrentThreadId());
    }
    CNotifyMsgCounter(const CNotifyMsgCounter&) = delete;
    CNotifyMsgCounter& operator=(const CNotifyMsgCounter&) = delete;
    ~CNotifyMsgCounter() { ::UnhookWindowsHookEx(m_hook); }
    bool IsHooked() const { return m_hook != nullptr; }
    int GetCount() const { return s_count; }

private:
    static LRESULT CALLBACK Count(int code, WPARAM wParam, LPARAM lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == CItemsWnd::WM_CITEMNOTIFYMSG)
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int s_count = 0;
    HHOOK m_hook = nullptr;
};

// Counts the window messages "CItemNotifyMsg" while the burst is posted and
// pumped.
int NotifyWindowMessagesOf(const std::function<void()>& postBurst,
                           winapi::harness::HeadlessHarness& harness) {
    CNotifyMsgCounter counter;
    EXPECT_TRUE(counter.IsHooked());
    postBurst();
    harness.PumpUntilIdle();
    return counter.GetCount();
}

constexpr int kBurst = 1000;

// Due messages share window messages: a burst costs the window's queue one,
// and one more that a handler's own message loop would need (see below),
// whichever thread posts.
TEST_F(ItemsMsgQueueTest, ABurstOfPostsCostsTheWindowsQueueAtMostTwoWindowMessages) {
    const auto postBurstHere = [&] {
        for (int n = 0; n < kBurst; ++n) m_item.PostMessageW(MessageOf(n), 0);
    };
    const struct {
        const char* name;
        std::function<void()> post;
    } cases[] = {{"this thread", postBurstHere},
                 {"another thread", [&] { std::thread(postBurstHere).join(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_item.m_received.clear();
        const int windowMessages = NotifyWindowMessagesOf(c.post, harness);
        EXPECT_EQ(m_item.m_received.size(), static_cast<size_t>(kBurst));
        EXPECT_GE(windowMessages, 1);
        EXPECT_LE(windowMessages, 2);
    }
}

TEST_F(ItemsMsgQueueTest, MessagesMadeDueByOneTimerPassShareTheirWindowMessages) {
    const int windowMessages = NotifyWindowMessagesOf(
        [&] {
            for (int n = 0; n < kBurst; ++n) m_item.PostMessageW(MessageOf(n), 20);
            harness.Advance(60);  // one timer pass makes them all due
        },
        harness);
    EXPECT_EQ(m_item.m_received.size(), static_cast<size_t>(kBurst));
    EXPECT_GE(windowMessages, 1);
    EXPECT_LE(windowMessages, 2);
}

// A handler that runs a message loop of its own (a menu, a dialog) sees the
// messages due after its own delivered inside that loop, in their order.
TEST_F(ItemsMsgQueueTest, AMessageLoopInAHandlerDeliversTheMessagesDueAfterIt) {
    std::vector<int> insideTheLoop;
    m_item.m_onMessage = [&](const CItemsMsg& msg) {
        if (msg.nMsgID != 1) return;
        m_other.PostMessageW(MessageOf(4), 0);
        const size_t before = m_item.m_received.size();
        PumpMessages();
        insideTheLoop.assign(m_item.m_received.begin() + static_cast<std::ptrdiff_t>(before),
                             m_item.m_received.end());
    };
    for (int id : {1, 2, 3}) m_item.PostMessageW(MessageOf(id), 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(insideTheLoop, (std::vector<int>{2, 3}));
    EXPECT_EQ(m_item.m_received, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_other.m_received, std::vector<int>{4});
}

// Due messages wait in one list for their window message; taking one out of
// its middle, one way or another, leaves the others' order.
TEST_F(ItemsMsgQueueTest, DueMessagesTakenOutOfTheMiddleLeaveTheRestInOrder) {
    CMsgItem third;
    CreateChildren(m_base, {&third});
    const struct {
        const char* name;
        std::function<void()> takeOut;
        std::vector<int> itemGets;
    } cases[] = {
        {"withdrawn by id", [&] { m_item.DeleteItemsMsgQue(QueueIdsOf(m_item)[1]); }, {1, 5}},
        {"withdrawn by message id", [&] { m_item.DeleteItemsMsgQueByMsgID(3); }, {1, 5}},
        {"its receiver destroyed", [&] { third.Destroy(); }, {1, 3, 5}},
        {"withdrawn from another thread",
         [&] { std::thread([&] { m_item.DeleteItemsMsgQueByMsgID(1); }).join(); },
         {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!third.IsCreated()) CreateChildren(m_base, {&third});
        m_item.m_received.clear();
        third.m_received.clear();
        m_item.PostMessageW(MessageOf(1), 0);
        third.PostMessageW(MessageOf(2), 0);
        m_item.PostMessageW(MessageOf(3), 0);
        third.PostMessageW(MessageOf(4), 0);
        m_item.PostMessageW(MessageOf(5), 0);
        c.takeOut();
        harness.PumpUntilIdle();
        EXPECT_EQ(m_item.m_received, c.itemGets);
        if (third.IsCreated()) {
            EXPECT_EQ(third.m_received, (std::vector<int>{2, 4}));
        }
        EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
    }
    third.Destroy();
}

TEST_F(ItemsMsgQueueTest, ASentMessageRunsItsHandlerWithTheLockReleased) {
    bool otherThreadPosted = false;
    m_item.m_onMessage = [&](const CItemsMsg&) {
        // Another thread needs the message lock; it would wait forever if
        // the handler ran under it.
        auto posting = std::async(std::launch::async,
                                  [&] { CItemsTestPeer::PostItemsMsg(m_wnd, &m_other, MessageOf(9), 5000); });
        otherThreadPosted = posting.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    CItemsTestPeer::PostItemsMsg(m_wnd, &m_item, MessageOf(4), -1);
    EXPECT_EQ(m_item.m_received, std::vector<int>{4}) << "delivered before the post returned";
    EXPECT_TRUE(otherThreadPosted);
    EXPECT_EQ(QueueIdsOf(m_other).size(), 1u);
}

TEST_F(ItemsMsgQueueTest, QueueIdsGoRoundRobinAndAStaleWindowMessageDeliversNothing) {
    m_item.PostMessageW(MessageOf(1), 0);
    const std::vector<int> first = QueueIdsOf(m_item);
    ASSERT_EQ(first.size(), 1u);
    m_item.DeleteItemsMsgQue(first[0]);  // its window message is still queued
    m_item.PostMessageW(MessageOf(2), 1000);
    const std::vector<int> second = QueueIdsOf(m_item);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]) << "a freed id is not handed out again at once";
    harness.PumpUntilIdle();
    EXPECT_TRUE(m_item.m_received.empty());
    // A window message for the id without the message's own tag: the
    // delayed message keeps waiting for its time.
    ::SendMessageW(m_wnd.GetSafeHwnd(), CItemsWnd::WM_CITEMNOTIFYMSG, static_cast<WPARAM>(second[0]), 0);
    EXPECT_TRUE(m_item.m_received.empty());
    EXPECT_EQ(QueueIdsOf(m_item), second);
    harness.Advance(1050);
    EXPECT_EQ(m_item.m_received, std::vector<int>{2});
}

TEST_F(ItemsMsgQueueTest, WithAllIdsPendingAPostFailsCleanly) {
    for (int i = 0; i < 0x10000; ++i) m_item.PostMessageW(MessageOf(i), 100000);
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0x10000);
    m_other.PostMessageW(MessageOf(-5), 0);
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0x10000);
    EXPECT_TRUE(QueueIdsOf(m_other).empty());
    harness.PumpUntilIdle();
    EXPECT_TRUE(m_other.m_received.empty());
    m_item.Destroy();  // one receiver's messages go at the cost of its own count
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
    EXPECT_EQ(CItemsTestPeer::DelayedMessageCount(m_wnd), 0);
    m_other.PostMessageW(MessageOf(6), 0);
    harness.PumpUntilIdle();
    EXPECT_EQ(m_other.m_received, std::vector<int>{6});
}

TEST_F(ItemsMsgQueueTest, WithdrawingTouchesOnlyTheItemsOwnMatchingMessages) {
    const struct {
        const char* name;
        std::function<void()> withdraw;
        std::vector<int> itemGets, otherGets;
    } cases[] = {
        // Messages due at one timer pass are posted from the newest.
        {"one id of the item", [&] { m_item.DeleteItemsMsgQue(QueueIdsOf(m_item)[0]); }, {1, 2}, {1}},
        {"the middle id of the item", [&] { m_item.DeleteItemsMsgQue(QueueIdsOf(m_item)[1]); }, {1, 1}, {1}},
        {"an id of another item", [&] { m_item.DeleteItemsMsgQue(QueueIdsOf(m_other)[0]); }, {1, 2, 1}, {1}},
        {"by message id", [&] { m_item.DeleteItemsMsgQueByMsgID(1); }, {2}, {1}},
        {"by an id nobody uses", [&] { m_item.DeleteItemsMsgQueByMsgID(99); }, {1, 2, 1}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_item.m_received.clear();
        m_other.m_received.clear();
        m_item.PostMessageW(MessageOf(1), 200);
        m_item.PostMessageW(MessageOf(2), 200);
        m_item.PostMessageW(MessageOf(1), 200);
        m_other.PostMessageW(MessageOf(1), 200);
        c.withdraw();
        EXPECT_EQ(QueueIdsOf(m_item).size(), c.itemGets.size()) << "the item's list of what is still queued";
        harness.Advance(300);
        EXPECT_EQ(m_item.m_received, c.itemGets);
        EXPECT_EQ(m_other.m_received, c.otherGets);
        EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
        EXPECT_EQ(CItemsTestPeer::DelayedMessageCount(m_wnd), 0);
    }
}

TEST_F(ItemsMsgQueueTest, DestroyingTheReceiverLeavesNothingBehind) {
    m_item.PostMessageW(MessageOf(1), 0);
    m_item.PostMessageW(MessageOf(2), 500);
    m_other.PostMessageW(MessageOf(3), 0);
    m_item.Destroy();
    EXPECT_FALSE(m_wnd.HoldsItem(&m_item));
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 1);
    EXPECT_EQ(CItemsTestPeer::DelayedMessageCount(m_wnd), 0);
    harness.Advance(600);
    EXPECT_TRUE(m_item.m_received.empty());
    EXPECT_EQ(m_other.m_received, std::vector<int>{3});
}

TEST_F(ItemsMsgQueueTest, AnUpdateMessageInvalidatesTheItemAndStopsThere) {
    CEventLog log;
    CRecordingModule::Attach(&m_item, "module", &log);
    m_item.SetRect(CRect(10, 10, 30, 30));
    harness.PumpUntilIdle();
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    m_item.PostUpdateItem();
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0);
    CItemsTestPeer::PostItemsMsg(m_wnd, &m_item, MessageOf(CItem::GetMsgID_UpdateItem()), -1);
    ASSERT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    EXPECT_EQ(m_wnd.GetRenewalRects()[0], CRect(10, 10, 30, 30));
    EXPECT_EQ(std::count(log.begin(), log.end(), "module:OnNotifyMessage"), 0);
    harness.PumpUntilIdle();
    m_item.DeleteHookModuleAll();  // the log goes before the item
}

TEST_F(ItemsMsgQueueTest, PostsFromEightThreadsWhileReceiversAreDestroyed) {
    std::vector<std::unique_ptr<CMsgItem>> receivers;
    for (int i = 0; i < 32; ++i) {
        receivers.push_back(std::make_unique<CMsgItem>());
        ASSERT_TRUE(receivers.back()->Create(&m_base));
    }
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int n = 0; n < 2000; ++n) {
                CItem* target = receivers[static_cast<size_t>((t * 7 + n) % 32)].get();
                CItemsTestPeer::PostItemsMsg(m_wnd, target, MessageOf(n), n % 3 == 0 ? 20 : 0);
            }
        });
    }
    go = true;
    for (int i = 0; i < 32; i += 2) {
        receivers[static_cast<size_t>(i)]->Destroy();
        PumpMessages();
    }
    for (std::thread& thread : threads) thread.join();
    harness.Advance(100);
    for (int i = 0; i < 32; i += 2) EXPECT_TRUE(QueueIdsOf(*receivers[static_cast<size_t>(i)]).empty());
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
    for (int i = 1; i < 32; i += 2) receivers[static_cast<size_t>(i)]->Destroy();
}

// The posting threads read each receiver's window pointer while this thread
// destroys the receivers and creates them again (the ThreadSanitizer build
// checks the pair).
TEST_F(ItemsMsgQueueTest, ItemPostsFromOtherThreadsWhileReceiversComeAndGo) {
    std::vector<std::unique_ptr<CMsgItem>> receivers;
    for (int i = 0; i < 8; ++i) {
        receivers.push_back(std::make_unique<CMsgItem>());
        ASSERT_TRUE(receivers.back()->Create(&m_base));
    }
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int n = 0; n < 1000; ++n) receivers[static_cast<size_t>((t + n) % 8)]->PostMessageW(MessageOf(n), 0);
        });
    }
    go = true;
    for (int round = 0; round < 20; ++round) {
        for (size_t i = static_cast<size_t>(round % 2); i < receivers.size(); i += 2) {
            receivers[i]->Destroy();
            ASSERT_TRUE(receivers[i]->Create(&m_base));
        }
        PumpMessages();
    }
    for (std::thread& thread : threads) thread.join();
    for (auto& receiver : receivers) receiver->Destroy();
    PumpMessages();
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
}

// ---- CItemsItemNotify -------------------------------------------------------------

class CNotifyingItem : public CItem, public CItemsItemNotify {};

TEST_F(ItemsMsgQueueTest, NotifyItemCallsTheLastFirstAndDropsDeadEntries) {
    CNotifyingItem source;
    CMsgItem a, b;
    CreateChildren(m_base, {&source, &a, &b});
    std::vector<std::string> order;
    a.m_onMessage = [&](const CItemsMsg&) { order.push_back("a"); };
    b.m_onMessage = [&](const CItemsMsg&) { order.push_back("b"); };
    m_item.m_onMessage = [&](const CItemsMsg&) { order.push_back("item"); };
    for (CItem* item : {static_cast<CItem*>(&a), static_cast<CItem*>(&m_item), static_cast<CItem*>(&b),
                        static_cast<CItem*>(&a)})
        source.AddNotifyItem(item);
    EXPECT_EQ(source.GetNotifyItems().GetSize(), 3) << "no entry twice";
    source.NotifyItem(MessageOf(1));
    EXPECT_EQ(order, (std::vector<std::string>{"b", "item", "a"}));
    order.clear();
    m_item.Destroy();
    source.NotifyItem(MessageOf(1));
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(source.GetNotifyItems().GetSize(), 2);
    // A handler that destroys the next entry: that entry is skipped.
    order.clear();
    b.m_onMessage = [&](const CItemsMsg&) {
        order.push_back("b");
        a.Destroy();
    };
    source.NotifyItem(MessageOf(1));
    EXPECT_EQ(order, std::vector<std::string>{"b"});
    source.ReleaseNotifyItemAll();
    source.ReleaseNotifyItemAll();
    EXPECT_EQ(source.GetNotifyItems().GetSize(), 0);
    b.Destroy();
    source.Destroy();
}

// ---- A receiver replaced by a new item at the same address ---------------------

// Storage for one CMsgItem whose occupant can be destroyed and replaced in
// place, so that the next item has the same address and only its serial
// tells it apart.
class CReusedSlot {
public:
    CReusedSlot() = default;
    CReusedSlot(const CReusedSlot&) = delete;
    CReusedSlot& operator=(const CReusedSlot&) = delete;
    ~CReusedSlot() { Vacate(); }

    CMsgItem* Occupy(CItem& parent) {
        Vacate();
        m_item = new (m_storage) CMsgItem;
        m_item->Create(&parent);
        return m_item;
    }
    void Vacate() {
        if (!m_item) return;
        m_item->Destroy();
        m_item->~CMsgItem();
        m_item = nullptr;
    }

private:
    alignas(CMsgItem) unsigned char m_storage[sizeof(CMsgItem)];
    CMsgItem* m_item = nullptr;
};

struct ReusedAddressCase {
    const char* name;
    int delay;
    bool replaceInsideAHandler;  // during the delivery of an earlier message, or between pumps
};

class ReusedAddressTest : public ItemsMsgQueueTest,
                          public ::testing::WithParamInterface<ReusedAddressCase> {};

TEST_P(ReusedAddressTest, AQueuedMessageNeverReachesTheNewItemAtTheOldAddress) {
    const ReusedAddressCase& c = GetParam();
    CReusedSlot slot;
    CMsgItem* old = slot.Occupy(m_base);
    const WORD oldSerial = old->GetSerial();
    CMsgItem* fresh = nullptr;
    if (c.replaceInsideAHandler) {
        m_other.m_onMessage = [&](const CItemsMsg&) { fresh = slot.Occupy(m_base); };
        m_other.PostMessageW(MessageOf(1), 0);
    }
    old->PostMessageW(MessageOf(2), c.delay);
    if (!c.replaceInsideAHandler) fresh = slot.Occupy(m_base);
    harness.PumpUntilIdle();
    harness.Advance(c.delay + 100);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old)) << "the new item reuses the address";
    EXPECT_NE(fresh->GetSerial(), oldSerial);
    EXPECT_TRUE(fresh->m_received.empty()) << "the old item's message reached the new one";
    // The new item's own messages still arrive.
    fresh->PostMessageW(MessageOf(3), c.delay);
    harness.PumpUntilIdle();
    harness.Advance(c.delay + 100);
    EXPECT_EQ(fresh->m_received, std::vector<int>{3});
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
    m_other.m_onMessage = nullptr;
}

const ReusedAddressCase kReusedAddressCases[] = {
    {"NextPump", 0, false},
    {"NextPumpReplacedInAHandler", 0, true},
    {"Delayed", 120, false},
    {"DelayedReplacedInAHandler", 120, true},
};

INSTANTIATE_TEST_SUITE_P(Delays, ReusedAddressTest, ::testing::ValuesIn(kReusedAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsMsgQueueTest, NotifyItemSkipsANewItemBuiltAtADeadEntrysAddress) {
    CNotifyingItem source;
    source.Create(&m_base);
    CReusedSlot slot;
    CMsgItem* old = slot.Occupy(m_base);
    CMsgItem* fresh = nullptr;
    std::vector<std::string> order;
    // Entries are called last first: m_item runs before the slot's entry and
    // replaces its occupant.
    source.AddNotifyItem(old);
    source.AddNotifyItem(&m_item);
    m_item.m_onMessage = [&](const CItemsMsg&) {
        order.push_back("item");
        fresh = slot.Occupy(m_base);
        fresh->m_onMessage = [&](const CItemsMsg&) { order.push_back("fresh"); };
    };
    source.NotifyItem(MessageOf(1));
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old));
    EXPECT_EQ(order, std::vector<std::string>{"item"});
    EXPECT_EQ(source.GetNotifyItems().GetSize(), 1) << "the dead entry is dropped";
    // Replaced between two notifications: the entry is stale as well.
    order.clear();
    m_item.m_onMessage = nullptr;
    source.AddNotifyItem(fresh);
    fresh = slot.Occupy(m_base);
    fresh->m_onMessage = [&](const CItemsMsg&) { order.push_back("fresh"); };
    source.NotifyItem(MessageOf(2));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(source.GetNotifyItems().GetSize(), 1);
    slot.Vacate();
    source.Destroy();
}

}  // namespace

namespace {

using PostFailureTest = winapi::harness::HeadlessTest;

TEST_F(PostFailureTest, AFailedWindowPostDropsTheMessageAndFreesItsId) {
    auto wnd = std::make_unique<CItemsWnd>();
    wnd->Create(nullptr, CRect(0, 0, 100, 100), WS_POPUP, 0);
    CMsgItem base;
    ASSERT_TRUE(base.Create(wnd.get()));
    base.PostMessageW(MessageOf(1), 500);
    // The native window goes without its procedure running: the object
    // still holds the handle, and posting to it fails.
    harness.Reset();
    ASSERT_NE(wnd->GetSafeHwnd(), nullptr);
    ASSERT_FALSE(::IsWindow(wnd->GetSafeHwnd()));
    base.PostMessageW(MessageOf(2), 0);
    EXPECT_EQ(QueueIdsOf(base).size(), 1u) << "only the delayed message is left";
    wnd->ProcessGenericTimerEvent();
    harness.Advance(1000);
    wnd->ProcessGenericTimerEvent();
    EXPECT_TRUE(QueueIdsOf(base).empty()) << "its post failed when it fell due";
    EXPECT_EQ(CItemsTestPeer::DelayedMessageCount(*wnd), 0);
    EXPECT_TRUE(base.m_received.empty());
    base.Destroy();
}

}  // namespace
