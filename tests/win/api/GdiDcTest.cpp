// Device contexts and GDI objects: selection and deletion rules, stock
// objects, invalid handles, saved states, transforms, clipping, viewport
// origin, device capabilities and DCs over window surfaces.
#include "support/GdiTestSupport.h"

#include "../../../win/api/src/internal/Surface.h"

#include <HeadlessGdiSettings.h>

#include <cstring>

using namespace gditest;

namespace {

HBITMAP MakeBitmap(int width, int height, int bits = 32) {
    const BITMAPINFO info = MakeDibInfo(width, -height, bits);
    void* pixels = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
}

// SelectObject hands back the previous object of the same kind, which
// GetCurrentObject then no longer reports.
struct SelectCase {
    const char* name;
    UINT type;
    HGDIOBJ (*make)();
};

class SelectObjectTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectObjectTest, ReturnsThePreviousObjectAndRefusesDeletionWhileSelected) {
    const SelectCase& c = GetParam();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = GetCurrentObject(dc, c.type);
    ASSERT_NE(original, nullptr);
    HGDIOBJ first = c.make();
    HGDIOBJ second = c.make();
    EXPECT_EQ(SelectObject(dc, first), original);
    EXPECT_EQ(GetCurrentObject(dc, c.type), first);
    EXPECT_FALSE(DeleteObject(first)) << "selected objects are not deleted";
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_FALSE(DeleteObject(first)) << "a deleted handle is invalid";
    EXPECT_EQ(SelectObject(dc, first), nullptr);
    EXPECT_EQ(SelectObject(dc, original), second);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteDC(dc));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SelectObjectTest,
    ::testing::Values(SelectCase{"Brush", OBJ_BRUSH, [] { return HGDIOBJ(CreateSolidBrush(RGB(1, 2, 3))); }},
                      SelectCase{"Pen", OBJ_PEN,
                                 [] { return HGDIOBJ(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }},
                      SelectCase{"Font", OBJ_FONT,
                                 [] {
                                     LOGFONTW lf{};
                                     lf.lfHeight = -13;
                                     return HGDIOBJ(CreateFontIndirectW(&lf));
                                 }},
                      SelectCase{"Bitmap", OBJ_BITMAP, [] { return HGDIOBJ(MakeBitmap(2, 2)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GdiObjects, DeletingADcReleasesItsSelections) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, ABitmapGoesIntoOneMemoryDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = MakeBitmap(2, 2);
    HGDIOBJ previous = SelectObject(a, bitmap);
    EXPECT_NE(previous, nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_EQ(SelectObject(a, bitmap), bitmap) << "selecting it again into the same DC is fine";
    SelectObject(a, previous);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b);
    DeleteDC(a);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, StockObjectsSurviveDeleteObject) {
    const int stock[] = {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH,      BLACK_PEN,
                         NULL_PEN,    SYSTEM_FONT, DEFAULT_GUI_FONT};
    for (int index : stock) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        EXPECT_EQ(GetStockObject(index), object) << "one object per index";
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_NE(GetObjectType(object), 0u) << "still alive after DeleteObject";
    }
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(1000), nullptr);
}

TEST(GdiObjects, AMemoryDcStartsWithTheWindowsDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE);
    EXPECT_EQ(WindowFromDC(dc), nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    DeleteDC(dc);
}

TEST(GdiObjects, GetObjectDescribesEachKind) {
    HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectW(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(9, 8, 7));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectW(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    LOGFONTW in{};
    in.lfHeight = -17;
    in.lfWeight = FW_BOLD;
    in.lfItalic = 1;
    in.lfQuality = NONANTIALIASED_QUALITY;
    std::wcscpy(in.lfFaceName, L"DejaVu Serif");
    HFONT font = CreateFontIndirectW(&in);
    LOGFONTW out{};
    EXPECT_EQ(GetObjectW(font, sizeof(out), &out), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(std::memcmp(&in, &out, sizeof(LOGFONTW)), 0);
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    DeleteObject(brush);
    DeleteObject(pen);
    DeleteObject(font);
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectW(font, sizeof(out), &out), 0);
}

// Handles that are not (or no longer) what a function expects are refused
// without a crash.
HDC DeletedDc() {
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    return dc;
}

class InvalidDcTest : public ::testing::TestWithParam<HDC (*)()> {};

TEST_P(InvalidDcTest, EveryFunctionRefusesIt) {
    HDC dc = GetParam()();
    RECT r{0, 0, 4, 4};
    POINT p{};
    SIZE s{};
    XFORM xf{1, 0, 0, 1, 0, 0};
    TEXTMETRICW tm{};
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), 0);
    EXPECT_FALSE(SetWorldTransform(dc, &xf));
    EXPECT_FALSE(GetWorldTransform(dc, &xf));
    EXPECT_FALSE(SetViewportOrgEx(dc, 1, 1, &p));
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), ERROR);
    EXPECT_EQ(GetClipBox(dc, &r), ERROR);
    EXPECT_EQ(FillRect(dc, &r, brush), 0);
    EXPECT_EQ(FrameRect(dc, &r, brush), 0);
    EXPECT_FALSE(DrawFocusRect(dc, &r));
    EXPECT_EQ(DrawTextW(dc, L"x", 1, &r, 0), 0);
    EXPECT_FALSE(TextOutW(dc, 0, 0, L"x", 1));
    EXPECT_FALSE(GetTextExtentPoint32W(dc, L"x", 1, &s));
    EXPECT_FALSE(GetTextMetricsW(dc, &tm));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(MoveToEx(dc, 0, 0, nullptr));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 1, 1));
    EXPECT_EQ(WindowFromDC(dc), nullptr);
    if (dc != nullptr) {
        EXPECT_EQ(CreateCompatibleDC(dc), nullptr) << "null means the screen";
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), nullptr);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(
    Handles, InvalidDcTest,
    ::testing::Values([] { return HDC(nullptr); }, [] { return reinterpret_cast<HDC>(0x1234); },
                      [] { return reinterpret_cast<HDC>(~uintptr_t{0}); }, &DeletedDc,
                      [] { return reinterpret_cast<HDC>(GetStockObject(BLACK_BRUSH)); }));

