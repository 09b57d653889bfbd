// The item tree: serials, creation and its event order, the rules for new
// children, destruction and what it leaves behind, reparenting, the order of
// the children by level, names, searches and class names.
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

// Outside the unnamed namespace: class names come from the run-time type names.
class CItemDerived : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemDerived, CItem)
};

// This class stands two steps below CItem, so searches and name chains meet a class in the middle.
// The macro takes the direct base as its second argument, and ItemClassNames expects the names in
// the order CItem, CItemDerived, CItemDerivedAgain.
class CItemDerivedAgain : public CItemDerived {
    ITEMS_ITEM_CLASS_NAMES(CItemDerivedAgain, CItemDerived)
};

namespace {

// Every item of the subtree has the item's window, its parent lists it
// exactly once, and the children are ordered by level, 3 first.
void ExpectSoundTree(const CItem& item) {
    const CItemPtrArray& children = item.GetChildItems();
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        const CItem* child = children[i];
        EXPECT_EQ(child->GetParentItem(), &item);
        EXPECT_EQ(child->GetItemsWnd(), item.GetItemsWnd());
        // The index found must be the place being visited. Of a child listed at places 1 and 4, at
        // least one of the two visits gets a different index and fails.
        EXPECT_EQ(children.GetIndex(child), i) << "listed twice";
        // The level number may stay equal or fall along the array but never rise. Equal levels are
        // left alone here, because their order depends on the history of the calls and is checked
        // by the tests themselves.
        if (i > 0) {
            EXPECT_LE(child->GetZOrderLevel(), children[i - 1]->GetZOrderLevel());
        }
        // Passing true makes the child count as its own descendant, so an item listed as its own
        // child is caught as well as a longer loop.
        EXPECT_FALSE(child->IsChildCItem(&item, true)) << "cycle";
        ExpectSoundTree(*child);
    }
}

// ---- serials -----------------------------------------------------------------------

TEST(ItemSerial, ConsecutiveAndWrappingAfter65536Constructions) {
    CItem first;
    CItem second;
    // The cast to WORD matters when the first serial is 65535: the sum is then 65536 as an int,
    // but the next serial is 0.
    EXPECT_EQ(WORD(first.GetSerial() + 1), second.GetSerial());
    // With s as the first serial, the second item took s + 1 and the fillers take s + 2 to s +
    // 65535. The next construction is number 65537 and gets s again, as serials have 16 bits. Each
    // filler is destroyed at once, which does not give its serial back.
    for (int i = 0; i < 65534; ++i) CItem filler;
    CItem again;
    EXPECT_EQ(again.GetSerial(), first.GetSerial());
}

TEST(ItemSerial, DistinctWhenThreadsConstructAtOnce) {
    // 4 times 8000 makes 32000 serials, fewer than the 65536 values there are. No serial may
    // repeat through wrapping, so a repeated one means that two threads were handed the same
    // value.
    constexpr int threads = 4, perThread = 8000;
    std::vector<std::vector<WORD>> serials(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&serials, t] {
            // Each thread appends only to its own list, and the lists are read after the joins.
            // The test therefore needs no lock, which would space out the constructions it wants
            // to overlap.
            for (int i = 0; i < perThread; ++i) serials[t].push_back(CItem().GetSerial());
        });
    }
    for (std::thread& worker : workers) worker.join();
    std::set<WORD> all;
    for (const auto& list : serials) all.insert(list.begin(), list.end());
    // The set drops duplicates, so a single serial given out twice makes its size smaller than the
    // number of items constructed.
    EXPECT_EQ(all.size(), size_t{threads * perThread});
}

// ---- creation ------------------------------------------------------------------------

using ItemTreeTest = ItemWindowTest;

TEST_F(ItemTreeTest, BaseItemIsTheWindowsOnlyRoot) {
    EXPECT_EQ(m_wnd.GetpCItemBase(), &m_base);
    EXPECT_TRUE(m_base.IsCItemBase());
    EXPECT_TRUE(m_base.IsDrawn());
    EXPECT_TRUE(m_base.IsEnabledInherit());
    EXPECT_TRUE(m_base.IsCreatedExceptDestroy());
    EXPECT_EQ(m_base.GetBaseItem(), &m_base);
    EXPECT_TRUE(m_wnd.IsCreatedCItem(&m_base, m_base.GetSerial()));

    CItem second;
    // The window already has its root, so a second one is refused, and the refusal must leave both
    // the window's root and the new item unchanged.
    EXPECT_FALSE(second.Create(&m_wnd));
    EXPECT_FALSE(second.IsCreated());
    EXPECT_EQ(m_wnd.GetpCItemBase(), &m_base);

    CItemsWnd otherWnd;
    EXPECT_FALSE(m_base.Create(&otherWnd)) << "an item never has two windows";
    EXPECT_EQ(otherWnd.GetpCItemBase(), nullptr);
    // Create accepts a parent item as well as a window, so a bare nullptr would not say which
    // overload is meant.
    EXPECT_FALSE(second.Create(static_cast<CItemsWnd*>(nullptr)));
}

TEST_F(ItemTreeTest, CreatingChildrenNotifiesParentThenEachChildInArrayOrder) {
    CEventLog log;
    CRecordingItem parent("P", &log);
    CreateChildren(m_base, {&parent});
    CRecordingItem k1("K1", &log), k2("K2", &log), k3("K3", &log);
    // The modules are attached before the items are created, since they have to be in place to
    // hear OnCreateEnd. The expected log shows that a module hears it before the item it belongs
    // to.
    for (CRecordingItem* k : {&k1, &k2, &k3}) CRecordingModule::Attach(k, "m" + k->m_tag, &log);
    log.clear();

    // The three children go in as one block, yet each is finished before the next begins: the
    // parent hears of K1, then K1's module and K1 itself are told, and only then does the parent
    // hear of K2.
    CreateChildren(parent, {&k1, &k2, &k3});

    EXPECT_EQ(log, (std::vector<std::string>{"P:OnRegistedChildItem", "mK1:OnCreateEnd", "K1:OnCreateEnd",
                                             "P:OnRegistedChildItem", "mK2:OnCreateEnd", "K2:OnCreateEnd",
                                             "P:OnRegistedChildItem", "mK3:OnCreateEnd", "K3:OnCreateEnd"}));
    EXPECT_EQ(ChildrenOf(parent), (std::vector<CItem*>{&k1, &k2, &k3}));
    for (CItem* k : {&k1, &k2, &k3}) {
        EXPECT_EQ(k->GetRect(), CRect(0, 0, 0, 0));
        EXPECT_TRUE(m_wnd.IsCreatedCItem(k, k->GetSerial()));
    }
}

