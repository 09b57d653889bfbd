// Font metrics and measurement: exact values for DejaVu Sans at the sizes the
// framework uses (measured once, so that any change of the text stack shows
// here), the meaning of lfHeight, face fallback, stock fonts, unkerned pairs and
// synthetic styles.
#include "support/GdiTestSupport.h"

#include <cstring>

using namespace gditest;

namespace {

struct MetricsCase {
    const char* name;
    const wchar_t* face;
    LONG height;
    LONG weight;
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth, tmMaxCharWidth;
    LONG itemExtent;  // width of "Item 1234"
};

class TextMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(TextMetricsTest, AreStable) {
    const MetricsCase& c = GetParam();
    DibCanvas canvas(4, 4);
    SelectedFont font(canvas.Dc(), c.face, c.height, c.weight);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.Dc(), &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAscent, c.tmAscent);
    EXPECT_EQ(tm.tmDescent, c.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, c.tmInternalLeading);
    EXPECT_EQ(tm.tmExternalLeading, c.tmExternalLeading);
    EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth);
    EXPECT_EQ(tm.tmMaxCharWidth, c.tmMaxCharWidth);
    EXPECT_EQ(tm.tmWeight, c.weight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.Dc(), L"Item 1234", 9, &size));
    EXPECT_EQ(size.cx, c.itemExtent);
    EXPECT_EQ(size.cy, c.tmHeight);
}

// A negative height is the em size, a positive one the cell height; 0 is
// the default GUI font's size.
INSTANTIATE_TEST_SUITE_P(
    DejaVuSans, TextMetricsTest,
    ::testing::Values(MetricsCase{"Em12", L"DejaVu Sans", -12, FW_NORMAL, 14, 11, 3, 2, 0, 6, 34, 64},
                      MetricsCase{"Em16", L"DejaVu Sans", -16, FW_NORMAL, 19, 15, 4, 3, 0, 8, 45, 82},
                      MetricsCase{"Cell20", L"DejaVu Sans", 20, FW_NORMAL, 20, 16, 4, 3, 0, 9, 48, 88},
                      MetricsCase{"Em12Bold", L"DejaVu Sans", -12, FW_BOLD, 14, 11, 3, 2, 0, 7, 37, 67},
                      MetricsCase{"Em16Bold", L"DejaVu Sans", -16, FW_BOLD, 19, 15, 4, 3, 0, 9, 49, 92},
                      MetricsCase{"Default", L"DejaVu Sans", 0, FW_NORMAL, 14, 11, 3, 2, 0, 6, 34, 64},
                      MetricsCase{"Serif16", L"DejaVu Serif", -16, FW_NORMAL, 19, 15, 4, 3, 0, 8, 46, 81}),
    [](const auto& info) { return std::string(info.param.name); });

// Faces that are not installed come out as DejaVu Sans, and an empty face
// name as the default GUI font: the same metrics and the same pixels.
class FaceFallbackTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(FaceFallbackTest, DrawsLikeDejaVuSans) {
    auto render = [](const wchar_t* face, TEXTMETRICW& tm) {
        DibCanvas canvas(100, 20);
        SelectedFont font(canvas.Dc(), face, -13);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        GetTextMetricsW(canvas.Dc(), &tm);
        RECT rect{0, 0, 100, 20};
        DrawTextW(canvas.Dc(), L"Fallback 42", -1, &rect, DT_SINGLELINE);
        return canvas.Snapshot();
    };
    TEXTMETRICW expectedTm{}, tm{};
    const auto expected = render(L"DejaVu Sans", expectedTm);
    EXPECT_EQ(render(GetParam(), tm), expected);
    EXPECT_EQ(tm.tmHeight, expectedTm.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, expectedTm.tmAveCharWidth);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceFallbackTest,
                         ::testing::Values(L"No Such Face", L"MS Shell Dlg", L"Segoe UI", L"",
                                           L"dejavu sans"));