TEST(GdiObjects, InvalidObjectHandlesAreRefused) {
    HDC dc = CreateCompatibleDC(nullptr);
    RECT r{0, 0, 1, 1};
    for (HGDIOBJ bogus :
         {HGDIOBJ(nullptr), reinterpret_cast<HGDIOBJ>(0x5678), reinterpret_cast<HGDIOBJ>(dc)}) {
        EXPECT_EQ(SelectObject(dc, bogus), nullptr);
        EXPECT_FALSE(DeleteObject(bogus));
        EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(bogus)), 0);
    }
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x5678)), 0u);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
    DeleteDC(dc);
}

TEST(SaveDc, RestoresEveryAttributeOfTheSavedLevel) {
    DibCanvas canvas(8, 8);
    HDC dc = canvas.Dc();
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, brush);
    SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM xf{2, 0, 0, 3, 1, 1};
    SetWorldTransform(dc, &xf);
    IntersectClipRect(dc, 0, 0, 1, 1);
    SetViewportOrgEx(dc, 5, 5, nullptr);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(4, 5, 6));
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetGraphicsMode(dc), GM_COMPATIBLE);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 8) << RectText(box);
    POINT origin{-1, -1};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing left to restore";
    EXPECT_TRUE(DeleteObject(brush)) << "no longer selected after the restore";
}

TEST(SaveDc, RestoringAnUnknownLevelFails) {
    DibCanvas canvas(1, 1);
    EXPECT_FALSE(RestoreDC(canvas.Dc(), 1));
    EXPECT_EQ(SaveDC(canvas.Dc()), 1);
    EXPECT_FALSE(RestoreDC(canvas.Dc(), 2));
    EXPECT_FALSE(RestoreDC(canvas.Dc(), 0));
    EXPECT_FALSE(RestoreDC(canvas.Dc(), -2));
    EXPECT_TRUE(RestoreDC(canvas.Dc(), 1));
}

// Only scale and translation are supported; the rest is refused as
// documented in wingdi.h.
struct XformCase {
    const char* name;
    XFORM xf;
    bool accepted;
};

class WorldTransformTest : public ::testing::TestWithParam<XformCase> {};

TEST_P(WorldTransformTest, AcceptsScaleAndTranslationOnly) {
    const XformCase& c = GetParam();
    DibCanvas canvas(1, 1);
    EXPECT_FALSE(SetWorldTransform(canvas.Dc(), &c.xf)) << "GM_COMPATIBLE refuses every transform";
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    EXPECT_EQ(SetWorldTransform(canvas.Dc(), &c.xf) != FALSE, c.accepted);
    XFORM now{};
    EXPECT_TRUE(GetWorldTransform(canvas.Dc(), &now));
    const XFORM expected = c.accepted ? c.xf : XFORM{1, 0, 0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(&now, &expected, sizeof(XFORM)), 0);
}

