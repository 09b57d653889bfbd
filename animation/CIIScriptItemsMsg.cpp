/*
 * Keeps a list of delayed messages and, on a timer, hands those that are due to the item. Handlers
 * run in the middle of the walk and may restart the script or delete the module, so the walk
 * checks a life watch and a generation count after each call.
 */
#include "animation/CIIScriptItemsMsg.h"

#include "core/CItem.h"
#include "messaging/CRTimerWindow.h"
#include "platform/CRCommonAPI.h"

#include <algorithm>

namespace {

using CScriptClock = CRTimerCounterT<CRTimerCounter>;

// A fresh sample of the thread's script clock.
DWORD ScriptNow() {
    CScriptClock::Sample();
    return CScriptClock::GetTick();
}

}  // namespace

const int CIIScriptItemsMsg::MSGID_SCRIPTITEMSMSG = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

CIIScriptItemsMsg::CIIScriptItemsMsg(CItem* item) : CItemsPendingChangeModule(item) {}

CIIScriptItemsMsg::~CIIScriptItemsMsg() = default;

void CIIScriptItemsMsg::AddMsg(int delay, const CItemsMsg& msg, int index) {
    const int at = m_messages.RegistElement(new CMsg(std::max(delay, 0), msg), index);
    // Only the entries from the new one on change their times.
    LONGLONG time = at > 0 ? m_messages.GetElement(at - 1)->m_startTime : 0;
    // Inserting a delay of 200 between entries with delays 0 and 1000 gives start times 0, 200 and
    // 1200.
    for (int i = at; i < m_messages.GetElementCount(); ++i) {
        CMsg* entry = m_messages.GetElement(i);
        time += entry->m_delay;
        entry->m_startTime = time;
    }
}

void CIIScriptItemsMsg::Run() {
    if (IsRunning()) return;
    ++m_generation;
    for (int i = 0; i < m_messages.GetElementCount(); ++i) m_messages.GetElement(i)->m_sent = false;
    m_clock.Restart(ScriptNow());
    // The timer is set before the first pass, because that pass may finish the script and delete
    // the module.
    SetTimer(kTickPeriod, kTickPeriod);
    TimerProc();
}

bool CIIScriptItemsMsg::Play(const std::vector<CItemsMsg>& messages) {
    Destroy();  // a running script is replaced, not queued behind
    for (const CItemsMsg& msg : messages) AddMsg(msg.nParam1, msg, APPEND);
    if (!GetItem()->IsAnimationEnable()) return false;
    Run();
    return true;
}

void CIIScriptItemsMsg::Destroy() {
    // Tells a walk further up the stack that its entries are gone.
    ++m_generation;
    Clear();
}

void CIIScriptItemsMsg::Clear() {
    SetTimer(0, 0);
    m_messages.DeleteAllElement();
}

void CIIScriptItemsMsg::OnNotifyMessage(const CItemsMsg& msg) {
    if (msg.nMsgID == MSGID_SCRIPTITEMSMSG && msg.pParam1 == UINT_PTR(this)) delete this;
}

void CIIScriptItemsMsg::TimerProc() {
    const LONGLONG now = m_clock.Read(ScriptNow());
    CItemsAnimationLife::CWatch watch(m_life);
    const unsigned generation = m_generation;
    // By index: a handler may add entries, or free them all by restarting.
    for (int i = 0; i < m_messages.GetElementCount(); ++i) {
        CMsg* entry = m_messages.GetElement(i);
        // Delays are never negative, so start times do not decrease and no later entry can be due
        // either.
        if (entry->m_startTime > now) return;
        if (entry->m_sent) continue;
        // Marked before the call, so a nested pass does not send the entry again.
        entry->m_sent = true;
        // A copy, because the handler may free the entry while the message is in use.
        const CItemsMsg msg = entry->m_msg;
        GetItem()->OnNotifyMessage(msg);
        if (!watch.IsAlive() || generation != m_generation) return;
    }
    Finish();
}

void CIIScriptItemsMsg::Finish() {
    ++m_generation;
    Clear();
    CItemsMsg end;
    end.nMsgID = MSGID_SCRIPTITEMSMSG;
    end.pParam1 = UINT_PTR(this);
    // Comes last, since handling this message deletes the module.
    GetItem()->OnNotifyMessage(end);
}
