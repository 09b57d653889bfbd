#include <afx.h>

#include <algorithm>
#include <utility>

void PASCAL CRect::SwapLeftRight(LPRECT lpRect) noexcept {
    std::swap(lpRect->left, lpRect->right);
}

BOOL CRect::PtInRect(POINT point) const noexcept {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

BOOL CRect::EqualRect(LPCRECT lpRect) const noexcept {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
}

void CRect::InflateRect(int l, int t, int r, int b) noexcept {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::OffsetRect(int x, int y) noexcept {
    left += x;
    right += x;
    top += y;
    bottom += y;
}

void CRect::NormalizeRect() noexcept {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

namespace {

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

}  // namespace

// The arguments may alias this rectangle, so both are read before writing.
BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
    const RECT a = *lpRect1;
    const RECT b = *lpRect2;
    if (IsEmpty(a) || IsEmpty(b) || a.left >= b.right || b.left >= a.right || a.top >= b.bottom ||
        b.top >= a.bottom) {
        SetRectEmpty();
        return FALSE;
    }
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
    const RECT a = *lpRect1;
    const RECT b = *lpRect2;
    if (IsEmpty(a) && IsEmpty(b)) {
        SetRectEmpty();
        return FALSE;
    }
    if (IsEmpty(a)) {
        CopyRect(&b);
        return TRUE;
    }
    if (IsEmpty(b)) {
        CopyRect(&a);
        return TRUE;
    }
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    return TRUE;
}

// Windows shrinks the first rectangle only when the second covers it across
// a full side; any other overlap leaves it as it is.
BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept {
    const CRect source(lpRectSrc1);
    if (source.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    CRect overlap;
    if (!overlap.IntersectRect(&source, lpRectSrc2)) {
        CopyRect(&source);
        return TRUE;
    }
    if (overlap == source) {
        SetRectEmpty();
        return FALSE;
    }
    CRect result = source;
    if (overlap.left == source.left && overlap.right == source.right) {
        if (overlap.top == source.top)
            result.top = overlap.bottom;
        else if (overlap.bottom == source.bottom)
            result.bottom = overlap.top;
    } else if (overlap.top == source.top && overlap.bottom == source.bottom) {
        if (overlap.left == source.left)
            result.left = overlap.right;
        else if (overlap.right == source.right)
            result.right = overlap.left;
    }
    CopyRect(&result);
    return TRUE;
}

CRect CRect::operator+(POINT point) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(point);
    return rect;
}

CRect CRect::operator-(POINT point) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(-point.x, -point.y);
    return rect;
}

CRect CRect::operator+(SIZE size) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(size);
    return rect;
}

CRect CRect::operator-(SIZE size) const noexcept {
    CRect rect(*this);
    rect.OffsetRect(-size.cx, -size.cy);
    return rect;
}

CRect CRect::operator+(LPCRECT lpRect) const noexcept {
    CRect rect(*this);
    rect.InflateRect(lpRect);
    return rect;
}

CRect CRect::operator-(LPCRECT lpRect) const noexcept {
    CRect rect(*this);
    rect.DeflateRect(lpRect);
    return rect;
}

CRect CRect::operator&(const RECT& rect2) const noexcept {
    CRect rect;
    rect.IntersectRect(this, &rect2);
    return rect;
}

CRect CRect::operator|(const RECT& rect2) const noexcept {
    CRect rect;
    rect.UnionRect(this, &rect2);
    return rect;
}
