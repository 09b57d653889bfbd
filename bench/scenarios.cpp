// The whole-framework scenarios on which speed and memory are compared with
// other toolkits (see the scenario table kept with the project's shared
// benchmark notes). Usage: scenarios <name>|all; one line per scenario:
//
//   scenario=<name> <metric>=<value> ...
//
// Values are medians over repeated runs after a warm-up, timed with
// std::chrono::steady_clock; memory is stated as heap growth (mallinfo2).
//
// Each scenario is one function; they share the grid fixture: a host window
// of 1280 by 800 whose base item holds 100 rows of 1280 by 8, each holding
// 100 leaves of 12 by 8 side by side, each leaf painting its rectangle with
// a fill colour and a 1-pixel frame.
#include "animation/CIIFadeAnime.h"
#include "animation/CIIMoveAnime.h"
#include "controls/CItemListView.h"
#include "controls/CItemListViewFreeHeight.h"
#include "controls/CItemColumnHeader.h"
#include "controls/CItemScrollView.h"
#include "core/CItem.h"
#include "core/CItemsBlockPool.h"
#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"
#include "platform/CPictraTools.h"
#include "platform/CRDibTools.h"
#include "platform/CRString.h"

#include <HeadlessHarness.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The double representation keeps fractions of a millisecond: 1,500,000 ns gives 1.5. Callers that
// report microseconds multiply the result by 1000.
double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes its own copy to sort, so the caller's samples keep their order. An even count averages the
// two middle values: {10, 1, 4, 2} sorts to {1, 2, 4, 10} and gives 3. At least one value is
// needed, because with none there is no middle element to read.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `frame` `warmUps` times untimed, then `timed` times timed: the
// median duration of one timed run, in milliseconds.
double MedianFrameMs(int warmUps, int timed, const std::function<void()>& frame) {
    for (int i = 0; i < warmUps; ++i) frame();
    std::vector<double> durations;
    durations.reserve(static_cast<size_t>(timed));
    for (int i = 0; i < timed; ++i) {
        const auto start = Clock::now();
        frame();
        durations.push_back(Milliseconds(Clock::now() - start));
    }
    return Median(std::move(durations));
}

// The heap's blocks in use, less the room of the block pool's chunks that
// is not handed out: the pool keeps released items' blocks for new ones.
size_t HeapInUse() {
    return mallinfo2().uordblks - CItemsBlockPool::GetStats().idle;
}

// ---- the grid fixture ------------------------------------------------------------------

class CGridLeaf : public CItem {
public:
    explicit CGridLeaf(COLORREF fill) : m_fill(fill) {}

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        DrawFillAndDefault(dib, itemRect, clip, m_fill);  // the fill, the modules, the 1-pixel frame
        if (m_label.IsEmpty()) return;
        CPictraTools::DrawTextW(dib->GetpCDC(), m_label, itemRect, nullptr, RGB(0, 0, 0),
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE, &clip);
    }

    // The text drawn centred over the fill ("" draws none).
    void SetLabel(const CString& label) { m_label = label; }

    // An unchanged colour returns before UpdateItem, so it causes no repaint. Otherwise the leaf
    // is only marked here; the drawing happens when the window is next painted.
    void SetFill(COLORREF fill) {
        if (fill == m_fill) return;
        m_fill = fill;
        UpdateItem(false);
    }

private:
    COLORREF m_fill;
    CString m_label;
};

// The constructor makes just the window and the base item; Build adds rows and leaves and Destroy
// removes them, so the pair can be repeated on one window. Build must not run twice without a
// Destroy between: it appends to m_rows but then addresses the rows from index 0, which would be
// the earlier ones.
class CGrid {
public:
    // 100 rows of 8 fill the height of 800 exactly, while 100 leaves of 12 cover 1200 of the 1280
    // pixels of width, which leaves the last 80 pixels of each row without a leaf.
    static constexpr int kRows = 100, kColumns = 100, kRowHeight = 8, kLeafWidth = 12;
    // 100 rows + 10,000 leaves = 10,100; the base item is not counted, as it outlives Build and
    // Destroy.
    static constexpr int kItems = kRows + kRows * kColumns;

