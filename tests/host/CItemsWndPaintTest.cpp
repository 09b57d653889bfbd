// The painting pipeline: the renewal list's invariants, scaled invalidation,
// deferred painting, the draw hook, popups, and - the strongest check - that
// incremental repaints of random trees under random changes leave the same
// pixels on the window's surface as a full repaint, at several scale rates.
#include "support/ItemTestSupport.h"
#include "host/CItemsRenewalRectSettingOptimizer.h"
#include "platform/CRDibTools.h"

#include <random>

namespace {

using winapi::harness::HeadlessHarness;
using winapi::harness::Picture;

// IntersectRect returns FALSE for an empty intersection. Right and bottom edges are exclusive, so
// rects that only touch do not overlap, such as (0,0)-(10,10) and (10,0)-(20,10).
bool Overlap(const CRect& a, const CRect& b) {
    CRect common;
    return common.IntersectRect(a, b) != FALSE;
}

// ---- the renewal rectangles -------------------------------------------------

TEST(RenewalRectOptimizerTest, MergesOverlapsAndKeepsAtMostFiveDisjointRects) {
    // In the last row four pairs of the first five tie, each with a union of 110 by 10 or 10 by
    // 110, so the first pair in the list is taken. Its union (0,0)-(110,10) goes to the end and
    // contains the sixth rect, (11,0)-(21,10), which disappears in it: six additions leave four
    // rects.
    const struct {
        const char* name;
        std::vector<CRect> added;
        std::vector<CRect> expected;
    } cases[] = {
        {"overlapping pair becomes its union", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        {"touching rects stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"a union that meets a third merges again",
         {{0, 0, 10, 10}, {30, 0, 40, 10}, {8, 0, 32, 5}},
         {{0, 0, 40, 10}}},
        {"a sixth disjoint rect merges the cheapest pair",
         {{0, 0, 10, 10},
          {100, 0, 110, 10},
          {200, 0, 210, 10},
          {300, 0, 310, 10},
          {0, 100, 10, 110},
          {11, 0, 21, 10}},
         // Only the first five compete: the first pair of the cheapest cost
         // merges, and its union then swallows the sixth.
         {{200, 0, 210, 10}, {300, 0, 310, 10}, {0, 100, 10, 110}, {0, 0, 110, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CItemsRenewalRectSettingOptimizer optimizer;
        CArray<CRect, CRect> rects;
        for (const CRect& r : c.added) optimizer.AddRenewalRect(rects, r, 5);
        ASSERT_EQ(rects.GetSize(), static_cast<INT_PTR>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(rects[i], c.expected[i]) << i;
    }
}

TEST(RenewalRectOptimizerTest, HugeRectsStillMergeAPair) {
    // Five rects whose areas add up far past 32 bits.
    CItemsRenewalRectSettingOptimizer optimizer;
    // One area is 300000 squared, or 90 billion, against about 4.3 billion for 32 bits. Gaps of
    // 100000 keep the six rects disjoint, so only the limit of 5 can force a merge, and a cost
    // that overflowed could fail to find a pair.
    CArray<CRect, CRect> rects;
    for (int i = 0; i < 6; ++i) {
        const int left = i * 400000;
        optimizer.AddRenewalRect(rects, CRect(left, 0, left + 300000, 300000), 5);
    }
    EXPECT_EQ(rects.GetSize(), 5);
}

TEST(RenewalRectOptimizerTest, RandomAdditionsKeepTheInvariantsAndCoverEveryArea) {
    std::mt19937 random(4711);
    for (int round = 0; round < 200; ++round) {
        CItemsRenewalRectSettingOptimizer optimizer;
        CArray<CRect, CRect> rects;
        std::vector<CRect> added;
        for (int n = 0; n < 30; ++n) {
            const int x = static_cast<int>(random() % 500), y = static_cast<int>(random() % 400);
            const CRect r(x, y, x + 1 + static_cast<int>(random() % 60),
                          y + 1 + static_cast<int>(random() % 60));
            added.push_back(r);
            optimizer.AddRenewalRect(rects, r, 5);
            ASSERT_LE(rects.GetSize(), 5);
            for (INT_PTR i = 0; i < rects.GetSize(); ++i)
                for (INT_PTR j = i + 1; j < rects.GetSize(); ++j)
                    ASSERT_FALSE(Overlap(rects[i], rects[j])) << round << "/" << n;
            // All areas added so far are looked at again after each addition, since a later merge
            // could lose ground that was covered before. Points are sampled every 7 pixels from an
            // area's top-left corner.
            for (const CRect& area : added) {
                // Every pixel of every area added lies in some rect.
                for (int py = area.top; py < area.bottom; py += 7)
                    for (int px = area.left; px < area.right; px += 7) {
                        bool covered = false;
                        for (INT_PTR i = 0; i < rects.GetSize() && !covered; ++i)
                            covered = rects[i].PtInRect(CPoint(px, py)) != FALSE;
                        ASSERT_TRUE(covered) << px << "," << py;
                    }
            }
        }
    }
}

// ---- items that paint -----------------------------------------------------------

// Fills its area with its colour at its opacity, then draws as CItem does.
class CFillItem : public CItem {
public:
    explicit CFillItem(COLORREF colour = RGB(200, 200, 200), float opacity = 1.0f)
        : m_colour(colour), m_opacity(opacity) {}
    // Counts the call and keeps the clip for the tests, then fills within that clip. The fill
    // comes before CItem's own drawing, so whatever CItem draws ends up on top of it.
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        ++m_draws;
        m_lastClip = clip;
        CRDibTools::DrawBoxFill(dib, itemRect, m_colour, m_opacity, clip);
        CItem::OnDraw(dib, itemRect, clip);
    }
    void SetColour(COLORREF colour) {
        m_colour = colour;
        UpdateItem(false);
    }
    COLORREF m_colour;
    float m_opacity;
    int m_draws = 0;
    CRect m_lastClip;
};

// A shown host window whose base item fills it; optionally scaled from a
// design size of 160 by 120.
class PaintWindow {
public:
    PaintWindow(HeadlessHarness& harness, double rate) : m_harness(harness), m_base(RGB(255, 255, 255)) {
        const CSize design(160, 120);
        const int width = static_cast<int>(design.cx * rate), height = static_cast<int>(design.cy * rate);
        m_wnd.Create(nullptr, CRect(0, 0, width, height), WS_POPUP | WS_VISIBLE, 0);
        // The window has the scaled size while the base item keeps the design size: at 1.5 a
        // window of 240 by 180 shows a base of 160 by 120. These settings come after the window
        // was created, so a WM_SIZE with the final size is sent by hand once the base item exists.
        if (rate != 1.0) {
            m_wnd.SetScalable(true);
            m_wnd.SetFixedSize(design);
        }
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(CPoint(0, 0), design));
        ::SendMessageW(m_wnd.GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
        m_harness.PumpUntilIdle();
    }
    // The base item goes before the window it was created in. A test has to be done with its own
    // items by now; those declared after the PaintWindow go out of scope earlier.
    ~PaintWindow() {
        m_base.Destroy();
        m_wnd.DestroyWindow();
    }
    HWND Hwnd() const { return m_wnd.GetSafeHwnd(); }
    Picture Surface() const { return HeadlessHarness::SurfacePicture(Hwnd()); }
    // Copies the unscaled offscreen bitmap, whole rows with their padding, so a later paint cannot
    // change the copy. Surface gives the scaled pixels of the window, so the two together tell an
    // error in drawing from an error in copying to the screen.
    std::vector<BYTE> Bitmap() const {
        const CRDib* dib = m_wnd.GetDibOffscreen();
        const BYTE* bits = dib->GetpBits();
        return std::vector<BYTE>(bits, bits + dib->GetLineBytes() * dib->GetSize().cy);
    }
    void Repaint() { m_harness.PumpUntilIdle(); }
    void FullRepaint() {
        // The base item covers the whole bitmap, so updating it redraws everything, whatever the
        // renewal list held.
        m_base.UpdateItem(false);
        m_harness.PumpUntilIdle();
    }

    HeadlessHarness& m_harness;
    CItemsWnd m_wnd;
    CFillItem m_base;
};

// ---- incremental repaints equal a full repaint ------------------------------------

class IncrementalPaintTest : public winapi::harness::HeadlessTest,
                             public ::testing::WithParamInterface<double> {};

// For 12 seeds a random tree of 14 items is built, changed in 8 batches with a paint after each,
// and then compared with a full repaint of the same state. The incremental pictures are taken
// first, as the full repaint would cover up leftover pixels.
TEST_P(IncrementalPaintTest, RandomTreesAndChangesPaintAsAFullRepaint) {
    const double rate = GetParam();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        PaintWindow window(harness, rate);
        ASSERT_DOUBLE_EQ(window.m_wnd.GetScaleRateX(), rate);
        std::vector<std::unique_ptr<CFillItem>> items;
        // Each new item joins the candidates, so later ones may nest under it, including under
        // popups and transparent items.
        std::vector<CItem*> parents{&window.m_base};
        for (int n = 0; n < 14; ++n) {
            // About one item in three is half transparent. Drawing it again without first
            // redrawing what lies beneath would change the blend, so such items reveal a partial
            // repaint that starts too high in the tree.
            const float opacity = pick(3) == 0 ? 0.5f : 1.0f;
            auto item = std::make_unique<CFillItem>(RGB(pick(256), pick(256), pick(256)), opacity);
            item->SetDefaultDrawEnable(pick(2) == 0);
            CItem* parent = parents[pick(static_cast<int>(parents.size()))];
            ASSERT_TRUE(item->Create(parent));
            // Partly outside the parent now and then.
            item->SetRect(CRect(CPoint(pick(150) - 20, pick(110) - 20), CSize(10 + pick(70), 10 + pick(60))));
            if (pick(6) == 0) item->SetPopup(true);
            if (pick(7) == 0) item->SetAlwaysTransparent(true);
            parents.push_back(item.get());
            items.push_back(std::move(item));
        }
        window.FullRepaint();
        for (int batch = 0; batch < 8; ++batch) {
            // The bound is drawn anew each time the condition is tested. The first change always
            // runs, because the bound is at least 1; a fourth needs pick(4) to give 3, and a fifth
            // cannot happen. Taking the call out of the loop would change the random sequence of
            // every seed.
            for (int change = 0; change < 1 + pick(4); ++change) {
                CFillItem& item = *items[pick(static_cast<int>(items.size()))];
                switch (pick(6)) {
                    case 0:
                        item.SetRect(CRect(CPoint(pick(150) - 20, pick(110) - 20), item.GetSize()));
                        break;
                    case 1:
                        item.SetSize(CSize(5 + pick(80), 5 + pick(70)));
                        break;
                    case 2:
                        item.SetVisible(!item.IsVisible());
                        break;
                    case 3:
                        item.SetColour(RGB(pick(256), pick(256), pick(256)));
                        break;
                    case 4:
                        // This call comes before the flip, so it still finds the item in the state
                        // that is on the screen.
                        item.UpdateItemAllPopupChildItem();
                        item.SetPopup(!item.IsPopup());
                        break;
                    default:
                        item.SetZOrderLevel(pick(2) ? CItem::ZORDERLEVEL_TOP : CItem::ZORDERLEVEL_NORMAL,
                                            true);
                        item.UpdateItem(false);
                        break;
                }
            }
            window.Repaint();
            ASSERT_LE(window.m_wnd.GetRenewalRects().GetSize(), 0) << "a paint empties the list";
        }
        const Picture incremental = window.Surface();
        const std::vector<BYTE> incrementalBitmap = window.Bitmap();
        window.FullRepaint();
        const Picture full = window.Surface();
        ASSERT_EQ(incremental.width, full.width);
        ASSERT_EQ(incremental.height, full.height);
        EXPECT_EQ(incrementalBitmap, window.Bitmap());
        int differing = 0;
        for (size_t i = 0; i < full.pixels.size(); ++i) differing += incremental.pixels[i] != full.pixels[i];
        EXPECT_EQ(differing, 0);
        items.clear();  // children first: deleting destroys each one
    }
}

// 1.3 maps 10 bitmap pixels on 13 device pixels; at 1.175 (40 on 47) whole
// pixels of both sides are too far apart to cut the copy on.
INSTANTIATE_TEST_SUITE_P(ScaleRates, IncrementalPaintTest, ::testing::Values(1.0, 1.5, 2.0, 1.3, 1.175));

// ---- what reaches the surface ---------------------------------------------------

using PaintTest = winapi::harness::HeadlessTest;

// However the copy to the screen is cut up, a scaled window shows its bitmap
// as one stretch of the whole bitmap shows it: no seams.
TEST_F(PaintTest, AScaledWindowShowsTheWholeStretchOfItsBitmap) {
    for (double rate : {1.5, 2.0}) {
        SCOPED_TRACE(::testing::Message() << "rate " << rate);
        PaintWindow window(harness, rate);
        std::mt19937 random(7);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<std::unique_ptr<CFillItem>> items;
        for (int n = 0; n < 40; ++n) {
            auto item = std::make_unique<CFillItem>(RGB(pick(256), pick(256), pick(256)));
            ASSERT_TRUE(item->Create(&window.m_base));
            item->SetRect(CRect(CPoint(pick(150), pick(110)), CSize(3 + pick(30), 3 + pick(30))));
            items.push_back(std::move(item));
        }
        window.FullRepaint();
        // One item alone changes after the full repaint, so the last copy covers only part of the
        // window and has to meet the rest without a seam.
        items[3]->SetColour(RGB(1, 2, 3));
        window.Repaint();
        const CRDib& bitmap = *window.m_wnd.GetDibOffscreen();
        const Picture surface = window.Surface();
        CRDib whole;
        ASSERT_TRUE(whole.Create(CSize(surface.width, surface.height), 24));
        bitmap.StretchDIBits(whole.GetpCDC()->GetSafeHdc(), CRect(0, 0, surface.width, surface.height),
                             CRect(CPoint(0, 0), bitmap.GetSize()));
        int differing = 0;
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x) {
                const BYTE* p = whole.GetpPixel24(x, y);
                // A 24-bit pixel is stored blue, green, red, while the surface value is
                // 0x00RRGGBB, so p[2] goes to the top: RGB(1, 2, 3) reads as 0x00010203.
                differing += surface.At(x, y) != (static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
            }
        EXPECT_EQ(differing, 0);
        items.clear();
    }
}

TEST_F(PaintTest, ItemsReachTheSurfaceAtTheirScaledPlace) {
    // The item covers (20,20)-(30,30), which becomes (40,40)-(60,60) at 2.0 and (30,30)-(45,45) at
    // 1.5. The points lie well inside or outside, clear of the edges, where stretching may blend
    // colours.
    const struct {
        double rate;
        CPoint inside, outside;  // client points
    } cases[] = {{1.0, {25, 25}, {35, 35}}, {2.0, {50, 50}, {70, 70}}, {1.5, {37, 37}, {52, 52}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        PaintWindow window(harness, c.rate);
        CFillItem red(RGB(255, 0, 0));
        red.SetDefaultDrawEnable(false);
        ASSERT_TRUE(red.Create(&window.m_base));
        red.SetRect(CRect(20, 20, 30, 30));
        window.Repaint();
        EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), c.inside.x, c.inside.y), 0x00FF0000u);
        EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), c.outside.x, c.outside.y), 0x00FFFFFFu);
        red.Destroy();
    }
}

