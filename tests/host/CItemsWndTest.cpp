// The host window: the per-thread list of windows, creation, the registry
// with its serials and name sets, what destroying an item clears, the queued
// item messages, the registered messages and the parent owner.
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <new>
#include <thread>

namespace {

// Copies the list into a std::vector, in the same order, so that the tests can compare whole lists
// with one EXPECT_EQ.
std::vector<CItemsWnd*> WindowsOfThisThread() {
    CTypedPtrArray<CPtrArray, CItemsWnd*> windows;
    CItemsWnd::GetpCItemsWnds(windows);
    std::vector<CItemsWnd*> list;
    for (INT_PTR i = 0; i < windows.GetSize(); ++i) list.push_back(windows[i]);
    return list;
}

using ItemsWndTest = ItemWindowTest;

// A plain window class for parents that are not item windows.
LPCWSTR PlainWindowClass() {
    // The static runs the registration once per process, since registering the same class name
    // again would fail. On failure the function returns null, CreateWindowExW then yields no
    // window, and the caller's ASSERT_NE stops the test.
    static const ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.lpszClassName = L"ItemsWndTestPlain";
        return ::RegisterClassW(&wc);
    }();
    return atom ? L"ItemsWndTestPlain" : nullptr;
}

TEST_F(ItemsWndTest, EachThreadListsItsOwnWindowsInConstructionOrder) {
    // The fixture's own window may already be listed, so the expectations are built on this
    // snapshot and not on an empty list.
    const std::vector<CItemsWnd*> before = WindowsOfThisThread();
    auto* first = new CItemsWnd;
    auto* second = new CItemsWnd;
    std::vector<CItemsWnd*> expected = before;
    expected.push_back(first);
    expected.push_back(second);
    EXPECT_EQ(WindowsOfThisThread(), expected);

    std::vector<CItemsWnd*> seenThere;
    CItemsWnd* made = nullptr;
    // The other thread is joined before its results are read, so made and seenThere need no lock.
    // By then made points to a deleted window and is compared as an address only.
    std::thread([&] {
        auto* there = new CItemsWnd;
        made = there;
        seenThere = WindowsOfThisThread();
        EXPECT_EQ(there->GetThreadID(), ::GetCurrentThreadId());
        delete there;
        EXPECT_TRUE(WindowsOfThisThread().empty());
    }).join();
    EXPECT_EQ(seenThere, std::vector<CItemsWnd*>{made});
    EXPECT_EQ(WindowsOfThisThread(), expected);

    delete first;
    // The last two entries are first and second, so end() - 2 is first. Deleting the older window
    // must close the gap and leave second in its place.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(WindowsOfThisThread(), expected);
    delete second;
    EXPECT_EQ(WindowsOfThisThread(), before);
    EXPECT_EQ(m_wnd.GetThreadID(), ::GetCurrentThreadId());
}

TEST_F(ItemsWndTest, CreateMakesTheNativeWindowOnce) {
    const HWND hwnd = m_wnd.GetSafeHwnd();
    // A second Create on a window that has a handle leaves it alone: the handle stays, and the new
    // size and style are not used to make another.
    m_wnd.Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0);
    EXPECT_EQ(m_wnd.GetSafeHwnd(), hwnd);
    wchar_t title[64] = {};
    ::GetWindowTextW(hwnd, title, 64);
    EXPECT_EQ(CString(title), CString(L"CItemsWnd Window"));
    // DLGC_WANTALLKEYS makes a dialog pass on keys such as Tab and the arrows instead of using
    // them for its own navigation. TRUE for WM_ERASEBKGND tells Windows that the background needs
    // no further erasing.
    EXPECT_EQ(::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), LRESULT{DLGC_WANTALLKEYS});
    EXPECT_EQ(::SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), LRESULT{TRUE});
    EXPECT_NE(m_wnd.GetDibOffscreen(), nullptr);
    EXPECT_EQ(m_wnd.GetDibOffscreen()->GetSize(), CSize(400, 300)) << "the bitmap has the base item's size";
}