    CGrid() {
        // WS_VISIBLE matters: a hidden window gets no WM_PAINT, and the paint scenarios would then
        // time nothing.
        m_wnd.Create(nullptr, CRect(0, 0, 1280, 800), WS_POPUP | WS_VISIBLE, 0);
        m_base.SetDefaultDrawEnable(false);
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(0, 0, 1280, 800));
        // The fixture's own bookkeeping is allocated once, so that heap growth
        // measures the items alone.
        m_rows.reserve(kRows);
        m_leaves.reserve(kRows * kColumns);
    }
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;
    // Takes things down from the inside out: rows and leaves, base item, window. Destroy does
    // nothing when the vectors are empty, so this also works for a grid that was never built or
    // has already been emptied.
    ~CGrid() {
        Destroy();
        m_base.Destroy();
        m_wnd.DestroyWindow();
    }

    // Constructs and creates the 10,100 items.
    void Build() {
        // Works level by level, because a row has to be created before leaves can be created under
        // it. The pointer arrays only hand each block over; ownership stays with m_rows and
        // m_leaves.
        CItemPtrArray rows;
        for (int r = 0; r < kRows; ++r) {
            m_rows.push_back(std::make_unique<CItem>());
            m_rows.back()->SetDefaultDrawEnable(false);
            rows.Add(m_rows.back().get());
        }
        m_base.CreateChildItems(rows);
        for (int r = 0; r < kRows; ++r) {
            CItem& row = *m_rows[r];
            row.SetRect(CRect(0, r * kRowHeight, 1280, (r + 1) * kRowHeight));
            CItemPtrArray leaves;
            for (int c = 0; c < kColumns; ++c) {
                // The colour varies with the position so that neighbours differ. The highest
                // values are 40 + 99 = 139 for red and 80 + 99 = 179 for green, both within a
                // byte.
                m_leaves.push_back(std::make_unique<CGridLeaf>(RGB(40 + c, 80 + r, 160)));
                leaves.Add(m_leaves.back().get());
            }
            row.CreateChildItems(leaves);
            // Leaf rectangles are relative to their row, hence the top of 0 in each one: leaf 5 of
            // row 3 is set to (60, 0, 72, 8) and appears at y = 24 in the window.
            for (int c = 0; c < kColumns; ++c)
                leaves[c]->SetRect(CRect(c * kLeafWidth, 0, (c + 1) * kLeafWidth, kRowHeight));
        }
    }

    // Destroys the rows (and with them the leaves) and deletes every item.
    void Destroy() {
        for (auto& row : m_rows) row->Destroy();
        // Deletion comes after the items were destroyed above, leaves before the rows that held
        // them. clear() keeps the reserved capacity, so the next Build allocates no vector storage
        // that would count as item memory.
        m_leaves.clear();
        m_rows.clear();
    }

    CItemsWnd& Window() { return m_wnd; }
    CItem& Base() { return m_base; }
    // Relies on Build appending the leaves row by row: Leaf(2, 5) is element 205. Valid only
    // between Build and Destroy; the indices are not checked.
    CGridLeaf& Leaf(int row, int column) { return *m_leaves[static_cast<size_t>(row) * kColumns + column]; }

private:
    CItemsWnd m_wnd;
    CItem m_base;
    std::vector<std::unique_ptr<CItem>> m_rows;
    std::vector<std::unique_ptr<CGridLeaf>> m_leaves;
};

// ---- scenarios --------------------------------------------------------------------------

struct CResult {
    // Name and value, printed in this order.
    std::vector<std::pair<std::string, double>> metrics;
    const char* memory = nullptr;  // how memory metrics were measured: "heap" or "rss"
};

CResult ScenarioTree() {
    constexpr int kRuns = 15;
    CGrid grid;
    grid.Build();  // warm-up: allocator pools, window surfaces
    grid.Destroy();
    std::vector<double> build, destroy, bytes;
    for (int run = 0; run < kRuns; ++run) {
        // Read before the clock starts. The matching reading must come before Destroy, while the
        // items still exist.
        const size_t heapBefore = HeapInUse();
        const auto start = Clock::now();
        grid.Build();
        const auto built = Clock::now();
        const size_t heapBuilt = HeapInUse();
        grid.Destroy();
        const auto destroyed = Clock::now();
        build.push_back(Milliseconds(built - start));
        destroy.push_back(Milliseconds(destroyed - built));
        // This is everything Build left allocated, spread over the items, not just the size of the
        // objects: a growth of 5,050,000 bytes gives 500 per item.
        bytes.push_back(static_cast<double>(heapBuilt - heapBefore) / CGrid::kItems);
    }
    CResult result;
    result.metrics = {
        {"build_ms", Median(build)}, {"destroy_ms", Median(destroy)}, {"bytes_per_item", Median(bytes)}};
    result.memory = "heap";
    return result;
}

// The item under each of 100,000 random points, as mouse routing finds it.
CResult ScenarioHitTest() {
    constexpr int kRuns = 9, kPoints = 100000;
    CGrid grid;
    grid.Build();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> x(0, 1279), y(0, 799);
    std::vector<CPoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) points.emplace_back(x(random), y(random));
    size_t found = 0;  // read afterwards, so that the lookups are not optimised away
    const double runMs = MedianFrameMs(1, kRuns, [&] {
        for (const CPoint& point : points) found += grid.Window().CalcOnMouseItem(point) != nullptr;
    });
    if (found == 0) std::fprintf(stderr, "hit_test: no item found\n");
    CResult result;
    result.metrics = {{"ns_per_lookup", runMs * 1e6 / kPoints}};
    return result;
}