TEST(FaceMatching, AnInstalledFaceIsUsed) {
    DibCanvas canvas(4, 4);
    SIZE sans{}, serif{}, mono{};
    {
        SelectedFont font(canvas.Dc(), L"DejaVu Sans", -16);
        GetTextExtentPoint32W(canvas.Dc(), L"Illumination", 12, &sans);
    }
    {
        SelectedFont font(canvas.Dc(), L"DejaVu Serif", -16);
        GetTextExtentPoint32W(canvas.Dc(), L"Illumination", 12, &serif);
    }
    {
        SelectedFont font(canvas.Dc(), L"DejaVu Sans Mono", -16);
        GetTextExtentPoint32W(canvas.Dc(), L"Illumination", 12, &mono);
        TEXTMETRICW tm{};
        GetTextMetricsW(canvas.Dc(), &tm);
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit is set for variable pitch";
        // The widest is the box that holds every glyph of the face, wider
        // than the one advance all its glyphs share.
        EXPECT_EQ(tm.tmMaxCharWidth, 20);
        EXPECT_EQ(mono.cx, 12 * tm.tmAveCharWidth);
    }
    EXPECT_NE(sans.cx, serif.cx);
    EXPECT_NE(sans.cx, mono.cx);
    EXPECT_EQ(mono.cx % 12, 0) << "a monospaced face";
}

TEST(TextMetrics, ItalicUnderlineAndStrikeOutAreReported) {
    DibCanvas canvas(4, 4);
    SelectedFont font(canvas.Dc(), L"DejaVu Sans", -12, FW_BOLD, DEFAULT_QUALITY, 1, 1, 1);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.Dc(), &tm);
    EXPECT_NE(tm.tmItalic, 0);
    EXPECT_NE(tm.tmUnderlined, 0);
    EXPECT_NE(tm.tmStruckOut, 0);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(tm.tmBreakChar, L' ');
}

TEST(TextMetrics, StockFontsHaveWindowsLikeLogfonts) {
    LOGFONTW gui{}, system{};
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui),
              static_cast<int>(sizeof(LOGFONTW)));
    ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(system), &system),
              static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_LT(gui.lfHeight, 0);
    EXPECT_EQ(system.lfWeight, FW_BOLD);
    DibCanvas canvas(4, 4);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.Dc(), &tm);  // a new DC holds SYSTEM_FONT
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsW(canvas.Dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 14);
}

// Plain text places every glyph by its own advance: a pair that a face kerns
// or joins into a ligature measures and draws as its two glyphs side by side.
struct PairCase {
    const wchar_t* pair;
    const wchar_t* first;
    const wchar_t* second;
};

class UnkernedPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(UnkernedPairTest, MeasuresAndDrawsAsItsGlyphsSideBySide) {
    const PairCase& c = GetParam();
    DibCanvas canvas(120, 40);
    SelectedFont font(canvas.Dc(), L"DejaVu Sans", -24);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SIZE first{}, second{}, pair{};
    GetTextExtentPoint32W(canvas.Dc(), c.first, 1, &first);
    GetTextExtentPoint32W(canvas.Dc(), c.second, 1, &second);
    GetTextExtentPoint32W(canvas.Dc(), c.pair, 2, &pair);
    EXPECT_EQ(pair.cx, first.cx + second.cx);

    TextOutW(canvas.Dc(), 4, 4, c.pair, 2);
    const RECT pairInk = canvas.InkBounds();
    canvas.Fill(RGB(255, 255, 255));
    TextOutW(canvas.Dc(), 4 + first.cx, 4, c.second, 1);
    const RECT secondInk = canvas.InkBounds();
    EXPECT_EQ(pairInk.right, secondInk.right) << "the second glyph is drawn where the extent puts it";
}

INSTANTIATE_TEST_SUITE_P(Pairs, UnkernedPairTest,
                         ::testing::Values(PairCase{L"AV", L"A", L"V"}, PairCase{L"To", L"T", L"o"},
                                           PairCase{L"fi", L"f", L"i"}, PairCase{L"fl", L"f", L"l"}));