TEST_F(ItemsWndTest, FreshWindowHasADefaultStateAndATinyBitmap) {
    CItemsWnd wnd;
    EXPECT_EQ(wnd.GetpCItemBase(), nullptr);
    EXPECT_EQ(wnd.GetBasePosition(), CPoint(0, 0));
    EXPECT_EQ(wnd.GetModalItem(), nullptr);
    EXPECT_FALSE(wnd.GetMouseState().m_valid);
    // Until m_valid is true the point is no position at all; INT_MIN can't be mistaken for a real
    // one. The last button-down point uses (-1, -1) instead, so the two need different tests.
    EXPECT_EQ(wnd.GetMouseState().m_point, CPoint(INT_MIN, INT_MIN));
    EXPECT_EQ(wnd.GetMouseState().m_lastLButtonDownPoint, CPoint(-1, -1));
    ASSERT_NE(wnd.GetDibOffscreen(), nullptr);
    // The bitmap exists from construction on, at 1 by 1 pixel, so GetDibOffscreen gives a usable
    // object even before a native window or a base item is there.
    EXPECT_EQ(wnd.GetDibOffscreen()->GetSize(), CSize(1, 1));
    EXPECT_EQ(wnd.GetDibOffscreen()->GetBitsPixel(), 24);
}

TEST_F(ItemsWndTest, RegisteredMessagesAreTheNamedOnes) {
    const struct {
        UINT id;
        const wchar_t* name;
    } messages[] = {
        {CItemsWnd::WM_CITEMNOTIFYMSG, L"CItemNotifyMsg"},
        {CItemsWnd::WM_ITEMSWND_ONSIZE, L"CItemsWnd WM_ITEMSWND_ONSIZE"},
        {CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE, L"CItemsWnd PostProcMouse"},
        {CItemsWnd::WM_ITEMSWND_SHOWPOPUPMENU, L"CItemsWnd ShowPopupMenu"},
    };
    for (const auto& m : messages) {
        // RegisterWindowMessageW returns ids from 0xC000 up, or 0 on failure, and the same id for
        // the same string. The strings are therefore the contract: changing one yields another id
        // for whoever registers the old name.
        EXPECT_GE(m.id, 0xC000u) << m.name;
        EXPECT_EQ(m.id, ::RegisterWindowMessageW(m.name)) << m.name;
    }
}

TEST_F(ItemsWndTest, BasePositionFollowsTheBaseItemAndStaysValid) {
    // A base item that cannot grow to the 400 x 300 client is centred in it.
    const CPoint& position = m_wnd.GetBasePosition();
    // The maximum size holds the requested 400 by 300 down to 386 by 284, and centring gives (400
    // - 386) / 2 = 7 and (300 - 284) / 2 = 8. The position was fetched before the change, so it
    // must be a reference to the window's own value, not to a temporary.
    m_base.SetMaximumSize(CSize(386, 284));
    m_base.SetRect(CRect(0, 0, 400, 300));
    EXPECT_EQ(position, CPoint(7, 8));
    EXPECT_EQ(&m_wnd.GetBasePosition(), &position);
}

TEST_F(ItemsWndTest, SerialTellsANewItemAtAnOldAddressFromTheOldOne) {
    // Placement new in one buffer forces both items to the same address, which the heap would give
    // only by chance. The destructors are called by hand, since nothing else ends these objects.
    alignas(CItem) unsigned char storage[sizeof(CItem)];
    CItem* first = new (storage) CItem;
    ASSERT_TRUE(first->Create(&m_base));
    const WORD firstSerial = first->GetSerial();
    EXPECT_TRUE(m_wnd.IsCreatedCItem(first, firstSerial));
    // The sum is an int, so the cast brings it back to WORD; a serial of 65535 wraps to 0 and
    // still differs from the first.
    EXPECT_FALSE(m_wnd.IsCreatedCItem(first, WORD(firstSerial + 1)));
    first->~CItem();
    EXPECT_FALSE(m_wnd.IsCreatedCItem(first));

    CItem* second = new (storage) CItem;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    ASSERT_TRUE(second->Create(&m_base));
    EXPECT_TRUE(m_wnd.IsCreatedCItem(second));
    // The address is registered again, so the pointer alone would match. The old serial is what
    // exposes a stale reference to the first item.
    EXPECT_FALSE(m_wnd.IsCreatedCItem(second, firstSerial));
    EXPECT_TRUE(m_wnd.IsCreatedCItem(second, second->GetSerial()));
    second->~CItem();
}

TEST(ItemsWndMapItem, StoresEachItemsOwnSerialAndCopiesByReadingThemAgain) {
    // Neither item is created in a window, yet their serials differ: the serial belongs to the
    // item from construction, and SetAt reads it from there.
    CItem a, b;
    CItemsWnd::CMapItem map;
    map.SetAt(&a);
    map.SetAt(&b);
    EXPECT_TRUE(map.IsExistItem(&a));
    EXPECT_TRUE(map.IsExistItem(&a, a.GetSerial()));
    EXPECT_FALSE(map.IsExistItem(&a, b.GetSerial()));
    EXPECT_FALSE(map.IsExistItem(nullptr));

    CItemsWnd::CMapItem copy(map);
    EXPECT_TRUE(copy.IsExistItem(&b, b.GetSerial()));
    CItemsWnd::CMapItem assigned;
    CItem c;
    assigned.SetAt(&c);
    assigned = map;
    EXPECT_FALSE(assigned.IsExistItem(&c)) << "assignment empties first";
    // A merge would have left three entries, as c was in the target before the assignment.
    EXPECT_EQ(assigned.GetCount(), 2);
}

