// The graphics library's hot paths: filling a full-screen 24-bit bitmap
// (beside memset of the same bytes, the floor for any fill) and drawing many
// short item texts with a warm font cache.
#include "platform/CPictraTools.h"
#include "platform/CRDib.h"
#include "platform/CRDibTools.h"

#include <afxwin.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using Clock = std::chrono::steady_clock;

double NanosecondsPerCall(Clock::duration total, benchmark::IterationCount calls) {
    return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(calls);
}

// memset of `bytes`, best of a few rounds of `calls` each.
double MemsetNanoseconds(BYTE* bytes, std::size_t count, benchmark::IterationCount calls) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        for (benchmark::IterationCount i = 0; i < calls; ++i) {
            std::memset(bytes, static_cast<int>(i & 0xFF), count);
            benchmark::ClobberMemory();
        }
        best = std::min(best, NanosecondsPerCall(Clock::now() - start, calls));
    }
    return best;
}

// Range 0: opacity in percent. Counter "x_memset": time of one fill over
// the time of memset of the same bytes.
void BM_DrawBoxFill24(benchmark::State& state) {
    CRDib dib;
    if (!dib.Create(CSize(kWidth, kHeight), 24)) {
        state.SkipWithError("cannot create the bitmap");
        return;
    }
    const float opacity = static_cast<float>(state.range(0)) / 100.0f;
    const CRect all(0, 0, kWidth, kHeight);
    COLORREF colour = RGB(10, 120, 230);
    const auto start = Clock::now();
    for (auto _ : state) {
        CRDibTools::DrawBoxFill(&dib, all, colour, opacity, all);
        colour ^= 0x010101;
        benchmark::ClobberMemory();
    }
    const double fill = NanosecondsPerCall(Clock::now() - start, state.iterations());
    const std::size_t bytes = static_cast<std::size_t>(dib.GetLineBytes()) * kHeight;
    state.counters["x_memset"] = fill / MemsetNanoseconds(dib.GetpBits(), bytes, state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DrawBoxFill24)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_Memset24Equivalent(benchmark::State& state) {
    std::vector<BYTE> bytes(static_cast<std::size_t>(CRDib::CalcLineBytes(kWidth, 24)) * kHeight);
    int value = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), value++ & 0xFF, bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Memset24Equivalent)->Unit(benchmark::kMillisecond);

// 10,000 item texts per iteration, each in its own cell of a 24-bit bitmap
// and clipped to it, in the default GUI font (as a LOGFONTW, so every call
// goes through the font cache).
void BM_DrawTextW10000(benchmark::State& state) {
    constexpr int kCellWidth = 80;
    constexpr int kCellHeight = 16;
    constexpr int kColumns = 12;
    constexpr int kRows = 40;
    CRDib dib;
    if (!dib.Create(CSize(kCellWidth * kColumns, kCellHeight * kRows), 24)) {
        state.SkipWithError("cannot create the bitmap");
        return;
    }
    LOGFONTW font;
    std::memset(&font, 0, sizeof(font));
    if (::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font) == 0) {
        state.SkipWithError("no default GUI font");
        return;
    }
    const CString text = L"Item 1234";
    CDC* dc = dib.GetpCDC();
    CPictraTools::DrawTextW(dc, text, CRect(0, 0, kCellWidth, kCellHeight), &font, 0, DT_LEFT, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const int cell = i % (kColumns * kRows);
            const CRect rect((cell % kColumns) * kCellWidth, (cell / kColumns) * kCellHeight,
                             (cell % kColumns + 1) * kCellWidth, (cell / kColumns + 1) * kCellHeight);
            benchmark::DoNotOptimize(CPictraTools::DrawTextW(dc, text, rect, &font, RGB(0, 0, 0),
                                                             DT_LEFT | DT_VCENTER | DT_SINGLELINE, &rect));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_DrawTextW10000)->Unit(benchmark::kMillisecond);

}  // namespace
