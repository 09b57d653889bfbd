// CIINumberRectView: the hook module that turns its item into a horizontal
// scale of a range of numbers (a time line, say): numbers map to pixel
// columns by a zoom (pixels per unit), the item is made exactly as wide as
// the range, and a tick mark stands at every multiple of the draw step.
// Applications place their own items with the conversions. The range may
// run backwards (the upper bound below the lower): numbers then fall from
// left to right, and the ticks are listed from the smaller number up.
//
// The zoom is always a finite number above 0 and the draw step at least 1;
// other values are refused. Widths and columns are computed in 64 bits and
// held to the range of int, and ticks closer than a pixel are thinned to
// multiples of the step at least a pixel apart.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRNumberRect.h"

#include <afxcoll.h>

class CIINumberRectView : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIINumberRectView)
public:
    static constexpr COLORREF kTickColor = 0xFA00;

    // Sizes a created item at once.
    explicit CIINumberRectView(CItem* item);
    ~CIINumberRectView() override;

    const CRNumberRect& GetNumberRect() const { return m_numberRect; }
    void SetNumberRect(const CRNumberRect& range);
    double GetZoom() const { return m_zoom; }
    // Refuses zooms that are not finite numbers above 0.
    void SetZoom(double zoom);
    int GetDrawStep() const { return m_drawStep; }
    // Refuses steps below 1.
    void SetDrawStep(int step);

    int Position2PixelPoint(int number) const;
    int PixelPoint2Position(int column) const;
    // The zoom at which the range spans `width` pixels; 0 (no zoom) for a
    // range of one number.
    double GetZoomByPixelWidth(int width) const;
    // The numbers with a tick mark in the columns [first, first + width],
    // ascending, as 32-bit patterns.
    void GetDrawPositions(int firstColumn, int width, CUIntArray& numbers) const;

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;

private:
    int GetPixelWidth() const;
    long long Distance(int number) const;
    void Refresh();

    CRNumberRect m_numberRect{0, 100};
    int m_nearMargin = 0;
    int m_farMargin = 0;
    double m_zoom = 1.0;
    int m_drawStep = 10;
};