TEST_F(ItemTreeTest, ABlockSkipsAChildDeletedByAnEarlierHandlerEvenWhenANewItemTakesItsPlace) {
    CEventLog log;
    CRecordingItem parent("P", &log);
    CreateChildren(m_base, {&parent});
    CRecordingItem k1("K1", &log), k3("K3", &log);
    // The buffer lets the test destroy K2 and construct another item at exactly the same address,
    // which ordinary allocation would not guarantee. alignas is needed because a plain byte array
    // may not be aligned for the class.
    alignas(CRecordingItem) unsigned char storage[sizeof(CRecordingItem)];
    CRecordingItem* k2 = new (storage) CRecordingItem("K2", &log);
    // The handler acts once, at K1's OnCreateEnd and while the buffer still holds the first item.
    // After the swap the tag is "new", so a later call returns without touching anything.
    k1.m_action = [&](const std::string& event) {
        if (event != "OnCreateEnd" || k2->m_tag != "K2") return;
        // The same address, a new serial: the newcomer hears its own creation only.
        k2->~CRecordingItem();
        k2 = new (storage) CRecordingItem("new", &log);
        k2->Create(&parent);
    };
    log.clear();

    // K1's handler runs while K2's entry in the block is still waiting. Going by the address
    // alone, the block would find a live item there and announce the newcomer a second time; the
    // log allows one OnCreateEnd for it, the one from its own Create call inside the handler.
    CreateChildren(parent, {&k1, k2, &k3});

    EXPECT_EQ(log, (std::vector<std::string>{"P:OnRegistedChildItem", "K1:OnCreateEnd", "P:OnRegistedChildItem",
                                             "new:OnCreateEnd", "P:OnRegistedChildItem", "K3:OnCreateEnd"}));
    // Nothing owns an object made by placement new, so its destructor has to be called by hand. It
    // must run before the buffer, the log and the parent go out of scope.
    k2->~CRecordingItem();
}

// IsVisible reports the item's own switch, while IsDrawn and IsEnabledInherit combine it with the
// parent's state. In the row "hidden parent" the child is therefore still visible by its own flag
// but not drawn, and its enabled state is unaffected.
TEST_F(ItemTreeTest, ChildStartsWithEmptyRectangleAndInheritedFlags) {
    const struct {
        const char* name;
        bool parentVisible, parentEnabled, childVisible, childEnabled;
        bool drawn, enabledInherit;
    } cases[] = {
        {"all on", true, true, true, true, true, true},
        {"hidden parent", false, true, true, true, false, true},
        {"disabled parent", true, false, true, true, true, false},
        {"hidden child", true, true, false, true, false, true},
        {"disabled child", true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItem parent, child;
        CreateChildren(m_base, {&parent});
        parent.SetVisible(c.parentVisible);
        parent.SetEnable(c.parentEnabled);
        child.SetVisible(c.childVisible);
        child.SetEnable(c.childEnabled);
        // The rectangle is set before creation on purpose: Create resets it to empty, so a caller
        // has to place a child after creating it. The visible and enabled switches set beforehand
        // do survive.
        child.SetRect(CRect(1, 2, 3, 4));
        CreateChildren(parent, {&child});
        EXPECT_EQ(child.IsDrawn(), c.drawn);
        EXPECT_EQ(child.IsEnabledInherit(), c.enabledInherit);
        EXPECT_EQ(child.IsVisible(), c.childVisible);
        EXPECT_EQ(child.GetRect(), CRect(0, 0, 0, 0));
    }
}

TEST_F(ItemTreeTest, ItemThatIsNotCreatedHasNoInheritedFlags) {
    CItem item;
    EXPECT_FALSE(item.IsDrawn());
    EXPECT_FALSE(item.IsEnabledInherit());
    // Switching the flag off and on again makes the item recompute its state. Outside a tree the
    // result must remain not drawn, although the item's own switch is on.
    item.SetVisible(false);
    item.SetVisible(true);
    EXPECT_FALSE(item.IsDrawn());
    EXPECT_TRUE(item.IsVisible());
}

struct CNewChildrenCase {
    const char* name;
    // Builds the array to hand to the parent from the items of the test.
    std::function<void(CItemPtrArray& entries, CItem& parent, CItem& fresh1, CItem& fresh2, CItem& other,
                       CItem& base)>
        fill;
    // False means that at least one entry was refused. The remaining entries are still created, so
    // a false result goes together with a list of new children in the rows below.
    bool result;
    std::vector<int> created;  // which of fresh1 (1) and fresh2 (2) become the parent's children, in order
};

class NewChildrenTest : public ItemWindowTest, public ::testing::WithParamInterface<CNewChildrenCase> {};

// Each row gets a fresh tree in which other already has a parent and both fresh items have none.
// The checks after the call look at the refused items too: other must still belong to otherParent,
// and the base item must still have no parent.
TEST_P(NewChildrenTest, RefusedEntriesAreSkippedAndNoItemGetsTwoParents) {
    const CNewChildrenCase& c = GetParam();
    CItem parent, otherParent, other, fresh1, fresh2;
    CreateChildren(m_base, {&parent, &otherParent});
    CreateChildren(otherParent, {&other});

    CItemPtrArray entries;
    c.fill(entries, parent, fresh1, fresh2, other, m_base);
    EXPECT_EQ(parent.CreateChildItems(entries), c.result);

    std::vector<CItem*> expected;
    for (int n : c.created) expected.push_back(n == 1 ? &fresh1 : &fresh2);
    EXPECT_EQ(ChildrenOf(parent), expected);
    EXPECT_EQ(other.GetParentItem(), &otherParent);
    EXPECT_EQ(ChildrenOf(otherParent), std::vector<CItem*>{&other});
    EXPECT_EQ(m_base.GetParentItem(), nullptr);
    ExpectSoundTree(m_base);
}

void Fill(CItemPtrArray& array, std::initializer_list<CItem*> items) {
    // The entries are added exactly as given, null pointers and repetitions included, because the
    // refusal of such entries is what the rows test.
    for (CItem* item : items) array.Add(item);
}

// The last argument builds the test names from the row names. GoogleTest accepts only letters,
// digits and underscores there, so a new row needs a unique name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Entries, NewChildrenTest,
    ::testing::Values(
        CNewChildrenCase{"Valid",
                         [](CItemPtrArray& e, CItem&, CItem& a, CItem& b, CItem&, CItem&) {
                             Fill(e, {&a, &b});
                         },
                         true,
                         {1, 2}},
        CNewChildrenCase{
            "Empty", [](CItemPtrArray& e, CItem&, CItem&, CItem&, CItem&, CItem&) { Fill(e, {}); }, true, {}},
        CNewChildrenCase{"Null",
                         [](CItemPtrArray& e, CItem&, CItem& a, CItem&, CItem&, CItem&) {
                             Fill(e, {nullptr, &a});
                         },
                         false,
                         {1}},
        CNewChildrenCase{"Duplicate",
                         [](CItemPtrArray& e, CItem&, CItem& a, CItem& b, CItem&, CItem&) {
                             // The first mention of an item creates it and the second is refused,
                             // because by then it has a parent. The call reports false, but both
                             // items are children, in the order of their first mention.
                             Fill(e, {&a, &b, &a});
                         },
                         false,
                         {1, 2}},
        CNewChildrenCase{"AlreadyCreatedElsewhere",
                         [](CItemPtrArray& e, CItem&, CItem& a, CItem&, CItem& other, CItem&) {
                             Fill(e, {&other, &a});
                         },
                         false,
                         {1}},
        CNewChildrenCase{"Itself",
                         [](CItemPtrArray& e, CItem& parent, CItem& a, CItem&, CItem&, CItem&) {
                             Fill(e, {&parent, &a});
                         },
                         false,
                         {1}},
        CNewChildrenCase{"Ancestor",
                         [](CItemPtrArray& e, CItem&, CItem&, CItem& b, CItem&, CItem& base) {
                             // Taking the base item as a child of its own descendant would close a
                             // loop. It is refused because it is already created, and the valid
                             // entry behind it is still handled.
                             Fill(e, {&base, &b});
                         },
                         false,
                         {2}}),
    [](const ::testing::TestParamInfo<CNewChildrenCase>& info) { return std::string(info.param.name); });

