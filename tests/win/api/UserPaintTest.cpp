// Update regions, painting, window DCs and the composed picture.
#include "support/UserTestSupport.h"

namespace usertest {
namespace {

// White reads the same in either byte order, so this needs no Pixel() call.
constexpr uint32_t kWhite = 0x00FFFFFF;

// 0x00BBGGRR to the surfaces' 0x00RRGGBB.
uint32_t Pixel(COLORREF c) {
    // Surface pixels and COLORREF hold red and blue in opposite places: RGB(1, 2, 3) is 0x00030201
    // as a COLORREF and becomes 0x00010203 here. Comparing a surface pixel with a bare RGB() value
    // would confuse red with blue.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// FillRect leaves out the right and bottom edges, so {0, 0, 10, 10} covers pixels 0 to 9 each way.
// The brush is passed to FillRect and not selected into the DC, so it can be deleted straight
// after the call.
void Fill(HDC hdc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Paints its whole client area in `colour` whenever it gets WM_PAINT, and
// records what BeginPaint said.
struct Painter {
    // Read at the moment of painting. Tests change it after the first paint, so the new colour
    // marks what was repainted and the old one what was left alone.
    COLORREF colour = RGB(255, 0, 0);
    // One entry for each WM_PAINT handled. The hdc in an entry has already been through EndPaint,
    // so it serves for comparison and not for drawing.
    std::vector<PAINTSTRUCT> paints;
    // The result for WM_ERASEBKGND. Nonzero says the background has been dealt with; zero makes
    // BeginPaint report fErase as TRUE.
    LRESULT eraseAnswer = 1;

    // The handler keeps a pointer to this Painter. It must therefore stay at its address, and
    // alive, for as long as WM_PAINT or WM_ERASEBKGND can reach the window.
    Handler AsHandler() {
        return [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND) return eraseAnswer;
            if (m != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            // BeginPaint validates the update region and clips the DC to it. When an erase is
            // pending it also sends WM_ERASEBKGND from inside this call, which comes back into
            // this handler and is answered by eraseAnswer.
            HDC hdc = BeginPaint(h, &ps);
            RECT all;
            GetClientRect(h, &all);
            // Deliberately fills more than was invalidated. The clipping of the DC is then the one
            // thing that keeps old pixels, which is what the region tests measure.
            Fill(hdc, all, colour);
            EndPaint(h, &ps);
            paints.push_back(ps);
            return 0;
        };
    }
};

class PaintTest : public UserTest {
protected:
    // Makes a popup and gets its first paint over with, in the colour the painter has at the time.
    // The records and the message log are then emptied, so a test counts just what it causes
    // itself. With the default rectangle the client pixels run from 0 to 99 both ways.
    HWND Painted(Painter& painter, RECT rect = RECT{100, 100, 200, 200}) {
        HWND hwnd = MakePopup(rect, painter.AsHandler());
        harness.PumpUntilIdle();
        painter.paints.clear();
        ClearLog();
        return hwnd;
    }
};

TEST_F(PaintTest, TheUpdateRegionIsASetOfRectanglesAndPaintingStaysInsideIt) {
    Painter painter;
    HWND hwnd = Painted(painter);
    // From here blue means painted again and red means untouched since Painted().
    painter.colour = RGB(0, 0, 255);
    const RECT a{10, 10, 20, 20}, b{60, 70, 80, 90};
    InvalidateRect(hwnd, &a, FALSE);
    // Nothing is pumped between the two calls, so both areas gather in one update region and lead
    // to a single WM_PAINT.
    InvalidateRect(hwnd, &b, FALSE);
    harness.PumpUntilIdle();
    ASSERT_EQ(painter.paints.size(), 1u);
    // rcPaint is the bounding box of the region: a and b together span (10, 10) to (80, 90),
    // although most of that box was never invalidated.
    const RECT bounds = painter.paints[0].rcPaint;
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.right, 80);
    EXPECT_EQ(bounds.bottom, 90);
    const uint32_t blue = Pixel(RGB(0, 0, 255)), red = Pixel(RGB(255, 0, 0));
    EXPECT_EQ(harness.SurfacePixel(hwnd, 15, 15), blue);
    EXPECT_EQ(harness.SurfacePixel(hwnd, 70, 80), blue);
    EXPECT_EQ(harness.SurfacePixel(hwnd, 40, 40), red);  // inside the box, outside the region
    EXPECT_EQ(harness.SurfacePixel(hwnd, 5, 5), red);
}

// However the invalidated areas lie against each other, the next paint
// reaches exactly their union.
TEST_F(PaintTest, TheNextPaintCoversExactlyTheUnionOfTheInvalidatedAreas) {
    const struct {
        const char* name;
        // In client coordinates and in the order of invalidation. The order matters: the first two
        // cases hold the same rectangles swapped, and in the last the third rectangle lies in
        // neither earlier one but wholly within both together.
        std::vector<RECT> areas;
    } cases[] = {
        {"one inside another", {{10, 10, 60, 60}, {20, 20, 30, 30}}},
        {"one around another", {{20, 20, 30, 30}, {10, 10, 60, 60}}},
        {"the same twice", {{5, 5, 15, 25}, {5, 5, 15, 25}}},
        {"apart", {{0, 0, 10, 10}, {50, 50, 60, 70}, {90, 0, 100, 5}}},
        {"overlapping", {{10, 10, 50, 50}, {30, 30, 70, 80}}},
        {"side by side", {{10, 10, 20, 20}, {20, 10, 30, 20}, {10, 20, 30, 30}}},
        {"covered by two before", {{0, 0, 50, 100}, {50, 0, 100, 100}, {40, 40, 60, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new painter and window for each case, so that the surface starts out red again.
        Painter painter;
        HWND hwnd = Painted(painter, RECT{100, 100, 200, 200});
        painter.colour = RGB(0, 0, 255);
        for (const RECT& area : c.areas) InvalidateRect(hwnd, &area, FALSE);
        harness.PumpUntilIdle();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const POINT point{x, y};
                bool inside = false;
                // PtInRect counts the left and top edges as inside and the right and bottom ones
                // as outside, just as the invalidated rectangles do. Side by side areas therefore
                // meet without a gap or a shared pixel.
                for (const RECT& area : c.areas) inside = inside || PtInRect(&area, point);
                // An assertion rather than an expectation: one wrong pixel ends the test and is
                // named by its coordinates, where a wrong region could otherwise report thousands.
                ASSERT_EQ(harness.SurfacePixel(hwnd, x, y), Pixel(inside ? RGB(0, 0, 255) : RGB(255, 0, 0)))
                    << x << "," << y;
            }
        // The window goes before the painter its handler points to leaves scope.
        DestroyWindow(hwnd);
    }
}

TEST_F(PaintTest, ValidatingPartOfTheRegionLeavesTheRest) {
    Painter painter;
    HWND hwnd = Painted(painter);
    InvalidateRect(hwnd, nullptr, FALSE);
    const RECT left{0, 0, 50, 100};
    // Takes x from 0 to 49 out of a region that covered the whole client area, so what is left
    // starts at x = 50.
    ValidateRect(hwnd, &left);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, 50);
    EXPECT_EQ(update.right, 100);
    ValidateRect(hwnd, nullptr);
    // With nothing left to update the call returns FALSE and also empties the rectangle, so the
    // values of the earlier call do not linger in it.
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_TRUE(IsRectEmpty(&update));
}

// One row of the erase table: how the window is invalidated, how it answers, and what should
// follow.
struct EraseCase {
    const char* name;
    BOOL invalidateErase;
    LRESULT eraseAnswer;
    bool erased;  // WM_ERASEBKGND sent
    // The expected PAINTSTRUCT::fErase. It is TRUE just where an erase was asked for and the
    // window answered 0, which leaves the erasing to the paint code.
    BOOL fErase;
};

class EraseTest : public PaintTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseTest, BeginPaintErasesWhenAskedAndReportsWhatIsLeft) {
    const EraseCase c = GetParam();
    Painter painter;
    HWND hwnd = Painted(painter);
    // Set after Painted(), so the first paint still ran with the default answer and its messages
    // are no longer in the log.
    painter.eraseAnswer = c.eraseAnswer;
    InvalidateRect(hwnd, nullptr, c.invalidateErase);
    harness.PumpUntilIdle();
    EXPECT_EQ(Count(hwnd, WM_ERASEBKGND), c.erased ? 1 : 0);
    // Must hold before paints[0] is read below.
    ASSERT_EQ(painter.paints.size(), 1u);
    EXPECT_EQ(painter.paints[0].fErase, c.fErase);
    if (c.erased) {
        // The erase message carries the same DC that BeginPaint then returns, so erasing and
        // painting share one clip region.
        EXPECT_EQ(Messages(hwnd, {WM_ERASEBKGND})[0].wParam, reinterpret_cast<WPARAM>(painter.paints[0].hdc));
    }
}

// The name of each case becomes the end of the test's name, so it has to be unique and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flags, EraseTest,
                         ::testing::Values(EraseCase{"NoErase", FALSE, 1, false, FALSE},
                                           EraseCase{"ErasedByTheWindow", TRUE, 1, true, FALSE},
                                           EraseCase{"LeftToThePaint", TRUE, 0, true, TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, TheDefaultProcedureErasesWithTheClassBrush) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    // A registered class takes over its background brush, so the test does not delete it.
    wc.hbrBackground = CreateSolidBrush(RGB(10, 20, 30));
    wc.lpszClassName = L"UserTestBrushed";
    RegisterClassW(&wc);
    // The empty handler leaves WM_ERASEBKGND unanswered, so the colour has to come from the class
    // brush: 10, 20, 30 is 0A, 14, 1E in the pixel checked below.
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40}, nullptr, {}, 0, L"UserTestBrushed");
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.SurfacePixel(hwnd, 20, 20), 0x000A141Eu);
}