TEST_F(PaintTest, ScaledUpdateInvalidatesTheGrownWindowArea) {
    PaintWindow window(harness, 2.0);
    ::ValidateRect(window.Hwnd(), nullptr);
    // The update region and the renewal list are both emptied first, so what is found afterwards
    // comes from the new item alone.
    CItemsTestPeer::ClearRenewalRects(window.m_wnd);
    CFillItem item;
    ASSERT_TRUE(item.Create(&window.m_base));
    item.SetRect(CRect(10, 10, 20, 20));
    RECT update = {};
    ASSERT_TRUE(::GetUpdateRect(window.Hwnd(), &update, FALSE));
    // (10,10)-(20,20) scales to (20,20)-(40,40) and is then grown by 3 pixels on each side.
    // Nothing is pumped between the change and this check, as a paint would clear both the region
    // and the list.
    EXPECT_EQ(CRect(update), CRect(17, 17, 43, 43));
    ASSERT_EQ(window.m_wnd.GetRenewalRects().GetSize(), 1);
    EXPECT_EQ(window.m_wnd.GetRenewalRects()[0], CRect(10, 10, 20, 20)) << "the list stays unscaled";
    item.Destroy();
}

TEST_F(PaintTest, DrawingNeverLeavesTheBitmap) {
    PaintWindow window(harness, 1.0);
    CFillItem popup(RGB(0, 0, 255));
    ASSERT_TRUE(popup.Create(&window.m_base));
    popup.SetPopup(true);
    popup.SetRect(CRect(-50, -50, 500, 500));  // a popup is not clipped by its parent
    window.Repaint();
    // The item asks for 550 by 550, but the clip handed to OnDraw is cut to the bitmap's 160 by
    // 120; (159,119) is its last pixel.
    EXPECT_EQ(popup.m_lastClip, CRect(0, 0, 160, 120));
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 159, 119), 0x000000FFu);
    popup.Destroy();
}

