// CIIFadeAnime: the attach module that fades an item in or out by changing
// its own colour depth step by step, showing it at the start and, for a fade
// out, hiding it at the end. The item gets one on its first fade (CItem::Fade,
// FadeIn, FadeOut) and the module deletes itself when a fade has run out.
//
// Every running fade of a thread is stepped by one 50 ms timer
// (CItemsAnimationDriver). The item hears OnFadeInBegin / OnFadeOutBegin and
// OnFadeInEnd / OnFadeOutEnd (true: stopped before its end); a fade started
// from an end handler reuses the module and keeps it alive. Deleting the item
// deletes the module silently: no event reaches an item being destroyed.
#pragma once

#include "animation/CItemsAnimationDriver.h"
#include "animation/CItemsAnimationLife.h"
#include "core/CItemsAttachModule.h"
#include "core/CItemsPendingChange.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsTimer.h"
#include "platform/CRPassCounter.h"

#include <afxtempl.h>

class CIIFadeAnime : public CItemsPendingChangeModule<CItemsAttachModule>,
                     public CItemsAnimationDriver<CIIFadeAnime>::CEntry {
    ITEMS_ATTACH_MODULE_STATICS(CIIFadeAnime)
public:
    // One step: from one depth to another over a time, along an ease curve.
    class CSetting {
    public:
        CSetting() = default;
        CSetting(int depthFrom, int depthTo, double ease, int time)
            : nDepthFrom(depthFrom), nDepthTo(depthTo), dEase(ease), nTime(time) {}

        int nDepthFrom = 0;
        int nDepthTo = 0;
        double dEase = 1.0;
        int nTime = 0;
    };
    using CSettings = CArray<CSetting, CSetting>;

    static constexpr DWORD kTickPeriod = 50;

    explicit CIIFadeAnime(CItem* item);
    ~CIIFadeAnime() override;

    // From depthFrom to depthTo (the end depth comes first).
    void Fade(bool in, int time, int depthTo, int depthFrom, double ease);
    // One step between each pair of neighbouring depths, sharing the time.
    void Fade(bool in, int time, const CArray<int, int>& depths, double ease);
    // Replaces a running fade (which ends as stopped) and keeps the depth to
    // restore of the first one. Times below 0 count as 0 and depths are held
    // to 0..128; a fade whose steps take no time ends at once.
    void Fade(bool in, const CSettings& settings);
    // Ends the running fade where it is: depth and visibility stay, the end
    // event says stopped, the module stays attached.
    void Stop();
    // Ends the running fade as if it had run out (restore, hide a fade out,
    // end event); the module stays attached.
    void Finish();
    bool IsRunning() const { return m_running; }
    bool IsFadingIn() const { return m_running && m_fadeIn; }
    bool IsFadingOut() const { return m_running && !m_fadeIn; }

    // Steps every running fade of the calling thread now (the clock as it is).
    static void TraceFade();

    // A visible item fading out is on its way to hidden.
    bool GetVisibleResult(bool& visible) const override;

private:
    friend class CItemsAnimationDriver<CIIFadeAnime>;
    // Every fade of a step reads the one tick count taken as the step begins.
    static DWORD OnDriverStepBegin() { return ::GetTickCount(); }
    void OnDriverTick(DWORD now);

    // Sets the depth for the tick count `now`; true once the fade has run
    // out (and only with the module still alive).
    bool TimerProc(DWORD now);
    int DepthAt(DWORD elapsed) const;
    void FinishCore(bool notify);
    // The item's own depth, heard by the item and repainted in its window;
    // false when the item's handler deleted the module.
    bool ApplyOwnDepth(int depth);
    void Halt();
    void SendEnd(bool stopped);

    bool m_fadeIn = false;
    CSettings m_settings;
    CRPassCounter m_stopwatch;
    DWORD m_totalTime = 0;
    int m_restoreDepth = -1;
    bool m_running = false;
    // Counts the fades begun, so that a finish path can tell whether an end
    // handler began a new one on this module.
    unsigned m_fadesBegun = 0;
    CItemsAnimationLife m_life;
};
