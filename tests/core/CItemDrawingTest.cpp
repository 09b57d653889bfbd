// Drawing an item and its descendants into the window's off-screen bitmap:
// the order, what is skipped, and CItem's default frame.
#include "support/ItemTestSupport.h"

#include "core/CIIFontColor.h"
#include "core/CItemsTypeName.h"
#include "platform/CRDib.h"
#include "platform/CRDibTools.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using ItemDrawingTest = ItemWindowTest;

// The grey level of a pixel of the off-screen bitmap (its red channel).
int Red(CItemsWnd& wnd, int x, int y) {
    // A 24-bit bitmap stores its pixels as blue, green, red, so red is the third byte. Where there
    // is no pixel the result is -1, which cannot be mistaken for black.
    const BYTE* pixel = wnd.GetDibOffscreen()->GetpPixel24(x, y);
    return pixel ? pixel[2] : -1;
}

// Looks for ":OnDraw" anywhere in the entry, so OnDrawAfterChildDraw passes as well; tests that
// want only the first event filter again.
std::vector<std::string> DrawEvents(const CEventLog& log) {
    std::vector<std::string> draws;
    for (const std::string& entry : log) {
        if (entry.find(":OnDraw") != std::string::npos) draws.push_back(entry);
    }
    return draws;
}

