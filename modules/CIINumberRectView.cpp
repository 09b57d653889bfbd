/*
 * Maps numbers to pixel columns with one formula, the distance from the lower bound times the zoom
 * plus the near margin, and inverts it to turn columns into numbers. A change of range or zoom
 * goes through Refresh, which resizes the item from the pixel width; the draw step affects only
 * the ticks, so it just asks for a repaint. Drawing turns the clip's columns into numbers, picks
 * the multiples of the step between them and converts each back to a column.
 */
#include "modules/CIINumberRectView.h"

#include "core/CItem.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRLine.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ClampToInt(double value) {
    // std::clamp hands a NaN straight through, and converting that to int is undefined.
    if (std::isnan(value)) return 0;
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// Floor and ceiling of a / b for b > 0, also for negative a.
long long FloorDiv(long long a, long long b) {
    // Integer division truncates toward zero, so an inexact negative quotient comes out one too
    // high: -7 / 10 gives 0, while the floor is -1.
    return a / b - ((a % b != 0 && a < 0) ? 1 : 0);
}
long long CeilDiv(long long a, long long b) {
    return a / b + ((a % b != 0 && a > 0) ? 1 : 0);
}

}  // namespace

CIINumberRectView::CIINumberRectView(CItem* item) : CItemHookModule(item) {
    Refresh();
}

CIINumberRectView::~CIINumberRectView() = default;

void CIINumberRectView::SetNumberRect(const CRNumberRect& range) {
    if (range == m_numberRect) return;
    m_numberRect = range;
    Refresh();
}

void CIINumberRectView::SetZoom(double zoom) {
    // Zero must stay out because the column conversion and the tick thinning both divide by the
    // zoom.
    if (!std::isfinite(zoom) || zoom <= 0.0 || zoom == m_zoom) return;
    m_zoom = zoom;
    Refresh();
}

void CIINumberRectView::SetDrawStep(int step) {
    if (step < 1 || step == m_drawStep) return;
    m_drawStep = step;
    GetItem()->UpdateItem(false);
}

long long CIINumberRectView::Distance(int number) const {
    const long long lower = m_numberRect.GetLowerBound();
    return m_numberRect.IsForward() ? number - lower : lower - number;
}

int CIINumberRectView::Position2PixelPoint(int number) const {
    return ClampToInt(std::trunc(double(Distance(number)) * m_zoom) + m_nearMargin);
}

int CIINumberRectView::PixelPoint2Position(int column) const {
    // Several columns share a number once the zoom exceeds 1: at zoom 2 with no margin, column 5
    // gives a distance of 2, whose own column is 4.
    const double d = std::trunc((double(column) - m_nearMargin) / m_zoom);
    const double lower = m_numberRect.GetLowerBound();
    return ClampToInt(m_numberRect.IsForward() ? lower + d : lower - d);
}

double CIINumberRectView::GetZoomByPixelWidth(int width) const {
    const long long span = m_numberRect.GetSpan();
    return span == 0 ? 0.0 : double(width) / double(span);
}

int CIINumberRectView::GetPixelWidth() const {
    return ClampToInt(std::trunc(double(m_numberRect.GetSpan()) * m_zoom) + double(m_farMargin) + m_nearMargin);
}

void CIINumberRectView::GetDrawPositions(int firstColumn, int width, CUIntArray& numbers) const {
    numbers.RemoveAll();
    const int start = PixelPoint2Position(firstColumn);
    const int end = PixelPoint2Position(ClampToInt(double(firstColumn) + width));
    const long long low = std::min(start, end);
    const long long high = std::max(start, end);
    // Steps under a pixel are widened to a multiple of the step: at most one
    // tick per pixel column.
    long long step = m_drawStep;
    // With step 10 and zoom 0.03 a step covers 0.3 pixels; the factor is ceil(3.33) = 4, so ticks
    // stand 40 apart, or 1.2 pixels.
    if (double(step) * m_zoom < 1.0) step *= (long long)std::ceil(1.0 / (double(step) * m_zoom));
    for (long long number = CeilDiv(low, step) * step; number <= FloorDiv(high, step) * step; number += step)
        numbers.Add(UINT(int(number)));
}

void CIINumberRectView::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    if (!GetItem()->IsDefaultDrawEnable() || !dib) return;
    CRect local = clip;
    // The clip shares the item rectangle's coordinates, while the conversions count columns from
    // the item's left edge.
    local.OffsetRect(-itemRect.TopLeft());
    CUIntArray numbers;
    GetDrawPositions(local.left, local.Width(), numbers);
    const int middle = GetItem()->GetSize().cy / 2;
    for (INT_PTR i = numbers.GetSize() - 1; i >= 0; --i) {
        const int x = Position2PixelPoint(int(numbers[i]));
        const CRLine tick = CRLine(x, middle - 8, x, middle + 8) + itemRect.TopLeft();
        // Full strength: the item's colour depth does not dim the marks.
        CRDibMonoAPI::DrawLine(dib, tick, kTickColor, 1.0f, clip);
    }
}

void CIINumberRectView::Refresh() {
    CItem* const item = GetItem();
    // The constructor and the setters may run before the item exists; their values are then kept
    // without any sizing here.
    if (!item->IsCreated()) return;
    const CRect rect = item->GetRect();
    // The right edge must stay within int too.
    const int width = int(std::min<long long>(GetPixelWidth(), (long long)INT_MAX - std::max<long long>(rect.left, 0)));
    item->SetRect(CRect(rect.left, rect.top, rect.left + width, rect.bottom));
    item->UpdateItem(false);
}