// Invalidates the whole base item and paints once, the copy to the window included.
void PaintAll(CGrid& grid) {
    // UpdateWindow sends WM_PAINT directly instead of queueing it, so the painting is done when it
    // returns and callers can stop the clock at once.
    grid.Base().UpdateItem(false);
    ::UpdateWindow(grid.Window().GetSafeHwnd());
}

// Handles messages for any window of the calling thread until the queue is empty, without waiting
// for more. Scenarios call it after Build so that work posted during setup is finished before
// frames are timed.
void PumpPending() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

CResult ScenarioFullPaint() {
    constexpr int kFrames = 60;
    CGrid grid;
    grid.Build();
    PumpPending();
    CResult result;
    result.metrics = {{"frame_ms", MedianFrameMs(5, kFrames, [&] { PaintAll(grid); })}};
    return result;
}

CResult ScenarioDirtyPaint() {
    constexpr int kFrames = 200;
    CGrid grid;
    grid.Build();
    PumpPending();
    PaintAll(grid);
    std::mt19937 random(17);
    const double frameMs = MedianFrameMs(20, kFrames, [&] {
        for (int n = 0; n < 5; ++n) {
            CGridLeaf& leaf = grid.Leaf(static_cast<int>(random() % CGrid::kRows),
                                        static_cast<int>(random() % CGrid::kColumns));
            leaf.SetFill(RGB(random() % 256, random() % 256, random() % 256));
        }
        ::UpdateWindow(grid.Window().GetSafeHwnd());
    });
    CResult result;
    result.metrics = {{"frame_us", frameMs * 1000.0}};
    return result;
}

CResult ScenarioDirtyStorm() {
    constexpr int kRuns = 21, kUpdates = 10000;
    CGrid grid;
    grid.Build();
    PumpPending();
    PaintAll(grid);
    std::mt19937 random(23);
    std::vector<double> adds, frames, painted;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<CRect> areas;
        areas.reserve(kUpdates);
        for (int n = 0; n < kUpdates; ++n) {
            // The remainder is at most 1275 for x and 795 for y, so each 4 by 4 area stays inside
            // the window. The areas are prepared before the clock starts.
            const int x = static_cast<int>(random() % (1280 - 4)), y = static_cast<int>(random() % (800 - 4));
            areas.emplace_back(x, y, x + 4, y + 4);
        }
        const auto start = Clock::now();
        for (const CRect& area : areas) grid.Base().UpdateItemRect(area, false);
        const auto added = Clock::now();
        double pixels = 0;
        // Has to be read before UpdateWindow, while the areas are still waiting to be painted. For
        // comparison, the requests add up to 10,000 * 16 = 160,000 pixels, overlaps included.
        const CArray<CRect, CRect>& rects = grid.Window().GetRenewalRects();
        for (INT_PTR i = 0; i < rects.GetSize(); ++i) pixels += double(rects[i].Width()) * rects[i].Height();
        ::UpdateWindow(grid.Window().GetSafeHwnd());
        const auto painted_at = Clock::now();
        adds.push_back(Milliseconds(added - start) * 1000.0);
        frames.push_back(Milliseconds(painted_at - added) * 1000.0);
        painted.push_back(pixels);
    }
    CResult result;
    result.metrics = {
        {"add_us_total", Median(adds)}, {"frame_us", Median(frames)}, {"painted_px", Median(painted)}};
    return result;
}