TEST_F(PaintTest, AnAlwaysTransparentItemLeavesNoGhostWhenMovedOrHidden) {
    PaintWindow window(harness, 1.0);
    CFillItem ghost(RGB(0, 0, 0));  // would leave black if it drew itself
    CFillItem child(RGB(0, 255, 0));
    ASSERT_TRUE(ghost.Create(&window.m_base));
    ASSERT_TRUE(child.Create(&ghost));
    ghost.SetAlwaysTransparent(true);
    ghost.SetRect(CRect(10, 10, 60, 60));
    child.SetRect(CRect(0, 0, 10, 10));
    window.FullRepaint();
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 30, 30), 0x00FFFFFFu) << "no surface of its own";
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 12, 12), 0x0000FF00u);
    // The child moves along, from (10,10)-(20,20) to (80,40)-(90,50). Its old place has to be
    // repaired although the item that was moved draws nothing itself; a pixel left there would
    // differ from the full repaint.
    ghost.SetPosition(CPoint(80, 40));
    window.Repaint();
    const Picture moved = window.Surface();
    window.FullRepaint();
    const Picture full = window.Surface();
    EXPECT_EQ(moved.pixels, full.pixels);
    // Hiding the parent takes the child away too: (82,42) was green and shows the white base
    // again.
    ghost.SetVisible(false);
    window.Repaint();
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 82, 42), 0x00FFFFFFu);
    child.Destroy();
    ghost.Destroy();
}

