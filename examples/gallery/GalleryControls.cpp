/*
 * Gives the framework's sliders, scroll bars and scroll views flat coloured boxes as parts, by
 * overriding the hooks that make or draw them. Position changes go to the base class first and
 * then to an optional callback.
 */
#include "GalleryControls.h"

#include "GalleryItems.h"

#include "platform/CRDibTools.h"

namespace {

constexpr COLORREF kTrack = RGB(214, 220, 232);
constexpr COLORREF kTrackLow = RGB(92, 132, 210);
constexpr COLORREF kThumb = RGB(52, 70, 110);
constexpr COLORREF kButton = RGB(190, 198, 214);
constexpr COLORREF kFrame = RGB(170, 178, 196);

}  // namespace

CItem* CGallerySlider::NewThumb() {
    return new CGalleryBox(kThumb);
}

void CGallerySlider::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    // The track is filled before the base class draws, so that it lies underneath.
    CRDibTools::DrawBoxFill(dib, itemRect, kTrack, GetColorDepth_f(), clip);
    CItemSlider::OnDraw(dib, itemRect, clip);
}

void CGallerySlider::OnDrawLowArea(CRDib* dib, const CPoint& origin, const CRect&, const CRect& lowArea) {
    CRect low = lowArea;
    low.OffsetRect(origin);
    CRect clip;
    // No clip is handed in, so the low area is cut to the slider's own rectangle; an empty overlap
    // draws nothing.
    if (clip.IntersectRect(low, CRect(origin, GetSize()))) CRDibTools::DrawBoxFill(dib, low, kTrackLow, 1.0f, clip);
}

void CGallerySlider::OnSliderPositionChanged(bool byUser) {
    CItemSlider::OnSliderPositionChanged(byUser);
    // Called for changes by the user and by the program alike.
    if (m_onChange) m_onChange();
}

CItem* CGalleryScrollBar::NewScrollButton(ESCROLLBUTTONKIND) {
    return new CGalleryBox(kButton, kFrame);
}

void CGalleryScrollBar::OnScrollBarPositionChanged(bool byUser) {
    CItemScrollBar::OnScrollBarPositionChanged(byUser);
    if (m_onChange) m_onChange();
}

CItem* CGalleryScrollView::NewRightBottomItem() {
    return new CGalleryBox(kTrack);
}