TEST(ItemsWndMapItem, GrowsBeyondItsInitialBucketCount) {
    std::vector<std::unique_ptr<CItem>> items(5000);
    CItemsWnd::CMapItem map;
    const UINT initial = map.GetHashTableSize();
    EXPECT_EQ(initial, 1999u);
    // With 1999 buckets, 5000 items would average 2.5 to a bucket. The table must end with at
    // least one bucket per item, and the final loop confirms that growing lost neither an item nor
    // its serial.
    for (auto& item : items) {
        item = std::make_unique<CItem>();
        map.SetAt(item.get());
    }
    EXPECT_GE(map.GetHashTableSize(), 5000u) << "lookups stay constant-time";
    for (auto& item : items) EXPECT_TRUE(map.IsExistItem(item.get(), item->GetSerial()));
}

TEST_F(ItemsWndTest, DestroyingReferencedItemsClearsTheReferencesSilently) {
    CEventLog log;
    CRecordingItem focus("focus", &log), under("under", &log), touch("touch", &log);
    CreateChildren(m_base, {&focus, &under, &touch});
    focus.SetFocusRight(true);
    focus.SetFocus();
    // The test peer sets the mouse and touch references directly, so no input messages are needed.
    // The log is cleared afterwards, so that events from this setup don't count.
    CItemsTestPeer::SetOnMouseItem(m_wnd, &under);
    CItemsTestPeer::SetTouchItem(m_wnd, &touch);
    log.clear();
    for (CItem* item :
         {static_cast<CItem*>(&focus), static_cast<CItem*>(&under), static_cast<CItem*>(&touch)})
        item->Destroy();
    EXPECT_EQ(m_wnd.GetFocusItem(), nullptr);
    EXPECT_EQ(m_wnd.GetFocusItemSave(), nullptr);
    EXPECT_EQ(m_wnd.GetOnMouseItem(), nullptr);
    EXPECT_EQ(m_wnd.GetTouchItem(), nullptr);
    // The exact match matters: a dying item gets OnDestroy and no farewell call for the lost
    // focus, mouse or touch.
    EXPECT_EQ(log, (std::vector<std::string>{"focus:OnDestroy", "under:OnDestroy", "touch:OnDestroy"}));
}

TEST_F(ItemsWndTest, DestroyingTheBaseItemLeavesTheWindowWithoutOne) {
    CItem child;
    CreateChildren(m_base, {&child});
    m_base.Destroy();
    EXPECT_EQ(m_wnd.GetpCItemBase(), nullptr);
    EXPECT_FALSE(child.IsCreated());
    CItemPtrArray all;
    m_wnd.SearchItem(all, CString(), CString());
    EXPECT_EQ(all.GetSize(), 0);
    // The place of the base item is free again after Destroy, first for another item and then for
    // m_base itself, as a destroyed item object can be created anew.
    CItem another;
    EXPECT_TRUE(another.Create(&m_wnd));
    another.Destroy();
    EXPECT_TRUE(m_base.Create(&m_wnd));
}

TEST_F(ItemsWndTest, QueuedMessagesReachLiveTargetsInPostingOrder) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CreateChildren(m_base, {&item});
    std::vector<int> received;
    class CMessageModule : public CItemHookModule {
    public:
        CMessageModule(CItem* item, std::vector<int>* received)
            : CItemHookModule(item), m_received(received) {}
        void OnNotifyMessage(const CItemsMsg& msg) override { m_received->push_back(msg.nParam1); }
        std::vector<int>* m_received;
    };
    new CMessageModule(&item, &received);
    CItemsMsg msg;
    // One message object is changed and posted three times. Receiving 1, 2, 3 later shows that
    // each post keeps its own copy, so the caller may reuse its message at once.
    for (int n : {1, 2, 3}) {
        msg.nParam1 = n;
        item.PostMessageW(msg, 0);
    }
    EXPECT_TRUE(received.empty()) << "delivered by the window's thread later";
    msg.nParam1 = 9;
    // With -1 the call bypasses the queue, so 9 arrives ahead of the three messages posted before
    // it.
    item.PostMessageW(msg, -1);
    EXPECT_EQ(received, std::vector<int>{9}) << "a delay of -1 hands it over at once";
    harness.PumpUntilIdle();
    EXPECT_EQ(received, (std::vector<int>{9, 1, 2, 3}));
    msg.nParam1 = 4;
    item.SendMessageW(msg);
    EXPECT_EQ(received.back(), 4);
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0) << "delivered messages leave the queue";
}

