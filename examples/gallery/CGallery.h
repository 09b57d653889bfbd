// The gallery's window and item tree: a row of page tabs and scale choices
// at the top, and the page area below, where each page (pages/) has an area
// of its own and only the selected one is shown. The window is scalable:
// the design size is fixed, and choosing a scale resizes the window so that
// the whole picture is stretched by that rate.
#pragma once

#include "CGalleryPage.h"
#include "GalleryItems.h"

#include "host/CItemsWnd.h"

#include <memory>
#include <vector>

class CGalleryTour;

class CGallery {
public:
    static inline const CSize kDesignSize{680, 460};
    static inline const CSize kPageSize{660, 398};

    CGallery();
    ~CGallery();
    CGallery(const CGallery&) = delete;
    CGallery& operator=(const CGallery&) = delete;

    // Makes the top-level window at `topLeft` (screen) with every page.
    bool Create(CPoint topLeft);
    void Destroy();
    CItemsWnd* GetWindow() const { return m_wnd.get(); }
    // Every page's own top-level windows, bottom first.
    std::vector<HWND> GetPageWindows() const;

    void SelectPage(size_t index);
    void SetScale(double rate);
    // The whole tour: every page's steps after its tab, then the scales.
    void AddTourSteps(CGalleryTour& tour);

private:
    void CreateNavigation();
    void CreatePages();

    std::unique_ptr<CItemsWnd> m_wnd;
    CGalleryBox m_base;
    CGalleryBox m_navigation;
    std::unique_ptr<CGalleryLabel> m_title;
    std::vector<std::unique_ptr<CGalleryPressable>> m_tabs;
    std::vector<std::unique_ptr<CGalleryPressable>> m_scales;
    std::vector<std::unique_ptr<CGalleryPage>> m_pages;
    std::vector<std::unique_ptr<CGalleryBox>> m_pageAreas;
};
