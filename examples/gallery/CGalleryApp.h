// The gallery application: one host window with a few coloured items. The
// window is a real one on the X11 back end and a bookkeeping one under the
// headless back end; the program does not know which runs.
//
//   gallery           runs until the window is closed
//   gallery --once    shows the first frame and ends (the default without
//                     an X display, until the scripted tour exists)
#pragma once

#include "host/CItemsWnd.h"

#include <afxwin.h>

#include <memory>
#include <vector>

class CGalleryApp : public CWinApp {
public:
    CGalleryApp();

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

private:
    // An item that fills itself with one colour.
    class CColorItem : public CItem {
    public:
        explicit CColorItem(COLORREF color) : m_color(color) {}
        void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;

    private:
        COLORREF m_color;
    };

    void CreateItems();

    std::unique_ptr<CItemsWnd> m_wnd;
    CColorItem m_base{RGB(245, 245, 245)};  // the background
    std::vector<std::unique_ptr<CColorItem>> m_items;
    bool m_once = false;
};
