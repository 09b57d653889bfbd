/*
 * Owns a list of heap-allocated timers for one item, looked up by id with a linear search.
 * AddTimer() hands out the id that ChangeTimer() and ReleaseTimer() later need, and a tick goes
 * through CTimer::OnTimer() to the item with that id.
 */
#include "messaging/CIITimer.h"

#include "core/CItem.h"
#include "platform/CRUIntArray.h"

void CIITimer::CTimer::OnTimer() {
    // A destroyed item is not an event receiver until it is created again.
    if (!m_item || !m_item->IsCreated()) {
        ITEMS_TRACE(TIMERS, "timer %d skipped: its item is not created", m_id);
        return;
    }
    ITEMS_TRACE(TIMERS, "timer %d fires on %s", m_id, ItemsTraceName(m_item).c_str());
    // Stays the last statement: the handler may release this very timer, which deletes this
    // object, so no member may be read afterwards.
    m_item->OnTimer(m_id);
}

CIITimer::~CIITimer() {
    // The array holds plain pointers, so RemoveAll() alone would leak the timers.
    for (INT_PTR i = m_timers.GetSize() - 1; i >= 0; --i) delete m_timers.GetAt(i);
    m_timers.RemoveAll();
}

INT_PTR CIITimer::FindTimer(int id) const {
    for (INT_PTR i = 0; i < m_timers.GetSize(); ++i) {
        if (m_timers.GetAt(i)->GetID() == id) return i;
    }
    return -1;
}

int CIITimer::AddTimer(UINT elapse) {
    if (elapse == 0) {
        ITEMS_REFUSE("a period of 0 ms would be a stopped timer");
        return -1;
    }
    // The ids in use are gathered afresh from the list on each call; no counter is kept.
    CUIntArray ids;
    for (INT_PTR i = 0; i < m_timers.GetSize(); ++i) ids.Add(static_cast<UINT>(m_timers.GetAt(i)->GetID()));
    const int id = CRUIntArray::GetNotUseNo(ids);
    auto* timer = new CTimer(GetItem(), id);
    m_timers.Add(timer);
    timer->SetTimer(elapse, 0);
    ITEMS_TRACE(TIMERS, "timer %d set on %s, every %u ms", id, ItemsTraceName(GetItem()).c_str(), elapse);
    return id;
}

bool CIITimer::ChangeTimer(UINT elapse, int id) {
    const INT_PTR index = FindTimer(id);
    if (index < 0) return false;
    // Restarts the same object, so the id stays valid for the caller.
    m_timers.GetAt(index)->SetTimer(elapse, 0);
    ITEMS_TRACE(TIMERS, "timer %d on %s now every %u ms", id, ItemsTraceName(GetItem()).c_str(), elapse);
    return true;
}

bool CIITimer::ReleaseTimer(int id) {
    const INT_PTR index = FindTimer(id);
    if (index < 0) return false;
    CTimer* timer = m_timers.GetAt(index);
    m_timers.RemoveAt(index);
    delete timer;
    ITEMS_TRACE(TIMERS, "timer %d released on %s", id, ItemsTraceName(GetItem()).c_str());
    return true;
}
