/*
 * Keeps a list of bars over one shared range and draws each as a filled box from the left edge to
 * the pixel of its position. SetPos normally stores the target at once and the glide exists only
 * in drawing, which blends from the begin position to the target by the stopwatch while the bar's
 * timer repaints. An immediate run to the maximum instead advances the position itself in a
 * blocking loop. Repaints can run application code that deletes the module, so the timer and that
 * loop hold a shared alive flag across them.
 */
#include "modules/CIIProgressBar.h"

#include "core/CItem.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRDibTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

CIIProgressBar::CBarInfo::CBarInfo(CIIProgressBar* owner, int lower)
    : m_owner(owner), m_position(lower), m_beginPosition(lower) {}

// Decided by the clock and not by the timer, so a paint that comes after the interval shows the
// final position even if the timer still runs.
bool CIIProgressBar::CBarInfo::IsAnimating() const {
    // A bar that never glided shows its position at once.
    return m_refreshInterval != 0 && m_everAnimated && m_stopwatch.GetPassTime() < m_refreshInterval;
}

void CIIProgressBar::CBarInfo::OnTimer() {
    // The local copy keeps the flag itself alive. The module owns this bar, so once the flag reads
    // false no field of the bar may be touched either.
    const std::shared_ptr<bool> alive = m_owner->m_alive;
    m_owner->UpdateWholeItem(true);
    // The repaint ran application code: the module may be gone.
    if (*alive && m_stopwatch.GetPassTime() >= m_refreshInterval) SetTimer(0, 0);
}

CIIProgressBar::CIIProgressBar(CItem* item) : CItemHookModule(item) {
    AddBar();
}

CIIProgressBar::~CIIProgressBar() {
    *m_alive = false;
}

void CIIProgressBar::GetRange(int* lower, int* upper) const {
    if (lower) *lower = m_range.GetLowerBound();
    if (upper) *upper = m_range.GetUpperBound();
}

void CIIProgressBar::SetRange(int lower, int upper) {
    // Reversed, a run to the maximum would never reach it.
    if (lower > upper) std::swap(lower, upper);
    if (lower == m_range.GetLowerBound() && upper == m_range.GetUpperBound()) return;
    m_range.SetRange(lower, upper);
    UpdateWholeItem(false);
    // Reapplying the position clamps it: at 80, a new range of 0 to 50 leaves bar 0 at 50. A bar
    // that lands on the new minimum also restarts its progress time, even when its position is
    // unchanged.
    SetPos(GetPos(0), false, 0);
}

int CIIProgressBar::AddBar() {
    m_bars.push_back(std::make_unique<CBarInfo>(this, m_range.GetLowerBound()));
    return GetBarNum() - 1;
}

// The range check behind the methods that take a bar number. Each bar is its own allocation, so
// the pointer stays valid when AddBar makes the vector grow.
CIIProgressBar::CBarInfo* CIIProgressBar::Bar(int bar) const {
    if (bar < 0 || bar >= GetBarNum()) return nullptr;
    return m_bars[size_t(bar)].get();
}

int CIIProgressBar::GetPos(int bar) const {
    const CBarInfo* info = Bar(bar);
    return info ? info->m_position : m_range.GetLowerBound();
}

