// CIIResize: lets the user resize its item by dragging bands along the
// item's borders, and move it by dragging a title band below the top band.
// The size stays within the item's size limits (CItem::GetMinMaxSize) and
// the title band stays reachable: it always touches the parent's area
// (deflated by the margin), so the item can never be dragged out of reach.
// A root item is never resized. The module asks for the capture on the left
// button (SetLButtonDownMouseCapture), so a drag keeps its moves.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRRect.h"

#include <memory>

class CIIResize : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIResize)
public:
    explicit CIIResize(CItem* item);
    ~CIIResize() override;

    void SetSideResizeArea(int left, int top, int right, int bottom);
    // Null pointers are skipped.
    void GetSideResizeArea(int* left, int* top, int* right, int* bottom) const;
    // 0 or less: the system's caption height keeps the band reachable, and
    // there is no band to move the item by.
    void SetTitleBarCY(int height) { m_titleBarCY = height; }
    int GetTitleBarCY() const { return m_titleBarCY; }
    void SetMargin(const CSize& margin) { m_margin = margin; }
    CSize GetMargin() const { return m_margin; }

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
    void OnCaptureChanged() override;

    // The cursor that shows a side set: the sizing arrows, or none (0) for
    // the empty set and for a move. Shared with CIIWindowResize.
    static LPCWSTR GetSideCursorName(CRRect::SIDE sides);
    // Sets that cursor on the item, or releases the item's cursor when there is none.
    static void ShowSideCursor(CItem* item, CRRect::SIDE sides);

private:
    struct CDragState {
        CRRect::SIDE sides;
        CRect pressRect;    // the item's rectangle at the press, parent coordinates
        CPoint pressPoint;  // parent coordinates
    };

    // Point in item coordinates.
    CRRect::SIDE MousePosition2SIDE(const CPoint& point) const;
    void ChangeMouseCursor(CRRect::SIDE sides);
    void LButtonRelease();
    // The press rectangle moved by the delta on the dragged sides, within the
    // size limits and with its title band reachable.
    CRect CalcDragRect(const CPoint& delta) const;
    void KeepTitleBandReachable(CRect& rect) const;

    std::unique_ptr<CDragState> m_drag;
    CRect m_sideResizeArea;  // band widths: left, top, right, bottom
    int m_titleBarCY = 0;
    CSize m_margin{4, 4};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