// Calls UpdateItem(true) while it draws.
class CReentrantItem : public CFillItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        ++m_depth;
        m_maxDepth = std::max(m_maxDepth, m_depth);
        CFillItem::OnDraw(dib, itemRect, clip);
        // m_draws was raised by CFillItem::OnDraw just above, so the first and second draws ask
        // again and the third ends the chain. m_maxDepth would reach 2 if the immediate update
        // painted inside the running paint.
        if (m_draws < 3) UpdateItem(true);
        --m_depth;
    }
    int m_depth = 0;
    int m_maxDepth = 0;
};

TEST_F(PaintTest, AnImmediateUpdateDuringAPaintWaitsForTheNextPaint) {
    PaintWindow window(harness, 1.0);
    CReentrantItem item;
    ASSERT_TRUE(item.Create(&window.m_base));
    item.SetRect(CRect(10, 10, 30, 30));
    window.Repaint();
    EXPECT_EQ(item.m_maxDepth, 1);
    EXPECT_GE(item.m_draws, 3) << "the areas asked for meanwhile were painted by later paints";
    item.Destroy();
}

// Changes another item and sends WM_PAINT itself while it draws.
class CPaintSendingItem : public CFillItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CFillItem::OnDraw(dib, itemRect, clip);
        if (!m_other || m_sent) return;
        // Set before the message is sent, so that a nested draw of this item returns early instead
        // of sending again without end.
        m_sent = true;
        // Marks an area while a paint is under way. The WM_PAINT sent next must not swallow it:
        // the test expects blue at (110,60) once the pumping is done.
        m_other->SetColour(RGB(0, 0, 255));
        ::SendMessageW(GetItemsWnd()->GetSafeHwnd(), WM_PAINT, 0, 0);
    }
    CFillItem* m_other = nullptr;
    bool m_sent = false;
};