void CIIProgressBar::SetPos(int position, bool immediate, int bar) {
    CBarInfo* info = Bar(bar);
    if (!info) return;
    const int lower = m_range.GetLowerBound();
    const int upper = m_range.GetUpperBound();
    position = std::clamp(position, lower, upper);
    // Comes before the test for an unchanged position, so setting the minimum again restarts the
    // measured time of a bar already standing there.
    if (position == lower) info->m_progressTime.Restart();
    if (position == info->m_position) return;

    if (info->m_refreshInterval == 0) {
        info->m_position = position;
        UpdateWholeItem(immediate);
        return;
    }
    // A return to the minimum does not glide. Both ends are set to it, so a glide still on the
    // clock blends between two equal pixels.
    if (position == lower) {
        info->m_beginPosition = info->m_position = lower;
        UpdateWholeItem(immediate);
        return;
    }
    // Without an immediate repaint the bar jumps to the maximum: the stopwatch is not restarted,
    // so with no glide under way the next paint shows it full.
    if (position == upper) {
        if (!immediate) {
            info->m_beginPosition = lower;
            info->m_position = upper;
            UpdateWholeItem(false);
            return;
        }
        SetBarBeginPosition(*info, position);
        RunToMaximum(*info);
        return;
    }
    // The begin position has to be settled before m_position is overwritten, because the pixel now
    // on screen is worked out from the old target.
    if (info->IsTimerRunning())
        SetBarBeginPosition(*info, position);
    else
        info->m_beginPosition = info->m_position;
    info->m_position = position;
    info->m_stopwatch.Restart();
    info->m_everAnimated = true;
    info->SetTimer(1, 0);
}

// Holds the calling thread until the bar is full. The loop stores each intermediate position, so
// GetPos called from a repaint sees the bar advance.
void CIIProgressBar::RunToMaximum(CBarInfo& bar) {
    const int upper = m_range.GetUpperBound();
    // Rounded up so that 100 steps suffice: a span of 250 gives steps of 3 and at most 84 of them.
    const long long step = std::max<long long>(1, (GetSpan() + 99) / 100);
    // Whole milliseconds: an interval below 100 gives a pause of 0, and the run is then paced by
    // the repaints alone.
    const DWORD pause = bar.m_refreshInterval / 100;
    const std::shared_ptr<bool> alive = m_alive;
    while (bar.m_position < upper) {
        // Added in 64 bits, since a position near INT_MAX plus the step could overflow; the
        // minimum makes the last step end exactly on the upper bound.
        bar.m_position = int(std::min<long long>((long long)bar.m_position + step, upper));
        UpdateWholeItem(true);
        // The repaint ran application code, which may have removed the bar.
        if (!*alive) return;
        ::Sleep(pause);
    }
}

bool CIIProgressBar::GetBarRect(CRect* filled, CRect* rest, int bar) const {
    const CBarInfo* info = Bar(bar);
    if (!info) return false;
    const CSize size = GetItem()->GetSize();
    // The split is the drawn one, so during a glide both rectangles follow the moving edge and not
    // the stored position.
    const int x = GetDrawPixelCoordinateX(*info);
    if (filled) filled->SetRect(0, 0, x, size.cy);
    if (rest) rest->SetRect(x, 0, size.cx, size.cy);
    return true;
}

bool CIIProgressBar::GetProgressTime(int& elapsed, int& remaining, int bar) const {
    const CBarInfo* info = Bar(bar);
    if (!info) return false;
    const DWORD passed = info->m_progressTime.GetElapsed();
    elapsed = int(std::min<DWORD>(passed, INT_MAX));
    const long long done = (long long)info->m_position - m_range.GetLowerBound();
    if (done == 0) {
        remaining = INT_MAX;
        return true;
    }
    // Assumes steady progress: a quarter done after 3000 ms means 12000 ms in total, so 9000
    // remain.
    const double estimate = std::trunc(double(passed) * double(GetSpan()) / double(done)) - double(passed);
    remaining = int(std::clamp(estimate, double(INT_MIN), double(INT_MAX)));
    return true;
}

void CIIProgressBar::SetBarColor(COLORREF color, bool immediate, int bar) {
    CBarInfo* info = Bar(bar);
    if (!info || info->m_color == color) return;
    info->m_color = color;
    UpdateWholeItem(immediate);
}

COLORREF CIIProgressBar::GetBarColor(int bar) const {
    const CBarInfo* info = Bar(bar);
    return info ? info->m_color : kDefaultBarColor;
}

void CIIProgressBar::SetBarColorDepth(int depth, bool immediate, int bar) {
    CBarInfo* info = Bar(bar);
    if (!info || info->m_colorDepth == depth) return;
    info->m_colorDepth = depth;
    UpdateWholeItem(immediate);
}

