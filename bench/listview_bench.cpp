// Micro-benchmarks of the list views: deleting the front half of the
// elements, at sizes a factor of ten apart (the time per deleted element
// stays the same when the deletion is linear).
#include "BenchSupport.h"
#include "controls/CItemListViewFreeHeight.h"

#include <HeadlessHarness.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

class CList : public CItemListViewFreeHeight {
public:
    ~CList() override { Destroy(); }
};

// A shown 400 x 300 list of n elements (made untimed) loses its first half
// in one call. Argument: the elements.
void BM_ListViewDeleteFrontHalf(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    winapi::harness::HeadlessHarness harness;
    CBenchWindow host;
    const HWND hwnd = host.Window().GetSafeHwnd();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<CList>();
        list->Create(&host.Base());
        list->SetRect(CRect(0, 0, 400, 300));
        CItemPtrArray created;
        list->CreateElements(count, created, nullptr);
        ::UpdateWindow(hwnd);
        state.ResumeTiming();
        list->DeleteElement(CRRange<int>(0, count / 2));
        ::UpdateWindow(hwnd);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["time_per_element"] = benchmark::Counter(
        count / 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListViewDeleteFrontHalf)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