INSTANTIATE_TEST_SUITE_P(Matrices, WorldTransformTest,
                         ::testing::Values(XformCase{"Identity", {1, 0, 0, 1, 0, 0}, true},
                                           XformCase{"Scale", {2, 0, 0, 1.5f, 0, 0}, true},
                                           XformCase{"ScaleAndMove", {0.5f, 0, 0, 0.5f, 10, -3}, true},
                                           XformCase{"Shear", {1, 0.5f, 0, 1, 0, 0}, false},
                                           XformCase{"Rotation", {0, 1, -1, 0, 0, 0}, false},
                                           XformCase{"Mirror", {-1, 0, 0, 1, 0, 0}, false},
                                           XformCase{"Singular", {0, 0, 0, 1, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorldTransform, CompatibleModeNeedsTheIdentity) {
    DibCanvas canvas(1, 1);
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(canvas.Dc(), &xf);
    EXPECT_EQ(SetGraphicsMode(canvas.Dc(), GM_COMPATIBLE), 0);
    EXPECT_TRUE(ModifyWorldTransform(canvas.Dc(), nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(canvas.Dc(), GM_COMPATIBLE), GM_ADVANCED);
    EXPECT_EQ(SetGraphicsMode(canvas.Dc(), 7), 0);
}

struct ModifyCase {
    DWORD mode;
    XFORM expected;
};

class ModifyWorldTransformTest : public ::testing::TestWithParam<ModifyCase> {};

TEST_P(ModifyWorldTransformTest, ComposesInTheWindowsOrder) {
    DibCanvas canvas(1, 1);
    SetGraphicsMode(canvas.Dc(), GM_ADVANCED);
    const XFORM current{2, 0, 0, 2, 10, 20};
    SetWorldTransform(canvas.Dc(), &current);
    const XFORM change{3, 0, 0, 3, 1, 1};
    ASSERT_TRUE(ModifyWorldTransform(canvas.Dc(), &change, GetParam().mode));
    XFORM now{};
    GetWorldTransform(canvas.Dc(), &now);
    EXPECT_EQ(std::memcmp(&now, &GetParam().expected, sizeof(XFORM)), 0)
        << now.eM11 << " " << now.eM22 << " " << now.eDx << " " << now.eDy;
}

// Left: the change applies first (x * 3 + 1, then * 2 + 10); right: last.
INSTANTIATE_TEST_SUITE_P(Modes, ModifyWorldTransformTest,
                         ::testing::Values(ModifyCase{MWT_LEFTMULTIPLY, {6, 0, 0, 6, 12, 22}},
                                           ModifyCase{MWT_RIGHTMULTIPLY, {6, 0, 0, 6, 31, 61}},
                                           ModifyCase{MWT_IDENTITY, {1, 0, 0, 1, 0, 0}}));

TEST(Clipping, ClipBoxIsInLogicalCoordinates) {
    DibCanvas canvas(40, 30);
    HDC dc = canvas.Dc();
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(RectText(box), RectText(RECT{0, 0, 40, 30}));
    SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(dc, &xf);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(RectText(box), RectText(RECT{0, 0, 20, 15}));
    EXPECT_EQ(IntersectClipRect(dc, 5, 5, 10, 10), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(RectText(box), RectText(RECT{5, 5, 10, 10}));
    EXPECT_EQ(IntersectClipRect(dc, 20, 20, 30, 30), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT all{0, 0, 40, 30};
    FillRect(dc, &all, black);
    EXPECT_EQ(RectText(canvas.InkBounds()), RectText(RECT{0, 0, 0, 0}));
}

TEST(Clipping, ViewportOriginMovesDrawing) {
    DibCanvas canvas(10, 10);
    POINT previous{-1, -1};
    EXPECT_TRUE(SetViewportOrgEx(canvas.Dc(), 3, 4, &previous));
    EXPECT_EQ(previous.x, 0);
    const RECT r{0, 0, 2, 2};
    FillRect(canvas.Dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(RectText(canvas.InkBounds()), RectText(RECT{3, 4, 5, 6}));
    RECT box{};
    GetClipBox(canvas.Dc(), &box);
    EXPECT_EQ(RectText(box), RectText(RECT{-3, -4, 7, 6}));
}

struct CapsCase {
    int index;
    int expected;
};

class DeviceCapsTest : public ::testing::TestWithParam<CapsCase> {};

TEST_P(DeviceCapsTest, ReportsTheDisplay) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, GetParam().index), GetParam().expected);
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(Indices, DeviceCapsTest,
                         ::testing::Values(CapsCase{BITSPIXEL, 32}, CapsCase{PLANES, 1},
                                           CapsCase{LOGPIXELSX, 96}, CapsCase{LOGPIXELSY, 96},
                                           CapsCase{TECHNOLOGY, DT_RASDISPLAY}, CapsCase{NUMCOLORS, -1}));

TEST(DeviceCaps, TheHarnessSetsBitsPerPixelAndSize) {
    HDC dc = CreateCompatibleDC(nullptr);
    winapi::HeadlessGdiSettings::SetDisplayBitsPixel(16);
    winapi::HeadlessGdiSettings::SetDisplaySize(800, 600);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
    winapi::HeadlessGdiSettings::Reset();
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN))
        << "the screen, as the window manager sees it";
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB, 0);
    DeleteDC(dc);
}

// The window manager's DCs: drawing goes into the window's surface, inside
// the paint area only.
TEST(SurfaceDc, DrawsIntoTheSurfaceInsideItsClip) {
    winapi::internal::Surface surface;
    surface.Resize(10, 6);
    const HWND window = reinterpret_cast<HWND>(0x4242);
    const std::vector<RECT> paintArea = {RECT{0, 0, 3, 6}, RECT{7, 0, 10, 2}};
    HDC dc = winapi::internal::CreateSurfaceDC(window, &surface, paintArea);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), window);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    EXPECT_FALSE(DeleteDC(dc)) << "ended by ReleaseDC or EndPaint only";
    EXPECT_EQ(SelectObject(dc, MakeBitmap(1, 1)), nullptr) << "no bitmaps in a window DC";
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(RectText(box), RectText(RECT{0, 0, 10, 6}));
    const RECT all{-5, -5, 50, 50};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int black = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x < 3 || (x >= 7 && y < 2);
            const uint32_t expected = inside ? 0u : 0x00FFFFFFu;
            EXPECT_EQ(surface.Row(y)[x], expected) << x << "," << y;
            black += surface.Row(y)[x] == 0;
        }
    }
    EXPECT_EQ(black, 3 * 6 + 3 * 2);
    winapi::internal::DestroySurfaceDC(dc);
    EXPECT_EQ(WindowFromDC(dc), nullptr);
}

