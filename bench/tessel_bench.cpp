// The base library's paths that run per message or per layout: the column
// header's saved-state string both ways, a free queue id in a busy map, a
// free timer id among many, and interpolation.
#include "platform/CRCommonAPI.h"
#include "platform/CRString.h"
#include "platform/CRUIntArray.h"

#include <benchmark/benchmark.h>

namespace {

// A header of `columns` records, each the CSV of four fields; titles with
// commas and quotes force quoting at both levels.
CString HeaderString(int columns) {
    CStringArray records;
    for (int i = 0; i < columns; ++i) {
        CStringArray record;
        record.Add(CRString::SFormat(L"column%d", i));
        record.Add(CRString::SFormat(L"Title \"%d\", long", i));
        record.Add(CRString::SFormat(L"%x", 80 + i));
        record.Add(L"37");
        records.Add(CRString::StrArray2Csv(record));
    }
    return CRString::StrArray2Csv(records);
}

void BM_ColumnHeaderStateJoin(benchmark::State& state) {
    CStringArray records;
    CRString::Csv2StrArray(HeaderString(int(state.range(0))), records);
    for (auto _ : state) benchmark::DoNotOptimize(CRString::StrArray2Csv(records));
}
BENCHMARK(BM_ColumnHeaderStateJoin)->Arg(8)->Arg(256);

void BM_ColumnHeaderStateSplit(benchmark::State& state) {
    const CString header = HeaderString(int(state.range(0)));
    for (auto _ : state) {
        CStringArray records, fields;
        CRString::Csv2StrArray(header, records);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) CRString::Csv2StrArray(records[i], fields);
        benchmark::DoNotOptimize(fields.GetSize());
    }
    state.SetBytesProcessed(state.iterations() * header.GetLength() * int64_t(sizeof(wchar_t)));
}
BENCHMARK(BM_ColumnHeaderStateSplit)->Arg(8)->Arg(256);

void BM_NotuseKeyInBusyMap(benchmark::State& state) {
    CMapWordToPtr map;
    for (int key = 0; key < state.range(0); ++key) map[WORD(key)] = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(CRCommonAPI::GetNotuseKey(map));
}
BENCHMARK(BM_NotuseKeyInBusyMap)->Arg(16)->Arg(4096)->Arg(65535);

void BM_NotUseNoAmongTimers(benchmark::State& state) {
    CRUIntArray ids;
    for (int i = 0; i < state.range(0); ++i) ids.Add(UINT(state.range(0) - i));
    for (auto _ : state) benchmark::DoNotOptimize(ids.GetNotUseNo());
}
BENCHMARK(BM_NotUseNoAmongTimers)->Arg(8)->Arg(10000);

void BM_MiddleNumEase(benchmark::State& state) {
    long long part = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CRCommonAPI::GetMiddleNumEase(0, 1920, 300, part, 2.0));
        part = (part + 7) % 301;
    }
}
BENCHMARK(BM_MiddleNumEase);

}  // namespace
