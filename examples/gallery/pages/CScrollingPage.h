// Scrolling and layout: a horizontal and a vertical slider with their
// values, a scroll bar, a scroll view over a map of 2,400 coloured cells
// (wheel, thumb drags, keys, and a rubber band that selects the cells it
// spans), a splitter between two panes whose content follows it (synced
// rectangles, rearranged children), and a box that starts an OLE drag once
// the pointer has moved 4 pixels and drops onto a target that shows what it
// got.
#pragma once

#include "CGalleryPage.h"

class CGalleryLabel;
class CGallerySlider;
class CItemScrollBar;

namespace scrolling_page {
class CCellView;
class CDragSource;
class CDropTarget;
}  // namespace scrolling_page

class CScrollingPage : public CGalleryPage {
public:
    CScrollingPage();
    ~CScrollingPage() override;

    CString GetTitle() const override { return L"Scrolling"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildSliders(CItem& root);
    void BuildScrollBar(CItem& root);
    void BuildScrollView(CItem& root);
    void BuildSplitter(CItem& root);
    void BuildDragAndDrop(CItem& root);
    void ShowValues();

    CGallerySlider* m_horizontal = nullptr;
    CGallerySlider* m_vertical = nullptr;
    CItemScrollBar* m_scrollBar = nullptr;
    CGalleryLabel* m_sliderValues = nullptr;
    CGalleryLabel* m_scrollBarValue = nullptr;
    scrolling_page::CCellView* m_view = nullptr;
    CGalleryLabel* m_viewState = nullptr;
    CItem* m_splitThumb = nullptr;
    scrolling_page::CDragSource* m_dragSource = nullptr;
    scrolling_page::CDropTarget* m_dropTarget = nullptr;
    CGalleryLabel* m_dropLabel = nullptr;
};
