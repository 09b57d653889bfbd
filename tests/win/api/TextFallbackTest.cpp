// Text in scripts the selected face lacks: each character comes from the
// first font fontconfig sorts for the request that has it, so one DrawTextW
// of Latin, Cyrillic, Greek, Hebrew and CJK shows every character (no
// missing-glyph boxes), and measuring agrees with what is drawn.
#include "support/GdiTestSupport.h"

#include <string>
#include <vector>

using namespace gditest;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kWidth = 480;
constexpr int kHeight = 40;
// DejaVu Sans has the first four scripts; the CJK characters come from the
// CJK font (make.sh installs one).
const std::wstring kMixed = L"Latin \u041A\u0438\u0440\u0438\u043B\u043B \u0395\u03BB\u03BB\u03B7\u03BD "
                            L"\u05E2\u05D1\u05E8\u05D9\u05EA \u65E5\u672C\u8A9E";
// Unassigned: no font has it, so it draws the face's missing-glyph box.
constexpr wchar_t kNoSuchCharacter = L'\u0378';

class TextFallbackTest : public ::testing::Test {
protected:
    TextFallbackTest() : m_canvas(kWidth, kHeight) {
        SetBkMode(m_canvas.Dc(), TRANSPARENT);
        SetTextColor(m_canvas.Dc(), RGB(0, 0, 0));
    }

    int Extent(const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(m_canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    void Draw(const std::wstring& text) {
        m_canvas.Fill(kWhite);
        RECT rect{0, 0, kWidth, kHeight};
        DrawTextW(m_canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The pixels of columns [left, right) of the canvas.
    std::vector<COLORREF> Columns(int left, int right) const {
        std::vector<COLORREF> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = left; x < right; ++x) out.push_back(m_canvas.Pixel(x, y));
        return out;
    }
    static bool HasInk(const std::vector<COLORREF>& pixels) {
        for (COLORREF c : pixels)
            if (c != kWhite) return true;
        return false;
    }

    DibCanvas m_canvas;
    SelectedFont m_font{m_canvas.Dc(), L"DejaVu Sans", -16};
};

TEST_F(TextFallbackTest, MixedScriptsInOneCallShowEveryCharacter) {
    const std::wstring box(1, kNoSuchCharacter);
    Draw(box);
    const std::vector<COLORREF> missingGlyph = Columns(0, Extent(box));
    ASSERT_TRUE(HasInk(missingGlyph)) << "the missing-glyph box itself draws";

    Draw(kMixed);
    std::vector<std::vector<COLORREF>> cells;
    for (size_t i = 0; i < kMixed.size(); ++i) {
        const int left = Extent(kMixed.substr(0, i));
        const int right = Extent(kMixed.substr(0, i + 1));
        cells.push_back(Columns(left, right));
        if (kMixed[i] == L' ') continue;
        SCOPED_TRACE("character " + std::to_string(i) + " (U+" + std::to_string(kMixed[i]) + ")");
        EXPECT_GT(right, left);
        EXPECT_TRUE(HasInk(cells.back()));
        EXPECT_NE(cells.back(), missingGlyph) << "drawn as a missing glyph";
    }
    // Three different ideographs are three different pictures.
    const size_t cjk = kMixed.size() - 3;
    EXPECT_NE(cells[cjk], cells[cjk + 1]);
    EXPECT_NE(cells[cjk + 1], cells[cjk + 2]);
}

TEST_F(TextFallbackTest, MeasuringAgreesWithDrawing) {
    RECT calc{0, 0, kWidth, kHeight};
    DrawTextW(m_canvas.Dc(), kMixed.c_str(), -1, &calc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(calc.right - calc.left, Extent(kMixed));
    Draw(kMixed);
    const RECT ink = m_canvas.InkBounds();
    EXPECT_LE(ink.right, calc.right + 1);
    // The last ideograph's ink reaches into its own cell, past the text before it.
    EXPECT_GT(ink.right, Extent(kMixed.substr(0, kMixed.size() - 1)));
    // The ideographs' advances are the CJK face's (about one em each), not the box's.
    const int ideographs = Extent(kMixed) - Extent(kMixed.substr(0, kMixed.size() - 3));
    EXPECT_NE(ideographs, 3 * Extent(std::wstring(1, kNoSuchCharacter)));
}

TEST_F(TextFallbackTest, AMarkStaysWithTheCharacterBeforeIt) {
    // e + combining acute in one face: the same picture as the composed é
    // (DejaVu Sans composes it), and as wide.
    const std::wstring decomposed = L"e\u0301";
    const std::wstring composed = L"\u00E9";
    EXPECT_EQ(Extent(decomposed), Extent(composed));
    Draw(decomposed);
    const std::vector<COLORREF> a = Columns(0, 20);
    Draw(composed);
    EXPECT_EQ(a, Columns(0, 20));
}

}  // namespace
