// CPictraTools::DrawTextW: alignment, ellipsis, clipping, colour, the font
// cache and the device context's state, drawn into small bitmaps.
#include "platform/CPictraTools.h"
#include "platform/CRDib.h"
#include "support/PictraTestSupport.h"

#include <afxwin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

using pictra_test::MakeFilled;
using pictra_test::PixelAt;

namespace {

const COLORREF kPaper = RGB(255, 255, 255);

LOGFONTW MakeFont(LONG height, BYTE quality = NONANTIALIASED_QUALITY) {
    LOGFONTW font;
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = quality;
    std::wcsncpy(font.lfFaceName, L"DejaVu Sans", LF_FACESIZE - 1);
    return font;
}

// The bounding box of every pixel that is not paper; empty when none.
CRect InkBounds(const CRDib& dib, COLORREF paper = kPaper) {
    CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    bool any = false;
    for (int y = 0; y < dib.GetSize().cy; ++y) {
        for (int x = 0; x < dib.GetSize().cx; ++x) {
            if (PixelAt(dib, x, y) == paper) continue;
            any = true;
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    return any ? ink : CRect(0, 0, 0, 0);
}

class PictraText : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeFilled(m_dib, 80, 24, 24, kPaper));
        ASSERT_NE(m_dib.GetpCDC(), nullptr);
    }
    int Draw(const CString& text, const CRect& rect, UINT format, const CRect* clip = nullptr,
             COLORREF colour = RGB(0, 0, 0)) {
        return CPictraTools::DrawTextW(m_dib.GetpCDC(), text, rect, &m_font, colour, format, clip);
    }
    HDC DC() { return m_dib.GetpCDC()->GetSafeHdc(); }

    CRDib m_dib;
    LOGFONTW m_font = MakeFont(-12);
};

struct AlignCase {
    const char* name;
    UINT format;
};

const AlignCase kAlignCases[] = {
    {"Left", DT_LEFT | DT_SINGLELINE | DT_VCENTER},
    {"Centre", DT_CENTER | DT_SINGLELINE | DT_VCENTER},
    {"Right", DT_RIGHT | DT_SINGLELINE | DT_VCENTER},
};

class PictraTextAlign : public PictraText, public testing::WithParamInterface<AlignCase> {};

TEST_P(PictraTextAlign, InkSitsWhereTheFormatPutsIt) {
    const CRect rect(4, 0, 76, 24);
    EXPECT_GT(Draw(L"Item 12", rect, GetParam().format), 0);
    const CRect ink = InkBounds(m_dib);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LE(ink.right, rect.right);
    const int leftGap = ink.left - rect.left;
    const int rightGap = rect.right - ink.right;
    const UINT align = GetParam().format & (DT_CENTER | DT_RIGHT);
    switch (align) {
        case DT_LEFT:
            EXPECT_LE(leftGap, 2);
            break;
        case DT_RIGHT:
            EXPECT_LE(rightGap, 2);
            break;
        default:
            EXPECT_LE(std::abs(leftGap - rightGap), 2);
            break;
    }
    if (align != DT_CENTER) {
        EXPECT_GT(std::max(leftGap, rightGap), 20);
    }
    // Vertically centred: the ink stays off both edges.
    EXPECT_GT(ink.top, 2);
    EXPECT_LT(ink.bottom, 22);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictraTextAlign, testing::ValuesIn(kAlignCases),
                         [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST_F(PictraText, MonochromeInkIsExactlyTheTextColour) {
    // The top byte of the colour is an alpha to the library, never a GDI
    // palette selector.
    Draw(L"Wg", CRect(0, 0, 80, 24), DT_CENTER | DT_SINGLELINE | DT_VCENTER, nullptr, 0xFF0000C8u);
    int inked = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            const COLORREF pixel = PixelAt(m_dib, x, y);
            if (pixel == kPaper) continue;
            ++inked;
            EXPECT_EQ(pixel, RGB(200, 0, 0)) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 10);
}

TEST_F(PictraText, TransparentBackgroundKeepsThePaper) {
    ::SetBkMode(DC(), OPAQUE);
    ::SetBkColor(DC(), RGB(0, 0, 255));
    Draw(L"Item", CRect(0, 0, 80, 24), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(PixelAt(m_dib, 0, 0), kPaper);
    EXPECT_EQ(PixelAt(m_dib, 79, 23), kPaper);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) EXPECT_NE(PixelAt(m_dib, x, y), RGB(0, 0, 255)) << x << "," << y;
    }
}