TEST_F(ItemDrawingTest, ChildrenDrawBottomToTopBetweenTheParentsTwoDrawEvents) {
    CEventLog log;
    CRecordingItem parent("P", &log), k1("K1", &log), k2("K2", &log), k3("K3", &log), popup("popup", &log),
        hidden("hidden", &log), outside("outside", &log);
    CreateChildren(m_base, {&parent});
    // Children stack in the order they are created, so the first in the list is the lowest and is
    // drawn first.
    CreateChildren(parent, {&k1, &k2, &k3, &popup, &hidden, &outside});
    parent.SetRect(CRect(0, 0, 100, 100));
    // The popup and the hidden child get the same place as the drawn ones, inside the clip, so
    // only their state can keep them out.
    for (CItem* item : {&k1, &k2, &k3, &popup, &hidden}) item->SetRect(CRect(10, 10, 30, 30));
    outside.SetRect(CRect(60, 60, 90, 90));
    popup.SetPopup(true);
    hidden.SetVisible(false);

    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> draws;
    } cases[] = {
        {"created order",
         [] {},
         {"P:OnDraw", "K1:OnDraw", "K1:OnDrawAfterChildDraw", "K2:OnDraw", "K2:OnDrawAfterChildDraw",
          "K3:OnDraw", "K3:OnDrawAfterChildDraw", "P:OnDrawAfterChildDraw"}},
        {"K3 to the bottom level",
         [&] { k3.SetZOrderLevel(CItem::ZORDERLEVEL_BOTTOM, true); },
         {"P:OnDraw", "K3:OnDraw", "K3:OnDrawAfterChildDraw", "K1:OnDraw", "K1:OnDrawAfterChildDraw",
          "K2:OnDraw", "K2:OnDrawAfterChildDraw", "P:OnDrawAfterChildDraw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Cleared after the change, so that the log holds this paint's events and nothing the
        // restacking may have recorded.
        log.clear();
        // The clip leaves `outside` out; popups and hidden children are never drawn with their parent.
        CItemsTestPeer::Draw(parent, CRect(0, 0, 100, 100), CRect(0, 0, 50, 50));
        EXPECT_EQ(DrawEvents(log), c.draws);
    }
}

// The walk over the children passes over those that miss the clip without
// looking at them; when a child's drawing changes its siblings, the rest of
// the walk must still see each sibling as it now is.
TEST_F(ItemDrawingTest, AChildsDrawingThatChangesItsSiblingsIsSeenByTheRestOfTheWalk) {
    // Holds the children by pointer so that a case can delete one, or the parent, in the middle of
    // the paint. The log stands before them because they write to it for as long as they live.
    struct CTree {
        CItemsWnd* wnd = nullptr;
        CEventLog log;
        std::unique_ptr<CRecordingItem> parent, k1, k2, k3, outside, added;
    };
    const struct {
        const char* name;
        std::function<void(CTree&)> duringK1;  // what K1's drawing does
        // The expected events follow two rules. A child not yet reached is judged by its state
        // when the walk gets to it, so K3 put beneath K1 is still drawn, once, after K2. And once
        // the parent is gone, neither the remaining children nor the parent's closing event
        // follow.
        std::vector<std::string> draws;
    } cases[] = {
        {"nothing",
         [](CTree&) {},
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"moves a sibling into the clip",
         [](CTree& t) { t.outside->SetRect(CRect(40, 40, 45, 45)); },
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "K3:OnDraw", "outside:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"moves a sibling into the clip, then a hit test rebuilds the table",
         [](CTree& t) {
             // `outside` is the highest child, so when K1 is drawn the walk has yet to reach it
             // and must notice that it now meets the clip.
             t.outside->SetRect(CRect(40, 40, 45, 45));
             // The hit test brings the table of child rectangles up to date before the walk goes
             // on. The walk must still find out that the table is not the one it started with.
             t.wnd->CalcOnMouseItem(CPoint(41, 41));
         },
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "K3:OnDraw", "outside:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"destroys a sibling, then a hit test rebuilds the table",
         [](CTree& t) {
             // Removing K2 moves the entries above it down by one; a walk that kept counting by
             // the old places would pass over K3.
             t.k2->Destroy();
             t.wnd->CalcOnMouseItem(CPoint(41, 41));
         },
         {"P:OnDraw", "K1:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"moves a sibling out of the clip",
         [](CTree& t) { t.k3->SetRect(CRect(70, 70, 80, 80)); },
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"hides a sibling",
         [](CTree& t) { t.k2->SetVisible(false); },
         {"P:OnDraw", "K1:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"destroys a sibling",
         [](CTree& t) { t.k2->Destroy(); },
         {"P:OnDraw", "K1:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"deletes a sibling",
         [](CTree& t) { t.k2.reset(); },
         {"P:OnDraw", "K1:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"adds a sibling in the clip, drawn from the next paint on",
         [](CTree& t) {
             // The new item is kept in the tree struct because it has to outlive this lambda; it
             // is on top and in the clip, yet is not expected in this paint.
             t.added = std::make_unique<CRecordingItem>("added", &t.log);
             ASSERT_TRUE(t.added->Create(t.parent.get()));
             t.added->SetRect(CRect(10, 10, 20, 20));
         },
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"destroys a sibling and moves another into the clip",
         [](CTree& t) {
             // Two changes at once: the entries shift because of K2, and `outside` must still be
             // found at its new place and in its new rectangle.
             t.k2->Destroy();
             t.outside->SetRect(CRect(40, 40, 45, 45));
         },
         {"P:OnDraw", "K1:OnDraw", "K3:OnDraw", "outside:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"adds a sibling, a hit test rebuilds the table, and another moves into the clip",
         [](CTree& t) {
             // Three changes in turn: a child too new for this paint, a rebuilt table that
             // contains it, and then a move that makes that table out of date again. `outside`
             // must be drawn and `added` must not.
             t.added = std::make_unique<CRecordingItem>("added", &t.log);
             ASSERT_TRUE(t.added->Create(t.parent.get()));
             t.added->SetRect(CRect(10, 10, 20, 20));
             t.wnd->CalcOnMouseItem(CPoint(41, 41));
             t.outside->SetRect(CRect(40, 40, 45, 45));
         },
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "K3:OnDraw", "outside:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"restacks a sibling under itself",
         [](CTree& t) { t.k3->SetZOrderBottom(); },
         {"P:OnDraw", "K1:OnDraw", "K2:OnDraw", "K3:OnDraw", "P:OnDrawAfterChildDraw"}},
        {"destroys the parent", [](CTree& t) { t.parent->Destroy(); }, {"P:OnDraw", "K1:OnDraw"}},
        {"deletes the parent", [](CTree& t) { t.parent.reset(); }, {"P:OnDraw", "K1:OnDraw"}},
    };
    // With fillers below them (out of the clip) the walk finds the children
    // through the table's order rather than over every entry.
    for (const int fillerCount : {0, 40})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " over " << fillerCount << " fillers");
            CTree t;
            t.wnd = &m_wnd;
            // Pairs each pointer's address with its tag, so one loop can create the five recording
            // items.
            for (auto [item, tag] : {std::pair{&t.parent, "P"},
                                     {&t.k1, "K1"},
                                     {&t.k2, "K2"},
                                     {&t.k3, "K3"},
                                     {&t.outside, "outside"}})
                *item = std::make_unique<CRecordingItem>(tag, &t.log);
            CreateChildren(m_base, {t.parent.get()});
            std::vector<std::unique_ptr<CItem>> fillers;
            for (int i = 0; i < fillerCount; ++i) {
                fillers.push_back(std::make_unique<CItem>());
                CreateChildren(*t.parent, {fillers.back().get()});
                // One-pixel items at x from 52 to 91 and y = 95, beyond the clip that ends at 50.
                // Created before K1, they lie below it, and as plain items they write nothing to
                // the log.
                fillers.back()->SetRect(CRect(CPoint(52 + i, 95), CSize(1, 1)));
            }
            CreateChildren(*t.parent, {t.k1.get(), t.k2.get(), t.k3.get(), t.outside.get()});
            t.parent->SetRect(CRect(0, 0, 100, 100));
            for (CItem* item : {t.k1.get(), t.k2.get(), t.k3.get()}) item->SetRect(CRect(10, 10, 30, 30));
            t.outside->SetRect(CRect(60, 60, 90, 90));
            // Set only after the tree is complete, and limited to the exact "OnDraw", so the
            // change happens once and not again at K1's closing event.
            t.k1->m_action = [&](const std::string& event) {
                if (event == "OnDraw") c.duringK1(t);
            };
            // In the last two cases the parent is destroyed or deleted inside this call, so the
            // call must get to its end without its own item.
            CItemsTestPeer::Draw(*t.parent, CRect(0, 0, 100, 100), CRect(0, 0, 50, 50));
            std::vector<std::string> draws;  // each child's OnDraw, between the parent's two events
            for (const std::string& entry : t.log) {
                // Compares the last seven characters, the length of ":OnDraw"; this keeps out the
                // children's OnDrawAfterChildDraw, which a plain search would also match.
                const bool own = entry.size() > 7 && entry.compare(entry.size() - 7, 7, ":OnDraw") == 0;
                if (own || entry == "P:OnDrawAfterChildDraw") draws.push_back(entry);
            }
            EXPECT_EQ(draws, c.draws);
            if (t.k1) t.k1->m_action = nullptr;
            // Children go before their parent, from the top of the stack down. Those a case has
            // already deleted, or never made, are null, and resetting them does nothing.
            for (auto* item : {&t.added, &t.outside, &t.k3, &t.k2, &t.k1}) item->reset();
            fillers.clear();
            t.parent.reset();
        }
}

// Among many children piled at random, moved and restacked, a paint of any
// clip draws exactly the visible children that meet it, lowest first.
TEST_F(ItemDrawingTest, AmongManyChildrenThoseMeetingTheClipAreDrawnInStackingOrder) {
    constexpr int kChildren = 300;
    CEventLog log;
    CItem parent;
    CreateChildren(m_base, {&parent});
    parent.SetRect(CRect(0, 0, 400, 300));
    std::vector<std::unique_ptr<CRecordingItem>> children;
    CItemPtrArray block;
    for (int i = 0; i < kChildren; ++i) {
        children.push_back(std::make_unique<CRecordingItem>("c" + std::to_string(i), &log));
        block.Add(children.back().get());
    }
    // Creates the whole block in one call, in array order, so the children start out stacked by
    // their index.
    ASSERT_TRUE(parent.CreateChildItems(block));
    // A fixed seed gives the same sequence on each run, so a failure in a given round can be
    // repeated.
    std::mt19937 random(5);
    // Positions from -20 and sizes from 0 give children that stick out of the parent and some that
    // are empty, which no clip can meet.
    std::uniform_int_distribution<int> at(-20, 400), size(0, 80), child(0, kChildren - 1);
    const auto randomRect = [&] {
        return CRect(CPoint(at(random), at(random)), CSize(size(random), size(random)));
    };
    for (auto& item : children) item->SetRect(randomRect());
    for (int round = 0; round < 100; ++round) {
        CRecordingItem& changed = *children[child(random)];
        if (round % 3 == 0) changed.SetRect(randomRect());
        // The remainder keeps its sign, so the places asked for run from -20 to 39, negative ones
        // included.
        if (round % 3 == 1) changed.SetZOrder(at(random) % 40);
        // Independent of the two changes above: round 0 both moves and toggles a child, while
        // round 2 changes nothing and only paints with another clip.
        if (round % 7 == 0) changed.SetVisible(!changed.IsVisible());
        const CRect clip = randomRect();
        std::vector<std::string> expected;
        // Read after the change, straight from the parent's list, so its order is the stacking
        // order that the paint must follow.
        const CItemPtrArray& now = parent.GetChildItems();
        for (INT_PTR i = 0; i < now.GetSize(); ++i) {
            CRect meets;
            // IntersectRect reports false for an empty result, so neither edges that only touch
            // nor rectangles without area count as meeting the clip.
            if (now[i]->IsVisible() && meets.IntersectRect(now[i]->GetRect(), clip))
                expected.push_back(static_cast<CRecordingItem*>(now[i])->m_tag + ":OnDraw");
        }
        log.clear();
        // The parent lies at the origin, so the children's rectangles and the clip use the same
        // coordinates and can be compared without an offset.
        CItemsTestPeer::Draw(parent, CRect(0, 0, 400, 300), clip);
        std::vector<std::string> drawn;
        for (const std::string& entry : DrawEvents(log)) {
            if (entry.size() > 7 && entry.compare(entry.size() - 7, 7, ":OnDraw") == 0)
                drawn.push_back(entry);
        }
        ASSERT_EQ(drawn, expected) << "round " << round;
    }
    // Detaches the children while their objects still exist.
    parent.Destroy();
}

// Children standing in a row or a column are drawn by finding where the clip
// begins among them; whatever the arrangement, exactly the children that meet
// the clip are drawn, in their order.
TEST_F(ItemDrawingTest, ExactlyTheChildrenMeetingTheClipAreDrawnInEveryArrangement) {
    // Some arrangements are sorted along an axis, others break that order. In the row with gaps,
    // children come in pairs with the same left edge: 4 spans 24 to 29 and 5 spans 24 to 30. The
    // wide child 9 starts left of the row it covers, so a search by left edge alone would miss it.
    const struct {
        const char* name;
        std::function<CRect(int)> place;  // child n of 10
    } arrangements[] = {
        {"row", [](int n) { return CRect(10 * n, 0, 10 * n + 10, 20); }},
        {"column", [](int n) { return CRect(0, 10 * n, 20, 10 * n + 10); }},
        {"row right to left", [](int n) { return CRect(90 - 10 * n, 0, 100 - 10 * n, 20); }},
        {"row with gaps and equal edges", [](int n) { return CRect(12 * (n / 2), 0, 12 * (n / 2) + 5 + n % 2, 9); }},
        {"row under one wide child", [](int n) { return n == 9 ? CRect(0, 0, 100, 20) : CRect(10 * n, 0, 10 * n + 10, 20); }},
        {"staircase", [](int n) { return CRect(10 * n, 10 * n, 10 * n + 15, 10 * n + 15); }},
        {"scattered", [](int n) { return CRect((n * 37) % 90, (n * 53) % 90, (n * 37) % 90 + 10, (n * 53) % 90 + 10); }},
    };
    // Slices across each axis, a single pixel, a corner, everything, and one that only touches the
    // parent's corner. In the plain row, the slice from 25 to 47 meets children 2, 3 and 4.
    const CRect clips[] = {CRect(0, 0, 100, 100), CRect(25, 0, 47, 100), CRect(0, 25, 100, 47), CRect(35, 35, 36, 36),
                           CRect(95, 95, 100, 100), CRect(-50, -50, 0, 0)};
    for (const auto& arrangement : arrangements) {
        CEventLog log;
        CRecordingItem parent("P", &log);
        std::vector<std::unique_ptr<CRecordingItem>> children;
        CreateChildren(m_base, {&parent});
        parent.SetRect(CRect(0, 0, 100, 100));
        for (int n = 0; n < 10; ++n) {
            children.push_back(std::make_unique<CRecordingItem>("K" + std::to_string(n), &log));
            CreateChildren(parent, {children.back().get()});
            children.back()->SetRect(arrangement.place(n));
        }
        for (const CRect& clip : clips) {
            SCOPED_TRACE(testing::Message() << arrangement.name << ", clip " << clip.left << "," << clip.top << ","
                                            << clip.right << "," << clip.bottom);
            // The parent is drawn even when no child meets the clip, as with the single pixel at
            // (35, 35), which lies below the 20-pixel-high row.
            std::vector<std::string> expected{"P:OnDraw"};
            for (int n = 0; n < 10; ++n) {
                CRect meet;
                if (meet.IntersectRect(arrangement.place(n), clip)) expected.push_back("K" + std::to_string(n) + ":OnDraw");
            }
            log.clear();
            CRect parentClip;
            // A paint comes to an item only with the part of the clip inside it. The clip that
            // ends at (0, 0) has none, so it is skipped.
            if (!parentClip.IntersectRect(clip, CRect(0, 0, 100, 100))) continue;
            CItemsTestPeer::Draw(parent, CRect(0, 0, 100, 100), parentClip);
            std::vector<std::string> draws;
            for (const std::string& entry : DrawEvents(log))
                if (entry.find("AfterChildDraw") == std::string::npos) draws.push_back(entry);
            EXPECT_EQ(draws, expected);
        }
        children.clear();
    }
}

TEST_F(ItemDrawingTest, DefaultFrameUsesTheTextColourAndHalfTheDepthWhenDisabled) {
    // Without the base item's own frame, only the tested item leaves anything but black. The base
    // still supplies the text colour, which the item does not set itself.
    m_base.SetDefaultDrawEnable(false);
    m_base.SetTextColor(RGB(200, 200, 200));
    CItem item;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(10, 10, 20, 20));
    ASSERT_TRUE(item.IsDefaultDrawEnable());

    const struct {
        const char* name;
        bool enabled, defaultDraw;
        int depth;
        // Half of 200 is 100, whether the half comes from being disabled or from a depth of 64;
        // the checks allow 1 for rounding.
        int edge;  // the frame's red level over black
    } cases[] = {
        {"enabled", true, true, -1, 200},
        {"disabled", false, true, -1, 100},
        {"half depth", true, true, 64, 100},
        {"off", true, false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        item.SetEnable(c.enabled);
        item.SetDefaultDrawEnable(c.defaultDraw);
        item.SetColorDepth(c.depth, false);
        CItemsTestPeer::Draw(m_base, CRect(0, 0, 400, 300), CRect(0, 0, 400, 300));
        EXPECT_NEAR(Red(m_wnd, 10, 10), c.edge, 1);
        // The right edge, 20, is exclusive, so the frame's last column is 19. With the corner at
        // (10, 10), this samples two sides of the frame.
        EXPECT_NEAR(Red(m_wnd, 19, 15), c.edge, 1);
        EXPECT_EQ(Red(m_wnd, 15, 15), 0) << "a frame, not a fill";
        EXPECT_EQ(Red(m_wnd, 9, 9), 0);
        // Clear the bitmap for the next case.
        std::fill_n(m_wnd.GetDibOffscreen()->GetpBits(),
                    m_wnd.GetDibOffscreen()->GetLineBytes() * m_wnd.GetDibOffscreen()->GetSize().cy, BYTE{0});
    }
}

// Marks the item's top-left corner, where the default frame passes.
class CCornerModule : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CCornerModule)
public:
    explicit CCornerModule(CItem* item) : CItemHookModule(item) {}
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        // Covers the 3 x 3 corner with a colour unlike fill and frame, so the picture shows
        // whether it was drawn after the fill and before the frame.
        CRDibTools::DrawBoxFill(dib, CRect(rect.left, rect.top, rect.left + 3, rect.top + 3), RGB(1, 250, 3),
                                1.0f, clip);
    }
};

// Fills itself in one call, or as the fill and CItem's drawing written out.
class CFilledItem : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        const COLORREF fill = RGB(30, 60, 220);
        // Both ways must give the same picture: the single call, or a fill at the item's own
        // colour depth followed by CItem's drawing, which also brings in the modules and the
        // frame.
        if (m_oneCall) {
            DrawFillAndDefault(dib, rect, clip, fill);
            return;
        }
        CRDibTools::DrawBoxFill(dib, rect, fill, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, rect, clip);
    }
    bool m_oneCall = true;
};