// What an unerased window shows is undefined on the system; our surfaces
// start white.
TEST_F(PaintTest, WithoutAClassBrushNothingIsErased) {
    HWND plain = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{50, 0, 90, 40}, nullptr, {}, 0, PlainClass());
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.SurfacePixel(plain, 20, 20), kWhite);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
    Painter painter;
    HWND hwnd = Painted(painter);
    // Succeeds with nothing to update, yet sends no WM_PAINT.
    EXPECT_TRUE(UpdateWindow(hwnd));
    EXPECT_EQ(painter.paints.size(), 0u);
    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_TRUE(UpdateWindow(hwnd));
    EXPECT_EQ(painter.paints.size(), 1u);  // sent, not queued
    MSG msg;
    // BeginPaint has validated the window, so no WM_PAINT is left to be found in the queue either.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, RedrawWindowInvalidatesChildrenAndPaintsNowWhenAsked) {
    Painter parentPainter, childPainter;
    HWND parent = Painted(parentPainter);
    HWND child = MakeChild(parent, RECT{10, 10, 50, 50}, childPainter.AsHandler());
    harness.PumpUntilIdle();
    // Painted() emptied the parent's records before the child existed; the pump above may have
    // added to both.
    parentPainter.paints.clear();
    childPainter.paints.clear();

    // A parent that does not clip its children invalidates them under the area.
    InvalidateRect(parent, nullptr, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.right - update.left, 40);
    // Both windows are cleared, so an update rectangle found in the child later can come only from
    // the next InvalidateRect.
    ValidateRect(parent, nullptr);
    ValidateRect(child, nullptr);
    // The style is changed on the living window, and the very next invalidation has to respect it.
    SetWindowLongPtrW(parent, GWL_STYLE, GetWindowLongPtrW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(parent, nullptr, FALSE);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    ValidateRect(parent, nullptr);

    // WS_CLIPCHILDREN is still set, so it is RDW_ALLCHILDREN that brings the child in.
    // RDW_UPDATENOW paints before the call returns, which is why the counts are checked without
    // pumping.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(parentPainter.paints.size(), 1u);
    EXPECT_EQ(childPainter.paints.size(), 1u);
    // Without RDW_UPDATENOW the area just stays invalid. RDW_VALIDATE then clears it, and
    // RDW_NOERASE drops the pending erase along with it.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    EXPECT_TRUE(GetUpdateRect(parent, &update, FALSE));
    RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE);
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
}

