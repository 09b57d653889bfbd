// Micro-benchmarks of mouse routing: a mouse move delivered to the host
// window (hit test, in and out, the move to the item, the cursor) over
// 10,000 flat siblings and over a 50-deep chain, and the single posted
// recheck that 1,000 rectangle changes in one handler cause.
#include "core/CItem.h"
#include "host/CItemsWnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class CHost {
public:
    CHost() {
        m_wnd.Create(nullptr, CRect(0, 0, 1000, 1000), WS_POPUP | WS_VISIBLE, 0);
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(0, 0, 1000, 1000));
    }
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;
    ~CHost() {
        m_base.Destroy();
        m_wnd.DestroyWindow();
    }
    CItemsWnd& Window() { return m_wnd; }
    CItem& Base() { return m_base; }

    // Moves the mouse between two client points, as the display would; the
    // time per iteration is the time per move.
    void MoveBetween(benchmark::State& state, CPoint a, CPoint b) {
        const HWND hwnd = m_wnd.GetSafeHwnd();
        bool toA = false;
        for (auto _ : state) {
            const CPoint to = toA ? a : b;
            toA = !toA;
            ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        }
    }

private:
    CItemsWnd m_wnd;
    CItem m_base;
};

// 10,000 siblings of 10 by 10 in a 100 by 100 grid; the mouse moves between
// two of them, so every move is an out, an in and a move.
void BM_MouseMoveOverFlatSiblings(benchmark::State& state) {
    CHost host;
    std::vector<std::unique_ptr<CItem>> items;
    CItemPtrArray children;
    for (int i = 0; i < 10000; ++i) {
        items.push_back(std::make_unique<CItem>());
        children.Add(items.back().get());
    }
    host.Base().CreateChildItems(children);
    for (int i = 0; i < 10000; ++i)
        items[i]->SetRect(CRect(CPoint(i % 100 * 10, i / 100 * 10), CSize(10, 10)));
    host.MoveBetween(state, CPoint(5, 5), CPoint(995, 995));
    for (auto& item : items) item->Destroy();
}
BENCHMARK(BM_MouseMoveOverFlatSiblings);

// A chain of 50 nested items; the mouse moves between the deepest and the
// outermost.
void BM_MouseMoveOverDeepTree(benchmark::State& state) {
    CHost host;
    std::vector<std::unique_ptr<CItem>> chain;
    CItem* parent = &host.Base();
    for (int depth = 0; depth < 50; ++depth) {
        chain.push_back(std::make_unique<CItem>());
        chain.back()->Create(parent);
        chain.back()->SetRect(
            CRect(depth == 0 ? 0 : 5, depth == 0 ? 0 : 5, 1000 - 10 * depth, 1000 - 10 * depth));
        parent = chain.back().get();
    }
    host.MoveBetween(state, CPoint(260, 260), CPoint(2, 2));
    chain.front()->Destroy();
}
BENCHMARK(BM_MouseMoveOverDeepTree);

// 1,000 rectangle changes of the item under the mouse in one handler post
// one recheck; the counter reports how many were posted per iteration.
void BM_ThousandSetRectsPostOneRecheck(benchmark::State& state) {
    CHost host;
    CItem item;
    item.Create(&host.Base());
    item.SetRect(CRect(0, 0, 100, 100));
    const HWND hwnd = host.Window().GetSafeHwnd();
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    double posted = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) item.SetRect(CRect(i % 2, 0, 100, 100));
        MSG msg;
        while (::PeekMessageW(&msg, hwnd, CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE,
                              CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE, PM_REMOVE)) {
            ++posted;
            ::DispatchMessageW(&msg);
        }
    }
    state.counters["rechecks_per_1000_setrect"] = posted / static_cast<double>(state.iterations());
    item.Destroy();
}
BENCHMARK(BM_ThousandSetRectsPostOneRecheck);

}  // namespace