// Counts what reaches it.
class CCountingReceiver : public CItem {
public:
    // Relaxed order is enough, because the count is the only thing the threads share through it;
    // no other data is published with it.
    void OnNotifyMessage(const CItemsMsg&) override { m_received.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<long> m_received{0};
};

CResult ScenarioMessages() {
    constexpr long kMessages = 1000000;
    // The window keeps at most 65,536 messages pending; the poster stays
    // below that so that none is refused.
    constexpr long kInFlight = 60000;
    CGrid grid;
    CCountingReceiver receiver;
    receiver.Create(&grid.Base());
    CItemsMsg msg;
    msg.nMsgID = 1;
    std::vector<double> rates, sameThreadRates;
    for (int run = 0; run < 3; ++run) {
        // Must be reset before the poster starts, since the poster computes its backlog from this
        // counter.
        receiver.m_received = 0;
        std::atomic<bool> posting{true};
        const auto start = Clock::now();
        std::thread poster([&] {
            for (long n = 0; n < kMessages; ++n) {
                // n messages are posted and m_received have arrived, so the difference is the
                // backlog. With n = 60,000 and none received the poster waits; after the first
                // arrival it posts one more, which brings the backlog back to 60,000 at most.
                while (n - receiver.m_received.load(std::memory_order_relaxed) >= kInFlight)
                    std::this_thread::yield();
                receiver.PostMessageW(msg, 0);
            }
            posting = false;
        });
        // Ends on the count and not on an empty queue, which may just mean that the poster is
        // behind. It therefore depends on every message arriving: a lost one would keep it
        // waiting.
        while (receiver.m_received.load(std::memory_order_relaxed) < kMessages) {
            MSG windowMsg;
            if (!::PeekMessageW(&windowMsg, nullptr, 0, 0, PM_REMOVE)) {
                std::this_thread::yield();
                continue;
            }
            ::DispatchMessageW(&windowMsg);
        }
        // Taken before the join, so that the thread's shutdown is not part of the rate.
        const auto end = Clock::now();
        poster.join();
        rates.push_back(kMessages / (Milliseconds(end - start) / 1000.0));

        receiver.m_received = 0;
        const auto sameStart = Clock::now();
        // With one thread nothing drains the queue during posting, so it is pumped after each
        // batch: 16 batches of 60,000 and a last one of 40,000.
        for (long n = 0; n < kMessages; n += kInFlight) {
            const long batch = std::min(kInFlight, kMessages - n);
            for (long i = 0; i < batch; ++i) receiver.PostMessageW(msg, 0);
            PumpPending();
        }
        sameThreadRates.push_back(receiver.m_received / (Milliseconds(Clock::now() - sameStart) / 1000.0));
    }
    // Done while the base item, its parent, still exists; the grid takes that down on leaving the
    // function.
    receiver.Destroy();
    CResult result;
    result.metrics = {{"msgs_per_s", Median(rates)}, {"same_thread_msgs_per_s", Median(sameThreadRates)}};
    return result;
}

CResult ScenarioText() {
    constexpr int kFrames = 20;
    CGrid grid;
    grid.Build();
    for (int r = 0; r < CGrid::kRows; ++r)
        for (int c = 0; c < CGrid::kColumns; ++c) {
            CString label;
            label.Format(L"Item %d", r * CGrid::kColumns + c);
            grid.Leaf(r, c).SetLabel(label);
        }
    PumpPending();
    CResult result;  // the warm-up loads the font and its glyphs
    result.metrics = {{"frame_ms", MedianFrameMs(3, kFrames, [&] { PaintAll(grid); })}};
    return result;
}

// 1,000 leaves (every tenth) fade out over 10 s and 1,000 others (every tenth,
// offset by five) move 40 pixels right over 10 s with ease 2.0, all started
// together; each tick the virtual clock advances 50 ms and every animation is
// stepped. tick_us: the tick alone, ticks following each other with nothing
// painted in between; frame_us: the tick and the repaint it causes. Each
// phase plays 110 ticks from the start and times ticks 11 to 110.
CResult ScenarioAnimate() {
    constexpr int kTicks = 110, kWarmTicks = 10, kLeaves = CGrid::kRows * CGrid::kColumns;
    winapi::harness::HeadlessHarness harness;  // the virtual clock; outlives the grid
    CGrid grid;
    grid.Build();
    PumpPending();
    PaintAll(grid);
    auto leaf = [&](int n) -> CGridLeaf& { return grid.Leaf(n / CGrid::kColumns, n % CGrid::kColumns); };
    auto start = [&] {
        for (int n = 0; n < kLeaves; n += 10) leaf(n).FadeOut(10000, false);
        for (int n = 5; n < kLeaves; n += 10) {
            CRect target = leaf(n).GetRect();
            target.OffsetRect(40, 0);
            leaf(n).Move(10000, target, 2.0);
        }
    };
    auto reset = [&] {
        for (int n = 0; n < kLeaves; n += 10) {
            leaf(n).FadeStop();
            leaf(n).SetColorDepth(-1, false);
        }
        for (int n = 5; n < kLeaves; n += 10) {
            leaf(n).MoveStop();
            const int column = n % CGrid::kColumns;
            leaf(n).SetRect(CRect(column * CGrid::kLeafWidth, 0, (column + 1) * CGrid::kLeafWidth, CGrid::kRowHeight));
        }
        harness.Advance(100);  // the stopped modules go
        PaintAll(grid);
    };
    auto tick = [&] {
        harness.SetNow(harness.Now() + 50);
        CIIFadeAnime::TraceFade();
        CIIMoveAnime::TraceMove();
    };
    auto play = [&](bool paint) {
        start();
        std::vector<double> times;
        for (int t = 1; t <= kTicks; ++t) {
            const auto begin = Clock::now();
            tick();
            if (paint) ::UpdateWindow(grid.Window().GetSafeHwnd());
            const double us = Milliseconds(Clock::now() - begin) * 1000.0;
            if (t > kWarmTicks) times.push_back(us);
        }
        reset();
        return times;
    };
    play(true);  // warm-up: module allocations, the clock window, the surfaces
    const std::vector<double> ticks = play(false);
    const std::vector<double> frames = play(true);
    CResult result;
    result.metrics = {{"tick_us", Median(ticks)}, {"frame_us", Median(frames)}};
    return result;
}

// ---- scroll view ------------------------------------------------------------------------

// The band of the rubber-band selection: a light tint and a frame over the
// leaves it spans.
class CBandItem : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, RGB(0, 90, 255), 0.2f, clip);
        CItem::OnDraw(dib, itemRect, clip);
    }
};

