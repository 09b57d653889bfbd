// The window's standard rule for its renewal rectangles: overlapping areas
// merge into their union, and past the limit the pair whose union adds the
// least painted area merges. After every addition the list holds at most
// nMaxCount rectangles, no two of them overlapping.
#pragma once

#include "host/CItemsRenewalRectSettingInterface.h"

class CItemsRenewalRectSettingOptimizer : public CItemsRenewalRectSettingInterface {
public:
    void PrepareRenewalRects(CArray<CRect, CRect>&, int) override {}
    void AddRenewalRect(CArray<CRect, CRect>& rects, const CRect& rc, int nMaxCount) override;

private:
    // Merges the last rectangle with every one it overlaps, until none does.
    static void MergeLast(CArray<CRect, CRect>& rects);
    // Merges the cheapest pair among the first five.
    static void MergeCheapestPair(CArray<CRect, CRect>& rects);
};