TEST_F(PaintTest, APaintSentFromInsideAPaintLeavesItsAreasForTheNext) {
    PaintWindow window(harness, 1.0);
    CPaintSendingItem sender;
    CFillItem other(RGB(255, 0, 0));
    other.SetDefaultDrawEnable(false);
    ASSERT_TRUE(sender.Create(&window.m_base));
    ASSERT_TRUE(other.Create(&window.m_base));
    sender.SetRect(CRect(0, 0, 20, 20));
    other.SetRect(CRect(100, 50, 120, 70));
    sender.m_other = &other;
    window.Repaint();
    EXPECT_TRUE(sender.m_sent);
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 110, 60), 0x000000FFu);
    sender.Destroy();
    other.Destroy();
}

TEST_F(PaintTest, PopupsAreDrawnLastAndOnlyWhenDrawn) {
    PaintWindow window(harness, 1.0);
    CFillItem low(RGB(255, 0, 0)), popup(RGB(0, 0, 255)), top(RGB(0, 255, 0));
    for (CFillItem* item : {&low, &popup, &top}) {
        item->SetDefaultDrawEnable(false);
        ASSERT_TRUE(item->Create(&window.m_base));
        item->SetRect(CRect(10, 10, 50, 50));
    }
    popup.SetPopup(true);
    // All three items cover the same square. top is put above its siblings, and the popup still
    // has to cover it.
    top.SetZOrderTop();
    window.FullRepaint();
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 20, 20), 0x000000FFu)
        << "the popup covers the tree";
    window.m_base.SetVisible(false);  // the popup is no longer drawn
    // Hiding the base item makes the popup undrawn as well, since it is a child of it; being a
    // popup frees an item from its parent's clipping, not from its visibility.
    const int drawsBefore = popup.m_draws;
    window.FullRepaint();
    EXPECT_EQ(popup.m_draws, drawsBefore);
    window.m_base.SetVisible(true);
    for (CFillItem* item : {&top, &popup, &low}) item->Destroy();
}

