// CItemsWnd trace: the lines of the routing and paint categories that need
// more than one sentence. Each is called only while its category is on.
//
// The routing explanation walks the items under the point in the hit test's
// own order (modal item, else the drawn popups from the top, then the base
// tree; in each tree the topmost child first, children before their parent)
// and says why each one it meets before the hit item did not take the
// mouse. It only reads: the hit itself was decided by CalcOnMouseItem.
#include "host/CItemsWnd.h"

#include <string>
#include <vector>

namespace {

const char* MouseMessageName(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
            return "WM_MOUSEMOVE";
        case WM_LBUTTONDOWN:
            return "WM_LBUTTONDOWN";
        case WM_LBUTTONUP:
            return "WM_LBUTTONUP";
        case WM_LBUTTONDBLCLK:
            return "WM_LBUTTONDBLCLK";
        case WM_RBUTTONDOWN:
            return "WM_RBUTTONDOWN";
        case WM_RBUTTONUP:
            return "WM_RBUTTONUP";
        default:
            return "the mouse message";
    }
}

std::string PointText(const CPoint& point) {
    return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

// Why an item the walk met under the point did not take the mouse itself.
const char* WhyNotTaken(const CItem* item, const CItem* root) {
    switch (item->GetAcceptMouse()) {
        case CItem::ACCEPTMOUSE_REJECT:
            return "it rejects the mouse (ACCEPTMOUSE_REJECT)";
        case CItem::ACCEPTMOUSE_THROUGH:
            return "it lets the mouse through to what lies below (ACCEPTMOUSE_THROUGH)";
        case CItem::ACCEPTMOUSE_ACCEPT:
            return "it was not reached";
        case CItem::ACCEPTMOUSE_INHERIT:
            break;
    }
    for (const CItem* walk = item->GetParentItem(); walk && walk != root; walk = walk->GetParentItem()) {
        if (walk->GetAcceptMouse() == CItem::ACCEPTMOUSE_REJECT)
            return "an ancestor rejects the mouse for it";
        if (walk->GetAcceptMouse() == CItem::ACCEPTMOUSE_ACCEPT) break;
    }
    return "it was not reached";
}

void PassedOver(const CItem* item, const char* why) {
    CRTrace::Write(CRTrace::CATEGORY_ROUTING, "  passed over %s: %s", ItemsTraceName(item).c_str(), why);
}

// Walks one tree as the hit test does, telling why each item met before the
// hit was passed over; true when it reached the hit. Without recursion: a
// tree may be deeper than the stack.
bool ExplainTree(CItem* root, const CPoint& basePoint, const CItem* hit) {
    struct CVisit {
        CItem* item;
        CPoint point;  // relative to the item
        bool childrenDone;
    };
    std::vector<CVisit> pending{{root, basePoint - root->GetPositionBaseScale(), false}};
    while (!pending.empty()) {
        const CVisit visit = pending.back();
        pending.pop_back();
        if (visit.childrenDone) {
            if (visit.item == hit) return true;
            PassedOver(visit.item, WhyNotTaken(visit.item, root));
            continue;
        }
        pending.push_back({visit.item, visit.point, true});
        // Pushed lowest first, so that the topmost is visited first. A hit
        // test is application code: the children are read as they are then.
        for (INT_PTR i = 0; i < visit.item->GetChildItems().GetSize(); ++i) {
            CItem* child = visit.item->GetChildItems().GetAt(i);
            if (child->IsPopup() || !child->GetRect().PtInRect(visit.point)) continue;
            if (!child->IsVisibleRegard()) {
                PassedOver(child, "it is hidden");
                continue;
            }
            if (!child->OnCheckEffectiveMousePoint(visit.point)) {
                PassedOver(child, "its own hit test declines the point");
                continue;
            }
            pending.push_back({child, visit.point - child->GetRect().TopLeft(), false});
        }
    }
    return false;
}

}  // namespace

void CItemsWnd::TraceHitTest(const CPoint& basePoint, const CItem* hit) const {
    CRTrace::Write(CRTrace::CATEGORY_ROUTING, "%s hits %s", PointText(basePoint).c_str(),
                   ItemsTraceName(hit).c_str());
    if (!m_baseItem) return;
    if (CItem* modal = GetModalItem()) {
        CRTrace::Write(CRTrace::CATEGORY_ROUTING, "  the modal item %s takes every point",
                       ItemsTraceName(modal).c_str());
        ExplainTree(modal, basePoint, hit);
        return;
    }
    for (size_t slot = m_popupList.GetSlotCount(); slot-- > 0;) {
        CItem* popup = m_popupList.GetSlot(slot);
        if (!popup || !popup->GetRectBaseScale().PtInRect(basePoint)) continue;
        if (!popup->IsDrawn()) {
            PassedOver(popup, "the popup is not drawn");
            continue;
        }
        if (ExplainTree(popup, basePoint, hit)) return;
    }
    ExplainTree(m_baseItem, basePoint, hit);
}

void CItemsWnd::TraceRouted(const CItem* target) const {
    const MSG* current = GetCurrentMessage();
    const char* message = MouseMessageName(current ? current->message : 0);
    if (target) {
        CRTrace::Write(CRTrace::CATEGORY_ROUTING, "%s goes to %s at %s%s", message,
                       ItemsTraceName(target).c_str(),
                       PointText(m_mouseState.m_point - target->GetPositionBaseScale()).c_str(),
                       target == m_capturedItem ? ", which holds the capture" : "");
        return;
    }
    const CItem* candidate = m_capturedItem ? m_capturedItem : m_onMouseItem;
    CRTrace::Write(
        CRTrace::CATEGORY_ROUTING, "%s goes to no item: %s", message,
        candidate ? (ItemsTraceName(candidate) + " is disabled").c_str() : "none takes the mouse here");
}

void CItemsWnd::TracePaintAreas(const CArray<CRect, CRect>& areas) const {
    std::string list;
    for (INT_PTR i = 0; i < areas.GetSize(); ++i) list += (i ? ", " : "") + ItemsRectText(areas[i]);
    CRTrace::Write(CRTrace::CATEGORY_PAINT, "paints %d renewal rectangle%s: %s",
                   static_cast<int>(areas.GetSize()), areas.GetSize() == 1 ? "" : "s",
                   list.empty() ? "none" : list.c_str());
}