TEST_F(ItemDrawingTest, AFillWithTheDefaultDrawingIsTheFillAndThenCItemsDrawing) {
    m_base.SetDefaultDrawEnable(false);
    // The three channels differ, here and in the fill, so a mix-up of channels would show in the
    // byte comparison.
    m_base.SetTextColor(RGB(200, 180, 160));
    const CRect all(0, 0, 400, 300);
    // The defaults describe a plain enabled item, and each row states only what differs. The last
    // clip, 15 to 60 by 12 to 18, cuts off the frame's top, bottom and left side and leaves part
    // of the right one.
    const struct {
        const char* name;
        bool enabled = true, defaultDraw = true, module = false;
        int depth = -1;
        CRect clip = CRect(0, 0, 400, 300);
    } cases[] = {
        {"plain"},
        {"disabled", false},
        {"without the default frame", true, false},
        {"with a module drawing between fill and frame", true, true, true},
        {"at half depth", true, true, false, 64},
        {"clipped through the frame", true, true, false, -1, CRect(15, 12, 60, 18)},
    };
    // Held for the whole test, which works only because nothing below resizes the base item, and
    // with it the bitmap.
    CRDib& dib = *m_wnd.GetDibOffscreen();
    // One operand is widened before the multiplication, so the product is computed as size_t.
    const size_t size = static_cast<size_t>(dib.GetLineBytes()) * dib.GetSize().cy;
    // The bitmap after one paint of the item's way of drawing, from black.
    auto paint = [&](CFilledItem& item, bool oneCall, const CRect& clip) {
        // At half depth the result depends on what lies underneath, so both ways must start from
        // the same black.
        std::fill_n(dib.GetpBits(), size, BYTE{0});
        item.m_oneCall = oneCall;
        CItemsTestPeer::Draw(m_base, all, clip);
        // Returns a copy, since the next paint overwrites the bitmap's own bytes.
        return std::vector<BYTE>(dib.GetpBits(), dib.GetpBits() + size);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilledItem item;
        CreateChildren(m_base, {&item});
        item.SetRect(CRect(10, 10, 30, 20));
        item.SetEnable(c.enabled);
        item.SetDefaultDrawEnable(c.defaultDraw);
        item.SetColorDepth(c.depth, false);
        if (c.module) CCornerModule::CreateModuleR(&item);
        const std::vector<BYTE> oneCall = paint(item, true, c.clip);
        // Compared byte for byte with no tolerance: the single call must round just as the two
        // separate steps do.
        EXPECT_EQ(oneCall, paint(item, false, c.clip));
        // Two blank pictures would be equal too; this makes sure the comparison was about
        // something.
        EXPECT_NE(oneCall, std::vector<BYTE>(size, 0)) << "something was drawn";
        item.Destroy();
    }
}