TEST_F(ItemTreeTest, CreatingUnderAnItemThatIsNotCreatedFails) {
    CItem parent, child;
    CItemPtrArray entries;
    Fill(entries, {&child});
    // Both ways of creating, by block and one at a time, need a parent that belongs to a window. A
    // refused child stays usable and not created.
    EXPECT_FALSE(parent.CreateChildItems(entries));
    EXPECT_FALSE(child.Create(&parent));
    EXPECT_FALSE(child.Create(static_cast<CItem*>(nullptr)));
    EXPECT_FALSE(child.IsCreated());
}

TEST_F(ItemTreeTest, NewChildrenGoToTheTopOfTheirLevel) {
    CItem bottom, normal, top, popup, fresh1, fresh2;
    CreateChildren(m_base, {&bottom, &normal, &top, &popup});
    bottom.SetZOrderLevel(CItem::ZORDERLEVEL_BOTTOM, true);
    top.SetZOrderLevel(CItem::ZORDERLEVEL_TOP, true);
    popup.SetPopup(true);
    // The fresh items start at the normal level, so they go above normal but below top and popup.
    // Simply appending them to the array would put them above both and break the order by level.
    CreateChildren(m_base, {&fresh1, &fresh2});
    EXPECT_EQ(ChildrenOf(m_base), (std::vector<CItem*>{&bottom, &normal, &fresh1, &fresh2, &top, &popup}));
    ExpectSoundTree(m_base);
}

TEST_F(ItemTreeTest, LevelChangesKeepChildrenSortedByLevel) {
    CItem k1, k2, k3;
    CreateChildren(m_base, {&k1, &k2, &k3});
    // The rows build on each other, so an order depends on all steps before it. With top set to
    // true an item goes to the upper end of its new level, with false to the lower end: in the
    // third row k2 joins k3 at the bottom level and lands below it. With true the result would
    // have been k3, k2, k1.
    const struct {
        CItem* item;
        CItem::enumZORDERLEVEL level;
        bool top;
        std::vector<CItem*> order;
    } steps[] = {
        {&k3, CItem::ZORDERLEVEL_BOTTOM, true, {&k3, &k1, &k2}},
        {&k1, CItem::ZORDERLEVEL_TOP, true, {&k3, &k2, &k1}},
        {&k2, CItem::ZORDERLEVEL_BOTTOM, false, {&k2, &k3, &k1}},
        {&k3, CItem::ZORDERLEVEL_NORMAL, true, {&k2, &k3, &k1}},
        {&k2, CItem::ZORDERLEVEL_NORMAL, false, {&k2, &k3, &k1}},
        {&k1, CItem::ZORDERLEVEL_NORMAL, true, {&k2, &k3, &k1}},
    };
    for (const auto& step : steps) {
        step.item->SetZOrderLevel(step.level, step.top);
        EXPECT_EQ(ChildrenOf(m_base), step.order);
        ExpectSoundTree(m_base);
    }
}

// ---- destruction ------------------------------------------------------------------------

