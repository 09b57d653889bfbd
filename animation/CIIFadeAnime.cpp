#include "animation/CIIFadeAnime.h"

#include "core/CItem.h"
#include "platform/CRCommonAPI.h"

#include <algorithm>
#include <climits>

namespace {

int ClampDepth(int depth) {
    return std::clamp(depth, 0, CItem::GetColorDepthMax());
}

}  // namespace

CIIFadeAnime::CIIFadeAnime(CItem* item) : CItemsPendingChangeModule(item) {}

CIIFadeAnime::~CIIFadeAnime() {
    // Silent: an item being deleted must not hear its end events.
    CItemsAnimationDriver<CIIFadeAnime>::Leave(this);
}

void CIIFadeAnime::Fade(bool in, int time, int depthTo, int depthFrom, double ease) {
    CArray<int, int> depths;
    depths.Add(depthFrom);
    depths.Add(depthTo);
    Fade(in, time, depths, ease);
}

void CIIFadeAnime::Fade(bool in, int time, const CArray<int, int>& depths, double ease) {
    if (depths.GetSize() < 2) return;
    const int steps = int(depths.GetSize() - 1);
    // Rounded to whole milliseconds; what does not divide evenly is dropped.
    const int stepTime = int(std::max(0.0, double(time) + 0.5)) / steps;
    CSettings settings;
    for (int i = 0; i < steps; ++i) settings.Add(CSetting(depths[i], depths[i + 1], ease, stepTime));
    Fade(in, settings);
}

void CIIFadeAnime::Fade(bool in, const CSettings& settings) {
    if (settings.GetSize() == 0) return;
    CItem* const item = GetItem();
    CItemsAnimationLife::CWatch watch(m_life);
    if (m_running) {
        const unsigned before = m_fadesBegun;
        Stop();  // the restore depth stays the first fade's
        // An end handler that began a fade of its own has the last word.
        if (!watch.IsAlive() || before != m_fadesBegun) return;
    } else {
        m_restoreDepth = item->GetColorDepthOwn();
    }

    m_fadeIn = in;
    m_settings.RemoveAll();
    LONGLONG total = 0;
    for (INT_PTR i = 0; i < settings.GetSize(); ++i) {
        CSetting step = settings[i];
        step.nDepthFrom = ClampDepth(step.nDepthFrom);
        step.nDepthTo = ClampDepth(step.nDepthTo);
        step.nTime = std::max(step.nTime, 0);
        total += step.nTime;
        m_settings.Add(step);
    }
    m_totalTime = DWORD(std::min<LONGLONG>(total, INT_MAX));
    m_stopwatch.Reset();
    const unsigned fade = ++m_fadesBegun;

    if (in)
        item->OnFadeInBegin();
    else
        item->OnFadeOutBegin();
    if (!watch.IsAlive() || fade != m_fadesBegun) return;  // deleted, or a fade begun by the handler
    item->SetVisible(true);
    if (!watch.IsAlive() || fade != m_fadesBegun) return;

    m_running = true;
    m_stopwatch.Start();
    CItemsAnimationDriver<CIIFadeAnime>::Join(this, kTickPeriod);
    const DWORD now = ::GetTickCount();
    const bool done = TimerProc(now);
    if (!watch.IsAlive() || fade != m_fadesBegun || !done) return;
    // Nothing left to animate (no time, or animation switched off): the end
    // state now rather than a tick later.
    OnDriverTick(now);
}

void CIIFadeAnime::Stop() {
    if (!m_running) return;
    Halt();
    SendEnd(true);
}

void CIIFadeAnime::Finish() {
    FinishCore(true);
}

void CIIFadeAnime::TraceFade() {
    CItemsAnimationDriver<CIIFadeAnime>::StepAll();
}

bool CIIFadeAnime::GetVisibleResult(bool& visible) const {
    if (!IsFadingOut()) return false;
    visible = false;
    return true;
}

void CIIFadeAnime::OnDriverTick(DWORD now) {
    if (!m_running) return;
    const unsigned fade = m_fadesBegun;
    // TimerProc answers true only with the module alive.
    if (!TimerProc(now) || fade != m_fadesBegun) return;
    CItemsAnimationLife::CWatch watch(m_life);
    FinishCore(true);
    // An end handler may have deleted the item, or begun a new fade on this
    // very module: only a module whose fade is still the finished one goes.
    if (!watch.IsAlive() || fade != m_fadesBegun || m_running) return;
    delete this;
}

bool CIIFadeAnime::TimerProc(DWORD now) {
    const DWORD elapsed = m_stopwatch.GetPassTime(now);
    const bool done = elapsed >= m_totalTime;
    const int depth = done ? m_settings[m_settings.GetSize() - 1].nDepthTo : DepthAt(elapsed);
    return ApplyOwnDepth(depth) && done;
}

int CIIFadeAnime::DepthAt(DWORD elapsed) const {
    LONGLONG before = 0;
    for (INT_PTR i = 0; i < m_settings.GetSize(); ++i) {
        const CSetting& step = m_settings[i];
        if (before + step.nTime >= LONGLONG(elapsed))
            return CRCommonAPI::GetMiddleNumEase(step.nDepthFrom, step.nDepthTo, step.nTime,
                                                 LONGLONG(elapsed) - before, step.dEase);
        before += step.nTime;
    }
    return m_settings[m_settings.GetSize() - 1].nDepthTo;
}

void CIIFadeAnime::FinishCore(bool notify) {
    if (!m_running) return;
    Halt();
    CItem* const item = GetItem();
    CItemsAnimationLife::CWatch watch(m_life);
    const unsigned fade = m_fadesBegun;
    if (!m_fadeIn) {
        item->SetVisible(false);
        if (!watch.IsAlive() || fade != m_fadesBegun) return;
    }
    ApplyOwnDepth(m_restoreDepth);
    if (!watch.IsAlive() || fade != m_fadesBegun) return;
    if (notify) SendEnd(false);
}

bool CIIFadeAnime::ApplyOwnDepth(int depth) {
    CItem* const item = GetItem();
    if (item->GetColorDepthOwn() == depth) return true;
    CItemsAnimationLife::CWatch watch(m_life);
    item->SetColorDepth(depth, false);
    // The module lives as long as the item: its own watch tells whether the
    // handler deleted the item, without a lookup in the window's registry.
    if (!watch.IsAlive() || !item->IsCreated()) return watch.IsAlive();
    // Inheriting descendants are repainted with the item; popups lie outside it.
    item->UpdateItemAllPopupChildItem();
    item->UpdateItem(false);
    return watch.IsAlive();
}

void CIIFadeAnime::Halt() {
    m_running = false;
    m_stopwatch.Stop();
    CItemsAnimationDriver<CIIFadeAnime>::Leave(this);
}

void CIIFadeAnime::SendEnd(bool stopped) {
    if (m_fadeIn)
        GetItem()->OnFadeInEnd(stopped);
    else
        GetItem()->OnFadeOutEnd(stopped);
}
