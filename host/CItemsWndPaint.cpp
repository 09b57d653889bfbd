// CItemsWnd painting: the off-screen bitmap, the renewal rectangles that
// items hand over, and WM_PAINT.
//
// The life of one paint: items call AddValidateRect (base coordinates); it
// invalidates the scaled window area and hands the rectangle to the renewal
// algorithm (at most five, none overlapping). OnPaint begins painting, moves
// the list out, redraws each area of the tree into the bitmap (the base item,
// then the drawn popups in list order, the innermost modal item being told
// first), and copies the bitmap to the screen once; the update region
// limits what reaches the surface.
#include "host/CItemsWnd.h"

#include "host/CItemsRenewalRectSettingInterface.h"
#include "platform/CRMachineInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

// One axis of the tiles the scaled copy is made of. The bitmap's pixels
// [0, source) fill the device pixels [origin, origin + dest); tile k holds the
// source pixels from k * step, about kTileDevicePixels on the device. Where
// the sizes allow, tile ends fall on whole pixels of both sides, so that a
// tile stretched on its own maps its pixels as the whole stretch does. A
// tile's stretch reaches `margin` source pixels past it (on the same grid),
// so the filter finds the same neighbours at its ends.
class TileAxis {
public:
    static constexpr int kTileDevicePixels = 64;
    static constexpr int kFinestGrid = 16;  // source pixels between whole pixels of both sides

    TileAxis(int origin, int source, int dest) : m_origin(origin), m_source(source), m_dest(dest) {
        const int grid = source / std::gcd(source, dest);
        const int reach = 1 + (source + dest - 1) / dest;
        const int tile = std::max(1, static_cast<int>(1LL * kTileDevicePixels * source / dest));
        if (grid <= kFinestGrid) {
            m_step = std::max(grid, tile / grid * grid);
            m_margin = (reach + grid - 1) / grid * grid;
        } else {
            m_step = tile;
            m_margin = reach;
        }
    }

    int Count() const { return (m_source + m_step - 1) / m_step; }
    // A tile at or before the one that holds the device pixel.
    int TileAt(int device) const {
        const long long source = 1LL * (device - m_origin) * m_source / m_dest;
        return std::clamp(static_cast<int>(source / m_step) - 1, 0, Count() - 1);
    }
    int Begin(int k) const { return Device(SourceBegin(k)); }
    int End(int k) const { return Device(SourceBegin(k + 1)); }
    int StretchSourceBegin(int k) const { return std::max(0, SourceBegin(k) - m_margin); }
    int StretchSourceEnd(int k) const { return std::min(m_source, SourceBegin(k + 1) + m_margin); }
    int StretchBegin(int k) const { return Device(StretchSourceBegin(k)); }
    int StretchEnd(int k) const { return Device(StretchSourceEnd(k)); }
    // Device pixels enough for any tile's stretch.
    int StretchLimit() const {
        return std::min(m_dest, static_cast<int>((1LL * (m_step + 2 * m_margin) * m_dest) / m_source + 2));
    }

private:
    int SourceBegin(int k) const { return std::min(k * m_step, m_source); }
    int Device(int source) const {
        return m_origin + static_cast<int>((2LL * source * m_dest + m_source) / (2LL * m_source));
    }

    int m_origin, m_source, m_dest;
    int m_step = 1, m_margin = 0;
};

// The list of renewal rectangles holds at most this many.
constexpr int kMaxRenewalRects = 5;

// Read by an assert only, which Release builds compile away.
[[maybe_unused]] bool AnyOverlap(const CArray<CRect, CRect>& rects) {
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        for (INT_PTR j = i + 1; j < rects.GetSize(); ++j) {
            CRect overlap;
            if (overlap.IntersectRect(rects[i], rects[j])) return true;
        }
    }
    return false;
}

// One listed rectangle holds all of the (non-empty) area. Asked for every
// invalidation: plain comparisons, no rectangle calls.
bool AnyCovers(const CArray<CRect, CRect>& rects, const CRect& area) {
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        const CRect& listed = rects[i];
        if (listed.left <= area.left && listed.top <= area.top && listed.right >= area.right &&
            listed.bottom >= area.bottom)
            return true;
    }
    return false;
}

}  // namespace

