#include "host/CItemsRenewalRectSettingOptimizer.h"

#include <cstdint>

namespace {

// The width is widened before multiplying: 50,000 by 50,000 is 2,500,000,000, more than a 32-bit
// int holds.
int64_t AreaOf(const CRect& rect) {
    return static_cast<int64_t>(rect.Width()) * rect.Height();
}

}  // namespace

void CItemsRenewalRectSettingOptimizer::AddRenewalRect(CArray<CRect, CRect>& rects, const CRect& rc,
                                                       int nMaxCount) {
    // An area inside a rectangle already listed adds nothing to paint.
    CRect area = rc;
    area.NormalizeRect();
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        CRect listed = rects[i];
        listed.NormalizeRect();
        if (area.left >= listed.left && area.top >= listed.top && area.right <= listed.right &&
            area.bottom <= listed.bottom && !area.IsRectEmpty())
            return;
    }
    rects.Add(rc);
    MergeLast(rects);
    // One merge can leave the list above the limit only when the limit was
    // lowered between calls; keep merging until it holds.
    const int limit = nMaxCount < 1 ? 1 : nMaxCount;
    while (rects.GetSize() > limit) {
        if (rects.GetSize() < 2) break;
        MergeCheapestPair(rects);
    }
}

void CItemsRenewalRectSettingOptimizer::MergeLast(CArray<CRect, CRect>& rects) {
    for (;;) {
        const INT_PTR last = rects.GetSize() - 1;
        if (last < 1) return;
        CRect lastRect = rects[last];
        lastRect.NormalizeRect();
        INT_PTR found = -1;
        for (INT_PTR i = last - 1; i >= 0; --i) {
            CRect candidate = rects[i];
            candidate.NormalizeRect();
            CRect overlap;
            if (overlap.IntersectRect(candidate, lastRect)) {
                found = i;
                break;
            }
        }
        if (found < 0) return;
        CRect merged;
        merged.UnionRect(lastRect, rects[found]);
        // found lies below last, so the removal shifts the union into the new last place. The
        // search then restarts, because the larger rectangle may reach ones already passed over.
        rects[last] = merged;
        rects.RemoveAt(found);
    }
}

void CItemsRenewalRectSettingOptimizer::MergeCheapestPair(CArray<CRect, CRect>& rects) {
    // Costs are 64-bit: five rectangles of a large bitmap add up past 32
    // bits, and the search must always find a pair.
    const int count = rects.GetSize() < 5 ? static_cast<int>(rects.GetSize()) : 5;
    int64_t areas[5] = {};
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        rects[i].NormalizeRect();
        areas[i] = AreaOf(rects[i]);
        total += areas[i];
    }
    int bestI = 0;
    int bestJ = 1;
    int64_t bestCost = INT64_MAX;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            CRect merged;
            merged.UnionRect(rects[i], rects[j]);
            // The area painted if i and j merge. For 10 by 10 squares at x = 0, 10 and 100, total
            // is 300: the first two cost 200 + 300 - 200 = 300, the outer two 1100 + 300 - 200 =
            // 1200.
            const int64_t cost = AreaOf(merged) + total - areas[i] - areas[j];
            if (cost >= bestCost) continue;
            bestCost = cost;
            bestI = i;
            bestJ = j;
        }
    }
    CRect merged;
    merged.UnionRect(rects[bestI], rects[bestJ]);
    // bestJ is above bestI, so removing it first keeps bestI valid.
    rects.RemoveAt(bestJ);
    rects.RemoveAt(bestI);
    rects.Add(merged);
    MergeLast(rects);
}
