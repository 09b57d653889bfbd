#include "pages/CItemsPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

namespace {

struct NamedColour {
    COLORREF colour;
    const wchar_t* name;
};
constexpr NamedColour kColours[] = {{RGB(220, 60, 60), L"red"},     {RGB(240, 170, 40), L"amber"},
                                    {RGB(70, 170, 90), L"green"},   {RGB(60, 120, 220), L"blue"},
                                    {RGB(150, 80, 200), L"violet"}, {RGB(90, 90, 100), L"slate"}};

}  // namespace

void CItemsPage::Build(CItem& area) {
    BuildColourRow(area);
    BuildNested(area);
    BuildDepths(area);
}

void CItemsPage::BuildColourRow(CItem& area) {
    constexpr int kSide = 80;
    constexpr int kGap = 24;
    int left = 20;
    for (const NamedColour& c : kColours) {
        Add<CGalleryBox>(area, CRect(left, 20, left + kSide, 20 + kSide), c.colour);
        AddCaption(area, CRect(left, 104, left + kSide, 122), c.name, DT_CENTER | DT_SINGLELINE);
        // The colours start at 20, 124, 228 and so on; the sixth ends at 620, so a seventh at this
        // size would reach 724, past the 640 the other rows keep to.
        left += kSide + kGap;
    }
}

// A parent clips its children: the right one sticks out and is cut off.
void CItemsPage::BuildNested(CItem& area) {
    AddCaption(area, CRect(20, 150, 300, 168), L"children inside a parent");
    auto& parent = Add<CGalleryBox>(area, CRect(20, 175, 300, 375), RGB(225, 232, 245), RGB(60, 120, 220));
    Add<CGalleryBox>(parent, CRect(20, 20, 120, 90), RGB(60, 120, 220));
    Add<CGalleryBox>(parent, CRect(70, 60, 190, 150), RGB(240, 170, 40), RGB(120, 80, 10));
    // The parent is 280 wide and 200 high, so of this 140 wide box the right 60 are cut off, while
    // its bottom at 180 still fits.
    auto& outside = Add<CGalleryBox>(parent, CRect(200, 100, 340, 180), RGB(70, 170, 90));
    Add<CGalleryBox>(outside, CRect(10, 10, 40, 40), RGB(255, 255, 255));
}

// Colour depth from 128 (opaque) down, over a striped ground.
void CItemsPage::BuildDepths(CItem& area) {
    AddCaption(area, CRect(340, 150, 640, 168), L"colour depths 128, 96, 64, 32");
    // The stripes are added before the boxes so that they lie beneath and show through.
    for (int stripe = 0; stripe < 5; ++stripe) {
        const int top = 175 + stripe * 40;
        Add<CGalleryBox>(area, CRect(340, top, 640, top + 20), RGB(40, 40, 40));
    }
    constexpr int kDepths[] = {128, 96, 64, 32};
    int left = 350;
    for (int depth : kDepths) {
        auto& box = Add<CGalleryBox>(area, CRect(left, 185, left + 60, 365), RGB(220, 60, 60));
        box.SetColorDepth(depth, false);
        // Each box is 60 wide with a gap of 12; the fourth spans 566 to 626, inside the stripes'
        // right edge at 640.
        left += 72;
    }
}

void CItemsPage::AddTourSteps(CGalleryTour&) {
    // The page's picture is the tab's own step; nothing here reacts to input.
}
