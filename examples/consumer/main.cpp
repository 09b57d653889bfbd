// A program that uses the installed items libraries as any other program
// would: a window with a few items and a button, painted once and saved as
// a PNG screenshot taken on the headless test harness.
//   consumer <file.png>
// Exits 0 when the screenshot shows the items; non-zero otherwise.
#include "ItemsVersion.h"
#include "controls/CItemButton.h"
#include "core/CItem.h"
#include "host/CItemsWnd.h"
#include "platform/CRDibTools.h"
#include "platform/PngFile.h"

#include <HeadlessHarness.h>
#include <afxwin.h>

#include <cstdio>

namespace {

constexpr COLORREF kBoxColour = RGB(200, 40, 40);

class CColourBox : public CItem {
public:
    explicit CColourBox(COLORREF colour) : m_colour(colour) {}

private:
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, rect, m_colour, 1.0f, clip);
    }

    COLORREF m_colour;
};

// 0x00RRGGBB, as the harness reads pixels back.
constexpr std::uint32_t Rgb(COLORREF colour) {
    return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer <file.png>\n");
        return 2;
    }
    std::printf("items %s\n", ITEMS_VERSION_STRING);
    winapi::harness::HeadlessHarness harness;  // the virtual clock, before any window

    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"consumer", WS_POPUP | WS_VISIBLE, CRect(0, 0, 240, 120), nullptr, 0);
    CItemsWnd wnd;
    wnd.Create(frame.GetSafeHwnd(), CRect(0, 0, 240, 120), WS_CHILD | WS_VISIBLE, 0);
    CColourBox base(RGB(245, 245, 240));  // the root of the item tree, the background
    base.Create(&wnd);
    base.SetRect(CRect(0, 0, 240, 120));
    CColourBox red(kBoxColour), blue(RGB(40, 40, 200));
    red.Create(&base);
    red.SetRect(CRect(10, 10, 60, 60));
    blue.Create(&base);
    blue.SetRect(CRect(70, 10, 120, 60));
    CItemButton button;
    button.Create(&base);
    CItemButton::GetpCIIButton(&button)->SetButtonTitle(L"OK");
    button.SetRect(CRect(130, 70, 230, 110));
    harness.PumpUntilIdle();

    const auto picture = winapi::harness::HeadlessHarness::ComposedPicture(frame.GetSafeHwnd());
    int status = 0;
    if (picture.IsEmpty() || picture.At(30, 30) != Rgb(kBoxColour)) {
        std::fprintf(stderr, "consumer: the items were not painted\n");
        status = 1;
    } else if (!SavePng(picture.pixels.data(), picture.width, picture.height, argv[1])) {
        std::fprintf(stderr, "consumer: cannot write %s\n", argv[1]);
        status = 1;
    }
    button.Destroy();
    blue.Destroy();
    red.Destroy();
    base.Destroy();
    frame.DestroyWindow();
    return status;
}