TEST_F(PaintTest, ADeferredPaintDrawsNothingUntilTheOutermostScopeEnds) {
    PaintWindow window(harness, 1.0);
    CFillItem item(RGB(255, 0, 0));
    item.SetDefaultDrawEnable(false);
    ASSERT_TRUE(item.Create(&window.m_base));
    window.Repaint();
    const int drawsBefore = item.m_draws;
    const int presentsBefore = HeadlessHarness::PresentCount(window.Hwnd());
    {
        // The scopes nest, and only the end of outer releases the painting. Until then Repaint
        // pumps the messages, but the one changed area stays in the renewal list and nothing is
        // drawn.
        CItemsWnd::CDeferDraw outer(window.m_wnd);
        {
            CItemsWnd::CDeferDraw inner(window.m_wnd);
            item.SetRect(CRect(5, 5, 25, 25));
            window.Repaint();
        }
        window.Repaint();
        EXPECT_EQ(item.m_draws, drawsBefore) << "the inner scope ending does nothing";
        EXPECT_EQ(window.m_wnd.GetRenewalRects().GetSize(), 1) << "the areas wait";
        EXPECT_NE(HeadlessHarness::SurfacePixel(window.Hwnd(), 10, 10), 0x00FF0000u);
    }
    window.Repaint();
    EXPECT_EQ(item.m_draws, drawsBefore + 1);
    EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 10, 10), 0x00FF0000u);
    EXPECT_GT(HeadlessHarness::PresentCount(window.Hwnd()), presentsBefore);
    item.Destroy();
}