struct ResizeCase {
    const char* name;
    UINT classStyle;
    RECT expectedUpdate;  // after growing a 100 x 100 window to 100 x 120
};

class ResizeInvalidationTest : public PaintTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeInvalidationTest, GrowingInvalidatesTheNewAreaOrEverythingWithRedrawStyles) {
    const ResizeCase c = GetParam();
    // Each style needs a class of its own, so the style's number goes into the name. The string
    // has to outlive both the registration and the creation below, which use its c_str().
    const std::wstring name = std::wstring(L"UserTestResize") + std::to_wstring(c.classStyle);
    WNDCLASSW wc{};
    wc.style = c.classStyle;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = name.c_str();
    RegisterClassW(&wc);
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, {}, 0, name.c_str());
    // Uses up the first paint; otherwise the whole client area would still be invalid and hide
    // what the resize adds.
    harness.PumpUntilIdle();
    // The width stays at 100 and only the height grows. CS_VREDRAW therefore invalidates
    // everything, while CS_HREDRAW adds nothing to the new strip.
    SetWindowPos(hwnd, nullptr, 0, 0, 100, 120, SWP_NOMOVE | SWP_NOZORDER);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.left, c.expectedUpdate.left);
    EXPECT_EQ(update.top, c.expectedUpdate.top);
    EXPECT_EQ(update.right, c.expectedUpdate.right);
    EXPECT_EQ(update.bottom, c.expectedUpdate.bottom);
}