// A view whose band collects the leaves it touches, as an application's
// selection would: through the map's rows and, in the rows it meets, their
// leaves, both found by rectangle.
class CBandView : public CItemScrollView {
public:
    CItem* NewExtentSelect() override { return new CBandItem; }
    void OnScrollViewExtentSelectChanged() override {
        CItemScrollView::OnScrollViewExtentSelectChanged();
        CRect band;
        if (!GetExtentSelectRect(band)) return;
        CItemPtrArray rows, leaves;
        GetMap()->GetChildItemsInRect(band, rows);
        m_bandLeaves = 0;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            CItem* row = rows[i];
            if (row == GetExtentSelect()) continue;
            CRect inRow = band;
            inRow.OffsetRect(-row->GetRect().TopLeft());
            row->GetChildItemsInRect(inRow, leaves);
            m_bandLeaves += static_cast<int>(leaves.GetSize());
        }
    }
    int m_bandLeaves = 0;
};

// A host window whose scroll view shows a viewport of 800 x 600 (both bars
// always on) over rows of 100 leaves of 12 x 8.
class CScrollViewFixture {
public:
    static constexpr int kColumns = 100, kLeafWidth = 12, kLeafHeight = 8, kBar = 18;

    explicit CScrollViewFixture(int rows) {
        m_wnd.Create(nullptr, CRect(0, 0, 800 + kBar, 600 + kBar), WS_POPUP | WS_VISIBLE, 0);
        m_base.SetDefaultDrawEnable(false);
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(0, 0, 800 + kBar, 600 + kBar));
        m_view.Create(&m_base);
        CItemScrollView::CLayout layout;
        layout.bar[CItemScrollBar::VHMODE_V].mode = CItemScrollView::SCROLLBARMODE_SHOW;
        layout.bar[CItemScrollBar::VHMODE_H].mode = CItemScrollView::SCROLLBARMODE_SHOW;
        m_view.SetLayout(layout);
        m_view.SetRect(CRect(0, 0, 800 + kBar, 600 + kBar));
        m_view.GetClientCItem()->SetDefaultDrawEnable(false);
        m_view.GetMap()->SetDefaultDrawEnable(false);
        m_view.SetMapSize(CSize(kColumns * kLeafWidth, rows * kLeafHeight));
        // A notch is 3 steps of 20 pixels, as the peer's scroll area has it.
        m_view.SetMouseWheelMoveVal(CItemScrollBar::VHMODE_V, 60);
        CItemPtrArray rowBlock;
        for (int r = 0; r < rows; ++r) {
            m_rows.push_back(std::make_unique<CItem>());
            m_rows.back()->SetDefaultDrawEnable(false);
            // The leaves only show: a press on them reaches the map and starts the band.
            m_rows.back()->SetAcceptMouse(CItem::ACCEPTMOUSE_REJECT);
            rowBlock.Add(m_rows.back().get());
        }
        m_view.GetMap()->CreateChildItems(rowBlock);
        m_leaves.reserve(static_cast<size_t>(rows) * kColumns);
        for (int r = 0; r < rows; ++r) {
            m_rows[r]->SetRect(CRect(0, r * kLeafHeight, kColumns * kLeafWidth, (r + 1) * kLeafHeight));
            CItemPtrArray leaves;
            for (int c = 0; c < kColumns; ++c) {
                m_leaves.push_back(std::make_unique<CGridLeaf>(RGB(40 + c, 80 + r % 100, 160)));
                leaves.Add(m_leaves.back().get());
            }
            m_rows[r]->CreateChildItems(leaves);
            for (int c = 0; c < kColumns; ++c)
                leaves[c]->SetRect(CRect(c * kLeafWidth, 0, (c + 1) * kLeafWidth, kLeafHeight));
        }
        m_view.SetFocus();
        PumpPending();
        ::UpdateWindow(m_wnd.GetSafeHwnd());
    }
    CScrollViewFixture(const CScrollViewFixture&) = delete;
    CScrollViewFixture& operator=(const CScrollViewFixture&) = delete;
    ~CScrollViewFixture() {
        m_base.Destroy();
        m_leaves.clear();
        m_rows.clear();
        m_wnd.DestroyWindow();
    }

    HWND Hwnd() { return m_wnd.GetSafeHwnd(); }
    CBandView& View() { return m_view; }

    // One notch down and the repaint; at the end, back to the top.
    void WheelFrame() {
        if (m_view.GetViewofMap().bottom >= m_view.GetMapSize().cy) {
            m_view.SetViewPosition(CPoint(0, 0), 0);
            ::UpdateWindow(Hwnd());
        }
        POINT screen{400, 300};
        ::ClientToScreen(Hwnd(), &screen);
        ::SendMessageW(Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                       MAKELPARAM(screen.x, screen.y));
        ::UpdateWindow(Hwnd());
    }