int CIIProgressBar::GetBarColorDepth(int bar) const {
    const CBarInfo* info = Bar(bar);
    return info ? info->m_colorDepth : kDefaultBarColorDepth;
}

void CIIProgressBar::SetBarBackColor(COLORREF color, bool immediate) {
    if (m_backColor == color) return;
    m_backColor = color;
    UpdateWholeItem(immediate);
}

void CIIProgressBar::SetRefreshInterval(DWORD interval, int bar) {
    // Also acts on a glide already running, since drawing and the timer read the interval afresh;
    // 0 ends the glide at the next paint or tick.
    if (CBarInfo* info = Bar(bar)) info->m_refreshInterval = interval;
}

DWORD CIIProgressBar::GetRefreshInterval(int bar) const {
    const CBarInfo* info = Bar(bar);
    return info ? info->m_refreshInterval : kDefaultRefreshInterval;
}

void CIIProgressBar::GetAscendBarNo(CUIntArray& order) const {
    order.RemoveAll();
    std::vector<int> numbers(m_bars.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    // Sorts indices and leaves m_bars alone, because a bar's number is its place in that vector.
    std::stable_sort(numbers.begin(), numbers.end(), [this](int a, int b) { return GetPos(a) < GetPos(b); });
    for (int number : numbers) order.Add(UINT(number));
}

void CIIProgressBar::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    if (!GetItem()->IsDefaultDrawEnable() || !dib) return;
    if (m_backVisible) CRDibTools::DrawBoxFill(dib, itemRect, m_backColor, GetItem()->GetColorDepth_f(), clip);
    // The depth becomes an opacity in units of 1/128: the default of 89 gives about 0.70.
    for (int bar = 0; bar < GetBarNum(); ++bar) {
        CRect filled;
        GetBarRect(&filled, nullptr, bar);
        filled.OffsetRect(itemRect.TopLeft());
        // The bar's own opacity; the item's colour depth does not dim it.
        const float opacity = float(Bar(bar)->m_colorDepth) * 0.0078125f;
        CRDibTools::DrawBoxFill(dib, filled, Bar(bar)->m_color, opacity, clip);
    }
}

// Interpolates twice: positions to pixels, then during a glide from the start pixel to the end
// pixel by the time passed. With width 200 and range 0 to 100, a glide from 20 to 60 runs from
// pixel 40 to pixel 120.
int CIIProgressBar::GetDrawPixelCoordinateX(const CBarInfo& bar) const {
    const int width = GetItem()->GetSize().cx;
    if (width < 1) return 0;
    const int lower = m_range.GetLowerBound();
    const long long span = GetSpan();
    // An empty range (span 0) shows a full bar: its one position is the maximum.
    const int to = CRCommonAPI::GetMiddleNum(0, width, span, (long long)bar.m_position - lower, 0);
    if (!bar.IsAnimating()) return to;
    const int from = CRCommonAPI::GetMiddleNum(0, width, span, (long long)bar.m_beginPosition - lower, 0);
    return CRCommonAPI::GetMiddleNum(from, to, bar.m_refreshInterval, bar.m_stopwatch.GetPassTime(), 0);
}

void CIIProgressBar::SetBarBeginPosition(CBarInfo& bar, int position) {
    const int width = GetItem()->GetSize().cx;
    const int lower = m_range.GetLowerBound();
    // Without a width there is no pixel to convert back, and the division below would be by zero.
    if (width < 1) {
        bar.m_beginPosition = lower;
        return;
    }
    // Turns the drawn pixel back into a position, rounded in the direction of travel. With span
    // 100 and width 200, pixel 81 is 40.5: a bar sent further up starts from 41, one sent down
    // from 40.
    const double seen = double(GetSpan()) * GetDrawPixelCoordinateX(bar) / width;
    const double rounded = bar.m_position < position ? std::ceil(seen) : std::trunc(seen);
    bar.m_beginPosition = int(std::min<double>(double(lower) + rounded, m_range.GetUpperBound()));
}

void CIIProgressBar::UpdateWholeItem(bool immediate) const {
    GetItem()->UpdateItem(immediate);
}