// Each area is drawn once per paint, and the list stays short: whatever the
// algorithm, what it leaves keeps both.
void CItemsWnd::CheckRenewalRects() const {
    ITEMS_ASSERT(m_renewalRects.GetSize() <= kMaxRenewalRects,
                 "the renewal-rectangle algorithm kept more rectangles than it was allowed");
    ITEMS_ASSERT(!AnyOverlap(m_renewalRects),
                 "the renewal-rectangle algorithm left overlapping rectangles: their common part would be "
                 "drawn twice");
}

CItemsWnd::CRDibOffscreen::CRDibOffscreen() : m_useHalftone(CRMachineInfo::GetDisplayBitsPixel() <= 16) {}

int CItemsWnd::CRDibOffscreen::StretchDIBits(HDC hdc, const CRect& dest, const CRect& src) const {
    if (m_useHalftone && !m_halftoneLock) {
        ::SetStretchBltMode(hdc, HALFTONE);
        ::SetBrushOrgEx(hdc, 0, 0, nullptr);
    } else {
        ::SetStretchBltMode(hdc, COLORONCOLOR);
    }
    return CRDib::StretchDIBits(hdc, dest, src);
}

void CItemsWnd::CreateOffscreen(const CSize& size) {
    // The paint under way draws into the bitmap it began with: the new one
    // is made once it ends.
    if (m_painting) {
        m_offscreenSizeAfterPaint = size;
        m_offscreenWaitsForPaint = true;
        return;
    }
    if (!m_dibOffscreen) m_dibOffscreen = new CRDibOffscreen;
    if (!m_dibOffscreen->Create(size, 24)) {
        delete m_dibOffscreen;
        m_dibOffscreen = nullptr;
        return;
    }
    RecomputeHalftone();
}

CRDib* CItemsWnd::GetDibOffscreen() const {
    return m_dibOffscreen;
}