class CRecordingDraw : public CItemsWnd::CItemsWndDraw {
public:
    // The result decides what follows: true brings OnDrawArea and OnDrawEnd, false brings neither.
    // In both cases the window itself copies nothing to the screen.
    bool OnDrawBegin() override {
        m_log.push_back("begin");
        return m_takeOver;
    }
    void OnDrawArea(CRDib*, const CRect& area) override { m_areas.push_back(area); }
    void OnDrawEnd() override { m_log.push_back("end"); }
    bool m_takeOver = true;
    std::vector<std::string> m_log;
    std::vector<CRect> m_areas;
};

TEST_F(PaintTest, ADrawHookTakesOverTheCopyOrLeavesTheScreenUntouched) {
    for (bool takeOver : {true, false}) {
        SCOPED_TRACE(takeOver);
        PaintWindow window(harness, 1.0);
        CRecordingDraw hook;
        hook.m_takeOver = takeOver;
        window.m_wnd.SetItemsWndDraw(&hook);
        CFillItem item(RGB(255, 0, 0));
        item.SetDefaultDrawEnable(false);
        ASSERT_TRUE(item.Create(&window.m_base));
        item.SetRect(CRect(150, 110, 200, 200));  // partly outside the bitmap
        window.Repaint();
        EXPECT_EQ(HeadlessHarness::SurfacePixel(window.Hwnd(), 155, 115), 0x00FFFFFFu) << "the hook copies";
        // The first byte of a 24-bit pixel is blue: 255 in the white of the base item, 0 in the
        // red of this one, so 0 shows that the item was drawn into the bitmap.
        EXPECT_EQ(*window.m_wnd.GetDibOffscreen()->GetpPixel24(155, 115), 0) << "the bitmap is up to date";
        if (takeOver) {
            EXPECT_EQ(hook.m_log, (std::vector<std::string>{"begin", "end"}));
            ASSERT_EQ(hook.m_areas.size(), 1u);
            EXPECT_EQ(hook.m_areas[0], CRect(150, 110, 160, 120));
        } else {
            EXPECT_EQ(hook.m_log, std::vector<std::string>{"begin"});
            EXPECT_TRUE(hook.m_areas.empty());
        }
        // hook is a local that dies before the window does, so the window has to let go of it
        // first.
        window.m_wnd.SetItemsWndDraw(nullptr);
        item.Destroy();
    }
}

TEST_F(PaintTest, APaintWithoutABitmapStillValidates) {
    PaintWindow window(harness, 1.0);
    window.m_base.Destroy();  // no base item: nothing to draw
    ::InvalidateRect(window.Hwnd(), nullptr, FALSE);
    ::UpdateWindow(window.Hwnd());
    // GetUpdateRect returns FALSE once nothing is left to update. If the paint left the region
    // invalid, the system would go on producing WM_PAINT and the message queue would not come to
    // rest.
    RECT update = {};
    EXPECT_FALSE(::GetUpdateRect(window.Hwnd(), &update, FALSE));
}

}  // namespace
