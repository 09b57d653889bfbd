// CItemsWnd sizing and scaling: the scale setting and rates, the conversions
// between base and window coordinates, the fit of the base item to the
// client area, and the window messages that drive them.
//
// Scaling is in force only when the window is scalable and its fixed size is
// above 0 in both dimensions (IsScaled); otherwise every rate is 1.0. Rates
// are finite and above 0, so no conversion ever meets a NaN or a division
// by zero.
#include "host/CItemsWnd.h"

#include "platform/CRMachineInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A rate must pass this test before ClampRate sees it: std::clamp hands a NaN straight back,
// because every comparison with NaN is false.
bool IsUsableRate(double rate) {
    return std::isfinite(rate) && rate > 0.0;
}

double ClampRate(double rate) {
    return std::clamp(rate, CItemsWnd::kMinScaleRate, CItemsWnd::kMaxScaleRate);
}

// trunc(value) as an int, held inside the int range.
int TruncToInt(double value) {
    // Both tests are negated so that a NaN is caught too, by the first, and becomes INT_MIN.
    // Casting a double outside the int range is undefined behaviour, so the cast may only be
    // reached by values inside it. Truncation goes towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (!(value > static_cast<double>(INT_MIN))) return INT_MIN;
    if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

bool CItemsWnd::IsScaled() const {
    const CSize& fixed = m_scaleSetting.m_fixedSize;
    return m_scaleSetting.m_scalable && fixed.cx > 0 && fixed.cy > 0;
}

// Depends on the current rates, so it has to run after they are stored, as SetScaleRate and
// SetScaleSetting do. Without an offscreen bitmap there is nothing to update. A display of exactly
// 16 bits counts as having few colours, and that case wins over the rates.
void CItemsWnd::RecomputeHalftone() {
    if (!m_dibOffscreen) return;
    const bool fewColours = CRMachineInfo::GetDisplayBitsPixel() <= 16;
    if (m_dibOffscreen->m_alwaysHalftoneBelow16Bits && fewColours) {
        m_dibOffscreen->m_useHalftone = true;
        return;
    }
    const bool unscaled = m_scaleSetting.m_scaleRateX == 1.0 && m_scaleSetting.m_scaleRateY == 1.0;
    m_dibOffscreen->m_useHalftone = unscaled ? false : m_scaleSetting.m_scalable;
}

// Passes the stored rates back through SetScaleRate to refresh the halftone choice, which depends
// on this flag. The fit to the client is not recalculated here; OnSizeProc does that.
void CItemsWnd::SetScalable(bool scalable) {
    m_scaleSetting.m_scalable = scalable;
    SetScaleRate(m_scaleSetting.m_scaleRateX, m_scaleSetting.m_scaleRateY);
}

void CItemsWnd::SetAspectRateFixed(bool fixed) {
    m_scaleSetting.m_aspectRateFixed = fixed;
    SetScaleRate(m_scaleSetting.m_scaleRateX, m_scaleSetting.m_scaleRateY);
}

// Zero is accepted and makes IsScaled false. The stored rates stay as they are until CalcScaleRate
// next runs, which then sets both to 1.0.
void CItemsWnd::SetFixedSize(const CSize& size) {
    if (size.cx < 0 || size.cy < 0) {
        ITEMS_REFUSE("a negative size");
        return;
    }
    m_scaleSetting.m_fixedSize = size;
}

void CItemsWnd::SetMinSize(const CSize& size) {
    if (size.cx < 0 || size.cy < 0) {
        ITEMS_REFUSE("a negative size");
        return;
    }
    m_scaleSetting.m_minimumSize = size;
}

// All or nothing: every field is checked before the assignment, so a refused setting leaves the
// old one whole. True means accepted, whereas SetScaleRate returns true only when a rate changed.
bool CItemsWnd::SetScaleSetting(const CScaleSetting& setting) {
    if (setting.m_fixedSize.cx < 0 || setting.m_fixedSize.cy < 0 || setting.m_minimumSize.cx < 0 ||
        setting.m_minimumSize.cy < 0 || !IsUsableRate(setting.m_scaleRateX) ||
        !IsUsableRate(setting.m_scaleRateY)) {
        ITEMS_REFUSE("a negative size, or a rate that is not finite and above 0");
        return false;
    }
    m_scaleSetting = setting;
    m_scaleSetting.m_scaleRateX = ClampRate(setting.m_scaleRateX);
    m_scaleSetting.m_scaleRateY = ClampRate(setting.m_scaleRateY);
    RecomputeHalftone();
    return true;
}

bool CItemsWnd::SetScaleRate(double x, double y) {
    if (!IsUsableRate(x) || !IsUsableRate(y)) {
        ITEMS_REFUSE("a rate that is not finite and above 0");
        return false;
    }
    x = ClampRate(x);
    y = ClampRate(y);
    // Compared after clamping, so asking for a rate beyond the limit while already at that limit
    // reports no change.
    const bool changed = x != m_scaleSetting.m_scaleRateX || y != m_scaleSetting.m_scaleRateY;
    m_scaleSetting.m_scaleRateX = x;
    m_scaleSetting.m_scaleRateY = y;
    RecomputeHalftone();
    return changed;
}

// Derives the rates from the client size and returns whether they changed. With a fixed size of
// 800x600, no minimum and a client of 400x450, the rates are 0.5 and 0.75 before clamping; with
// the aspect rate fixed both become 0.5, the smaller, so that the whole picture still fits.
bool CItemsWnd::CalcScaleRate(const CSize& client) {
    const CSize& fixed = m_scaleSetting.m_fixedSize;
    if (fixed.cx <= 0 || fixed.cy <= 0) return SetScaleRate(1.0, 1.0);
    // Both dimensions must reach the fixed size for this shortcut. A client of 1000x500 against
    // 800x600 goes on to the calculation below, where x alone comes to 1.25.
    if (!m_scaleSetting.m_scalableAboveFixedSize && client.cx >= fixed.cx && client.cy >= fixed.cy)
        return SetScaleRate(1.0, 1.0);
    // The minimum is a floor for the client size: below it the picture stops shrinking and no
    // longer fits the client.
    const CSize& minimum = m_scaleSetting.m_minimumSize;
    const double width = client.cx > minimum.cx ? client.cx : minimum.cx;
    const double height = client.cy > minimum.cy ? client.cy : minimum.cy;
    double rx = width / fixed.cx;
    double ry = height / fixed.cy;
    if (m_scaleSetting.m_aspectRateFixed) rx = ry = rx < ry ? rx : ry;
    // A client of no size would give rate 0: keep the picture as it is.
    if (!IsUsableRate(rx) || !IsUsableRate(ry)) return false;
    return SetScaleRate(rx, ry);
}

// Windows accepts a world transform only in advanced graphics mode, so the mode is set first. Both
// mode and transform are still in force on the DC when this returns.
void CItemsWnd::SetScaleTransform(HDC hdc) const {
    if (m_scaleSetting.m_scaleRateX == 1.0 && m_scaleSetting.m_scaleRateY == 1.0) return;
    ::SetGraphicsMode(hdc, GM_ADVANCED);
    XFORM transform = {};
    transform.eM11 = static_cast<FLOAT>(m_scaleSetting.m_scaleRateX);
    transform.eM22 = static_cast<FLOAT>(m_scaleSetting.m_scaleRateY);
    ::SetWorldTransform(hdc, &transform);
}

// Base to window coordinates. The margin is added after scaling, so it is in window pixels and
// does not grow with the rate. At rate 1.5 with margin 1, left 10 gives 14.5, cut to 14, and right
// 21 gives 33.
CRect CItemsWnd::CalcScaleRect(const CRect& rect, int margin) const {
    const double rx = m_scaleSetting.m_scaleRateX;
    const double ry = m_scaleSetting.m_scaleRateY;
    return CRect(TruncToInt(rect.left * rx + 0.5 - margin), TruncToInt(rect.top * ry + 0.5 - margin),
                 TruncToInt(rect.right * rx + 0.5 + margin), TruncToInt(rect.bottom * ry + 0.5 + margin));
}

// The opposite direction to CalcScaleRect: window to base coordinates, hence the division. At rate
// 1.5, x = 300 gives 200.5, cut to 200.
CPoint CItemsWnd::CalcScalePoint(const CPoint& point) const {
    return CPoint(TruncToInt(point.x / m_scaleSetting.m_scaleRateX + 0.5),
                  TruncToInt(point.y / m_scaleSetting.m_scaleRateY + 0.5));
}

CRect CItemsWnd::GetSafeClientRect() const {
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) ::GetClientRect(GetSafeHwnd(), &client);
    return client;
}

