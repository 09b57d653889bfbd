// CItemsWnd's OLE drop-target bridge: the window's registered drop target
// keeps the mouse state up to date while something is dragged over the
// window, finds the drop-target item under the point and hands it the drag
// events in base coordinates (the same conversion mouse messages use, so a
// scaled window's drops land where its clicks do).
#include "host/CItemsWnd.h"

#include <afxole.h>

class CItemsWnd::COleDropTargetCustom : public COleDropTarget {
public:
    explicit COleDropTargetCustom(CItemsWnd* itemsWnd) : m_itemsWnd(itemsWnd) {}

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override {
        return m_itemsWnd->BridgeDragOver(data, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override {
        return m_itemsWnd->BridgeDragOver(data, keyState, point);
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT dropEffect, CPoint point) override {
        return m_itemsWnd->BridgeDrop(data, dropEffect, point);
    }
    void OnDragLeave(CWnd*) override { m_itemsWnd->BridgeDragLeave(); }

private:
    CItemsWnd* m_itemsWnd;
};

void CItemsWnd::RegisterDropTarget() {
    if (m_dropTarget || !GetSafeHwnd()) return;
    m_dropTarget = new COleDropTargetCustom(this);
    if (m_dropTarget->Register(this)) return;
    delete m_dropTarget;
    m_dropTarget = nullptr;
}

void CItemsWnd::RevokeDropTarget() {
    delete m_dropTarget;  // revokes the registration
    m_dropTarget = nullptr;
    m_dragOverItem = nullptr;
}

CItem* CItemsWnd::FindDropItem(COleDataObject* data) {
    CItem* item = CalcOnMouseItem();
    while (item && !item->IsDropTarget()) item = item->GetParentItem();
    if (item == m_dragOverItem) return item;
    const WORD serial = item ? item->GetSerial() : 0;
    CWndWatch watch(this);
    if (CItem* left = m_dragOverItem) {
        m_dragOverItem = nullptr;
        left->OnBaseDragLeave(Badge());
    }
    // The leave handler may have destroyed the item the drag goes to, or
    // deleted the window.
    if (!watch.IsAlive() || !item || !IsCreatedCItem(item, serial)) return nullptr;
    m_dragOverItem = item;
    item->OnBaseDragEnter(Badge(), data, m_mouseState.m_flags, m_mouseState.m_point);
    return watch.IsAlive() && IsCreatedCItem(item, serial) ? item : nullptr;
}

DWORD CItemsWnd::BridgeDragOver(COleDataObject* data, DWORD keyState, const CPoint& clientPoint) {
    SetMouseState(keyState, clientPoint);
    CItem* item = FindDropItem(data);
    return item ? item->OnBaseDragOver(Badge(), data, keyState, m_mouseState.m_point) : DROPEFFECT_NONE;
}

BOOL CItemsWnd::BridgeDrop(COleDataObject* data, DWORD dropEffect, const CPoint& clientPoint) {
    SetMouseState(m_mouseState.m_flags, clientPoint);
    CWndWatch watch(this);
    CItem* item = FindDropItem(data);
    const BOOL dropped = item && item->OnBaseDrop(Badge(), data, dropEffect, m_mouseState.m_point) != 0;
    if (watch.IsAlive()) m_dragOverItem = nullptr;  // a drop ends the drag without a leave
    return dropped;
}

void CItemsWnd::BridgeDragLeave() {
    CItem* left = m_dragOverItem;
    if (!left) return;
    m_dragOverItem = nullptr;
    left->OnBaseDragLeave(Badge());
}

DWORD CItemsWnd::CallCItemOnBaseDragEnter(CItem* item, COleDataObject* data, DWORD keyState, CPoint& point) {
    return item->OnBaseDragEnter(Badge(), data, keyState, point);
}

DWORD CItemsWnd::CallCItemOnBaseDragOver(CItem* item, COleDataObject* data, DWORD keyState, CPoint& point) {
    return item->OnBaseDragOver(Badge(), data, keyState, point);
}

BOOL CItemsWnd::CallCItemOnBaseDrop(CItem* item, COleDataObject* data, DWORD dropEffect, CPoint& point) {
    return item->OnBaseDrop(Badge(), data, dropEffect, point) != 0;
}

void CItemsWnd::CallCItemOnBaseDragLeave(CItem* item) {
    item->OnBaseDragLeave(Badge());
}

void CItemsWnd::CallCItemOnBaseDragMove(CItem* item, COleDataObject* data, DWORD keyState, CPoint& point) {
    item->OnBaseDragMove(Badge(), data, keyState, point);
}

void CItemsWnd::CallCItemOnBaseDragPeriodic(CItem* item, COleDataObject* data) {
    item->OnBaseDragPeriodic(Badge(), data);
}
