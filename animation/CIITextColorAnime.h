// CIITextColorAnime: the hook module that carries an item's text colour
// through a list of colours over a time, each channel on its own along an
// ease curve, through the item's ordinary text-colour path (so the item
// repaints and hears OnChangedFont on each change). It has no events, does
// not ask the item's animation switch, leaves the last colour in place and
// deletes itself on the tick after the animation has ended or was stopped.
//
//   CIITextColorAnime::CreateModule(item)->Change(300, RGB(255, 0, 0), RGB(0, 0, 255), 1.0);
#pragma once

#include "animation/CItemsAnimationLife.h"
#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsTimer.h"
#include "platform/CRPassCounter.h"

#include <afxtempl.h>

class CIITextColorAnime : public CItemHookModule, public CItemsTimer {
    ITEMS_HOOK_MODULE_STATICS(CIITextColorAnime)
public:
    // One step: from one colour to another over a time, along an ease curve.
    class CSetting {
    public:
        CSetting() = default;
        CSetting(COLORREF from, COLORREF to, double ease, int time)
            : crFrom(from), crTo(to), dEase(ease), nTime(time) {}

        COLORREF crFrom = 0;
        COLORREF crTo = 0;
        double dEase = 1.0;
        int nTime = 0;
    };
    using CSettings = CArray<CSetting, CSetting>;

    enum enumSTATE {
        STATE_CREATED = 0,
        STATE_ANIMATING = 1,
        STATE_ENDED = 2,
        STATE_STOPPED = 3,
    };

    static constexpr DWORD kTickPeriod = 50;

    explicit CIITextColorAnime(CItem* item);
    ~CIITextColorAnime() override;

    void Change(int time, COLORREF from, COLORREF to, double ease);
    // One step between each pair of neighbouring colours, sharing the time.
    void Change(int time, const CArray<DWORD, DWORD>& colors, double ease);
    // Replaces a running animation; the first colour shows at once. Steps
    // that take no time (times below 0 count as 0) end it at once.
    void Change(const CSettings& settings);
    // The colour stays where it is; the module goes on the next tick.
    void Stop() { m_state = STATE_STOPPED; }
    bool IsAnimating() const { return m_state == STATE_ANIMATING; }
    enumSTATE GetState() const { return enumSTATE(m_state); }

private:
    // The item's timer event stays visible beside the clock's tick.
    using CItemHookModule::OnTimer;
    void OnTimer() override;
    // Sets the colour for the elapsed time; true once the animation has run out.
    bool TimerProc();
    COLORREF ColorAt(DWORD elapsed) const;

    CSettings m_settings;
    CRPassCounter m_stopwatch;
    DWORD m_totalTime = 0;
    int m_state = STATE_CREATED;
    unsigned m_changes = 0;  // Change calls, so a tick can tell a restart by a handler
    CItemsAnimationLife m_life;
};
