// The smallest items application: a top-level window holding a host window
// with a base item and one red box. It is the example of the README.
//   hello          builds the window, processes what is pending and exits
//   hello --loop   runs the message loop until the window is closed
#include "core/CItem.h"
#include "host/CItemsWnd.h"
#include "platform/CRDibTools.h"

#include <afxwin.h>

#include <cstring>

class CRedBox : public CItem {
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, rect, RGB(200, 40, 40), 1.0f, clip);
    }
};

int main(int argc, char** argv) {
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"hello", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                   CRect(100, 100, 500, 400), nullptr, 0);
    const HWND hParent = frame.GetSafeHwnd();

    CItemsWnd wnd;                                   // the host window
    wnd.Create(hParent, CRect(0, 0, 400, 300), WS_CHILD | WS_VISIBLE, 0);
    CItem base;   base.Create(&wnd);                 // the root of the item tree
    base.SetRect(CRect(0, 0, 400, 300));             // as large as the window
    CRedBox box;  box.Create(&base);                 // a child of the base item
    box.SetRect(CRect(20, 20, 120, 80));             // parent coordinates; repaints

    const bool loop = argc > 1 && std::strcmp(argv[1], "--loop") == 0;
    MSG msg;
    while (loop ? GetMessageW(&msg, nullptr, 0, 0) > 0 : PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!loop && msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!IsWindow(hParent)) break;
    }
    box.Destroy();
    base.Destroy();
    if (IsWindow(hParent)) frame.DestroyWindow();
    return 0;
}
