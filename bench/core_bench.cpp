// Micro-benchmarks of the item core: creating and destroying items, deep
// chains (and their painting) and popups, removing many children, the registry's liveness test
// at a million items, event dispatch to hook modules, and the item's lookups
// among its modules.
#include "BenchSupport.h"
#include "controls/CItemTextBox.h"
#include "core/CItem.h"
#include "core/CItemsTypeName.h"
#include "host/CItemsWnd.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <utility>
#include <vector>

// Modules of distinct classes for the lookups, outside the unnamed namespace
// as module classes are: the run-time type names of types in an unnamed
// namespace compare by address alone, which would flatter the lookups.
template <int K>
class CBenchLookupHook : public CItemHookModule {
public:
    explicit CBenchLookupHook(CItem* item) : CItemHookModule(item) {}
};
template <int K>
class CBenchLookupAttach : public CItemsAttachModule {
public:
    explicit CBenchLookupAttach(CItem* item) : CItemsAttachModule(item) {}
};

namespace {

// A hidden host window of 800 by 600 with its base item.
class CHost : public CBenchWindow {
public:
    CHost() : CBenchWindow(CSize(800, 600), false) {}
};

// 100,000 items constructed, created under the base item in one block, then
// destroyed and deleted. Counters: time and heap bytes per item (the heap
// growth while the items exist, registry entries included).
void BM_CreateDestroyItems(benchmark::State& state) {
    constexpr int kItems = 100000;
    CHost host;
    std::vector<std::unique_ptr<CItem>> items;
    items.reserve(kItems);
    double heapPerItem = 0;
    for (auto _ : state) {
        const size_t heapBefore = mallinfo2().uordblks;
        CItemPtrArray block;
        for (int i = 0; i < kItems; ++i) {
            items.push_back(std::make_unique<CItem>());
            block.Add(items.back().get());
        }
        host.Base().CreateChildItems(block);
        block.RemoveAll();
        block.FreeExtra();
        heapPerItem = static_cast<double>(mallinfo2().uordblks - heapBefore) / kItems;
        for (auto item = items.rbegin(); item != items.rend(); ++item) (*item)->Destroy();
        items.clear();
    }
    // Seconds per item (printed with an SI prefix: 1.5u is 1.5 microseconds).
    state.counters["time_per_item"] = benchmark::Counter(
        kItems, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap_bytes_per_item"] = heapPerItem;
}
BENCHMARK(BM_CreateDestroyItems)->Unit(benchmark::kMillisecond);

// Nested items created from the top down, each placed as an application
// places it (and made a popup).
void BuildChain(CItem& base, int length, bool popups, std::vector<std::unique_ptr<CItem>>& chain) {
    CItem* parent = &base;
    for (int i = 0; i < length; ++i) {
        chain.push_back(std::make_unique<CItem>());
        chain.back()->Create(parent);
        chain.back()->SetRect(CRect(0, 0, 100, 100));
        if (popups) chain.back()->SetPopup(true);
        parent = chain.back().get();
    }
}

// A chain of nested items created from the top down (each placed, as an
// application places it) and destroyed from its top, at depths a factor of
// ten apart: the time per item stays the same when both are linear.
void BM_DeepChainCreateDestroy(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    CHost host;
    std::vector<std::unique_ptr<CItem>> chain;
    for (auto _ : state) {
        BuildChain(host.Base(), depth, false, chain);
        chain.front()->Destroy();
        while (!chain.empty()) chain.pop_back();
    }
    state.counters["time_per_item"] = benchmark::Counter(
        depth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepChainCreateDestroy)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same chain created in a shown window after its first paint, so that
// each item's invalidation is measured against what is pending: per item
// the same at depths ten apart when linear.
void BM_DeepChainCreateAfterPaint(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    CHost host;
    host.Window().ShowWindow(SW_SHOW);
    std::vector<std::unique_ptr<CItem>> chain;
    for (auto _ : state) {
        ::UpdateWindow(host.Window().GetSafeHwnd());
        BuildChain(host.Base(), depth, false, chain);
        chain.front()->Destroy();
        while (!chain.empty()) chain.pop_back();
    }
    state.counters["time_per_item"] = benchmark::Counter(
        depth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepChainCreateAfterPaint)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

// A chain of nested items painted whole: each level's default frame reads
// the colour depth and text colour its ancestors hand down, so the time
// per item stays the same at depths ten apart.
void BM_DeepChainPaint(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    CHost host;
    host.Window().ShowWindow(SW_SHOW);
    std::vector<std::unique_ptr<CItem>> chain;
    BuildChain(host.Base(), depth, false, chain);
    for (auto _ : state) {
        host.Base().UpdateItem(false);
        ::UpdateWindow(host.Window().GetSafeHwnd());
    }
    state.counters["time_per_item"] = benchmark::Counter(
        depth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    chain.front()->Destroy();
}
BENCHMARK(BM_DeepChainPaint)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

// Chains of nested popups side by side, each item un-popped from the top of
// its chain, popped again and the chains destroyed: the popup bookkeeping
// at 400, 4,000 and (ten chains, the depth limit being 4,096) 40,000
// popups. Arguments: the chains, the length of each.
void BM_PopupChainUnpopDestroy(benchmark::State& state) {
    const int chains = static_cast<int>(state.range(0));
    const int length = static_cast<int>(state.range(1));
    CHost host;
    std::vector<std::unique_ptr<CItem>> items;
    for (auto _ : state) {
        for (int c = 0; c < chains; ++c) BuildChain(host.Base(), length, true, items);
        for (auto& item : items) item->SetPopup(false);
        for (auto& item : items) item->SetPopup(true);
        for (int c = 0; c < chains; ++c) items[static_cast<size_t>(c) * length]->Destroy();
        while (!items.empty()) items.pop_back();
    }
    state.counters["time_per_item"] = benchmark::Counter(
        static_cast<double>(chains) * length, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PopupChainUnpopDestroy)->Args({1, 400})->Args({1, 4000})->Args({10, 4000})->Unit(benchmark::kMillisecond);

// Which children of a parent are destroyed, one Destroy each, in order.
enum enumREMOVAL : int {
    REMOVE_FRONT_HALF,           // the first half, from the first child on
    REMOVE_FRONT_HALF_BACKWARDS,  // the first half, from its last child back (as a list view does)
    REMOVE_BACK_HALF,             // the last half, from the last child back
    REMOVE_MIDDLE_HALF,           // the half around the middle, from its first on
    REMOVE_EVERY_OTHER,           // every second child
    REMOVE_BY_PARENT,             // the parent destroyed with all its children
};

std::vector<int> RemovedChildren(enumREMOVAL removal, int count) {
    std::vector<int> removed;
    const int half = count / 2;
    switch (removal) {
    case REMOVE_FRONT_HALF:
        for (int i = 0; i < half; ++i) removed.push_back(i);
        break;
    case REMOVE_FRONT_HALF_BACKWARDS:
        for (int i = half; i-- > 0;) removed.push_back(i);
        break;
    case REMOVE_BACK_HALF:
        for (int i = count; i-- > half;) removed.push_back(i);
        break;
    case REMOVE_MIDDLE_HALF:
        for (int i = count / 4; i < count / 4 + half; ++i) removed.push_back(i);
        break;
    case REMOVE_EVERY_OTHER:
        for (int i = 0; i < count; i += 2) removed.push_back(i);
        break;
    case REMOVE_BY_PARENT:
        break;
    }
    return removed;
}

// A parent with n children (created in one block, untimed) loses some of
// them: the time per removed child stays the same from 10,000 to 1,000,000
// children when removal is linear. Arguments: the removal, the children.
void BM_RemoveChildren(benchmark::State& state) {
    const auto removal = static_cast<enumREMOVAL>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const std::vector<int> removed = RemovedChildren(removal, count);
    CHost host;
    for (auto _ : state) {
        state.PauseTiming();
        CItem parent;
        parent.Create(&host.Base());
        std::vector<std::unique_ptr<CItem>> children(static_cast<size_t>(count));
        CItemPtrArray block;
        block.SetSize(0, count);
        for (auto& child : children) {
            child = std::make_unique<CItem>();
            block.Add(child.get());
        }
        parent.CreateChildItems(block);
        state.ResumeTiming();
        if (removal == REMOVE_BY_PARENT) parent.Destroy();
        for (const int i : removed) children[static_cast<size_t>(i)]->Destroy();
        // Whatever reads the children next closes the gaps left.
        benchmark::DoNotOptimize(parent.GetChildItems().GetSize());
        state.PauseTiming();
        parent.Destroy();
        children.clear();
        state.ResumeTiming();
    }
    const double perRun = removal == REMOVE_BY_PARENT ? count : static_cast<double>(removed.size());
    state.counters["time_per_child"] =
        benchmark::Counter(perRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveChildren)
    ->ArgsProduct({{REMOVE_FRONT_HALF, REMOVE_FRONT_HALF_BACKWARDS, REMOVE_BACK_HALF, REMOVE_MIDDLE_HALF,
                    REMOVE_EVERY_OTHER, REMOVE_BY_PARENT},
                   {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

// A text box holding one long line, painted in full (its default format ends
// the line with an ellipsis), at lengths ten apart.
void BM_TextBoxLongLinePaint(benchmark::State& state) {
    CHost host;
    CItemTextBox box;
    box.Create(&host.Base());
    box.SetRect(CRect(10, 10, 400, 40));
    CString text;
    for (int64_t i = 0; i < state.range(0); ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    box.SetText(text);
    const HWND hwnd = host.Window().GetSafeHwnd();
    ::ShowWindow(hwnd, SW_SHOW);
    for (auto _ : state) {
        box.UpdateItem(false);
        ::UpdateWindow(hwnd);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    box.Destroy();
}
BENCHMARK(BM_TextBoxLongLinePaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// IsCreatedCItem(pointer, serial) with 1,000,000 registered items, asked for
// items spread over the whole registry.
void BM_IsCreatedCItem(benchmark::State& state) {
    constexpr int kItems = 1000000;
    static CHost* host = new CHost;  // built once: a million items take a while
    static std::vector<std::unique_ptr<CItem>>* items = [] {
        auto* made = new std::vector<std::unique_ptr<CItem>>;
        made->reserve(kItems);
        CItemPtrArray block;
        for (int i = 0; i < kItems; ++i) {
            made->push_back(std::make_unique<CItem>());
            block.Add(made->back().get());
        }
        host->Base().CreateChildItems(block);
        return made;
    }();
    size_t next = 0;
    for (auto _ : state) {
        const CItem* item = (*items)[next].get();
        benchmark::DoNotOptimize(host->Window().IsCreatedCItem(item, item->GetSerial()));
        next = (next + 7919) % kItems;
    }
}
BENCHMARK(BM_IsCreatedCItem);

class CCountingModule : public CItemHookModule {
public:
    explicit CCountingModule(CItem* item) : CItemHookModule(item) {}
    void OnShowItem() override { ++m_calls; }
    void OnClick(UINT, CPoint) override { ++m_calls; }
    long m_calls = 0;
};

// A forwarded event (CItem::OnShowItem) reaching 1, 5 or 20 modules.
void BM_DispatchForward(benchmark::State& state) {
    CHost host;
    CItem item;
    for (int i = 0; i < state.range(0); ++i) new CCountingModule(&item);
    item.Create(&host.Base());
    for (auto _ : state) item.CItem::OnShowItem();
    state.counters["modules"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DispatchForward)->Arg(1)->Arg(5)->Arg(20);

// A forwarded event whose dispatch the registry guards (OnClick): the
// liveness test runs after every module.
void BM_DispatchGuarded(benchmark::State& state) {
    CHost host;
    CItem item;
    for (int i = 0; i < state.range(0); ++i) new CCountingModule(&item);
    item.Create(&host.Base());
    for (auto _ : state) item.OnClick(0, CPoint(1, 1));
    state.counters["modules"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DispatchGuarded)->Arg(1)->Arg(5)->Arg(20);

// ---- lookups among an item's modules -------------------------------------------------

// An item carrying `count` (at most 8) hook and as many attach modules, each
// of its own class.
template <int... K>
void AttachLookupModules(CItem& item, int count, std::integer_sequence<int, K...>) {
    ((K < count ? (void)new CBenchLookupHook<K>(&item) : (void)0), ...);
    ((K < count ? (void)new CBenchLookupAttach<K>(&item) : (void)0), ...);
}

void AttachLookupModules(CItem& item, int count) {
    AttachLookupModules(item, count, std::make_integer_sequence<int, 8>());
}

// FindHookModule and FindAttachModule of a class the item does not carry:
// the walk over every module (SetRect asks for the size limits this way).
void BM_FindModuleOfTypeMiss(benchmark::State& state) {
    CItem item;
    AttachLookupModules(item, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(item.FindHookModule<CBenchLookupHook<99>>());
        benchmark::DoNotOptimize(item.FindAttachModule<CBenchLookupAttach<99>>());
    }
    state.counters["modules"] = static_cast<double>(2 * state.range(0));
}
BENCHMARK(BM_FindModuleOfTypeMiss)->Arg(1)->Arg(4)->Arg(8);

// The oldest hook module found by class and by its name.
void BM_FindModuleOfTypeOldest(benchmark::State& state) {
    CItem item;
    AttachLookupModules(item, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(item.FindHookModule<CBenchLookupHook<0>>());
    state.counters["modules"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FindModuleOfTypeOldest)->Arg(1)->Arg(4)->Arg(8);

void BM_GetHookModuleByName(benchmark::State& state) {
    CItem item;
    AttachLookupModules(item, static_cast<int>(state.range(0)));
    const char* name = CItemsTypeName::Of<CBenchLookupHook<0>>();
    for (auto _ : state) benchmark::DoNotOptimize(item.GetHookModule(name));
    state.counters["modules"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_GetHookModuleByName)->Arg(1)->Arg(4)->Arg(8);

// GetRectResult and IsVisibleRegard asking every module whether it carries
// out a change over time (none does).
void BM_PendingChangeQueries(benchmark::State& state) {
    CHost host;
    CItem item;
    AttachLookupModules(item, static_cast<int>(state.range(0)));
    item.Create(&host.Base());
    for (auto _ : state) {
        benchmark::DoNotOptimize(item.GetRectResult());
        benchmark::DoNotOptimize(item.IsVisibleRegard());
    }
    state.counters["modules"] = static_cast<double>(2 * state.range(0));
}
BENCHMARK(BM_PendingChangeQueries)->Arg(1)->Arg(4)->Arg(8);

}  // namespace