INSTANTIATE_TEST_SUITE_P(Styles, ResizeInvalidationTest,
                         ::testing::Values(ResizeCase{"NewStripOnly", 0, RECT{0, 100, 100, 120}},
                                           ResizeCase{"VerticalRedraw", CS_VREDRAW, RECT{0, 0, 100, 120}},
                                           ResizeCase{"HorizontalRedrawUnchangedWidth", CS_HREDRAW,
                                                      RECT{0, 100, 100, 120}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, GrowingKeepsTheOldPictureAndRepaintsOnlyTheNewStrips) {
    Painter painter;
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, painter.AsHandler(), 0,
                           PlainClass());
    harness.PumpUntilIdle();
    painter.paints.clear();
    painter.colour = RGB(0, 255, 0);
    // SWP_NOMOVE makes the two zeros for the position meaningless. The client grows to the right
    // by the strip from x = 100 to 149.
    SetWindowPos(hwnd, nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER);
    harness.PumpUntilIdle();
    ASSERT_EQ(painter.paints.size(), 1u);
    EXPECT_EQ(painter.paints[0].rcPaint.left, 100);
    // The painter filled its whole client area in green, so red here shows both that the old
    // pixels were carried over and that the paint was clipped to the strip.
    EXPECT_EQ(harness.SurfacePixel(hwnd, 50, 50), Pixel(RGB(255, 0, 0)));   // kept
    EXPECT_EQ(harness.SurfacePixel(hwnd, 120, 50), Pixel(RGB(0, 255, 0)));  // new
    EXPECT_EQ(harness.SurfacePicture(hwnd).width, 150);
}

TEST_F(PaintTest, TheComposedPictureStacksVisibleChildrenInZOrder) {
    Painter back, first, second, hidden;
    back.colour = RGB(255, 0, 0);
    first.colour = RGB(0, 0, 255);
    second.colour = RGB(0, 255, 0);
    hidden.colour = RGB(255, 255, 0);
    HWND parent = Painted(back);
    // Clipping siblings, so that the z-order and not the order of painting
    // decides the overlap.
    MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{10, 10, 40, 40}, parent, first.AsHandler());
    MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{30, 30, 60, 60}, parent,
               second.AsHandler());  // below the first
    // Without WS_VISIBLE it gets no WM_PAINT and adds nothing to the picture, so the parent's red
    // shows at (80, 80) until ShowWindow below.
    HWND invisible = MakeWindow(WS_CHILD, RECT{70, 70, 90, 90}, parent, hidden.AsHandler());
    harness.PumpUntilIdle();
    const winapi::harness::Picture picture = harness.ComposedPicture(parent);
    ASSERT_EQ(picture.width, 100);
    EXPECT_EQ(picture.At(5, 5), Pixel(RGB(255, 0, 0)));
    EXPECT_EQ(picture.At(20, 20), Pixel(RGB(0, 0, 255)));
    EXPECT_EQ(picture.At(35, 35), Pixel(RGB(0, 0, 255)));  // overlap: the first is on top
    EXPECT_EQ(picture.At(50, 50), Pixel(RGB(0, 255, 0)));
    EXPECT_EQ(picture.At(80, 80), Pixel(RGB(255, 0, 0)));
    EXPECT_TRUE(hidden.paints.empty());
    ShowWindow(invisible, SW_SHOWNA);
    harness.PumpUntilIdle();
    EXPECT_EQ(harness.ComposedPicture(parent).At(80, 80), Pixel(RGB(255, 255, 0)));
}