// Children removed in many orders, then restacked and added to: the children
// array, each child's place in it (a restack by delta), the draw order and
// the hit test all follow a plain model of the order. Each child overlaps
// its neighbours, so the topmost one at a point decides the hit.
TEST_F(ItemTreeTest, ChildrenRemovedInAnyOrderLeaveTheRestInOrderForEveryReader) {
    // Forty children leave enough on both sides for removals from the front, the back and the
    // middle. The three ways of removal all take a child out of the parent's array, but they leave
    // the item itself detached, deleted or living under another parent.
    constexpr int kChildren = 40;
    enum class How { Destroy, Delete, Reparent };
    const struct {
        const char* name;
        std::vector<int> removed;
        How how;
    } cases[] = {
        {"the front half from the first",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         How::Destroy},
        {"the front half from its last, deleted",
         {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         How::Delete},
        {"the back half from the topmost",
         {39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20},
         How::Destroy},
        {"every other, moved away",
         {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38},
         How::Reparent},
        {"the middle, then the topmost", {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 39, 38}, How::Delete},
    };
    m_wnd.ShowWindow(SW_SHOW);
    CItem elsewhere;
    CreateChildren(m_base, {&elsewhere});
    // The rectangle lies at a height of 200 to 210, away from the line at height 10 where the hit
    // test is sampled, so this item itself is never the expected hit.
    elsewhere.SetRect(CRect(300, 200, 310, 210));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItem parent;
        CreateChildren(m_base, {&parent});
        parent.SetRect(CRect(0, 0, 400, 100));
        // The log is declared before the items that write to it, so it is destroyed after them.
        CEventLog log;
        std::vector<std::unique_ptr<CRecordingItem>> owned;
        CItemPtrArray block;
        for (int i = 0; i < kChildren; ++i) {
            owned.push_back(std::make_unique<CRecordingItem>(std::to_string(i), &log));
            block.Add(owned.back().get());
        }
        ASSERT_TRUE(parent.CreateChildItems(block));
        // A new child starts with an empty rectangle, so the places are given after creation. At a
        // step of 8 and a width of 20, up to three children share a point: 10, 11 and 12 all cover
        // x = 99. Child 12 is hit there at first, and child 11 once the even ones are gone.
        for (int i = 0; i < kChildren; ++i)
            owned[static_cast<size_t>(i)]->SetRect(CRect(i * 8, 0, i * 8 + 20, 20));
        std::vector<CItem*> model = ChildrenOf(parent);

        // The model is a plain list from lowest to topmost. Three readers are compared with it,
        // because each could keep its own record of the order: the children array, the hit test
        // and the drawing.
        const auto expectAsModel = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(ChildrenOf(parent), model);
            ExpectSoundTree(parent);
            for (int x = 0; x < 400; x += 3) {
                // Later entries lie higher, so the last child that contains the point wins, and
                // the parent is left where no child covers it. x stops before 400, inside the
                // parent's width.
                CItem* topmost = &parent;
                for (CItem* child : model) {
                    if (child->GetRect().PtInRect(CPoint(x, 10))) topmost = child;
                }
                // ASSERT returns only from this lambda, so one wrong hit ends the scan instead of
                // being reported for many points, and the test then goes on with its next step.
                ASSERT_EQ(m_wnd.CalcOnMouseItem(CPoint(x, 10)), topmost) << "at x " << x;
            }
            // Pending repaints are worked off before the log is cleared. Otherwise children drawn
            // for an earlier change would be mixed into the drawing requested next.
            harness.PumpUntilIdle();
            log.clear();
            parent.UpdateItem(false);
            harness.PumpUntilIdle();
            std::vector<std::string> drawn, expected;
            for (const std::string& event : log) {
                // Only names ending in ":OnDraw" count, which leaves out OnDrawableChanged.
                // "12:OnDraw" has 9 characters; cutting off the last 7 leaves the tag "12".
                if (event.size() > 7 && event.compare(event.size() - 7, 7, ":OnDraw") == 0)
                    drawn.push_back(event.substr(0, event.size() - 7));
            }
            for (CItem* child : model) expected.push_back(static_cast<CRecordingItem*>(child)->m_tag);
            EXPECT_EQ(drawn, expected) << "lowest first";
        };

        for (const int i : c.removed) {
            CRecordingItem* child = owned[static_cast<size_t>(i)].get();
            // The model entry goes first, while the pointer is still valid in all three cases;
            // after a deletion it would refer to an item that no longer exists.
            model.erase(std::find(model.begin(), model.end(), child));
            if (c.how == How::Destroy) child->Destroy();
            if (c.how == How::Delete) owned[static_cast<size_t>(i)].reset();
            if (c.how == How::Reparent) {
                ASSERT_TRUE(child->SetParentItem(&elsewhere));
            }
        }
        expectAsModel("after the removals");

        // Children moved in no order, with the hit table built: each move is
        // written into the table at the child's place.
        std::mt19937 random(static_cast<unsigned>(model.size()));
        std::vector<CItem*> moved = model;
        std::shuffle(moved.begin(), moved.end(), random);
        // Moving changes rectangles and not the order, so the model stays as it is. The widths run
        // from 4 to 33, which gives both narrow gaps and wide overlaps for the hit test.
        for (CItem* child : moved) {
            const int left = static_cast<int>(random() % 380);
            child->SetRect(CRect(left, 0, left + 4 + static_cast<int>(random() % 30), 20));
        }
        expectAsModel("after moving the rest");

        // A restack by delta, a new child on top and one more removal.
        CItem* const lowered = model.back();
        // A delta counts places, negative towards the bottom. With 20 children the topmost goes
        // from place 19 to 16, so the model takes it off the end and inserts it before the last
        // three that remain.
        lowered->SetZOrder(-3);
        model.pop_back();
        model.insert(model.end() - 3, lowered);
        CItem* const shifted = model.back();  // one place higher now
        // This child was moved up by the step before, without a call of its own. Its delta comes
        // out right only if the earlier restack also updated the places of the children it passed.
        shifted->SetZOrder(-1);
        model.pop_back();
        model.insert(model.end() - 1, shifted);
        CItem* const raised = model.front();
        // From place 0 a delta of 2 leads to place 2. The model removes the child first, so the
        // insert position is counted among the others.
        raised->SetZOrder(2);
        model.erase(model.begin());
        model.insert(model.begin() + 2, raised);
        owned.push_back(std::make_unique<CRecordingItem>("new", &log));
        ASSERT_TRUE(owned.back()->Create(&parent));
        owned.back()->SetRect(CRect(100, 0, 130, 20));
        model.push_back(owned.back().get());
        // The middle child is removed, so there are children on both sides whose order must
        // survive. The model has not changed before the erase below, so the same expression gives
        // the same place there.
        CItem* const gone = model[model.size() / 2];
        gone->Destroy();
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2));
        expectAsModel("after restacking, adding and removing again");

        parent.Destroy();
        EXPECT_EQ(parent.GetChildItems().GetSize(), 0);
        // Deleted children have left null pointers in the list, and the moved ones still belong to
        // elsewhere. The rest must have lost their tree together with the parent.
        for (const auto& child : owned) {
            if (child && child->GetParentItem() != &elsewhere) {
                EXPECT_FALSE(child->IsCreated());
            }
        }
        // Destroying this item also detaches the children moved to it before their owners delete
        // them. It is then created again, so that the next case finds it empty.
        elsewhere.Destroy();
        CreateChildren(m_base, {&elsewhere});
    }
}

