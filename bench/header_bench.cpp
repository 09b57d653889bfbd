// Micro-benchmarks of the column header: adding columns one at a time, as
// an application fills its header, with and without giving each a width
// right away. A layout starts at the first column a change touched, so each
// appended column is laid out alone and both loops grow linearly with the
// number of columns (the complexity fit reports it). Then the saved state of
// 200 columns, as the header_200 scenario builds them: saving it, restoring
// the other of two states in turn, and restoring the state just saved.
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
    explicit CHeaderHost(bool shown = false) : m_window(CSize(1280, 800), shown) {
        m_header.Create(&m_window.Base());
        m_header.SetRect(CRect(0, 0, 1280, 20));
    }
    ~CHeaderHost() { m_header.Destroy(); }
    CItemColumnHeader& Header() { return m_header; }

private:
    CBenchWindow m_window;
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

// 200 columns of various widths, every tenth hidden and every seventeenth
// moved to the front; the second state has column1 moved to the end and
// column2 widened.
class CSavedStates {
public:
    static constexpr int kColumns = 200;
    CSavedStates() : m_host(true), m_still(&m_host.Header(), false) {
        CItemColumnHeader& header = m_host.Header();
        for (int i = 0; i < kColumns; ++i) {
            const CString name = CRString::SFormat(L"column%d", i);
            header.AddColumn(name);
            CItemColumnHeader::CColumnInfoLow info;
            info.strName = name;
            info.strTitle = CRString::SFormat(L"Column %d", i);
            info.nWidth = 40 + (i * 7) % 120;
            info.nFlags = (i % 10 == 0 ? 0u : 1u) | 0x36u;
            header.SetColumnInfo(info);
        }
        CStringArray moved;
        for (int i = 0; i < kColumns; i += 17) moved.Add(CRString::SFormat(L"column%d", i));
        header.ReplaceColumnOrder(0, moved);
        m_stateA = header.LoadColumnInfo();
        CStringArray last;
        last.Add(L"column1");
        header.ReplaceColumnOrder(kColumns, last);
        header.SetColumnWidth(L"column2", 300);
        m_stateB = header.LoadColumnInfo();
    }
    CItemColumnHeader& Header() { return m_host.Header(); }
    const CString& State(int which) const { return which % 2 ? m_stateB : m_stateA; }

private:
    CHeaderHost m_host;
    CItemColumnHeader::CRegulateColumnAnime m_still;
    CString m_stateA;
    CString m_stateB;
};

void BM_HeaderSave200(benchmark::State& state) {
    CSavedStates states;
    for (auto _ : state) benchmark::DoNotOptimize(states.Header().LoadColumnInfo());
}
BENCHMARK(BM_HeaderSave200)->Unit(benchmark::kMicrosecond);

void BM_HeaderRestoreOther200(benchmark::State& state) {
    CSavedStates states;
    int turn = 0;
    for (auto _ : state) states.Header().StoreColumnInfo(states.State(turn++));
    DrainMessages();
}
BENCHMARK(BM_HeaderRestoreOther200)->Unit(benchmark::kMicrosecond);

void BM_HeaderRestoreSame200(benchmark::State& state) {
    CSavedStates states;
    for (auto _ : state) states.Header().StoreColumnInfo(states.State(1));
}
BENCHMARK(BM_HeaderRestoreSame200)->Unit(benchmark::kMicrosecond);

}  // namespace