TEST_F(PaintTest, BordersAndScrollBarsAreDrawnAroundTheClientSurface) {
    Painter painter;
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL, RECT{0, 0, 100, 100}, nullptr,
                           painter.AsHandler());
    harness.PumpUntilIdle();
    RECT client;
    GetClientRect(hwnd, &client);
    // The border takes one pixel on each side, 2 in all, and the scroll bar its system width. The
    // height loses just the border, which gives 98.
    EXPECT_EQ(client.right, 100 - 2 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 98);
    // This picture is in window coordinates and includes the frame, unlike SurfacePixel, which
    // starts at the client's corner.
    const winapi::harness::Picture picture = harness.ComposedPicture(hwnd);
    EXPECT_NE(picture.At(0, 50), Pixel(RGB(255, 0, 0)));       // the border
    EXPECT_EQ(picture.At(1, 50), Pixel(RGB(255, 0, 0)));       // the client begins
    EXPECT_NE(picture.At(98 - 5, 50), Pixel(RGB(255, 0, 0)));  // the scroll bar
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 1);
    EXPECT_EQ(origin.y, 1);
}

TEST_F(PaintTest, PaintingIsPresentedToTheNativeWindowOfTheTopLevelWindowOnly) {
    Painter parentPainter, childPainter;
    HWND parent = Painted(parentPainter);
    HWND child = MakeChild(parent, RECT{10, 10, 20, 20}, childPainter.AsHandler());
    harness.PumpUntilIdle();
    EXPECT_TRUE(harness.NativeWindowShown(parent));
    EXPECT_FALSE(harness.NativeWindowShown(child));
    // Taken after the first paints. The check below asks just for an increase, so the number of
    // presents per paint stays open.
    const int before = harness.PresentCount(parent);
    // Only the child is invalid, yet the parent's count must rise, as the child has no native
    // window to present to.
    InvalidateRect(child, nullptr, FALSE);
    harness.PumpUntilIdle();
    EXPECT_GT(harness.PresentCount(parent), before);
    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(harness.NativeWindowShown(parent));
}

TEST_F(PaintTest, WindowDCsDrawIntoTheSurfaceAndAreReleasedOnce) {
    Painter painter;
    HWND hwnd = Painted(painter);
    HWND other = Painted(painter, RECT{300, 100, 400, 200});
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, nullptr);
    Fill(hdc, RECT{0, 0, 10, 10}, RGB(1, 2, 3));
    // Released through the wrong window on purpose. It succeeds and uses up the DC, so the call
    // with the right window then returns 0.
    EXPECT_EQ(ReleaseDC(other, hdc), 1);  // the DC says which window's it is
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0);   // already released
    // What was drawn stays in the surface after the DC is gone.
    EXPECT_EQ(harness.SurfacePixel(hwnd, 5, 5), 0x00010203u);
    HDC screen = GetDC(nullptr);
    EXPECT_NE(screen, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(PaintTest, ADCOutlivingItsWindowIsSafeToUseAndRelease) {
    Painter painter;
    HWND hwnd = Painted(painter);
    HDC hdc = GetDC(hwnd);
    // Destroys the window while its DC is still out. The DC is taken back at this point, so the
    // later ReleaseDC has nothing to release.
    DestroyWindow(hwnd);
    Fill(hdc, RECT{0, 0, 10, 10}, RGB(1, 2, 3));  // into the kept surface
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 0);           // reclaimed with the window
}

}  // namespace
}  // namespace usertest