TEST_F(ItemsWndTest, MessagesOfADestroyedItemAreNeverDelivered) {
    const struct {
        const char* name;
        int delay;
    } cases[] = {{"immediate", 0}, {"delayed", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEventLog log;
        auto* item = new CRecordingItem("item", &log);
        CreateChildren(m_base, {item});
        CItemsMsg msg;
        item->PostMessageW(msg, c.delay);
        ASSERT_TRUE(m_wnd.HoldsItem(item));
        delete item;
        EXPECT_FALSE(m_wnd.HoldsItem(item));
        // Undelivered messages wait in two places, one for immediate and one for delayed posts.
        // Deleting the item has to clear its entries from both, or a later delivery would reach a
        // dead pointer.
        EXPECT_EQ(CItemsTestPeer::PendingMessageCount(m_wnd), 0);
        EXPECT_EQ(CItemsTestPeer::DelayedMessageCount(m_wnd), 0);
        // 1100 is past the delay of 1000, so a delayed message that had survived would come due
        // here.
        harness.Advance(1100);
        harness.PumpUntilIdle();
        EXPECT_EQ(std::count(log.begin(), log.end(), "item:OnNotifyMessage"), 0);
    }
}

// Two cases are covered: an item that was never put in a window, and one whose window object still
// exists but has lost its native handle. Without a handle nothing could wake the thread to
// deliver, so the message must not stay queued.
TEST_F(ItemsWndTest, PostingThroughAnItemWithoutWindowDropsTheMessage) {
    CItem detached;
    CItemsMsg msg;
    detached.PostMessageW(msg, 0);
    CItemsWnd noHandle;
    ASSERT_TRUE(noHandle.Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0));
    CItem base;
    ASSERT_TRUE(base.Create(&noHandle));
    noHandle.DestroyWindow();
    base.PostMessageW(msg, 0);
    EXPECT_EQ(CItemsTestPeer::PendingMessageCount(noHandle), 0);
    base.Destroy();
}

TEST_F(ItemsWndTest, WindowDestructionDropsUndeliveredMessages) {
    auto* wnd = new CItemsWnd;
    wnd->Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0);
    CItem stranger;  // never registered in that window
    CItemsMsg msg;
    // The two delays leave one message waiting as delayed and one as immediate. HoldsItem is true
    // for an item that is not registered, so it also counts items that are merely the target of a
    // waiting message.
    CItemsTestPeer::PostItemsMsg(*wnd, &stranger, msg, 1000);
    CItemsTestPeer::PostItemsMsg(*wnd, &stranger, msg, 0);
    EXPECT_TRUE(wnd->HoldsItem(&stranger));
    wnd->DestroyWindow();
    delete wnd;  // the sanitizer build reports any message left behind
}

TEST_F(ItemsWndTest, ParentOwnerIsTheFirstWindowUpTheChainThatIsNotAChild) {
    // The chain is inner, middle, top. The search from inner passes middle because it is itself a
    // child and stops at top, a popup; from direct, top is reached at once.
    HWND top = ::CreateWindowExW(0, PlainWindowClass(), L"top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND middle = ::CreateWindowExW(0, PlainWindowClass(), L"middle", WS_CHILD, 0, 0, 50, 50, top, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(middle, nullptr);
    CItemsWnd inner;
    inner.Create(middle, CRect(0, 0, 10, 10), WS_CHILD, 0);
    ASSERT_NE(inner.GetSafeHwnd(), nullptr);
    ASSERT_NE(inner.GetParentOwner(), nullptr);
    EXPECT_EQ(inner.GetParentOwner()->GetSafeHwnd(), top);
    CItemsWnd direct;
    direct.Create(top, CRect(0, 0, 10, 10), WS_CHILD, 0);
    EXPECT_EQ(direct.GetParentOwner()->GetSafeHwnd(), top);
    EXPECT_EQ(m_wnd.GetParentOwner(), nullptr) << "a popup without owner has none";
    // The item windows go first, while their handles are valid. Destroying top then takes its
    // child middle with it, so middle needs no call of its own.
    inner.DestroyWindow();
    direct.DestroyWindow();
    ::DestroyWindow(top);
}

}  // namespace
