// CIIMoveAnime: the attach module that carries an item's rectangle from where
// it is through one or more target rectangles over a time, setting the
// rectangle every 10 ms. The item gets one on its first CItem::Move; the
// module deletes itself once the move has ended (on the tick after the end).
//
// Every move of a thread reads one clock, the thread's clock window sampled
// every 10 ms, and every live move module of a thread is stepped by one 10 ms
// timer over the thread's map of modules (CMapIIMoveAnime), so that items
// moving together stay in step. A stalled thread never makes a move jump: one
// reading advances it by at most 50 ms.
//
// States: idle (made) -> moving (Move) -> finished (ran out: OnMoveEnd(false)),
// stopped (MoveStop: OnMoveEnd(true) at once) or interrupted (a SetRect from
// outside: OnMoveEnd(true) on the next tick). A move begun from OnMoveEnd
// keeps the module.
#pragma once

#include "animation/CItemsAnimationDriver.h"
#include "animation/CItemsAnimationLife.h"
#include "core/CItemsAttachModule.h"
#include "core/CItemsPendingChange.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CRTimerWindow.h"

#include <afxtempl.h>

class CIIMoveAnime : public CItemsPendingChangeModule<CItemsAttachModule>,
                     public CItemsAnimationDriver<CIIMoveAnime>::CEntry {
    ITEMS_ATTACH_MODULE_STATICS(CIIMoveAnime)
public:
    enum enumMOVESTATE : int {
        MOVESTATE_IDLE = 0,
        MOVESTATE_MOVING = 1,
        MOVESTATE_FINISHED = 2,
        MOVESTATE_STOPPED = 3,
        MOVESTATE_INTERRUPTED = 4,
    };

    // Selects the move animation's clock window (CRTimerWindow).
    class CRTimerCounter {};
    using CClock = CRTimerCounterT<CRTimerCounter>;

    // Elapsed time on a sampled clock that advances by at most a maximum step
    // between two readings: after a stall, time goes on from where it was.
    class CElapsedClock {
    public:
        explicit CElapsedClock(DWORD maximumStep) : m_maximumStep(maximumStep) {}

        // Counts from `now`, running.
        void Restart(DWORD now) {
            m_startTick = m_stopTick = m_lastTick = now;
            m_running = true;
        }
        void Stop(DWORD now) {
            if (!m_running) return;
            Read(now);
            m_stopTick = m_lastTick;
            m_running = false;
        }
        DWORD Read(DWORD now) {
            if (!m_running) return m_stopTick - m_startTick;
            if (m_maximumStep != 0 && now - m_lastTick > m_maximumStep) {
                const DWORD elapsed = (m_lastTick - m_startTick) + m_maximumStep;
                m_startTick = now - elapsed;
                m_stopTick = m_lastTick = now;
                return elapsed;
            }
            m_lastTick = now;
            return now - m_startTick;
        }
        bool IsRunning() const { return m_running; }

    private:
        bool m_running = false;
        DWORD m_startTick = 0;
        DWORD m_stopTick = 0;
        DWORD m_lastTick = 0;
        DWORD m_maximumStep;
    };

    // The live move modules of one thread.
    class CMapIIMoveAnime {
    public:
        // The calling thread's map (the spelling is the interface's).
        static CMapIIMoveAnime* Instange();
        int GetCount() const { return CItemsAnimationDriver<CIIMoveAnime>::GetCount(); }
    };

    static constexpr DWORD kTickPeriod = 10;
    static constexpr DWORD kMaximumStep = 50;

    explicit CIIMoveAnime(CItem* item);
    ~CIIMoveAnime() override;

    static CMapIIMoveAnime* GetMapIIMoveAnime() { return CMapIIMoveAnime::Instange(); }
    // Samples the clock and steps every move of the calling thread now.
    static void TraceMove();

    // From the item's rectangle through the rectangles in `time` ms. A time
    // below 0 counts as 0 (the item jumps to the end); an ease that is not a
    // positive number is linear.
    void Move(int time, const CArray<CRect, CRect>& rects, double ease);
    // As CItem::MoveStop.
    void Stop();
    bool IsMoving() const { return m_moveState == MOVESTATE_MOVING; }
    enumMOVESTATE GetMoveState() const { return enumMOVESTATE(m_moveState); }

    // The last rectangle of the path while moving.
    bool GetRectResult(CRect& rect) const override;
    void OnSetRectFromOutside() override;
    CRect GetRectResult() const;

private:
    friend class CItemsAnimationDriver<CIIMoveAnime>;
    // Every move of a step reads the one sample taken as the step begins.
    static DWORD OnDriverStepBegin() {
        CClock::Sample();
        return CClock::GetTick();
    }
    void OnDriverTick(DWORD now) { OnTimer(now); }
    void OnTimer(DWORD now);
    // Sets the rectangle for the time `now` of the move's clock; true once
    // the move has run out. `survived` is false when the item's handlers
    // deleted the module.
    bool TimerProc(DWORD now, bool& survived);
    CRect RectAt(DWORD elapsed) const;
    // OnMoveEnd, then deletion unless the handler began a new move.
    void EndWith(bool stopped);

    CArray<CRect, CRect> m_path;
    CElapsedClock m_clock{kMaximumStep};
    int m_duration = 0;
    double m_ease = 1.0;
    bool m_settingRect = false;
    int m_moveState = MOVESTATE_IDLE;
    unsigned m_movesBegun = 0;
    CItemsAnimationLife m_life;
};