// Reads its colour depth and text colour as it is drawn, after doing what
// its test asks.
class CReadingItem : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        // The change comes before the two reads, so the item that makes it must already see its
        // effect.
        if (m_duringDraw) m_duringDraw();
        m_depthRead = GetColorDepth();
        m_colourRead = GetTextColor();
        CItem::OnDraw(dib, rect, clip);
    }
    std::function<void()> m_duringDraw;
    // Values no case expects, so an item that was never drawn fails the checks instead of passing
    // by chance.
    int m_depthRead = -1;
    COLORREF m_colourRead = CLR_INVALID;
};

// A paint hands each item what it inherits; a change made while it runs is
// read at once, by the item that made it and by the items drawn after it.
TEST_F(ItemDrawingTest, WhatItemsInheritChangedDuringAPaintIsReadAtOnce) {
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    struct CTree {
        CReadingItem parent, first, grandchild, second, other;
    };
    const struct {
        const char* name;
        std::function<void(CTree&)> duringFirst;  // what the first child's drawing does
        // A depth set on the item itself replaces the one handed down: with 20 under a parent at
        // 100, `first` and its grandchild read 20, while `second` still reads 100. Moved under
        // `other` in mid-paint, the same two read 60 and red, and `second` is not affected.
        int first, grandchild, second;            // the depths read
        COLORREF firstColour, grandchildColour, secondColour;
        // Used by the last row alone: the parent starts out red, and once its colours are removed
        // the items fall back to the base item's white.
        COLORREF parentOwn = CLR_INVALID;  // the parent's own text colour, if any
    } cases[] = {
        {"nothing", [](CTree&) {}, 100, 100, 100, white, white, white},
        {"its parent's depth", [](CTree& t) { t.parent.SetColorDepth(40, false); }, 40, 40, 40, white, white,
         white},
        {"its own depth", [](CTree& t) { t.first.SetColorDepth(20, false); }, 20, 20, 100, white, white, white},
        {"its parent's text colour", [](CTree& t) { t.parent.SetTextColor(red); }, 100, 100, 100, red, red, red},
        {"its own text colour", [&](CTree& t) { t.first.SetTextColor(blue); }, 100, 100, 100, blue, blue, white},
        {"its parent", [](CTree& t) { t.first.SetParentItem(&t.other); }, 60, 60, 100, red, red, white},
        {"its parent's own colours removed",
         [](CTree& t) { t.parent.DeleteAttachModule(CItemsTypeName::Of<CIIFontColor>()); }, 100, 100, 100, white,
         white, white, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTree t;
        CreateChildren(m_base, {&t.parent, &t.other});
        // `first` stands below `second` and so is drawn before it; this makes `second` the witness
        // for items drawn after the change.
        CreateChildren(t.parent, {&t.first, &t.second});
        CreateChildren(t.first, {&t.grandchild});
        for (CItem* item : {&t.parent, &t.other}) item->SetRect(CRect(0, 0, 100, 100));
        for (CItem* item : {&t.first, &t.second, &t.grandchild}) item->SetRect(CRect(0, 0, 50, 50));
        m_base.SetTextColor(white);
        t.parent.SetColorDepth(100, false);
        t.other.SetColorDepth(60, false);
        t.other.SetTextColor(red);
        if (c.parentOwn != CLR_INVALID) t.parent.SetTextColor(c.parentOwn);
        t.first.m_duringDraw = [&] { c.duringFirst(t); };
        // Starts from the base item, so that the values are handed down through the tree within a
        // single paint.
        CItemsTestPeer::Draw(m_base, CRect(0, 0, 400, 300), CRect(0, 0, 400, 300));
        EXPECT_EQ(t.first.m_depthRead, c.first);
        EXPECT_EQ(t.grandchild.m_depthRead, c.grandchild);
        EXPECT_EQ(t.second.m_depthRead, c.second);
        EXPECT_EQ(t.first.m_colourRead, c.firstColour);
        EXPECT_EQ(t.grandchild.m_colourRead, c.grandchildColour);
        EXPECT_EQ(t.second.m_colourRead, c.secondColour);
        t.parent.Destroy();
        // Destroyed as well because one case leaves `first` and its grandchild under `other`.
        t.other.Destroy();
    }
}

// The window draws a popup after the tree, outside its parent's walk: the
// popup and its children still read what the popup's ancestors hand down.
TEST_F(ItemDrawingTest, APopupAndItsChildrenReadWhatThePopupsAncestorsHaveThemInherit) {
    // Popups are left out of their parent's drawing, so this needs a real paint of a shown window
    // rather than a direct Draw call.
    m_wnd.ShowWindow(SW_SHOW);
    CItem holder;
    CReadingItem popup, child;
    CreateChildren(m_base, {&holder});
    holder.SetRect(CRect(0, 0, 100, 100));
    // Set on the holder only; the popup and its child have no values of their own and can get
    // these only from above.
    holder.SetColorDepth(50, false);
    holder.SetTextColor(RGB(0, 200, 0));
    CreateChildren(holder, {&popup});
    popup.SetRect(CRect(10, 10, 60, 60));
    popup.SetPopup(true);
    CreateChildren(popup, {&child});
    child.SetRect(CRect(0, 0, 20, 20));
    harness.PumpUntilIdle();
    for (const CReadingItem* item : {&popup, &child}) {
        EXPECT_EQ(item->m_depthRead, 50);
        EXPECT_EQ(item->m_colourRead, RGB(0, 200, 0));
    }
    holder.Destroy();
}

TEST_F(ItemDrawingTest, HiddenOrDetachedItemsInvalidateNothing) {
    CItem item, detached;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(10, 10, 20, 20));
    item.SetVisible(false);
    // Hiding the item may itself have invalidated its old place, so the list is emptied before the
    // calls being tested.
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.UpdateItem(true);
    detached.UpdateItem(false);
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0);
    item.SetVisible(true);
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.UpdateItemRect(CRect(2, 2, 4, 4), false);
    ASSERT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    // The rectangle passed is relative to the item: (2, 2) to (4, 4), moved by the item's corner
    // at (10, 10), gives (12, 12) to (14, 14).
    EXPECT_EQ(m_wnd.GetRenewalRects()[0], CRect(12, 12, 14, 14));
}

TEST_F(ItemDrawingTest, TransparentItemWithoutChildrenInvalidatesNothing) {
    CItem item, a, b;
    CreateChildren(m_base, {&item});
    item.SetRect(CRect(0, 0, 100, 100));
    // Such an item adds no area of its own; what it invalidates comes from its children, so
    // without any there is nothing.
    item.SetAlwaysTransparent(true);
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.UpdateItem(false);
    EXPECT_EQ(m_wnd.GetRenewalRects().GetSize(), 0);
    CreateChildren(item, {&a, &b});
    a.SetRect(CRect(10, 10, 30, 30));
    b.SetRect(CRect(20, 20, 40, 40));
    // Creating and placing the two children may invalidate areas as well, and these must not count
    // towards the single one expected.
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    item.UpdateItem(false);
    ASSERT_EQ(m_wnd.GetRenewalRects().GetSize(), 1);
    // 10 to 30 and 20 to 40 join into 10 to 40 on both axes; the item lies at the origin, so no
    // offset is added.
    EXPECT_EQ(m_wnd.GetRenewalRects()[0], CRect(10, 10, 40, 40)) << "the union of one area per child";
}

}  // namespace