private:
    CItemsWnd m_wnd;
    CItem m_base;
    CBandView m_view;
    std::vector<std::unique_ptr<CItem>> m_rows;
    std::vector<std::unique_ptr<CGridLeaf>> m_leaves;
};

struct CScrollViewFigures {
    double wheelFrameUs;
    double rubberBandMoveUs;
    int bandLeaves;
};

CScrollViewFigures MeasureScrollView(int rows) {
    constexpr int kWarmUp = 20, kRuns = 1000;
    winapi::harness::HeadlessHarness harness;  // before the window: it resets the thread's windows when it goes
    CScrollViewFixture fixture(rows);
    std::vector<double> wheel, band;
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
        const auto start = Clock::now();
        fixture.WheelFrame();
        if (i >= kWarmUp) wheel.push_back(Milliseconds(Clock::now() - start) * 1000.0);
    }
    fixture.View().SetViewPosition(CPoint(0, 0), 0);
    CItemScrollView::CProperty property;
    property.SetMapDragKind(CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT);
    fixture.View().SetProperty(property);
    ::UpdateWindow(fixture.Hwnd());
    // Bands of 25 x 40 and 40 x 25 leaves from a press at (102, 60). The
    // press and the moves are input, as a user's are (the window checks the
    // button's state); each is handled and painted before the next.
    const auto at = [&](int x, int y) { return winapi::harness::HeadlessHarness::ScreenPoint(fixture.Hwnd(), x, y); };
    harness.Press(winapi::harness::HeadlessHarness::Button::Left, at(102, 60));
    const POINT corners[] = {at(390, 372), at(570, 252)};
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
        const auto start = Clock::now();
        harness.MoveTo(corners[i % 2]);
        if (i >= kWarmUp) band.push_back(Milliseconds(Clock::now() - start) * 1000.0);
    }
    const int bandLeaves = fixture.View().m_bandLeaves;
    harness.Release(winapi::harness::HeadlessHarness::Button::Left, corners[1]);
    return {Median(wheel), Median(band), bandLeaves};
}

CResult ScenarioScrollView() {
    const CScrollViewFigures large = MeasureScrollView(1000);
    const CScrollViewFigures small = MeasureScrollView(100);
    CResult result;
    result.metrics = {{"wheel_frame_us", large.wheelFrameUs},
                      {"rubber_band_move_us", large.rubberBandMoveUs},
                      {"band_leaves", large.bandLeaves},
                      {"wheel_frame_us_10k", small.wheelFrameUs},
                      {"rubber_band_move_us_10k", small.rubberBandMoveUs}};
    return result;
}

// ---- free-height list -----------------------------------------------------------------

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// "Row N", from the number: no string is kept per row.
void DrawRowLabel(CRDib* dib, int number, const CRect& rect, const CRect& clip) {
    CString label;
    label.Format(L"Row %d", number);
    CPictraTools::DrawTextW(dib->GetpCDC(), label, rect, nullptr, RGB(0, 0, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                            &clip);
}

// A free-height row: its own drawing.
class CRowElement : public CItem {
public:
    explicit CRowElement(int number) : m_number(number) {}
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        DrawRowLabel(dib, m_number, itemRect, clip);
    }

private:
    int m_number;
};

// A list of List whose element number N is a Row made with N.
template <class List, class Row>
class CNumberedRows : public List {
public:
    ~CNumberedRows() override { this->Destroy(); }
    CItem* NewElement(int index, void*) override { return new Row(index); }
};

// A report row that draws "Row N" in its text column.
class CReportRowElement : public CItem {
public:
    explicit CReportRowElement(int number) : m_number(number) {}
    void OnListViewElementDraw(CRDib* dib, const CRect& rect, const CRect& clip,
                               const CItemListViewColumnInfo&) override {
        DrawRowLabel(dib, m_number, rect, clip);
    }

private:
    int m_number;
};

