// Collections and strings of the MFC subset: map lookups must stay flat as
// the map grows (it rehashes at a load factor of one), and the printf engine
// of CString::Format runs on every script step and label.
#include <afxtempl.h>

#include <benchmark/benchmark.h>

namespace {

void BM_CMapLookup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CMap<int, int, int, int> map;
    map.InitHashTable(97);
    for (int i = 0; i < count; ++i) map[i * 7] = i;
    int key = 0;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Lookup(key, value));
        key = (key + 7 * 7919) % (count * 7);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_CMapLookup)->RangeMultiplier(10)->Range(100, 1000000)->Complexity(benchmark::o1);

void BM_CMapStringLookup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CMapStringToPtr map;
    CStringArray keys;
    for (int i = 0; i < count; ++i) {
        CString key;
        key.Format(L"item%d", i);
        keys.Add(key);
        map[key] = nullptr;
    }
    int i = 0;
    void* value = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Lookup(keys[i], value));
        i = (i + 1) % count;
    }
}
BENCHMARK(BM_CMapStringLookup)->Arg(1000)->Arg(100000);

void BM_CMapInsertRemove(benchmark::State& state) {
    CMapWordToPtr map;
    map.InitHashTable(97);
    WORD key = 0;
    for (auto _ : state) {
        map[key] = nullptr;
        map.RemoveKey(static_cast<WORD>(key - 50));
        ++key;
    }
}
BENCHMARK(BM_CMapInsertRemove);

void BM_CStringFormat(benchmark::State& state) {
    CString text;
    for (auto _ : state) {
        text.Format(L"%d,%d,%d,%d,%f", 10, 20, 300, 400, 0.5);
        benchmark::DoNotOptimize(text.GetString());
    }
}
BENCHMARK(BM_CStringFormat);

}  // namespace
