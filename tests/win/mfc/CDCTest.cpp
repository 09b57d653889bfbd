/*
 * Checks the device context and GDI object wrappers by drawing into a small window and reading the
 * pixels back, and by comparing the objects and state the wrappers return. Each test opens its own
 * DC on the shared window, apart from the paint test, which uses a probe with its own WM_PAINT
 * handler. Objects selected into a DC are swapped out again before they are destroyed. Other tests
 * cover the temporary wrappers, whose removal must leave the underlying handle alive.
 */
#include <afxwin.h>

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

namespace {

class CDCTest : public winapi::harness::HeadlessTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
        // Handles the messages raised by creating and showing the window, so that a late paint
        // does not fall into a test's own drawing.
        harness.PumpUntilIdle();
    }

    CWnd wnd;
};

TEST_F(CDCTest, SelectObjectReturnsThePreviousObject) {
    CClientDC dc(&wnd);
    ASSERT_NE(nullptr, dc.m_hDC);
    EXPECT_EQ(&dc, CDC::FromHandle(dc.m_hDC)) << "the attached object is permanent";
    LOGFONT lf = {};
    // A negative height asks for the character height instead of the cell height. The sign must
    // survive the round trip through GetLogFont below.
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Sans");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // The font selected before is the DC's default one, which no CFont of ours owns, yet it must
    // come back typed as a CFont.
    CFont* previous = dc.SelectObject(&font);
    ASSERT_NE(nullptr, previous);
    EXPECT_NE(&font, previous);
    EXPECT_TRUE(previous->IsKindOf(RUNTIME_CLASS(CFont)));
    // Besides checking identity, this takes font out of the DC. font is declared after dc and so
    // is destroyed first, and a selected object should not be deleted.
    EXPECT_EQ(&font, dc.SelectObject(previous)) << "our font comes back as our object";
    LOGFONT read = {};
    EXPECT_GT(font.GetLogFont(&read), 0);
    EXPECT_EQ(-12, read.lfHeight);

    CBrush brush(RGB(1, 2, 3));
    CBrush* previousBrush = dc.SelectObject(&brush);
    ASSERT_NE(nullptr, previousBrush);
    EXPECT_EQ(&brush, dc.SelectObject(previousBrush));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previousPen = dc.SelectObject(&pen);
    EXPECT_EQ(&pen, dc.SelectObject(previousPen));
    CGdiObject* stock = dc.SelectStockObject(BLACK_BRUSH);
    ASSERT_NE(nullptr, stock);
    dc.SelectObject(stock);
}

// The inner scope releases the DC before the pixels are read.
TEST_F(CDCTest, FillSolidRectPaintsAndLeavesTheBackgroundColour) {
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(255, 0, 0));
        // FillSolidRect paints by setting the background colour and does not put the old one back,
        // so callers that draw opaque text afterwards are affected.
        EXPECT_EQ(RGB(255, 0, 0), dc.GetBkColor());
        // This overload takes a position and a size: it covers x 10 to 14 and y 0 to 4, which
        // contains the probed pixel (12, 2).
        dc.FillSolidRect(10, 0, 5, 5, RGB(0, 0, 255));
        CBrush green(RGB(0, 255, 0));
        dc.FillRect(CRect(20, 0, 25, 5), &green);
    }
    // SurfacePixel gives red in the high byte, while a COLORREF keeps it in the low byte. RGB(255,
    // 0, 0) is 0x000000FF as a COLORREF and reads back as 0x00FF0000.
    EXPECT_EQ(0x00FF0000u, winapi::harness::HeadlessHarness::SurfacePixel(wnd.m_hWnd, 5, 5));
    EXPECT_EQ(0x000000FFu, winapi::harness::HeadlessHarness::SurfacePixel(wnd.m_hWnd, 12, 2));
    EXPECT_EQ(0x0000FF00u, winapi::harness::HeadlessHarness::SurfacePixel(wnd.m_hWnd, 22, 2));
}

TEST_F(CDCTest, StateWrappers) {
    CClientDC dc(&wnd);
    // The returned level is what RestoreDC needs later to undo the changes made in between.
    const int saved = dc.SaveDC();
    EXPECT_NE(0, saved);
    dc.SetTextColor(RGB(9, 8, 7));
    EXPECT_EQ(RGB(9, 8, 7), dc.GetTextColor());
    // SetBkMode returns the mode that was replaced, so this also checks the default, OPAQUE.
    EXPECT_EQ(OPAQUE, dc.SetBkMode(TRANSPARENT));
    EXPECT_EQ(TRANSPARENT, dc.GetBkMode());
    // The clip is set and read before the viewport origin moves; after the move the same box would
    // read shifted by (-3, -4).
    dc.IntersectClipRect(CRect(5, 5, 20, 15));
    CRect clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(CRect(5, 5, 20, 15), clip);
    EXPECT_EQ(CPoint(0, 0), dc.SetViewportOrg(3, 4));
    EXPECT_EQ(CPoint(3, 4), dc.GetViewportOrg());
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(OPAQUE, dc.GetBkMode());
    EXPECT_EQ(CPoint(0, 0), dc.GetViewportOrg());
    const CSize extent = dc.GetTextExtent(CString(L"Hello"));
    // Text sizes depend on the installed font, so these checks ask for positive values and not
    // exact ones.
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    TEXTMETRIC tm = {};
    EXPECT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_GT(tm.tmHeight, 0);
    CRect rect(0, 0, 60, 40);
    EXPECT_GT(dc.DrawText(CString(L"Hi"), &rect, DT_SINGLELINE), 0);
    EXPECT_TRUE(dc.TextOut(1, 1, CString(L"x")));
}