TEST_F(PictraText, ClipRectangleCutsTheText) {
    const CRect leftHalf(0, 0, 40, 24);
    Draw(L"MMMMMMMMMM", CRect(0, 0, 80, 24), DT_CENTER | DT_SINGLELINE | DT_VCENTER, &leftHalf);
    const CRect ink = InkBounds(m_dib);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_LE(ink.right, 40);
    EXPECT_GE(ink.right, 38);
}

TEST_F(PictraText, EmptyClipDrawsNothing) {
    for (const CRect clip : {CRect(10, 10, 10, 20), CRect(40, 20, 0, 0)}) {
        EXPECT_EQ(Draw(L"Item", CRect(0, 0, 80, 24), DT_CENTER | DT_SINGLELINE | DT_VCENTER, &clip), 0);
        EXPECT_TRUE(InkBounds(m_dib).IsRectEmpty());
    }
}

TEST_F(PictraText, ClipDoesNotOutliveTheCall) {
    const CRect corner(0, 0, 5, 5);
    Draw(L"Item", CRect(0, 0, 80, 24), DT_LEFT, &corner);
    HBRUSH brush = ::CreateSolidBrush(RGB(0, 100, 0));
    const RECT all = {0, 0, 80, 24};
    ::FillRect(DC(), &all, brush);
    ::DeleteObject(brush);
    EXPECT_EQ(PixelAt(m_dib, 79, 23), RGB(0, 100, 0));
    EXPECT_EQ(PixelAt(m_dib, 40, 12), RGB(0, 100, 0));
}

TEST_F(PictraText, TextOutsideTheBitmapIsCutByItsBounds) {
    EXPECT_GT(Draw(L"Item 1234 Item 1234", CRect(-30, -6, 300, 30), DT_LEFT | DT_NOCLIP), 0);
    EXPECT_FALSE(InkBounds(m_dib).IsRectEmpty());
}

