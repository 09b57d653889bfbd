// CIIDrag: turns a press on its item into an OLE drag once the pointer has
// left a threshold rectangle around the press point. Each drag property names
// a press area (empty: the whole item) and a threshold; the newest property
// whose area holds the press decides. The module takes no capture itself:
// the item's own left-button handling must (SetLButtonDownMouseCapture).
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"

#include <afxtempl.h>

class CIIDrag : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIDrag)
public:
    struct CDragProp {
        int nID = 0;
        CRect rcArea{0, 0, 0, 0};  // item coordinates at base scale; empty = the whole item
        CSize szThreshold{0, 0};   // half-width and half-height of the rectangle to leave
    };

    explicit CIIDrag(CItem* item) : CItemHookModule(item) {}

    // The new property's id, unique among this module's properties; -1 when
    // no id is free. A negative threshold counts as 0.
    int AddDragProp(const CRect& area, const CSize& threshold);
    // An id that no property has changes nothing.
    void DeleteDragProp(int id);
    INT_PTR GetDragPropCount() const { return m_props.GetSize(); }

    void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;

    // The rectangle around the press that a move must leave. It always holds
    // the press point itself, so a move that has not moved starts nothing.
    static CRect GetThresholdRect(const CPoint& press, const CSize& threshold);

private:
    CArray<CDragProp, const CDragProp&> m_props;
};