void CItemsWnd::OffscreenLockHalftone(bool lock, bool redraw) {
    if (!m_dibOffscreen || m_dibOffscreen->m_halftoneLock == lock) return;
    m_dibOffscreen->m_halftoneLock = lock;
    if (redraw && GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CItemsWnd::OffscreenSetAlwaysHalftoneForLessThan16bits(bool always) {
    if (m_dibOffscreen) m_dibOffscreen->m_alwaysHalftoneBelow16Bits = always;
}

void CItemsWnd::SetRenewalRectAlgorithm(CItemsRenewalRectSettingInterface* algorithm) {
    if (!algorithm) return;
    delete m_renewalRectAlgorithm;
    m_renewalRectAlgorithm = algorithm;
}

bool CItemsWnd::IsWholeBitmapPending() const {
    if (!m_dibOffscreen || m_painting) return false;
    const CSize size = m_dibOffscreen->GetSize();
    if (size.cx <= 0 || size.cy <= 0) return false;
    return AnyCovers(m_renewalRects, CRect(CPoint(0, 0), size));
}

void CItemsWnd::InvalidateWindowPart(const CRect& baseRect) {
    CRect windowArea = baseRect;
    windowArea.OffsetRect(GetBasePosition());
    if (IsScaled()) windowArea = CalcScaleRect(windowArea, 3);
    ::InvalidateRect(GetSafeHwnd(), &windowArea, FALSE);
}

void CItemsWnd::AddValidateRect(const CRect& area) {
    if (!GetSafeHwnd() || area.IsRectEmpty()) return;
    if (m_scrollArea && m_scrollArea->Swallow(area)) return;
    // An area inside a listed rectangle is drawn with it by the paint that
    // takes the list, which invalidates every listed rectangle as it begins
    // (as with the whole bitmap pending, see UpdateItemRect). A thousand
    // animated items in a region already listed so cost a comparison each.
    if (AnyCovers(m_renewalRects, area)) return;
    // Only the bitmap can be painted: a part outside it would wait in the
    // list for a paint that never comes.
    CRect rect;
    if (m_dibOffscreen && !rect.IntersectRect(area, CRect(CPoint(0, 0), m_dibOffscreen->GetSize()))) return;
    if (!m_dibOffscreen) rect = area;
    AddRenewalRect(rect);
    // The window is told of an area only when no paint is pending: a
    // pending paint invalidates the renewal rectangles, which cover every
    // area added meanwhile, as it begins (OnPaint). A burst of areas (a
    // thousand animated items) so costs the window's update region one.
    if (!::GetUpdateRect(GetSafeHwnd(), nullptr, FALSE)) InvalidateWindowPart(rect);
}

void CItemsWnd::AddRenewalRect(const CRect& rect) {
    if (m_renewalRectAlgorithm) {
        m_renewalRectAlgorithm->AddRenewalRect(m_renewalRects, rect, kMaxRenewalRects);
        CheckRenewalRects();
        return;
    }
    // Without an algorithm the list holds one rectangle: the union of all areas.
    if (m_renewalRects.GetSize() == 0) {
        m_renewalRects.Add(rect);
        return;
    }
    m_renewalRects[0].UnionRect(CRect(m_renewalRects[0]), rect);
}

// ---- scrolling by copying ----------------------------------------------------------

bool CItemsWnd::CanScrollArea(const CRect& area, const CSize& distance) const {
    if (!GetSafeHwnd() || !m_dibOffscreen || m_itemsWndDraw || m_scrollArea || m_painting) return false;
    if (area.IsRectEmpty() || std::abs(distance.cx) >= area.Width() || std::abs(distance.cy) >= area.Height())
        return false;
    CRect inside;
    if (!inside.IntersectRect(area, CRect(CPoint(0, 0), m_dibOffscreen->GetSize())) || inside != area) return false;
    CRect meet;
    for (INT_PTR i = 0; i < m_renewalRects.GetSize(); ++i)
        if (meet.IntersectRect(m_renewalRects[i], area)) return false;  // pixels not drawn yet
    bool covered = false;
    ForEachPopupItem(false, [&](const CItem* popup) {
        covered = covered || (popup->IsDrawn() && meet.IntersectRect(popup->GetRectBaseScale(), area));
    });
    return !covered;
}

void CItemsWnd::ShiftOffscreenPixels(const CRect& area, const CSize& distance) {
    CRect dest = area;
    dest.OffsetRect(distance);
    if (!dest.IntersectRect(dest, area)) return;
    const size_t bytes = static_cast<size_t>(dest.Width()) * 3;
    // Rows in the order that reads each source row before it is overwritten.
    const auto shiftRow = [&](int y) {
        std::memmove(m_dibOffscreen->GetpPixel24(dest.left, y),
                     m_dibOffscreen->GetpPixel24(dest.left - distance.cx, y - distance.cy), bytes);
    };
    if (distance.cy > 0) {
        for (int y = dest.bottom - 1; y >= dest.top; --y) shiftRow(y);
    } else {
        for (int y = dest.top; y < dest.bottom; ++y) shiftRow(y);
    }
}

CItemsWnd::CScrollAreaScope::CScrollAreaScope(CItemsWnd* wnd, const CRect& area, const CSize& distance)
    : m_area(area), m_distance(distance) {
    if (!wnd || !wnd->CanScrollArea(area, distance)) return;
    m_wnd = wnd;
    wnd->m_scrollArea = this;
}

bool CItemsWnd::CScrollAreaScope::Swallow(const CRect& invalidated) {
    if (m_swallowed || invalidated != m_area) return false;
    m_swallowed = true;
    return true;
}

CItemsWnd::CScrollAreaScope::~CScrollAreaScope() {
    if (!m_wnd) return;
    m_wnd->m_scrollArea = nullptr;
    if (!m_swallowed || !m_wnd->GetSafeHwnd() || !m_wnd->m_dibOffscreen) return;
    m_wnd->ShiftOffscreenPixels(m_area, m_distance);
    const CRect& a = m_area;
    const CSize& d = m_distance;
    if (d.cy > 0) m_wnd->AddValidateRect(CRect(a.left, a.top, a.right, a.top + d.cy));
    if (d.cy < 0) m_wnd->AddValidateRect(CRect(a.left, a.bottom + d.cy, a.right, a.bottom));
    if (d.cx > 0) m_wnd->AddValidateRect(CRect(a.left, a.top, a.left + d.cx, a.bottom));
    if (d.cx < 0) m_wnd->AddValidateRect(CRect(a.right + d.cx, a.top, a.right, a.bottom));
    m_wnd->InvalidateWindowPart(a);  // the shifted pixels reach the screen with the next paint
}

void CItemsWnd::DrawRenewalAreas(const CArray<CRect, CRect>& areas) {
    // Nothing is drawn outside the bitmap, whatever an item asked for.
    const CRect bounds(CPoint(0, 0), m_dibOffscreen->GetSize());
    CArray<CRect, CRect> clips;
    for (INT_PTR i = 0; i < areas.GetSize(); ++i) {
        CRect clip;
        if (clip.IntersectRect(areas[i], bounds)) clips.Add(clip);
    }
    CWndWatch watch(this);
    if (m_baseItem) {
        const WORD serial = m_baseItem->GetSerial();
        CItem* base = m_baseItem;
        const CRect baseRect(CPoint(0, 0), base->GetSize());
        for (INT_PTR i = 0; i < clips.GetSize(); ++i) {
            if (!watch.IsAlive() || !IsCreatedCItem(base, serial)) return;
            CRect clip;
            if (clip.IntersectRect(clips[i], baseRect)) base->OnBaseDraw(Badge(), baseRect, clip);
        }
    }
    if (!watch.IsAlive()) return;
    // The list may change while popups draw; each entry is checked again.
    CItemPtrArray popups;
    GetPopupItems(popups);
    for (INT_PTR p = 0; p < popups.GetSize(); ++p) {
        if (!watch.IsAlive()) return;
        CItem* popup = popups.GetAt(p);
        if (!m_popupList.Contains(popup) || !popup->IsDrawn()) continue;
        if (popup == GetModalItem()) {
            for (INT_PTR i = 0; i < clips.GetSize(); ++i) {
                popup->OnDrawModalItemBegin(m_dibOffscreen, clips[i]);
                if (!watch.IsAlive()) return;
            }
            if (!m_popupList.Contains(popup)) continue;
        }
        const CRect popupRect = popup->GetRectBaseScale();
        for (INT_PTR i = 0; i < clips.GetSize(); ++i) {
            if (!watch.IsAlive()) return;
            if (!m_popupList.Contains(popup) || !popup->IsDrawn()) break;
            CRect clip;
            if (clip.IntersectRect(popupRect, clips[i])) popup->OnBaseDraw(Badge(), popupRect, clip);
        }
    }
}

void CItemsWnd::CopyToScreen(CPaintDC& dc, const CArray<CRect, CRect>& areas) {
    if (!m_itemsWndDraw) {
        CopyUpdateRegion(dc);
        return;
    }
    if (IsScaled()) SetScaleTransform(dc.GetSafeHdc());
    if (!m_itemsWndDraw->OnDrawBegin()) return;
    const CRect bounds(CPoint(0, 0), m_dibOffscreen->GetSize());
    for (INT_PTR i = 0; i < areas.GetSize(); ++i) {
        CRect area;
        area.IntersectRect(areas[i], bounds);  // an empty intersection is passed on too
        m_itemsWndDraw->OnDrawArea(m_dibOffscreen, area);
    }
    m_itemsWndDraw->OnDrawEnd();
}

void CItemsWnd::CopyUpdateRegion(CPaintDC& dc) {
    const CPoint base = GetBasePosition();
    const bool unscaled = m_scaleSetting.m_scaleRateX == 1.0 && m_scaleSetting.m_scaleRateY == 1.0;
    // Unscaled, the part of the bitmap under the update region is all that
    // can reach the screen: copying only it gives the same pixels for less.
    if (unscaled || !IsScaled()) {
        CRect source(dc.m_ps.rcPaint);
        source.OffsetRect(-base.x, -base.y);
        CRect visible;
        if (!visible.IntersectRect(source, CRect(CPoint(0, 0), m_dibOffscreen->GetSize()))) return;
        m_dibOffscreen->DrawToDC(dc.GetSafeHdc(), base + visible.TopLeft(), CSize(0, 0), visible);
        return;
    }
    CopyScaledUpdateBox(dc);
}

void CItemsWnd::CopyScaledUpdateBox(CPaintDC& dc) {
    // A stretch that the DC clips may sample otherwise than the whole
    // stretch (the system may derive its rates from the clipped part), and
    // one that begins inside the bitmap may step otherwise. So the copy is
    // made of fixed tiles, each stretched on its own, unclipped, into a
    // bitmap and copied from there pixel for pixel: a partial repaint makes
    // the very tiles that a full one makes.
    const CSize size = m_dibOffscreen->GetSize();
    const CRect whole = CalcScaleRect(CRect(GetBasePosition(), size), 0);
    CRect box;
    if (!box.IntersectRect(CRect(dc.m_ps.rcPaint), whole)) return;
    const TileAxis x(whole.left, size.cx, whole.Width());
    const TileAxis y(whole.top, size.cy, whole.Height());
    // Kept between paints: its size changes only with the scale.
    const CSize tileSize(x.StretchLimit(), y.StretchLimit());
    if (m_scaledCopyTile.GetSize() != tileSize && !m_scaledCopyTile.Create(tileSize, 24)) return;
    const HDC tileDc = m_scaledCopyTile.GetpCDC()->GetSafeHdc();
    for (int ty = y.TileAt(box.top); ty < y.Count() && y.Begin(ty) < box.bottom; ++ty) {
        const int top = std::max<int>(box.top, y.Begin(ty)), bottom = std::min<int>(box.bottom, y.End(ty));
        if (top >= bottom) continue;
        for (int tx = x.TileAt(box.left); tx < x.Count() && x.Begin(tx) < box.right; ++tx) {
            const int left = std::max<int>(box.left, x.Begin(tx)),
                      right = std::min<int>(box.right, x.End(tx));
            if (left >= right) continue;
            m_dibOffscreen->StretchDIBits(
                tileDc,
                CRect(0, 0, x.StretchEnd(tx) - x.StretchBegin(tx), y.StretchEnd(ty) - y.StretchBegin(ty)),
                CRect(x.StretchSourceBegin(tx), y.StretchSourceBegin(ty), x.StretchSourceEnd(tx),
                      y.StretchSourceEnd(ty)));
            ::BitBlt(dc.GetSafeHdc(), left, top, right - left, bottom - top, tileDc,
                     left - x.StretchBegin(tx), top - y.StretchBegin(ty), SRCCOPY);
        }
    }
}

void CItemsWnd::OnPaint() {
    // A paint sent from inside a paint leaves the update region for the
    // next one: beginning to paint here would validate areas that the
    // outer paint has not drawn.
    if (m_painting) return;
    // The areas added while this paint was pending are in the renewal
    // rectangles only (AddValidateRect): the update region takes them now.
    for (INT_PTR i = 0; i < m_renewalRects.GetSize(); ++i) InvalidateWindowPart(m_renewalRects[i]);
    // Painting always begins and ends, so the update region is validated
    // even when there is nothing to draw with.
    CPaintDC dc(this);
    if (!m_dibOffscreen) return;
    if (m_activeDeferDraw) {
        m_activeDeferDraw->m_paintRequested = true;
        return;
    }
    m_painting = true;
    CWndWatch watch(this);
    CArray<CRect, CRect> areas;
    if (m_baseItem) {
        if (m_renewalRectAlgorithm)
            m_renewalRectAlgorithm->PrepareRenewalRects(m_renewalRects, kMaxRenewalRects);
        CheckRenewalRects();
        areas.Copy(m_renewalRects);
        m_renewalRects.RemoveAll();
        if (ITEMS_TRACE_ON(PAINT)) TracePaintAreas(areas);
        DrawRenewalAreas(areas);
    }
    if (!watch.IsAlive()) return;
    m_painting = false;
    if (m_offscreenWaitsForPaint) {
        ResizeOffscreenAfterPaint();
        return;  // what this paint drew was for the old size
    }
    if (m_dibOffscreen && GetSafeHwnd()) CopyToScreen(dc, areas);
}

void CItemsWnd::ResizeOffscreenAfterPaint() {
    m_offscreenWaitsForPaint = false;
    CreateOffscreen(m_offscreenSizeAfterPaint);
    if (!m_baseItem || !GetSafeHwnd()) return;
    m_renewalRects.RemoveAll();
    m_baseItem->UpdateItem(false);
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

BOOL CItemsWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}  // the bitmap covers everything

CItemsWnd::CDeferDraw::CDeferDraw(CItemsWnd& wnd) : m_wnd(&wnd) {
    if (!wnd.m_activeDeferDraw) wnd.m_activeDeferDraw = this;
}

CItemsWnd::CDeferDraw::~CDeferDraw() {
    // The thread's live windows are asked, not the one remembered: a nested
    // scope or a copy may end after its window, and an assigned scope may
    // be the active one of a window other than the one it names now.
    CTypedPtrArray<CPtrArray, CItemsWnd*> windows;
    GetpCItemsWnds(windows);
    for (INT_PTR i = 0; i < windows.GetSize(); ++i) {
        CItemsWnd* wnd = windows.GetAt(i);
        if (wnd->m_activeDeferDraw != this) continue;
        wnd->m_activeDeferDraw = nullptr;
        if (m_paintRequested && wnd->GetSafeHwnd()) ::InvalidateRect(wnd->GetSafeHwnd(), nullptr, TRUE);
        return;
    }
}