TEST_F(ItemTreeTest, DestroyNotifiesModulesThenItemThenDestroysChildrenLastFirst) {
    CEventLog log;
    CRecordingItem parent("P", &log), k1("K1", &log), k2("K2", &log);
    CRecordingModule::Attach(&parent, "mP", &log);
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&k1, &k2});
    log.clear();

    // The parent is told while its children still exist, so its handler can use them. The children
    // follow from the topmost down, which is the reverse of the order in which they were created.
    parent.Destroy();

    EXPECT_EQ(log, (std::vector<std::string>{"mP:OnDestroy", "P:OnDestroy", "K2:OnDestroy", "K1:OnDestroy"}));
    for (CItem* item : {static_cast<CItem*>(&parent), static_cast<CItem*>(&k1), static_cast<CItem*>(&k2)}) {
        EXPECT_FALSE(item->IsCreated());
        EXPECT_EQ(item->GetParentItem(), nullptr);
        EXPECT_FALSE(item->IsDrawn());
        EXPECT_FALSE(item->IsEnabledInherit());
    }
    EXPECT_TRUE(ChildrenOf(m_base).empty());
    EXPECT_TRUE(ChildrenOf(parent).empty());
    parent.Destroy();  // harmless
}

// The setup puts the three items into each place the test knows of where the window refers to an
// item: focus, capture, mouse, touch, dragging, modal and popup entries, posted messages and
// names. Destroying the parent alone must clear them for the whole subtree.
TEST_F(ItemTreeTest, DestroyLeavesNothingInTheWindowThatRefersToTheItem) {
    CItem parent, child, popup;
    parent.SetName(L"parent");
    child.SetName(L"child");
    child.SetFocusRight(true);
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child, &popup});
    popup.SetPopup(true);
    CItemsTestPeer::SetFocusItem(m_wnd, &child);
    CItemsTestPeer::SetCaptureItem(m_wnd, &child);
    CItemsTestPeer::SetOnMouseItem(m_wnd, &child);
    CItemsTestPeer::SetTouchItem(m_wnd, &parent);
    CItemsTestPeer::SetDragOverItem(m_wnd, &popup);
    CItemsTestPeer::SetDraggingItem(m_wnd, &child);
    CItemsTestPeer::PushModalItem(m_wnd, &popup);
    CItemsMsg msg;
    child.PostMessageW(msg, 0);
    child.PostMessageW(msg, 1000);
    // The serials are noted beforehand because the window recognises an item by its pointer
    // together with its serial, and the check below needs the pair that was valid before.
    const WORD serials[] = {parent.GetSerial(), child.GetSerial(), popup.GetSerial()};
    // These two checks make sure that the window refers to the items now; without them the empty
    // results after Destroy would prove nothing.
    ASSERT_TRUE(m_wnd.HoldsItem(&child));
    ASSERT_EQ(m_wnd.GetPopupItemCount(), 1);

    parent.Destroy();

    const CItem* items[] = {&parent, &child, &popup};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_wnd.HoldsItem(items[i])) << i;
        EXPECT_FALSE(m_wnd.IsCreatedCItem(items[i], serials[i])) << i;
    }
    EXPECT_EQ(m_wnd.GetModalItem(), nullptr);
    EXPECT_EQ(m_wnd.GetPopupItemCount(), 0);
    EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(m_base));
    CItemPtrArray found;
    m_wnd.SearchItem(found, L"child", CString());
    EXPECT_EQ(found.GetSize(), 0);
    EXPECT_EQ(m_wnd.GetItemManager().GetItemsOfName(L"parent"), nullptr);
    PumpMessages();  // the posted message finds its target gone
}

TEST_F(ItemTreeTest, DestroyCalledFromTheItemsOwnOnDestroyReturnsAtOnce) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CRecordingModule* module = CRecordingModule::Attach(&item, "m", &log);
    CreateChildren(m_base, {&item});
    // Both handlers call Destroy while it is already running, first from the module and then from
    // the item. The inner calls must return without sending anything, because a second round of
    // notifications would call the handlers again without end.
    item.m_action = [&](const std::string& event) {
        if (event == "OnDestroy") item.Destroy();
    };
    module->m_action = [&](const std::string& event) {
        if (event == "OnDestroy") item.Destroy();
    };
    log.clear();
    item.Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"m:OnDestroy", "item:OnDestroy"}));
    EXPECT_FALSE(item.IsCreated());
    EXPECT_FALSE(m_wnd.HoldsItem(&item));
}