TEST_F(CDCTest, MemoryDCAndBitBlt) {
    CClientDC screen(&wnd);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;
    // A negative height makes the bitmap top-down, with row 0 at the top.
    bmi.bmiHeader.biHeight = -4;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    CBitmap bitmap;
    // Attach gives the handle to bitmap, which then deletes it. The section is created first so
    // that a failed creation shows up as a failed Attach.
    ASSERT_TRUE(bitmap.Attach(::CreateDIBSection(screen.m_hDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0)));
    BITMAP info = {};
    EXPECT_GT(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(4, info.bmWidth);
    // A new memory DC holds a one-pixel monochrome bitmap, so the real one must be selected before
    // anything is drawn.
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, 4, 4), RGB(0, 0, 255));
    EXPECT_TRUE(screen.BitBlt(30, 30, 4, 4, &memory, 0, 0, SRCCOPY));
    // bitmap is destroyed before memory, being declared later, so it has to leave the DC here. The
    // copied block covers 30 to 33 both ways and contains the probed pixel (31, 31).
    memory.SelectObject(previous);
    EXPECT_EQ(0x000000FFu, winapi::harness::HeadlessHarness::SurfacePixel(wnd.m_hWnd, 31, 31));
}

class CPaintProbe : public CWnd {
public:
    int paints = 0;
    CRect paintRect;

protected:
    afx_msg void OnPaint() {
        // The constructor calls BeginPaint, which validates the update region, and the destructor
        // calls EndPaint. Without this object WM_PAINT would keep coming.
        CPaintDC dc(this);
        ++paints;
        // Copied into the probe because dc and its paint structure end with this handler.
        paintRect = dc.m_ps.rcPaint;
        dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintProbe, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(CDCTest, PaintDCValidatesTheUpdateRegion) {
    CPaintProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 30, 20, nullptr, nullptr));
    harness.PumpUntilIdle();
    // The number of paints during creation is not fixed, so later checks count from the value
    // noted here.
    EXPECT_GE(probe.paints, 1);
    const int before = probe.paints;
    probe.InvalidateRect(CRect(2, 3, 8, 9), FALSE);
    // UpdateWindow sends WM_PAINT at once instead of waiting for the message loop, so the counter
    // can be checked on the next line.
    probe.UpdateWindow();
    EXPECT_EQ(before + 1, probe.paints);
    EXPECT_EQ(CRect(2, 3, 8, 9), probe.paintRect);
    harness.PumpUntilIdle();
    EXPECT_EQ(before + 1, probe.paints) << "validated: no second paint";
    EXPECT_EQ(0x00008000u, winapi::harness::HeadlessHarness::SurfacePixel(probe.m_hWnd, 4, 4));
}

TEST_F(CDCTest, TemporaryWrappers) {
    HDC raw = ::GetDC(wnd.m_hWnd);
    CDC* temporary = CDC::FromHandle(raw);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(raw, temporary->GetSafeHdc());
    EXPECT_EQ(temporary, CDC::FromHandle(raw));
    CDC::DeleteTempMap();  // must not delete the DC
    // SaveDC works on a live DC only, so a non-zero result shows that clearing the map dropped the
    // wrapper and kept the handle.
    EXPECT_NE(0, ::SaveDC(raw));
    ::ReleaseDC(wnd.m_hWnd, raw);
    CDC* windowDC = wnd.GetDC();
    ASSERT_NE(nullptr, windowDC);
    EXPECT_EQ(1, wnd.ReleaseDC(windowDC));
    HGDIOBJ stock = ::GetStockObject(BLACK_BRUSH);
    CGdiObject* generic = CGdiObject::FromHandle(stock);
    // The same handle is already wrapped as a plain CGdiObject. The typed lookup must still give a
    // CBrush, and the generic wrapper must stay usable beside it.
    CBrush* asBrush = CBrush::FromHandle(static_cast<HBRUSH>(stock));
    EXPECT_TRUE(asBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(stock, generic->GetSafeHandle());
    EXPECT_EQ(stock, asBrush->GetSafeHandle());
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(OBJ_BRUSH, static_cast<int>(::GetObjectType(stock))) << "the stock object survives";
}

}  // namespace