using CRowList = CNumberedRows<CItemListViewFreeHeight, CRowElement>;
using CReportRowList = CNumberedRows<CItemListView, CReportRowElement>;

struct CListFigures {
    double setupMs, firstFrameMs, pageScrollMs, rssMb;
};

// A 400 x 800 list made by `build` under the base item: the set-up (what
// `build` does), the first frame, and pages down (a new view position and
// the repaint, from the top again at the end).
CListFigures MeasureList(const std::function<std::unique_ptr<CItemListViewBase>(CItem& base)>& build) {
    constexpr int kWarmUp = 20, kRuns = 1000;
    const size_t rssBefore = ResidentBytes();
    CItemsWnd wnd;
    wnd.Create(nullptr, CRect(0, 0, 400, 800), WS_POPUP | WS_VISIBLE, 0);
    CItem base;
    base.SetDefaultDrawEnable(false);
    base.Create(&wnd);
    base.SetRect(CRect(0, 0, 400, 800));
    PumpPending();
    ::UpdateWindow(wnd.GetSafeHwnd());

    const auto start = Clock::now();
    std::unique_ptr<CItemListViewBase> list = build(base);
    const auto setUp = Clock::now();
    PumpPending();
    ::UpdateWindow(wnd.GetSafeHwnd());
    const auto painted = Clock::now();
    const double rssMb = static_cast<double>(ResidentBytes() - rssBefore) / (1024.0 * 1024.0);

    std::vector<double> pages;
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
        const auto pageStart = Clock::now();
        const CRect view = list->GetViewofMap();
        const int next = view.bottom >= list->GetMapSize().cy ? 0 : view.top + view.Height();
        list->SetViewPosition(CPoint(0, next), 0);
        ::UpdateWindow(wnd.GetSafeHwnd());
        if (i >= kWarmUp) pages.push_back(Milliseconds(Clock::now() - pageStart));
    }
    list.reset();
    base.Destroy();
    wnd.DestroyWindow();
    return {Milliseconds(setUp - start), Milliseconds(painted - setUp), Median(pages), rssMb};
}

// A free-height list of `count` rows of 16 + 4 * (N mod 5) pixels, the
// heights set in one bulk call.
CListFigures MeasureFreeHeightList(int count) {
    return MeasureList([count](CItem& base) -> std::unique_ptr<CItemListViewBase> {
        auto list = std::make_unique<CRowList>();
        list->Create(&base);
        list->SetRect(CRect(0, 0, 400, 800));
        {
            // One layout for both steps, at the batch's end, as an application
            // filling a list does.
            const CItemListViewBase::CAfterRefresh batch(list.get());
            CItemPtrArray created;
            list->CreateElements(count, created, nullptr);
            CArray<int, int> heights;
            heights.SetSize(count);
            for (int n = 0; n < count; ++n) heights[n] = 16 + 4 * (n % 5);
            list->SetElementHeights(0, heights);
        }
        return list;
    });
}

// A report list of `count` rows 20 pixels apart in one text column.
CListFigures MeasureReportList(int count) {
    return MeasureList([count](CItem& base) -> std::unique_ptr<CItemListViewBase> {
        auto list = std::make_unique<CReportRowList>();
        list->Create(&base);
        list->SetRect(CRect(0, 0, 400, 800));
        list->SetViewMode(CItemListView::VIEWMODE_REPORT);
        list->SetElementRectMargin(CSize(0, 0));
        list->SetElementRectSize(CSize(400, 20));
        list->AddColumn(L"text");
        {
            // At its width at once: a gliding column would lay the rows out at every step.
            const CItemColumnHeader::CRegulateColumnAnime still(list->GetActiveColumnHeader(), false);
            list->SetColumnWidth(L"text", 400);
        }
        CItemPtrArray created;
        list->CreateElements(count, created, nullptr);
        return list;
    });
}

CResult ListResult(CListFigures (*measure)(int)) {
    winapi::harness::HeadlessHarness harness;
    const CListFigures small = measure(10000);
    const CListFigures large = measure(1000000);
    CResult result;
    result.metrics = {{"setup_ms", large.setupMs},         {"first_frame_ms", large.firstFrameMs},
                      {"page_scroll_ms", large.pageScrollMs}, {"rss_mb", large.rssMb},
                      {"setup_ms_10k", small.setupMs},     {"page_scroll_ms_10k", small.pageScrollMs}};
    result.memory = "rss";
    return result;
}

CResult ScenarioList() {
    return ListResult(MeasureReportList);
}

CResult ScenarioListFree() {
    return ListResult(MeasureFreeHeightList);
}