TEST_F(ItemTreeTest, ItemCanBeCreatedAgainWithItsModulesNameAndSerial) {
    CItem item;
    item.SetName(L"again");
    CreateChildren(m_base, {&item});
    // Destroy ends the item's place in the window but not the object, so its name, rectangle and
    // serial are kept. A serial belongs to a construction and not to a creation, which is why the
    // second Create does not hand out a new one.
    const WORD serial = item.GetSerial();
    item.SetRect(CRect(1, 1, 5, 5));
    item.Destroy();
    EXPECT_EQ(item.GetName(), CString(L"again"));
    EXPECT_EQ(item.GetRect(), CRect(1, 1, 5, 5));
    EXPECT_TRUE(item.Create(&m_base));
    EXPECT_EQ(item.GetSerial(), serial);
    CItemPtrArray found;
    // Exactly one hit shows two things: the name was registered again with the second creation,
    // and the first life left no entry behind.
    m_wnd.SearchItem(found, L"again", CString());
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0], &item);
}

// ---- reparenting --------------------------------------------------------------------------

struct CReparentCase {
    const char* name;
    // The function tries one move and returns the result of SetParentItem. The row receives all
    // the items it may need and uses two of them.
    std::function<bool(CItem& item, CItem& sibling, CItem& child, CItem& detached, CItem& foreign,
                       CItem& base)>
        move;
};

class RefusedReparentTest : public ItemWindowTest, public ::testing::WithParamInterface<CReparentCase> {};

TEST_P(RefusedReparentTest, LeavesTheTreeAsItWas) {
    CItemsWnd otherWnd;
    // foreign has to be a properly created item, so that its belonging to another window is the
    // only reason for refusing it as a parent.
    otherWnd.Create(nullptr, CRect(0, 0, 50, 50), WS_POPUP, 0);
    CItem otherBase, foreign;
    ASSERT_TRUE(otherBase.Create(&otherWnd));
    ASSERT_TRUE(foreign.Create(&otherBase));
    CItem item, sibling, child, detached;
    CreateChildren(m_base, {&item, &sibling});
    CreateChildren(item, {&child});

    EXPECT_FALSE(GetParam().move(item, sibling, child, detached, foreign, m_base));

    // A refused move must be decided before anything is taken out of the tree. If the item were
    // removed and put back, it would end up above its sibling, and the order compared here would
    // differ.
    EXPECT_EQ(ChildrenOf(m_base), (std::vector<CItem*>{&item, &sibling}));
    EXPECT_EQ(ChildrenOf(item), std::vector<CItem*>{&child});
    ExpectSoundTree(m_base);
    // The second window is taken down from the leaf to the root and then closed, so its items
    // leave it while it still exists.
    foreign.Destroy();
    otherBase.Destroy();
    otherWnd.DestroyWindow();
}

// "Itself" and "Descendant" would create loops, and the base item must stay the root. "SameParent"
// is refused as well, so the call cannot be used to restack an item among its siblings.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedReparentTest,
    ::testing::Values(
        CReparentCase{"NullParent", [](CItem& item, CItem&, CItem&, CItem&, CItem&,
                                       CItem&) { return item.SetParentItem(nullptr); }},
        CReparentCase{"BaseItem", [](CItem& item, CItem&, CItem&, CItem&, CItem&,
                                     CItem& base) { return base.SetParentItem(&item); }},
        CReparentCase{"SameParent", [](CItem& item, CItem&, CItem&, CItem&, CItem&,
                                       CItem& base) { return item.SetParentItem(&base); }},
        CReparentCase{"Itself", [](CItem& item, CItem&, CItem&, CItem&, CItem&,
                                   CItem&) { return item.SetParentItem(&item); }},
        CReparentCase{"Descendant", [](CItem& item, CItem&, CItem& child, CItem&, CItem&,
                                       CItem&) { return item.SetParentItem(&child); }},
        CReparentCase{"ParentNotCreated", [](CItem& item, CItem&, CItem&, CItem& detached, CItem&,
                                             CItem&) { return item.SetParentItem(&detached); }},
        CReparentCase{"ItemNotCreated", [](CItem&, CItem& sibling, CItem&, CItem& detached, CItem&,
                                           CItem&) { return detached.SetParentItem(&sibling); }},
        CReparentCase{"OtherWindow", [](CItem& item, CItem&, CItem&, CItem&, CItem& foreign,
                                        CItem&) { return item.SetParentItem(&foreign); }}),
    [](const ::testing::TestParamInfo<CReparentCase>& info) { return std::string(info.param.name); });

TEST_F(ItemTreeTest, ReparentingInsertsByLevelAndRecomputesInheritedFlags) {
    CEventLog log;
    CItem oldParent, newParent, newTop;
    CRecordingItem item("item", &log), grandchild("grandchild", &log);
    CreateChildren(m_base, {&oldParent, &newParent});
    CreateChildren(newParent, {&newTop});
    newTop.SetZOrderLevel(CItem::ZORDERLEVEL_TOP, true);
    CreateChildren(oldParent, {&item});
    CreateChildren(item, {&grandchild});
    // The new parent is hidden and disabled before the move, while the moved items are still drawn
    // and enabled under the old one. Both inherited flags therefore have to change through the
    // move alone.
    newParent.SetVisible(false);
    newParent.SetEnable(false);
    log.clear();

    ASSERT_TRUE(item.SetParentItem(&newParent));

    EXPECT_EQ(item.GetParentItem(), &newParent);
    // The item arrives at the normal level, so it is placed below newTop although it came later.
    EXPECT_EQ(ChildrenOf(newParent), (std::vector<CItem*>{&item, &newTop}));
    EXPECT_TRUE(ChildrenOf(oldParent).empty());
    EXPECT_FALSE(item.IsDrawn());
    EXPECT_FALSE(grandchild.IsDrawn());
    EXPECT_FALSE(item.IsEnabledInherit());
    EXPECT_FALSE(grandchild.IsEnabledInherit());
    // The two flags are handled one after the other, each for the whole subtree: item and
    // grandchild first hear that they are no longer drawn, and only then that they are no longer
    // enabled.
    EXPECT_EQ(log,
              (std::vector<std::string>{"item:OnDrawableChanged", "grandchild:OnDrawableChanged",
                                        "item:OnChangeEnabledInherit", "grandchild:OnChangeEnabledInherit"}));
    ExpectSoundTree(m_base);
}

