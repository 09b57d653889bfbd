#include "animation/CIITextColorAnime.h"

#include "core/CItem.h"
#include "platform/CRCommonAPI.h"

#include <algorithm>
#include <climits>

namespace {

// Each of red, green and blue along the ease curve; the top byte is 0.
COLORREF MiddleColor(const CIITextColorAnime::CSetting& step, LONGLONG position) {
    COLORREF color = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int from = int((step.crFrom >> shift) & 0xFF);
        const int to = int((step.crTo >> shift) & 0xFF);
        const int channel = CRCommonAPI::GetMiddleNumEase(from, to, step.nTime, position, step.dEase);
        color |= COLORREF(channel & 0xFF) << shift;
    }
    return color;
}

}  // namespace

CIITextColorAnime::CIITextColorAnime(CItem* item) : CItemHookModule(item) {
    SetTimer(kTickPeriod, 0);
}

CIITextColorAnime::~CIITextColorAnime() = default;

void CIITextColorAnime::Change(int time, COLORREF from, COLORREF to, double ease) {
    CArray<DWORD, DWORD> colors;
    colors.Add(from);
    colors.Add(to);
    Change(time, colors, ease);
}

void CIITextColorAnime::Change(int time, const CArray<DWORD, DWORD>& colors, double ease) {
    if (colors.GetSize() < 2) {
        m_state = STATE_ENDED;
        return;
    }
    const int steps = int(colors.GetSize() - 1);
    const int stepTime = int(std::max(0.0, double(time) + 0.5)) / steps;
    CSettings settings;
    for (int i = 0; i < steps; ++i) settings.Add(CSetting(colors[i], colors[i + 1], ease, stepTime));
    Change(settings);
}

void CIITextColorAnime::Change(const CSettings& settings) {
    if (settings.GetSize() == 0) {
        m_state = STATE_ENDED;
        return;
    }
    m_settings.RemoveAll();
    LONGLONG total = 0;
    for (INT_PTR i = 0; i < settings.GetSize(); ++i) {
        CSetting step = settings[i];
        step.nTime = std::max(step.nTime, 0);
        total += step.nTime;
        m_settings.Add(step);
    }
    m_totalTime = DWORD(std::min<LONGLONG>(total, INT_MAX));
    m_state = STATE_ANIMATING;
    m_stopwatch.Restart();
    // The first colour at once; steps without time end the animation here
    // (an OnChangedFont handler may have begun another one meanwhile).
    CItemsAnimationLife::CWatch watch(m_life);
    const unsigned change = ++m_changes;
    const bool done = TimerProc();
    if (watch.IsAlive() && done && change == m_changes && m_state == STATE_ANIMATING) m_state = STATE_ENDED;
}

void CIITextColorAnime::OnTimer() {
    // A tick before any Change has nothing to show: the module ends.
    if (m_state == STATE_ANIMATING) {
        CItemsAnimationLife::CWatch watch(m_life);
        const unsigned change = m_changes;
        const bool done = TimerProc();
        // Deleted by an OnChangedFont handler, or restarted by one.
        if (!watch.IsAlive() || !done || change != m_changes || m_state != STATE_ANIMATING) return;
    }
    delete this;
}

bool CIITextColorAnime::TimerProc() {
    const DWORD elapsed = m_stopwatch.GetPassTime();
    const bool done = elapsed >= m_totalTime;
    const COLORREF color = done ? m_settings[m_settings.GetSize() - 1].crTo : ColorAt(elapsed);
    // Gives an item that inherits its colours its own, as SetTextColor does;
    // an unchanged colour repaints nothing.
    GetItem()->SetTextColor(color);
    return done;
}

COLORREF CIITextColorAnime::ColorAt(DWORD elapsed) const {
    LONGLONG before = 0;
    for (INT_PTR i = 0; i < m_settings.GetSize(); ++i) {
        const CSetting& step = m_settings[i];
        if (before + step.nTime >= LONGLONG(elapsed)) return MiddleColor(step, LONGLONG(elapsed) - before);
        before += step.nTime;
    }
    return m_settings[m_settings.GetSize() - 1].crTo;
}