TEST(TextExtent, EdgeCases) {
    DibCanvas canvas(4, 4);
    SelectedFont font(canvas.Dc(), L"DejaVu Sans", -12);
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(canvas.Dc(), L"", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 14);
    EXPECT_FALSE(GetTextExtentPoint32W(canvas.Dc(), L"x", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(canvas.Dc(), L"x", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32W(canvas.Dc(), nullptr, 1, &size));
    // Characters outside the face still measure (as its missing glyph).
    EXPECT_TRUE(GetTextExtentPoint32W(canvas.Dc(), L"\U0001F600", 1, &size));
    EXPECT_GT(size.cx, 0);
}

TEST(TextExtent, DoesNotDependOnTheTransform) {
    DibCanvas canvas(4, 4);
    SelectedFont font(canvas.Dc(), L"DejaVu Sans", -12);
    SIZE plain{}, scaled{};
    GetTextExtentPoint32W(canvas.Dc(), L"Item 1234", 9, &plain);
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(canvas.Dc(), &xf);
    GetTextExtentPoint32W(canvas.Dc(), L"Item 1234", 9, &scaled);
    EXPECT_EQ(scaled.cx, plain.cx);
    EXPECT_EQ(scaled.cy, plain.cy);
}

// Bold and italic come from the face when it has them, and are synthesised
// only when it does not (DejaVu Math TeX Gyre has a regular face only).
struct StyleCase {
    const char* name;
    const wchar_t* face;
};

class SyntheticStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(SyntheticStyleTest, BoldIsWiderAndItalicIsSlanted) {
    auto render = [](const wchar_t* face, LONG weight, BYTE italic, SIZE& extent) {
        // Tall: the math face has a very tall cell.
        DibCanvas canvas(120, 100);
        SelectedFont font(canvas.Dc(), face, -18, weight, DEFAULT_QUALITY, italic);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        GetTextExtentPoint32W(canvas.Dc(), L"lllll", 5, &extent);
        RECT rect{2, 2, 120, 100};
        DrawTextW(canvas.Dc(), L"lllll", -1, &rect, DT_SINGLELINE);
        return canvas.InkBounds();
    };
    SIZE regular{}, bold{}, italic{};
    const RECT regularInk = render(GetParam().face, FW_NORMAL, 0, regular);
    render(GetParam().face, FW_BOLD, 0, bold);
    const RECT italicInk = render(GetParam().face, FW_NORMAL, 1, italic);
    ASSERT_GT(regularInk.right, regularInk.left);
    EXPECT_GT(bold.cx, regular.cx);
    // Slanted strokes lean right: the ink of upright 'l's is narrower.
    EXPECT_GT(italicInk.right - italicInk.left, regularInk.right - regularInk.left);
}

INSTANTIATE_TEST_SUITE_P(Faces, SyntheticStyleTest,
                         ::testing::Values(StyleCase{"RealStyles", L"DejaVu Sans"},
                                           StyleCase{"Synthesised", L"DejaVu Math TeX Gyre"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextMetrics, AbsurdHeightsAreBounded) {
    DibCanvas canvas(20, 20);
    for (LONG height : {LONG{-2147483647 - 1}, LONG{2147483647}, LONG{-100000}}) {
        SelectedFont font(canvas.Dc(), L"DejaVu Sans", height);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.Dc(), &tm));
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_LT(tm.tmHeight, 2000);
        RECT rect{0, 0, 20, 20};
        DrawTextW(canvas.Dc(), L"W", 1, &rect, DT_SINGLELINE);
    }
}

TEST(TextMetrics, ScaledMeasurementStaysLogical) {
    DibCanvas canvas(4, 4);
    SelectedFont font(canvas.Dc(), L"DejaVu Sans", -12);
    TEXTMETRICW plain{}, scaled{};
    GetTextMetricsW(canvas.Dc(), &plain);
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const XFORM xf{3, 0, 0, 3, 0, 0};
    SetWorldTransform(canvas.Dc(), &xf);
    GetTextMetricsW(canvas.Dc(), &scaled);
    EXPECT_EQ(std::memcmp(&plain, &scaled, sizeof(TEXTMETRICW)), 0);
}

}  // namespace