TEST(SurfaceDc, FollowsASurfaceResizedWhileItLives) {
    winapi::internal::Surface surface;
    surface.Resize(2, 2);
    HDC dc = winapi::internal::CreateSurfaceDC(nullptr, &surface, {});
    surface.Resize(5, 3);
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(surface.Row(2)[4], 0u);
    surface.Resize(0, 0);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    winapi::internal::DestroySurfaceDC(dc);
}

TEST(SurfaceDc, BlitsFromAMemoryBitmapToTheWindow) {
    winapi::internal::Surface surface;
    surface.Resize(4, 4);
    HDC window = winapi::internal::CreateSurfaceDC(nullptr, &surface, {});
    DibCanvas canvas(2, 2, 24, false, RGB(0x10, 0x20, 0x30));
    EXPECT_TRUE(BitBlt(window, 1, 1, 2, 2, canvas.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(surface.Row(1)[1], 0x00102030u);
    EXPECT_EQ(surface.Row(3)[3], 0x00FFFFFFu);
    // And back: a window DC is also a source.
    DibCanvas copy(4, 4, 32, true, RGB(0, 0, 0));
    EXPECT_TRUE(BitBlt(copy.Dc(), 0, 0, 4, 4, window, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.Pixel(2, 2), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(copy.Pixel(0, 0), RGB(255, 255, 255));
    winapi::internal::DestroySurfaceDC(window);
}

TEST(SurfaceDc, ANullSurfaceDrawsNothing) {
    HDC dc = winapi::internal::CreateSurfaceDC(nullptr, nullptr, {});
    ASSERT_NE(dc, nullptr);
    const RECT r{0, 0, 10, 10};
    EXPECT_NE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(DrawTextW(dc, L"Text", -1, const_cast<RECT*>(&r), DT_SINGLELINE) > 0, true);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    winapi::internal::DestroySurfaceDC(dc);
}

}  // namespace
