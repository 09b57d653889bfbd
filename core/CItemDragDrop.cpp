// CItem drag and drop, target side: the drop-target switch and the OnBaseDrag
// handlers that the host window's drop target calls on the drop-target item
// under the point. An event goes to the item and to each ancestor that asked
// for its children's drag events, the farthest ancestor first; each receiver
// hears it through its hook modules first, then itself. The source side:
// OnDragDrop runs the OLE drag of the item's data.
#include "core/CItem.h"

#include "core/CIIDropTarget.h"
#include "host/CItemsWnd.h"

#include <afxole.h>

#include <vector>

namespace {

// Set while a periodic drag event is dispatched: the modules have heard it
// directly, so CItem::OnDragPeriodic must not pass it to them again.
thread_local const CItem* t_periodicReceiver = nullptr;

}  // namespace

void CItem::SetDropTarget(bool dropTarget) {
    if (IsDropTarget() == dropTarget) return;
    SetFlag(FLAG_DROP_TARGET, dropTarget);
    if (dropTarget) {
        TakeAttachModule<CIIDropTarget>();
        return;
    }
    delete FindAttachModule<CIIDropTarget>();  // with it the last point and the counter
}

void CItem::SetReceiveChildDragDropEvent(bool receive) {
    SetFlag(FLAG_RECEIVE_CHILD_DRAG, receive);
}

template <class Event>
void CItem::DispatchDragEvent(const CPoint& basePoint, Event&& event) {
    // The receivers are noted first: a handler may destroy any of them.
    std::vector<CChildRef> receivers{{this, m_serial}};
    for (CItem* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor->IsReceiveChildDragDropEvent()) receivers.push_back({ancestor, ancestor->m_serial});
    }
    CItemsWnd* itemsWnd = m_itemsWnd;
    for (auto receiver = receivers.rbegin(); receiver != receivers.rend(); ++receiver) {
        if (!itemsWnd || !itemsWnd->IsCreatedCItem(receiver->item, receiver->serial)) continue;
        const CPoint point = basePoint - CSize(receiver->item->GetPositionBaseScale());
        event(*receiver->item, point);
    }
}

DWORD CItem::OnBaseDragEnter(COleDataObject* data, DWORD keyState, const CPoint& point) {
    DWORD effect = 0;  // the last non-zero answer wins: the item's own comes last
    auto take = [&](DWORD answer) {
        if (answer) effect = answer;
    };
    DispatchDragEvent(point, [&](CItem& receiver, const CPoint& at) {
        const bool alive = receiver.ForEachHookModule([&](CItemHookModule* module) {
            take(module->OnDragEnter(data, keyState, at));
            return true;
        });
        if (alive) take(receiver.OnDragEnter(data, keyState, at));
    });
    return effect;
}

DWORD CItem::OnBaseDragOver(COleDataObject* data, DWORD keyState, const CPoint& point) {
    CLifeWatch watch(this);
    CIIDropTarget* target = FindAttachModule<CIIDropTarget>();
    if (target && point != target->m_lastDragPoint) {
        target->m_lastDragPoint = point;
        OnBaseDragMove(data, keyState, point);
        if (!watch.IsAlive()) return 0;
        target = FindAttachModule<CIIDropTarget>();  // a handler may have ended the drop target
    }
    if (target && target->m_counter.GetPassTime() >= target->m_periodicInterval) {
        target->m_counter.Restart();
        OnBaseDragPeriodic(data);
        if (!watch.IsAlive()) return 0;
    }
    DWORD effect = 0;
    auto take = [&](DWORD answer) {
        if (answer) effect = answer;
    };
    DispatchDragEvent(point, [&](CItem& receiver, const CPoint& at) {
        const bool alive = receiver.ForEachHookModule([&](CItemHookModule* module) {
            take(module->OnDragOver(data, keyState, at));
            return true;
        });
        if (alive) take(receiver.OnDragOver(data, keyState, at));
    });
    return effect;
}

int CItem::OnBaseDrop(COleDataObject* data, DWORD dropEffect, const CPoint& point) {
    // Everyone hears the drop, but only the drop-target item's own answer
    // decides, as for enter and over: an ancestor or module that keeps the
    // default answer must not turn a refused drop into success (a moving
    // source would then delete data that never arrived).
    int result = 0;
    DispatchDragEvent(point, [&](CItem& receiver, const CPoint& at) {
        const bool alive = receiver.ForEachHookModule([&](CItemHookModule* module) {
            module->OnDrop(data, dropEffect, at);
            return true;
        });
        if (!alive) return;
        const int answer = receiver.OnDrop(data, dropEffect, at);
        if (&receiver == this) result = answer;
    });
    return result;
}

void CItem::OnBaseDragLeave() {
    DispatchDragEvent(CPoint(0, 0), [](CItem& receiver, const CPoint&) {
        if (receiver.CallHookModules(&CItemInterface::OnDragLeave)) receiver.OnDragLeave();
    });
}

void CItem::OnBaseDragMove(COleDataObject* data, DWORD keyState, const CPoint& point) {
    DispatchDragEvent(point, [&](CItem& receiver, const CPoint& at) {
        if (receiver.CallHookModules(&CItemInterface::OnDragMove, data, keyState, at))
            receiver.OnDragMove(data, keyState, at);
    });
}

void CItem::OnBaseDragPeriodic(COleDataObject* data) {
    DispatchDragEvent(CPoint(0, 0), [&](CItem& receiver, const CPoint&) {
        if (!receiver.CallHookModules(&CItemInterface::OnDragPeriodic, data)) return;
        const CItem* outer = t_periodicReceiver;
        t_periodicReceiver = &receiver;
        receiver.OnDragPeriodic(data);
        t_periodicReceiver = outer;
    });
}

void CItem::OnDragPeriodic(COleDataObject* data) {
    if (t_periodicReceiver == this) return;  // its modules have heard this one already
    CallHookModules(&CItemInterface::OnDragPeriodic, data);
}

DWORD CItem::OnDragDrop(int, COleDataSource& source, DWORD allowedEffects, COleDropSource* dropSource) {
    CItemsWnd* itemsWnd = m_itemsWnd;
    if (!itemsWnd || itemsWnd->m_draggingItem) return DROPEFFECT_NONE;  // one drag per window
    const WORD serial = m_serial;
    itemsWnd->m_draggingItem = this;
    const DWORD effect = source.DoDragDrop(allowedEffects, nullptr, dropSource);
    // The drag ran a modal loop: the window and the item are checked before
    // they are touched again.
    CTypedPtrArray<CPtrArray, CItemsWnd*> windows;
    CItemsWnd::GetpCItemsWnds(windows);
    bool windowAlive = false;
    for (INT_PTR i = 0; i < windows.GetSize() && !windowAlive; ++i) windowAlive = windows[i] == itemsWnd;
    if (!windowAlive) return effect;
    if (itemsWnd->IsCreatedCItem(this, serial) && itemsWnd->m_draggingItem == this)
        itemsWnd->m_draggingItem = nullptr;
    return effect;
}