void CItemsWnd::OnSizeProc() {
    const CRect client = GetSafeClientRect();
    CSize size = client.Size();
    if (m_scaleSetting.m_scalable) {
        const bool changed = CalcScaleRate(size);
        const bool unscaled = m_scaleSetting.m_scaleRateX == 1.0 && m_scaleSetting.m_scaleRateY == 1.0;
        // While scaled, the base item keeps its fixed size in base coordinates and the rates do
        // the fitting: an 800x600 item in a 400x300 client stays 800x600 at rate 0.5. The other
        // branch repaints when the rates have just returned to 1.0.
        if (IsScaled() && !unscaled) {
            size = m_scaleSetting.m_fixedSize;
            if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        } else if (changed && GetSafeHwnd()) {
            ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        }
    }
    if (!m_baseItem) return;
    const CPoint topLeft = m_baseItem->GetRect().TopLeft();
    m_baseItem->SetRect(CRect(topLeft, size));
}

void CItemsWnd::OnVHScrollCommon(UINT code, UINT pos, int bar, int page) {
    if (!GetSafeHwnd()) return;
    int position = ::GetScrollPos(GetSafeHwnd(), bar);
    switch (code) {
        case SB_LINEUP:
            position -= 10;
            break;
        case SB_LINEDOWN:
            position += 10;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            position = static_cast<int>(pos);
            break;
        // Other codes, such as SB_ENDSCROLL, keep the position but still place the base item
        // again.
        default:
            break;
    }
    ::SetScrollPos(GetSafeHwnd(), bar, position, TRUE);
    if (m_baseItem) m_baseItem->SetRect(CRect(CPoint(0, 0), m_baseItem->GetSize()));
}

