// CItemListViewFreeHeight: a list view whose elements are full-width rows of
// their own heights, stacked from the top without gaps. Each element keeps
// its top and height in a CIIElement; a height change moves the later rows.
//
// Tops are summed in 64 bits from heights clamped to [0, kMaxCoordinate],
// so no run of heights can wrap them; a reorder recomputes the tops from
// the first moved row, and the row under a point is found by halving over
// the stored tops (which stay ordered while rows are still sliding).
#pragma once

#include "controls/CItemListViewBase.h"

class CItemListViewFreeHeight : public CItemListViewBase {
    ITEMS_ITEM_CLASS_NAMES(CItemListViewFreeHeight, CItemListViewBase)
public:
    // On every element once a position update has reached it.
    class CIIElement : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIElement)
    public:
        // Takes the item's height.
        explicit CIIElement(CItem* item);
        bool HearsRectChanges() const override { return !IsOfExactClass<CIIElement>(); }

        long long m_top = 0;
        int m_height;
    };

    CItemListViewFreeHeight() = default;
    ~CItemListViewFreeHeight() override;

    // Negative heights count as 0. Nothing for an index without element or
    // an element no position update has reached yet.
    void SetElementHeight(int index, int height);
    // Heights of the elements from `first` on, in one update and one layout
    // (setting them one at a time costs a pass over the later rows each).
    void SetElementHeights(int first, const CArray<int, int>& heights);
    bool GetElementTopAndHeight(int index, int& top, int& height) const;
    // The row holding pt (list view coordinates) vertically; -1 when none.
    int GetNearElement(const CPoint& pt) const;
    // The same for a y in map coordinates.
    int GetElementAtMapY(long long y) const;

    void OnCreateEnd() override;
    void OnListViewElementsCreated(const CItemPtrArray& elements) override;
    void OnGroupManagerReleaseElement(int first, int count) override;
    void OnGroupManagerElementOrderChanged(int insertPos, const CUIntArray& moved, const CRRange<int>& range,
                                           const CUIntArray& order) override;
    CSize CalcNeedMapSize() override;
    void CalcElementArrange(CArray<CRect, CRect>& rects, int first) const override;
    void OnDrawListViewElement(CItem*, CRDib*, const CRect&, const CRect&) override {}

private:
    CIIElement* GetIIElement(int index) const;
    void UpdateElementPosition(int index);
    // The element's module, made on first use; null without the element.
    CIIElement* TakeIIElement(int index);
    // Where row index starts: the bottom of the row before it.
    long long GetTopOf(int index) const;
    static int ClampHeight(long long height);
    static int ClampCoordinate(long long value);
    long long GetBottom() const;
};
