// CItem drag and drop, target side: the drop-target switch and the OnBaseDrag
// handlers that the host window's drop target calls on the drop-target item
// under the point. An event goes to the item and to each ancestor that asked
// for its children's drag events, the farthest ancestor first; each receiver
// hears it through its hook modules first, then itself. The source side:
// OnDragDrop runs the OLE drag of the item's data.
#include "core/CItem.h"

#include "core/CIIDropTarget.h"
#include "core/CItemDefaultOleDropSource.h"
#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"
#include "platform/CRCommonAPI.h"

#include <afxole.h>

#include <vector>

namespace {

// Obtained once when the library is loaded.
const int g_msgIdDragStart = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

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
    if (!itemsWnd || !itemsWnd->BeginItemDrag(Badge(), this)) return DROPEFFECT_NONE;
    const WORD serial = m_serial;
    const DWORD effect = source.DoDragDrop(allowedEffects, nullptr, dropSource);
    // The drag ran a modal loop: the window and the item are checked before
    // they are touched again.
    CTypedPtrArray<CPtrArray, CItemsWnd*> windows;
    CItemsWnd::GetpCItemsWnds(windows);
    bool windowAlive = false;
    for (INT_PTR i = 0; i < windows.GetSize() && !windowAlive; ++i) windowAlive = windows[i] == itemsWnd;
    if (!windowAlive) return effect;
    if (itemsWnd->IsCreatedCItem(this, serial)) itemsWnd->EndItemDrag(Badge(), this);
    return effect;
}

int CItem::GetMsgID_DragStart() {
    return g_msgIdDragStart;
}

void CItem::DoDragDrop(int param, bool post) {
    CItemsMsg msg;
    msg.nMsgID = GetMsgID_DragStart();
    msg.nParam1 = param;
    if (!post) {
        OnNotifyMessage(msg);
        return;
    }
    if (m_itemsWnd) m_itemsWnd->PostItemsMsg(Badge(), this, msg, 0);
}

void CItem::StartDragFromMessage(const CItemsMsg& msg) {
    // The drag loop takes the mouse itself; an item capture would outlive it.
    CaptureOff();
    COleDataSource source;
    CDefaultOleDropSource dropSource(this);
    OnDragDrop(msg.nParam1, source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &dropSource);
    // The item may be gone now: nothing below touches it.
}

CItem::CDefaultOleDropSource::CDefaultOleDropSource(CItem* item) {
    CItemsWnd* itemsWnd = item ? item->m_itemsWnd : nullptr;
    CWnd* owner = itemsWnd ? itemsWnd->GetParentOwner() : nullptr;
    SetHookWindow(owner ? owner->GetSafeHwnd() : nullptr);
}

CItem::CDefaultOleDropSource::~CDefaultOleDropSource() {
    ReleaseHookWindow();
}

SCODE CItem::CDefaultOleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    const SCODE answer = COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    return m_cancelled ? DRAGDROP_S_CANCEL : answer;
}

bool CItem::CDefaultOleDropSource::OnSubProc(UINT message, WPARAM, LPARAM) {
    if (message != WM_CANCELMODE) return false;
    ::ReleaseCapture();
    m_cancelled = true;
    return false;
}