// ---- the size and scroll handlers ------------------------------------------

void CItemsWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED) return;
    if (m_processingBaseRect) {
        // A size change from inside the placement (a scroll bar shown or
        // hidden) is replayed once the placement has finished.
        ::PostMessageW(GetSafeHwnd(), WM_ITEMSWND_ONSIZE, 0, 0);
        return;
    }
    // Resizing runs the base item's code, which may destroy this window. The watch must exist
    // before that call and be asked before any member is used again.
    CWndWatch watch(this);
    OnSizeProc();
    if (watch.IsAlive() && GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

// The message carries no size because OnSizeProc reads the client rectangle afresh.
LRESULT CItemsWnd::OnOnSizePost(WPARAM, LPARAM) {
    OnSizeProc();
    return 0;
}

void CItemsWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CWndWatch watch(this);
    // A null pScrollBar means the window's own bar; messages from scroll bar controls go only to
    // the base class.
    if (!pScrollBar) OnVHScrollCommon(nSBCode, nPos, SB_HORZ, GetSafeClientRect().Width());
    if (watch.IsAlive()) CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CItemsWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CWndWatch watch(this);
    if (!pScrollBar) OnVHScrollCommon(nSBCode, nPos, SB_VERT, GetSafeClientRect().Height());
    if (watch.IsAlive()) CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CItemsWnd::ProcSetRectBaseItem(const CSize& size, const CSize& minimumSize, CRect& rect) {
    rect = PlaceBaseItem(size, minimumSize);
}

namespace {

// One dimension of the fit: the item needs a scroll bar when it cannot
// shrink to the client; otherwise it takes the client's extent.
bool FitsOrNeedsBar(int& extent, int minimum, int client) {
    if (extent <= client) return false;
    // The extent is left unshrunk when a bar is needed. With extent 500 and client 200, a minimum
    // of 300 returns true and keeps 500; a minimum of 150 returns false and cuts it to 200.
    if (minimum > client) return true;
    extent = client;
    return false;
}

}  // namespace

CRect CItemsWnd::PlaceBaseItem(const CSize& size, const CSize& minimumSize) {
    // Makes OnSize post its work instead of re-entering while bars are shown or hidden. It must be
    // cleared on every way out, or later size changes would only be posted.
    m_processingBaseRect = true;
    int width = size.cx, height = size.cy;
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    const HWND hwnd = GetSafeHwnd();
    const CRect client = GetSafeClientRect();
    const DWORD style = hwnd ? static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)) : 0;
    // The client as if no scroll bar were shown.
    int clientWidth = client.Width() + ((style & WS_VSCROLL) ? barWidth : 0);
    int clientHeight = client.Height() + ((style & WS_HSCROLL) ? barHeight : 0);
    const bool scaled =
        IsScaled() && !(m_scaleSetting.m_scaleRateX == 1.0 && m_scaleSetting.m_scaleRateY == 1.0);
    bool needV = false, needH = false;
    if (!scaled) {
        // A bar for one dimension narrows the other, so each test runs again
        // once the other bar is known.
        needV = FitsOrNeedsBar(height, minimumSize.cy, clientHeight);
        if (needV) clientWidth -= barWidth;
        needH = FitsOrNeedsBar(width, minimumSize.cx, clientWidth);
        if (needH) clientHeight -= barHeight;
        // With 17-pixel bars, a 400x200 item that cannot shrink fits a 300x200 client in height at
        // first. The horizontal bar then leaves 183, so the vertical bar is needed too.
        if (!needV && FitsOrNeedsBar(height, minimumSize.cy, clientHeight)) {
            needV = true;
            clientWidth -= barWidth;
        }
        if (!needH && FitsOrNeedsBar(width, minimumSize.cx, clientWidth)) {
            needH = true;
            clientHeight -= barHeight;
        }
    }
    if (hwnd) {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = needV ? height : 0;
        info.nPage = static_cast<UINT>(clientHeight > 0 ? clientHeight : 0);
        ::SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
        ::ShowScrollBar(hwnd, SB_VERT, needV);
        info.nMax = needH ? width : 0;
        info.nPage = static_cast<UINT>(clientWidth > 0 ? clientWidth : 0);
        ::SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
        ::ShowScrollBar(hwnd, SB_HORZ, needH);
    }
    // Read the scroll positions only after the ranges are set above, since SetScrollInfo pulls a
    // position back into its new range. A smaller item is centred: width 200 in 300 gives x = 50.
    // A larger one is shifted: scroll position 40 gives x = -40.
    int x = 0, y = 0;
    if (!scaled) {
        if (width < clientWidth) x = (clientWidth - width) / 2;
        if (width > clientWidth && needH && hwnd) x = -::GetScrollPos(hwnd, SB_HORZ);
        if (height < clientHeight) y = (clientHeight - height) / 2;
        if (height > clientHeight && needV && hwnd) y = -::GetScrollPos(hwnd, SB_VERT);
    }
    m_processingBaseRect = false;
    return CRect(x, y, x + width, y + height);
}
