// CIIScriptItemsMsg: the hook module that plays a script, an ordered list of
// item messages each with a delay, into its own item's OnNotifyMessage as
// their times come. After the last one it stops, empties the list and
// deletes itself through an end message that names it (MSGID_SCRIPTITEMSMSG,
// pParam1 = the module), so that only the finished script of several on one
// item goes.
//
// Script time never advances by more than 64 ms between two readings: a
// stalled thread delays the rest of the script instead of firing a burst.
// Messages are delivered synchronously while the list is walked; a handler may
// add entries, restart the script (Destroy, new entries, Run) or delete the
// item, and the walk notices and stops.
//
// CIIFadeScript and CIIMoveScript build scripts of fades and moves.
#pragma once

#include "animation/CIIMoveAnime.h"
#include "animation/CItemsAnimationLife.h"
#include "core/CItemHookModule.h"
#include "core/CItemsPendingChange.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsMsg.h"
#include "platform/CRGroup.h"
#include "platform/CRTimer.h"

#include <vector>

class CIIScriptItemsMsg : public CItemsPendingChangeModule<CItemHookModule>, public CRTimer {
    ITEMS_HOOK_MODULE_STATICS(CIIScriptItemsMsg)
public:
    // End of a script: pParam1 names the finished module.
    static const int MSGID_SCRIPTITEMSMSG;
    enum { APPEND = 2147483647 };
    static constexpr DWORD kTickPeriod = 50;
    static constexpr DWORD kMaximumStep = 64;

    class CMsg;
    class CMsgManager : public CRGroup::CTypedManager<CMsg> {};
    // One entry: a message and the delay after the previous entry's time.
    class CMsg : public CRGroup::CTypedElement<CMsgManager> {
    public:
        CMsg(int delay, const CItemsMsg& msg) : m_delay(delay), m_msg(msg) {}

        int GetDelay() const { return m_delay; }
        const CItemsMsg& GetMessageW() const { return m_msg; }
        // Script time at which the entry is due (the sum of the delays up to
        // and including this one).
        LONGLONG GetStartTime() const { return m_startTime; }
        bool IsSent() const { return m_sent; }

    private:
        friend class CIIScriptItemsMsg;
        int m_delay;
        CItemsMsg m_msg;
        LONGLONG m_startTime = 0;
        bool m_sent = false;
    };

    explicit CIIScriptItemsMsg(CItem* item);
    ~CIIScriptItemsMsg() override;

    // Inserts an entry at `index` (APPEND: at the end); a delay below 0
    // counts as 0. Appending costs the same however long the list is.
    void AddMsg(int delay, const CItemsMsg& msg, int index);
    // Starts the script from time 0 and delivers what is due at once;
    // nothing while it runs.
    void Run();
    bool IsRunning() const { return IsTimerRunning(); }
    // Stops and empties the script; the module stays.
    void Destroy();
    const CMsgManager& GetMsgManager() const { return m_messages; }

    void OnNotifyMessage(const CItemsMsg& msg) override;

protected:
    // Replaces the entries with the messages, each due nParam1 ms after the
    // one before, and runs them; with animation switched off for the item,
    // runs nothing and answers false: the entries stay so that the caller can
    // read the end state from them (and Clear them).
    bool Play(const std::vector<CItemsMsg>& messages);
    // One delivery pass.
    void TimerProc();
    // Stops the timer and deletes every entry.
    void Clear();
    // The last entry, going backwards, for which `pick` returns true.
    template <class Pick>
    const CMsg* FindLast(Pick&& pick) const {
        for (int i = m_messages.GetElementCount() - 1; i >= 0; --i) {
            if (pick(*m_messages.GetElement(i))) return m_messages.GetElement(i);
        }
        return nullptr;
    }

private:
    // The item's timer event stays visible beside the clock's tick.
    using CItemHookModule::OnTimer;
    void OnTimer() override { TimerProc(); }
    void Finish();

    CMsgManager m_messages;
    CIIMoveAnime::CElapsedClock m_clock{kMaximumStep};
    // Counts restarts and clears: a walk that calls out stops when it changes.
    unsigned m_generation = 0;
    CItemsAnimationLife m_life;
};
