// GDI speed on the framework's two hot paths: many short labels drawn with
// DrawTextW into small clipped cells (list views, headers), and the copy of
// the off-screen bitmap to a window scaled by 2.0 with StretchDIBits.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A 32-bit DIB section selected into its own memory DC.
class BenchCanvas {
public:
    BenchCanvas(int width, int height) {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~BenchCanvas() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    BenchCanvas(const BenchCanvas&) = delete;
    BenchCanvas& operator=(const BenchCanvas&) = delete;
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

constexpr int kLabels = 10000;
constexpr int kColumns = 12;
constexpr int kRows = 8;
constexpr int kCellWidth = 64;
constexpr int kCellHeight = 16;

std::vector<std::wstring> MakeLabels() {
    std::vector<std::wstring> labels;
    labels.reserve(kLabels);
    for (int i = 0; i < kLabels; ++i) labels.push_back(L"Item " + std::to_wstring(i));
    return labels;
}

// 10,000 labels "Item 0" .. "Item 9999" with the default GUI font into the
// cells of a 12 x 8 grid, each clipped to its cell; the glyph caches are
// warm after the first iteration.
void DrawLabels(benchmark::State& state, UINT format) {
    BenchCanvas canvas(kColumns * kCellWidth, kRows * kCellHeight);
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    const std::vector<std::wstring> labels = MakeLabels();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            const int cell = i % (kColumns * kRows);
            RECT rect{(cell % kColumns) * kCellWidth, (cell / kColumns) * kCellHeight, 0, 0};
            rect.right = rect.left + kCellWidth;
            rect.bottom = rect.top + kCellHeight;
            benchmark::DoNotOptimize(DrawTextW(canvas.Dc(), labels[static_cast<size_t>(i)].c_str(),
                                               static_cast<int>(labels[static_cast<size_t>(i)].size()), &rect,
                                               format));
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

// One long text laid out (DT_CALCRECT) in each format that used to measure
// a line again for every character, word or prefix: lengths ten apart must
// take ten times as long.
enum LongTextKind { kEndEllipsis, kPrefixEveryLine, kWordBreak };

std::wstring LongText(LongTextKind kind, size_t length) {
    std::wstring text;
    text.reserve(length + 8);
    while (text.size() < length) text += kind == kPrefixEveryLine ? L"&ab\r\n" : L"word ";
    return text;
}

void BM_DrawTextLongLayout(benchmark::State& state) {
    const auto kind = static_cast<LongTextKind>(state.range(0));
    const std::wstring text = LongText(kind, static_cast<size_t>(state.range(1)));
    const UINT formats[] = {DT_SINGLELINE | DT_END_ELLIPSIS, 0, DT_WORDBREAK};
    BenchCanvas canvas(200, 100);
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    for (auto _ : state) {
        RECT rect{0, 0, 200, 100};
        benchmark::DoNotOptimize(
            DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &rect, formats[kind] | DT_CALCRECT));
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_DrawTextLongLayout)
    ->ArgsProduct({{kEndEllipsis, kPrefixEveryLine, kWordBreak}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond);

void BM_DrawTextShortLabels(benchmark::State& state) {
    DrawLabels(state, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
}
BENCHMARK(BM_DrawTextShortLabels)->Unit(benchmark::kMillisecond);

// The framework's default text format: centred, ellipsis, no prefixes.
void BM_DrawTextShortLabelsFrameworkFormat(benchmark::State& state) {
    DrawLabels(state, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX |
                          DT_END_ELLIPSIS);
}
BENCHMARK(BM_DrawTextShortLabelsFrameworkFormat)->Unit(benchmark::kMillisecond);

void BM_GetTextExtentShort(benchmark::State& state) {
    BenchCanvas canvas(4, 4);
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    const std::vector<std::wstring> labels = MakeLabels();
    size_t i = 0;
    SIZE size{};
    for (auto _ : state) {
        const std::wstring& label = labels[i++ % labels.size()];
        benchmark::DoNotOptimize(
            GetTextExtentPoint32W(canvas.Dc(), label.c_str(), static_cast<int>(label.size()), &size));
    }
}
BENCHMARK(BM_GetTextExtentShort);

// The off-screen bitmap of a 1280 x 800 window (24 bits, bottom-up, as the
// host window keeps it) copied to a window DC under a world transform.
void StretchOffscreen(benchmark::State& state, int mode, float scale) {
    constexpr int kWidth = 1280, kHeight = 800;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const int stride = (kWidth * 24 + 31) / 32 * 4;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * kHeight);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    BenchCanvas window(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale));
    SetGraphicsMode(window.Dc(), GM_ADVANCED);
    const XFORM xf{scale, 0, 0, scale, 0, 0};
    SetWorldTransform(window.Dc(), &xf);
    SetStretchBltMode(window.Dc(), mode);
    SetBrushOrgEx(window.Dc(), 0, 0, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(StretchDIBits(window.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight,
                                               bits.data(), &info, DIB_RGB_COLORS, SRCCOPY));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWidth * scale) *
                            static_cast<int64_t>(kHeight * scale));
}

void BM_StretchDIBits2xHalftone(benchmark::State& state) {
    StretchOffscreen(state, HALFTONE, 2.0f);
}
BENCHMARK(BM_StretchDIBits2xHalftone)->Unit(benchmark::kMillisecond);

void BM_StretchDIBits2xColorOnColor(benchmark::State& state) {
    StretchOffscreen(state, COLORONCOLOR, 2.0f);
}
BENCHMARK(BM_StretchDIBits2xColorOnColor)->Unit(benchmark::kMillisecond);

// A fractional scale takes the averaging path for real.
void BM_StretchDIBits1_5xHalftone(benchmark::State& state) {
    StretchOffscreen(state, HALFTONE, 1.5f);
}
BENCHMARK(BM_StretchDIBits1_5xHalftone)->Unit(benchmark::kMillisecond);

void BM_StretchDIBits1xCopy(benchmark::State& state) {
    StretchOffscreen(state, COLORONCOLOR, 1.0f);
}
BENCHMARK(BM_StretchDIBits1xCopy)->Unit(benchmark::kMillisecond);

}  // namespace
