// Micro-benchmarks of the column header: adding columns one at a time, as
// an application fills its header, with and without giving each a width
// right away. A layout starts at the first column a change touched, so each
// appended column is laid out alone and both loops grow linearly with the
// number of columns (the complexity fit reports it).
#include "BenchSupport.h"
#include "controls/CItemColumnHeader.h"
#include "host/CItemsWnd.h"
#include "platform/CRString.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class CHeaderHost {
public:
    CHeaderHost() {
        m_header.Create(&m_window.Base());
        m_header.SetRect(CRect(0, 0, 1280, 20));
    }
    ~CHeaderHost() { m_header.Destroy(); }
    CItemColumnHeader& Header() { return m_header; }

private:
    CBenchWindow m_window{CSize(1280, 800), false};
    CItemColumnHeader m_header;
};

std::vector<CString> ColumnNames(int count) {
    std::vector<CString> names;
    for (int i = 0; i < count; ++i) names.push_back(CRString::SFormat(L"column%d", i));
    return names;
}

template <class AddOne>
void AddColumnsOneAtATime(benchmark::State& state, AddOne addOne) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<CString> names = ColumnNames(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<CHeaderHost>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) addOne(host->Header(), names[static_cast<size_t>(i)], i);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

void BM_HeaderAddColumn(benchmark::State& state) {
    AddColumnsOneAtATime(state, [](CItemColumnHeader& header, const CString& name, int) { header.AddColumn(name); });
}
BENCHMARK(BM_HeaderAddColumn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_HeaderAddColumnAndSetItsWidth(benchmark::State& state) {
    AddColumnsOneAtATime(state, [](CItemColumnHeader& header, const CString& name, int i) {
        CItemColumnHeader::CRegulateColumnAnime still(&header, false);
        header.AddColumn(name);
        header.SetColumnWidth(name, 40 + (i * 7) % 120);
    });
}
BENCHMARK(BM_HeaderAddColumnAndSetItsWidth)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