// header_200: a column header of 200 columns of various widths, every tenth
// hidden and every seventeenth moved to the front. save_us: the state as a
// string; restore_us: applying a saved state that differs from the current
// one (two states taken in turn, with the column animation off, as an
// application restores at start-up); state_bytes: the string's length in
// characters. restore_ok says whether each restore gave the saved state back.
CResult ScenarioHeader200() {
    constexpr int kColumns = 200;
    constexpr int kWarmUp = 20;
    constexpr int kRuns = 200;
    winapi::harness::HeadlessHarness harness;
    CItemsWnd wnd;
    wnd.Create(nullptr, CRect(0, 0, 1280, 800), WS_POPUP | WS_VISIBLE, 0);
    CItem base;
    base.Create(&wnd);
    base.SetRect(CRect(0, 0, 1280, 800));
    auto header = std::make_unique<CItemColumnHeader>();
    header->Create(&base);
    header->SetRect(CRect(0, 0, 1280, 20));
    CItemColumnHeader::CRegulateColumnAnime still(header.get(), false);
    for (int i = 0; i < kColumns; ++i) {
        const CString name = CRString::SFormat(L"column%d", i);
        header->AddColumn(name);
        CItemColumnHeader::CColumnInfoLow info;
        info.strName = name;
        info.strTitle = CRString::SFormat(L"Column %d", i);
        info.nWidth = 40 + (i * 7) % 120;
        info.nFlags = (i % 10 == 0 ? 0u : 1u) | 0x36u;
        header->SetColumnInfo(info);
    }
    CStringArray moved;
    for (int i = 0; i < kColumns; i += 17) moved.Add(CRString::SFormat(L"column%d", i));
    header->ReplaceColumnOrder(0, moved);
    const CString stateA = header->LoadColumnInfo();
    CStringArray last;
    last.Add(L"column1");
    header->ReplaceColumnOrder(kColumns, last);
    header->SetColumnWidth(L"column2", 300);
    const CString stateB = header->LoadColumnInfo();

    std::vector<double> save;
    std::vector<double> restore;
    bool restoreOk = true;
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
        auto start = Clock::now();
        const CString saved = header->LoadColumnInfo();
        const double saveUs = Milliseconds(Clock::now() - start) * 1000.0;
        const CString& target = i % 2 ? stateB : stateA;
        start = Clock::now();
        header->StoreColumnInfo(target);
        const double restoreUs = Milliseconds(Clock::now() - start) * 1000.0;
        restoreOk = restoreOk && header->LoadColumnInfo() == target && !saved.IsEmpty();
        if (i < kWarmUp) continue;
        save.push_back(saveUs);
        restore.push_back(restoreUs);
    }
    CResult result;
    result.metrics = {{"save_us", Median(save)},
                      {"restore_us", Median(restore)},
                      {"state_bytes", static_cast<double>(stateA.GetLength())},
                      {"restore_ok", restoreOk ? 1.0 : 0.0}};
    header.reset();
    base.Destroy();
    wnd.DestroyWindow();
    return result;
}

// The scenarios in the order "all" runs them; later ones join this table.
const std::vector<std::pair<std::string, std::function<CResult()>>>& Scenarios() {
    static const std::vector<std::pair<std::string, std::function<CResult()>>> scenarios = {
        {"tree", ScenarioTree},
        {"full_paint", ScenarioFullPaint},
        {"dirty_paint", ScenarioDirtyPaint},
        {"dirty_storm", ScenarioDirtyStorm},
        {"hit_test", ScenarioHitTest},
        {"messages", ScenarioMessages},
        {"text", ScenarioText},
        {"animate", ScenarioAnimate},
        {"scroll_view", ScenarioScrollView},
        {"list_1m", ScenarioList},
        {"list_1m_free", ScenarioListFree},
        {"header_200", ScenarioHeader200},
    };
    return scenarios;
}

// Flushed line by line, so finished results are visible while a longer scenario is still running,
// even through a pipe.
void Print(const std::string& name, const CResult& result) {
    std::printf("scenario=%s", name.c_str());
    for (const auto& [metric, value] : result.metrics) std::printf(" %s=%.3f", metric.c_str(), value);
    if (result.memory) std::printf(" memory=%s", result.memory);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

// No argument means "all", and arguments after the first are ignored. Returns 0 once a scenario
// has run; an unknown name lists the valid ones on stderr and returns 2, which keeps stdout to
// result lines.
int main(int argc, char** argv) {
    const std::string wanted = argc > 1 ? argv[1] : "all";
    bool found = false;
    for (const auto& [name, run] : Scenarios()) {
        if (wanted != "all" && wanted != name) continue;
        found = true;
        Print(name, run());
    }
    if (found) return 0;
    std::fprintf(stderr, "unknown scenario '%s'; scenarios:", wanted.c_str());
    for (const auto& entry : Scenarios()) std::fprintf(stderr, " %s", entry.first.c_str());
    std::fprintf(stderr, " all\n");
    return 2;
}
