// Micro-benchmarks of selection groups, up to 100,000 elements in one group
// (the size of a long list view): a click, a shift-click range, Ctrl+A, and
// moving 1,000 elements with ReplaceOrder. Each should grow linearly with the
// number of elements; the complexity fit reports it.
#include "host/CItemsWnd.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIIGroupManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A host window with a group item and `count` created element items in
// multi-selection mode.
class CGroupHost {
public:
    explicit CGroupHost(int count) {
        m_wnd.Create(nullptr, CRect(0, 0, 800, 600), WS_POPUP, 0);
        m_base.Create(&m_wnd);
        m_base.SetRect(CRect(0, 0, 800, 600));
        m_group.Create(&m_base);
        m_group.SetRect(CRect(0, 0, 800, 600));
        m_manager = CIIGroupManager::CreateModule(&m_group);
        m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
        CItemPtrArray block;
        m_elements.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            m_elements.push_back(std::make_unique<CItem>());
            block.Add(m_elements.back().get());
        }
        m_group.CreateChildItems(block);
        for (int i = 0; i < count; ++i) {
            CItem* item = m_elements[static_cast<size_t>(i)].get();
            item->SetRect(CRect(0, i % 30 * 20, 100, i % 30 * 20 + 20));
            CIIGroupElement::CreateModule(item)->SetGroupManager(m_manager);
        }
    }
    ~CGroupHost() {
        m_base.Destroy();
        m_elements.clear();
        m_wnd.DestroyWindow();
    }

    CIIGroupManager& Manager() { return *m_manager; }
    CIIGroupElement& Element(int index) { return *m_manager->GetIIGroupElement(index); }

    // A press and its click, as the element receives them.
    void Click(int index, UINT flags) {
        Element(index).OnLButtonDown(MK_LBUTTON | flags, CPoint(1, 1));
        Element(index).OnClick(flags, CPoint(1, 1));
    }

private:
    CItemsWnd m_wnd;
    CItem m_base;
    CItem m_group;
    CIIGroupManager* m_manager = nullptr;
    std::vector<std::unique_ptr<CItem>> m_elements;
};

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

// Clicking alternately two elements: each click deselects the other.
void BM_GroupClick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CGroupHost host(count);
    int index = 0;
    for (auto _ : state) {
        host.Click(index, 0);
        index = index == 0 ? count / 2 : 0;
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_GroupClick)->Apply(Sizes);

// A click on the first element, then a shift-click on the last: every
// element is selected, then the next iteration's click deselects them.
void BM_GroupShiftClickRange(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CGroupHost host(count);
    for (auto _ : state) {
        host.Click(0, 0);
        host.Click(count - 1, MK_SHIFT);
    }
    benchmark::DoNotOptimize(host.Element(count / 2).IsSelected());
    state.SetComplexityN(count);
}
BENCHMARK(BM_GroupShiftClickRange)->Apply(Sizes);

// Ctrl+A from a single selection, in one batch by the user as DoKeyDown
// opens it, then deselecting everything (outside the timing).
void BM_GroupSelectAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CGroupHost host(count);
    CIIGroupManager::CIIGroupKeyDownOperation operation;
    operation.SetGroupManager(&host.Manager());
    for (auto _ : state) {
        {
            CIIGroupManager::CAfterNotify batch(&host.Manager(), true);
            operation.Process('A', true, false);
        }
        state.PauseTiming();
        host.Manager().SetSelectAll(false);
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_GroupSelectAll)->Apply(Sizes);

// Moving 1,000 elements spread over the group to the front, listed from the
// last to the first so that the given order is used.
void BM_GroupReplaceOrder1000(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CGroupHost host(count);
    CUIntArray moved;
    const int step = count / 1000;
    for (int i = 999; i >= 0; --i) moved.Add(static_cast<UINT>(i * step + step / 2));
    for (auto _ : state) host.Manager().ReplaceOrder(0, moved, false);
    state.SetComplexityN(count);
}
BENCHMARK(BM_GroupReplaceOrder1000)->Apply(Sizes);

}  // namespace