TEST_F(ItemTreeTest, ReparentingMovesThePopupDescendantBitWithThePopup) {
    CItem oldParent, newParent, holder, popup;
    CreateChildren(m_base, {&oldParent, &newParent});
    CreateChildren(oldParent, {&holder});
    CreateChildren(holder, {&popup});
    popup.SetPopup(true);
    ASSERT_TRUE(CItemsTestPeer::HasPopupDescendants(oldParent));

    // The popup itself is not moved; holder carries it along. The bit must disappear from the old
    // branch, appear in the new one and stay set on the base item, which is above both.
    ASSERT_TRUE(holder.SetParentItem(&newParent));

    EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(oldParent));
    EXPECT_TRUE(CItemsTestPeer::HasPopupDescendants(newParent));
    EXPECT_TRUE(CItemsTestPeer::HasPopupDescendants(holder));
    EXPECT_TRUE(CItemsTestPeer::HasPopupDescendants(m_base));
    // Once the only popup is an ordinary item again, the bit has to be cleared on each ancestor up
    // to the base.
    popup.SetPopup(false);
    for (CItem* item : {&newParent, &holder, &m_base})
        EXPECT_FALSE(CItemsTestPeer::HasPopupDescendants(*item));
}

// ---- names and searching --------------------------------------------------------------------

TEST_F(ItemTreeTest, RenamingMovesTheItemBetweenNameSets) {
    CItem item;
    item.SetName(L"old");
    CreateChildren(m_base, {&item});
    // The item is in the window when it is renamed, so the window's sets of names must change with
    // it. An empty name at the end takes the item out of its set without adding it under another
    // name.
    item.SetName(L"new");
    CItemPtrArray found;
    m_wnd.SearchItem(found, L"old", CString());
    EXPECT_EQ(found.GetSize(), 0);
    EXPECT_EQ(m_wnd.GetItemManager().GetItemsOfName(L"old"), nullptr) << "no empty set stays behind";
    m_wnd.SearchItem(found, L"new", CString());
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0], &item);
    item.SetName(CString());
    EXPECT_EQ(m_wnd.GetItemManager().GetItemsOfName(L"new"), nullptr);
}

// The tree of the search tests, children listed first to last:
//   base
//   ├── a "x"          (CItemDerived)
//   │   ├── a1 "x"
//   │   └── a2 "y"     (CItemDerivedAgain)
//   └── b "y"
//       └── b1 "x"     (CItemDerived)
class ItemSearchTest : public ItemWindowTest {
protected:
    // The names are given before the items are created, so the searches also depend on creation
    // entering an existing name into the window. The base class sets up the window and its root
    // first, because the children need them.
    void SetUp() override {
        ItemWindowTest::SetUp();
        a.SetName(L"x");
        a1.SetName(L"x");
        a2.SetName(L"y");
        b.SetName(L"y");
        b1.SetName(L"x");
        CreateChildren(m_base, {&a, &b});
        CreateChildren(a, {&a1, &a2});
        CreateChildren(b, {&b1});
    }
    CItem* Find(const std::string& tag) {
        // The two arrays belong together by position, so a new item must be added at the same
        // place in both. An unknown tag gives a null pointer.
        static const char* tags[] = {"a", "a1", "a2", "b", "b1"};
        CItem* items[] = {&a, &a1, &a2, &b, &b1};
        for (int i = 0; i < 5; ++i) {
            if (tag == tags[i]) return items[i];
        }
        return nullptr;
    }
    std::vector<CItem*> Items(std::initializer_list<const char*> tags) {
        std::vector<CItem*> items;
        for (const char* tag : tags) items.push_back(Find(tag));
        return items;
    }

    // Names and classes are spread so that they select different items: "x" is carried by a, a1
    // and b1, while CItemDerived covers a, b1 and, through its derived class, a2. Asking for both
    // leaves a and b1.
    CItemDerived a;
    CItem a1;
    CItemDerivedAgain a2;
    CItem b;
    CItemDerived b1;
};

TEST_F(ItemSearchTest, ArraySearchListsThisLevelTopmostFirstThenEachSubtree) {
    // Matches among the direct children come before those further down, and the subtrees are
    // searched from the topmost child on. For "x" that gives a first, then b1 from the subtree of
    // b, then a1 from that of a. A class name also matches derived classes.
    const struct {
        const wchar_t* name;
        const wchar_t* className;
        bool recursive;
        std::vector<const char*> expected;
    } cases[] = {
        {L"", L"", false, {"a", "b"}},  // array order
        {L"", L"", true, {"a", "b", "b1", "a1", "a2"}},
        {L"x", L"", false, {"a"}},
        {L"x", L"", true, {"a", "b1", "a1"}},
        {L"y", L"", true, {"b", "a2"}},
        {L"", L"CItemDerived", true, {"a", "b1", "a2"}},
        {L"x", L"CItemDerived", true, {"a", "b1"}},
        {L"", L"CItemDerivedAgain", true, {"a2"}},
        {L"", L"CItem", false, {"b", "a"}},  // a class name lists topmost first
        {L"z", L"", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "/" << c.className << "/" << c.recursive);
        CItemPtrArray found;
        m_base.SearchChildCItem(found, c.name, c.className, c.recursive);
        std::vector<CItem*> expected;
        for (const char* tag : c.expected) expected.push_back(Find(tag));
        std::vector<CItem*> got;
        for (INT_PTR i = 0; i < found.GetSize(); ++i) got.push_back(found[i]);
        EXPECT_EQ(got, expected);
    }
}

TEST_F(ItemSearchTest, SingleSearchPrefersADirectChild) {
    // A direct child wins over deeper matches, so "x" gives a and not b1. Without a recursive
    // search or any condition the topmost child b is returned, where the array search starts with
    // a.
    const struct {
        const wchar_t* name;
        const wchar_t* className;
        bool recursive;
        const char* expected;
    } cases[] = {
        {L"x", L"", true, "a"},
        {L"y", L"", true, "b"},
        {L"", L"CItemDerivedAgain", true, "a2"},
        {L"x", L"CItemDerived", false, "a"},
        {L"y", L"CItemDerived", true, "a2"},  // b fails the class; b's subtree has no match, a's has
        {L"z", L"", true, nullptr},
        {L"", L"", false, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "/" << c.className);
        EXPECT_EQ(m_base.SearchChildCItem(c.name, c.className, c.recursive),
                  c.expected ? Find(c.expected) : nullptr);
    }
}