TEST_F(PictraText, EndEllipsisKeepsTheTextInsideTheRectangle) {
    const CString alphabet = L"abcdefghijklmnopqrstuvwxyz";
    const CRect narrow(0, 0, 40, 24);
    Draw(alphabet, narrow, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    EXPECT_GT(InkBounds(m_dib).right, 40);

    ASSERT_TRUE(MakeFilled(m_dib, 80, 24, 24, kPaper));
    Draw(alphabet, narrow, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS);
    const CRect ink = InkBounds(m_dib);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_LE(ink.right, 40);
    EXPECT_GT(ink.right, 25);
}

TEST_F(PictraText, CalcRectMeasuresWithoutDrawing) {
    const int measured = Draw(L"Item 1234", CRect(0, 0, 80, 24), DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GT(measured, 0);
    EXPECT_TRUE(InkBounds(m_dib).IsRectEmpty());
    EXPECT_EQ(Draw(L"Item 1234", CRect(0, 0, 80, 24), DT_LEFT | DT_SINGLELINE), measured);
}

TEST_F(PictraText, ReturnsWhatDrawTextReturns) {
    const CRect rect(0, 0, 30, 24);
    const UINT format = DT_LEFT | DT_WORDBREAK;
    const int ours = Draw(L"one two three four", rect, format);

    HGDIOBJ previous = ::SelectObject(DC(), CPictraTools::GetFont(&m_font));
    RECT area = rect;
    const int direct = ::DrawTextW(DC(), L"one two three four", -1, &area, format);
    ::SelectObject(DC(), previous);
    EXPECT_EQ(ours, direct);
    EXPECT_GT(ours, 12);  // wrapped onto more than one line
}

TEST_F(PictraText, DeviceContextStateIsRestored) {
    LOGFONTW other = MakeFont(-20);
    HFONT selected = ::CreateFontIndirectW(&other);
    HGDIOBJ original = ::SelectObject(DC(), selected);
    ::SetTextColor(DC(), RGB(1, 2, 3));
    ::SetBkMode(DC(), OPAQUE);

    Draw(L"Item", CRect(0, 0, 80, 24), DT_LEFT, nullptr, RGB(200, 0, 0));
    const CRect clip(0, 0, 40, 24);
    Draw(L"Item", CRect(0, 0, 80, 24), DT_LEFT, &clip, RGB(200, 0, 0));

    EXPECT_EQ(::GetTextColor(DC()), RGB(1, 2, 3));
    EXPECT_EQ(::GetBkMode(DC()), OPAQUE);
    EXPECT_EQ(::SelectObject(DC(), original), selected);
    ::DeleteObject(selected);
}

TEST_F(PictraText, NullFontMeansTheDefaultGuiFont) {
    EXPECT_EQ(CPictraTools::GetFont(nullptr), ::GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_GT(CPictraTools::DrawTextW(m_dib.GetpCDC(), L"Item", CRect(0, 0, 80, 24), nullptr, RGB(0, 0, 0),
                                      DT_LEFT | DT_SINGLELINE, nullptr),
              0);
    EXPECT_FALSE(InkBounds(m_dib).IsRectEmpty());
}

TEST(PictraTextRefusals, NoDeviceContextDrawsNothing) {
    const LOGFONTW font = MakeFont(-12);
    EXPECT_EQ(CPictraTools::DrawTextW(nullptr, L"Item", CRect(0, 0, 50, 20), &font, 0, DT_LEFT, nullptr), 0);
    CDC detached;
    EXPECT_EQ(CPictraTools::DrawTextW(&detached, L"Item", CRect(0, 0, 50, 20), &font, 0, DT_LEFT, nullptr),
              0);
}

TEST(PictraTextInDib, ThirtyTwoBitBitmapsTakeTextToo) {
    CRDib dib;
    ASSERT_TRUE(MakeFilled(dib, 40, 16, 32, kPaper));
    const LOGFONTW font = MakeFont(-12);
    CPictraTools::DrawTextW(dib.GetpCDC(), L"Ab", CRect(0, 0, 40, 16), &font, RGB(0, 0, 200),
                            DT_CENTER | DT_SINGLELINE | DT_VCENTER, nullptr);
    const CRect ink = InkBounds(dib);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GT(ink.left, 5);
    EXPECT_LT(ink.right, 35);
}

TEST(PictraFontCache, OneFontPerDistinctDescription) {
    LOGFONTW font = MakeFont(-13);
    const HFONT first = CPictraTools::GetFont(&font);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CPictraTools::GetFont(&font), first);

    LOGFONTW garbageAfterName = font;
    garbageAfterName.lfFaceName[LF_FACESIZE - 2] = L'x';
    EXPECT_EQ(CPictraTools::GetFont(&garbageAfterName), first);

    LOGFONTW taller = font;
    taller.lfHeight = -14;
    LOGFONTW bold = font;
    bold.lfWeight = FW_BOLD;
    LOGFONTW otherFace = font;
    std::wcsncpy(otherFace.lfFaceName, L"DejaVu Serif", LF_FACESIZE - 1);
    const HFONT tallerFont = CPictraTools::GetFont(&taller);
    const HFONT boldFont = CPictraTools::GetFont(&bold);
    const HFONT serifFont = CPictraTools::GetFont(&otherFace);
    EXPECT_NE(tallerFont, first);
    EXPECT_NE(boldFont, first);
    EXPECT_NE(serifFont, first);
    EXPECT_NE(tallerFont, boldFont);
    EXPECT_EQ(CPictraTools::GetFont(&taller), tallerFont);
}

}  // namespace
