// The gallery's looks for the framework's scrolling controls, shared by the
// pages that show them:
//   CGallerySlider      a slider on a track filled up to its thumb, that
//                       calls back when its position changes
//   CGalleryScrollBar   a scroll bar of such a slider between two buttons
//   CGalleryScrollView  a scroll view with those bars and a plain corner
#pragma once

#include "controls/CItemScrollBar.h"
#include "controls/CItemScrollView.h"
#include "controls/CItemSlider.h"

#include <functional>

class CGallerySlider : public CItemSlider {
public:
    using Action = std::function<void()>;
    void SetOnChange(Action onChange) { m_onChange = std::move(onChange); }

    CItem* NewThumb() override;
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnDrawLowArea(CRDib* dib, const CPoint& origin, const CRect&, const CRect& lowArea) override;
    void OnSliderPositionChanged(bool byUser) override;

private:
    Action m_onChange;
};

class CGalleryScrollBar : public CItemScrollBar {
public:
    using Action = std::function<void()>;
    void SetOnChange(Action onChange) { m_onChange = std::move(onChange); }

    CItemSlider* NewSlider() override { return new CGallerySlider; }
    CItem* NewScrollButton(ESCROLLBUTTONKIND) override;
    void OnScrollBarPositionChanged(bool byUser) override;

private:
    Action m_onChange;
};

class CGalleryScrollView : public CItemScrollView {
public:
    CItemScrollBar* NewScrollBar(VHMODE) override { return new CGalleryScrollBar; }
    CItem* NewRightBottomItem() override;
};
