// The rule by which a host window keeps its list of renewal rectangles (the
// areas, in base coordinates, that changed since the last paint).
#pragma once

#include <afxwin.h>
#include <afxtempl.h>

class CItemsRenewalRectSettingInterface {
public:
    virtual ~CItemsRenewalRectSettingInterface() = default;
    // Called just before the list is used for painting.
    virtual void PrepareRenewalRects(CArray<CRect, CRect>& rects, int nMaxCount) = 0;
    // Called for every new area; the list must hold at most nMaxCount entries afterwards.
    virtual void AddRenewalRect(CArray<CRect, CRect>& rects, const CRect& rc, int nMaxCount) = 0;
};