TEST_F(ItemSearchTest, CachedSearchKeepsItsAnswerOnlyWhileItStillNamesALiveDescendant) {
    // The first call fills the cache for this item and this pair of name and class. The calls
    // after it change one thing at a time to see whether the answer is kept or searched again.
    CItem* found = m_base.SearchChildCItemCache(L"x", CString());
    EXPECT_EQ(found, &a);
    a.SetName(L"renamed");
    EXPECT_EQ(m_base.SearchChildCItemCache(L"x", CString()), &a) << "cached, even though the name changed";
    // Destroying a also takes its child a1 out of the tree, so b1 is the only item named "x" that
    // the new search can find.
    a.Destroy();
    EXPECT_EQ(m_base.SearchChildCItemCache(L"x", CString()), &b1) << "a destroyed item is searched again";

    // A cached item moved out of the searching item's subtree is not returned.
    EXPECT_EQ(b.SearchChildCItemCache(L"x", CString()), &b1);
    CItem elsewhere;
    CreateChildren(m_base, {&elsewhere});
    // b1 is still alive and still in the window, so checking only that the cached item exists
    // would return it. It is no longer below b, and b has no other child, so the answer is null.
    ASSERT_TRUE(b1.SetParentItem(&elsewhere));
    EXPECT_EQ(b.SearchChildCItemCache(L"x", CString()), nullptr);
}

TEST_F(ItemSearchTest, AncestryAndPopupDescendants) {
    EXPECT_TRUE(m_base.IsChildCItem(&a1, false));
    EXPECT_TRUE(a.IsChildCItem(&a2, false));
    EXPECT_FALSE(a.IsChildCItem(&b1, false));
    EXPECT_FALSE(a.IsChildCItem(&a, false));
    // The second argument decides whether an item counts as part of its own subtree; it changes
    // nothing for other pairs, as the next line shows for a child asked about its parent.
    EXPECT_TRUE(a.IsChildCItem(&a, true));
    EXPECT_FALSE(a1.IsChildCItem(&a, true));
    EXPECT_FALSE(a.IsChildCItem(nullptr, true));

    // The popups are made in the order a1, b1, a2. Read from the last entry and limited to the
    // subtree of a, the list gives a2 and then a1, while b1 is left out.
    a1.SetPopup(true);
    b1.SetPopup(true);
    a2.SetPopup(true);
    CItemPtrArray popups;
    popups.Add(&b);  // emptied first
    a.GetAllPopupChildCItem(popups);
    ASSERT_EQ(popups.GetSize(), 2);
    EXPECT_EQ(popups[0], &a2);  // the window's popup list from its last entry
    EXPECT_EQ(popups[1], &a1);
    m_base.GetAllPopupChildCItem(popups);
    EXPECT_EQ(popups.GetSize(), 3);
    CItem detached;
    // An item outside a window has no popup list to read, but the array handed in must still be
    // emptied and not keep the three entries from the call before.
    detached.GetAllPopupChildCItem(popups);
    EXPECT_EQ(popups.GetSize(), 0);
}

TEST_F(ItemSearchTest, WindowSearchByNameAndClass) {
    const struct {
        const wchar_t* name;
        const wchar_t* className;
        std::set<std::string> expected;
    } cases[] = {
        {L"", L"", {"base", "a", "a1", "a2", "b", "b1"}},
        {L"x", L"", {"a", "a1", "b1"}},
        {L"", L"CItemDerived", {"a", "a2", "b1"}},
        {L"y", L"CItemDerivedAgain", {"a2"}},
        {L"nobody", L"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "/" << c.className);
        CItemPtrArray found;
        found.Add(&a);  // emptied first
        m_wnd.SearchItem(found, c.name, c.className);
        // The results are collected in a set, because the order in which the window lists its
        // items is not part of this check.
        std::set<std::string> got;
        for (INT_PTR i = 0; i < found.GetSize(); ++i) {
            // The root is no member of this fixture's own five items and Find does not know it, so
            // it is recognised separately. A search without conditions must include it.
            if (found[i] == &m_base) {
                got.insert("base");
                continue;
            }
            for (const char* tag : {"a", "a1", "a2", "b", "b1"}) {
                if (Find(tag) == found[i]) got.insert(tag);
            }
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ItemClassNames, ChainFromCItemDownToTheClass) {
    CItem plain;
    CItemDerivedAgain derived;
    CStringArray names;
    // The old entry must be gone after the call, since GetClassNames replaces the contents and
    // does not add to them. The second call reuses the filled array for the same reason.
    names.Add(L"stale");
    plain.GetClassNames(&names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(L"CItem"));
    derived.GetClassNames(&names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[1], CString(L"CItemDerived"));
    EXPECT_EQ(names[2], CString(L"CItemDerivedAgain"));

    // An item answers to its own class and its bases, but not to classes derived from its own:
    // plain is no CItemDerived. Case counts, so "citem" is not found.
    const struct {
        const CItem* item;
        const wchar_t* name;
        bool exists;
    } cases[] = {
        {&plain, L"CItem", true},    {&plain, L"CItemDerived", false},
        {&derived, L"CItem", true},  {&derived, L"CItemDerived", true},
        {&derived, L"citem", false}, {&derived, L"CItemDerivedAgain", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.item->ExistClassName(c.name), c.exists) << c.name;

    // The full name carries the prefix "class ", the form Visual C++ gives to run-time type names.
    // The body is the same name without the prefix, and it is the form that the class name
    // searches compare with.
    EXPECT_STREQ(plain.GetTypeidName(), "class CItem");
    EXPECT_EQ(plain.GetTypeidNameBody(), CString(L"CItem"));
    EXPECT_EQ(derived.GetTypeidNameBody(), CString(L"CItemDerivedAgain"));
    EXPECT_EQ(CItemDerived::GetClassNameW(), CString(L"CItemDerived"));
}

}  // namespace
