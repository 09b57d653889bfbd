#include "modules/CIIDrag.h"

#include "platform/CRUIntArray.h"

#include <algorithm>

// CItem's drag-property members live with the module they build on, so that
// core/ does not reach up into modules/.
int CItem::AddDragProp(CRect area, CSize threshold) {
    return CIIDrag::CreateModule(this)->AddDragProp(area, threshold);
}

void CItem::DeleteDragProp(int id) {
    if (CIIDrag* drag = CIIDrag::GetModule(this)) drag->DeleteDragProp(id);
}

int CIIDrag::AddDragProp(const CRect& area, const CSize& threshold) {
    CUIntArray ids;
    for (INT_PTR i = 0; i < m_props.GetSize(); ++i) ids.Add(static_cast<UINT>(m_props[i].nID));
    const int id = CRUIntArray::GetNotUseNo(ids);
    if (id < 0) return -1;
    CDragProp prop;
    prop.nID = id;
    prop.rcArea = area;
    // A negative threshold would make an inverted rectangle that no point is
    // inside, so that any move started a drag.
    prop.szThreshold = CSize(std::max<LONG>(threshold.cx, 0), std::max<LONG>(threshold.cy, 0));
    m_props.Add(prop);
    return id;
}

void CIIDrag::DeleteDragProp(int id) {
    for (INT_PTR i = m_props.GetSize(); i-- > 0;) {
        if (m_props[i].nID != id) continue;
        m_props.RemoveAt(i);
        return;
    }
}

CRect CIIDrag::GetThresholdRect(const CPoint& press, const CSize& threshold) {
    // (-cx, -cy, cx, cy) around the press; a zero half-size still keeps the
    // press point's own pixel inside.
    return CRect(press.x - threshold.cx, press.y - threshold.cy, press.x + std::max<LONG>(threshold.cx, 1),
                 press.y + std::max<LONG>(threshold.cy, 1));
}

void CIIDrag::OnMouseMove(UINT, CPoint point, CItem*) {
    CItem* item = GetItem();
    if (!item->IsCaptured() || item->IsDragging()) return;
    const CPoint press = item->GetLastLButtonDownPoint();
    for (INT_PTR i = m_props.GetSize(); i-- > 0;) {
        const CDragProp& prop = m_props[i];
        if (!prop.rcArea.IsRectEmpty() && !prop.rcArea.PtInRect(press)) continue;
        if (GetThresholdRect(press, prop.szThreshold).PtInRect(point)) continue;
        // A start still queued from an earlier move would run a second drag
        // after this one.
        item->DeleteItemsMsgQueByMsgID(CItem::GetMsgID_DragStart());
        item->DoDragDrop(prop.nID, true);
        return;
    }
}
