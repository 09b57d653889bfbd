// CIIWindowResize: makes its item a sizing border, a corner or the caption
// of the top-level window that holds the host window. The mode is a side
// set (CRRect::SIDE); the eight borders and corners and the move (all four
// sides) are handed to the system's own move and size loop (WM_SYSCOMMAND),
// any other set is dragged by the module itself. A maximized window is not
// moved or sized.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"

#include <afxwin.h>

#include <memory>

class CIIWindowResize : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIWindowResize)
public:
    explicit CIIWindowResize(CItem* item) : CItemHookModule(item) {}
    ~CIIWindowResize() override;

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // The WM_SYSCOMMAND value that runs the system's loop for a mode; 0 for a
    // mode the module drags itself.
    static WPARAM GetSysCommand(int mode);

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
    void OnCaptureChanged() override;

private:
    struct CDragState {
        CPoint pressPoint;  // screen
        CRect pressRect;    // the target window's rectangle, screen
    };

    // The mouse in screen coordinates, from the host window's mouse state.
    CPoint GetMousePosition() const;
    // The top-level window of the host window (the host window itself when
    // it is no child); null without one.
    CWnd* GetTargetWindow() const;
    void LButtonRelease();

    std::unique_ptr<CDragState> m_drag;
    int m_mode = 0;
};
