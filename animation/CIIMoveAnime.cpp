#include "animation/CIIMoveAnime.h"

#include "core/CItem.h"
#include "platform/CRCommonAPI.h"

#include <algorithm>
#include <cmath>

CIIMoveAnime::CMapIIMoveAnime* CIIMoveAnime::CMapIIMoveAnime::Instange() {
    static CRThreadLocal<CMapIIMoveAnime> maps;
    return maps.Get();
}

CIIMoveAnime::CIIMoveAnime(CItem* item) : CItemsPendingChangeModule(item) {
    m_clock.Restart(CClock::GetTick());
    m_clock.Stop(CClock::GetTick());
    CItemsAnimationDriver<CIIMoveAnime>::Join(this, kTickPeriod);
}

CIIMoveAnime::~CIIMoveAnime() {
    CItemsAnimationDriver<CIIMoveAnime>::Leave(this);
}

void CIIMoveAnime::TraceMove() {
    CItemsAnimationDriver<CIIMoveAnime>::StepAll();
}

void CIIMoveAnime::Move(int time, const CArray<CRect, CRect>& rects, double ease) {
    if (rects.GetSize() == 0) {
        m_moveState = MOVESTATE_FINISHED;  // goes on the next tick, silently
        return;
    }
    m_duration = std::max(time, 0);
    m_path.RemoveAll();
    m_path.Add(GetItem()->GetRect());
    m_path.Append(rects);
    m_ease = std::isfinite(ease) && ease > 0.0 ? ease : 1.0;
    m_moveState = MOVESTATE_MOVING;
    const unsigned move = ++m_movesBegun;

    CItemsAnimationLife::CWatch watch(m_life);
    GetItem()->OnMoveBegin();
    if (!watch.IsAlive() || move != m_movesBegun || m_moveState != MOVESTATE_MOVING) return;
    const DWORD now = CClock::GetTick();
    m_clock.Restart(now);
    bool survived = true;
    TimerProc(now, survived);
}

void CIIMoveAnime::Stop() {
    const bool wasMoving = IsMoving();
    m_moveState = MOVESTATE_STOPPED;
    if (wasMoving) GetItem()->OnMoveEnd(true);
}

bool CIIMoveAnime::GetRectResult(CRect& rect) const {
    if (!IsMoving() || m_path.GetSize() == 0) return false;
    rect = m_path[m_path.GetSize() - 1];
    return true;
}

CRect CIIMoveAnime::GetRectResult() const {
    CRect rect = GetItem()->GetRect();
    GetRectResult(rect);
    return rect;
}

void CIIMoveAnime::OnSetRectFromOutside() {
    if (m_settingRect) return;
    if (m_moveState == MOVESTATE_MOVING) m_moveState = MOVESTATE_INTERRUPTED;
}

void CIIMoveAnime::OnTimer(DWORD now) {
    switch (m_moveState) {
    case MOVESTATE_IDLE:
        if (m_path.GetSize() == 0) {
            delete this;  // made but never moved
            return;
        }
        [[fallthrough]];
    case MOVESTATE_MOVING: {
        // TimerProc tells whether the module outlived the step.
        const unsigned move = m_movesBegun;
        bool survived = true;
        const bool done = TimerProc(now, survived);
        if (!survived || move != m_movesBegun || m_moveState != MOVESTATE_MOVING || !done) return;
        m_moveState = MOVESTATE_FINISHED;
        EndWith(false);
        return;
    }
    case MOVESTATE_INTERRUPTED:
        EndWith(true);
        return;
    default:  // finished or stopped: the end was told already
        delete this;
        return;
    }
}

void CIIMoveAnime::EndWith(bool stopped) {
    CItemsAnimationLife::CWatch watch(m_life);
    const unsigned move = m_movesBegun;
    const int state = m_moveState;
    GetItem()->OnMoveEnd(stopped);
    // A move chained from the handler (list views do it) lives on.
    if (!watch.IsAlive() || move != m_movesBegun || m_moveState != state) return;
    delete this;
}

bool CIIMoveAnime::TimerProc(DWORD now, bool& survived) {
    survived = true;
    if (m_path.GetSize() == 0) return true;
    const DWORD elapsed = m_clock.Read(now);
    const bool done = elapsed >= DWORD(m_duration);
    const CRect rect = done ? m_path[m_path.GetSize() - 1] : RectAt(elapsed);
    CItem* const item = GetItem();
    // Most steps of a slow move leave the rectangle as it is.
    const CRect& current = item->GetRect();
    if (rect.left == current.left && rect.top == current.top && rect.right == current.right &&
        rect.bottom == current.bottom)
        return done;
    CItemsAnimationLife::CWatch watch(m_life);
    m_settingRect = true;
    item->SetRect(rect);
    survived = watch.IsAlive();
    if (survived) m_settingRect = false;
    return done;
}

CRect CIIMoveAnime::RectAt(DWORD elapsed) const {
    const int segments = int(m_path.GetSize() - 1);
    // A path of one segment (most moves) is the whole move: no divisions.
    int segment = 0;
    LONGLONG position = elapsed;
    LONGLONG length = m_duration;
    if (segments > 1) {
        const int segmentTime = m_duration / segments;
        // A move shorter than its number of segments has no time per segment.
        if (segmentTime == 0) return m_path[segments];
        // Segment and position from one division, so the position never
        // wraps to 0 before the last segment's end.
        segment = std::min(int(elapsed / DWORD(segmentTime)), segments - 1);
        position = LONGLONG(elapsed) - LONGLONG(segment) * segmentTime;
        // The last segment takes the milliseconds the division left over.
        length = segment == segments - 1 ? m_duration - LONGLONG(segment) * segmentTime : segmentTime;
    }
    const CRect& from = m_path[segment];
    const CRect& to = m_path[segment + 1];
    // One ease for the four edges; an edge that stays costs nothing.
    const CRCommonAPI::CEaseAt moment(length, position, m_ease);
    auto edge = [&](LONG a, LONG b) { return a == b ? a : moment.Between(a, b); };
    return CRect(edge(from.left, to.left), edge(from.top, to.top), edge(from.right, to.right),
                 edge(from.bottom, to.bottom));
}
