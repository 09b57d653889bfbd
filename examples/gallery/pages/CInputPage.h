// Input: hover and pressed looks from the item's mouse events, a counter of
// clicks, and a box dragged with the mouse inside a field.
#pragma once

#include "CGalleryPage.h"

class CGalleryDragBox;
class CGalleryLabel;
class CGalleryPressable;

class CInputPage : public CGalleryPage {
public:
    CString GetTitle() const override { return L"Input"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void Count();

    CGalleryPressable* m_hover = nullptr;
    CGalleryPressable* m_press = nullptr;
    CGalleryLabel* m_counter = nullptr;
    CGalleryDragBox* m_dragged = nullptr;
    int m_clicks = 0;
};
