// Popup and modal items: a popup that is not clipped by its parent, and a
// modal item that runs its own message loop until it is closed.
#pragma once

#include "CGalleryPage.h"

class CGalleryBox;
class CGalleryLabel;
class CGalleryPressable;

class CLayersPage : public CGalleryPage {
public:
    CString GetTitle() const override { return L"Layers"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildPopup(CItem& area);
    void BuildModal(CItem& area);
    void TogglePopup();
    void RunModal();

    CGalleryPressable* m_popupToggle = nullptr;
    CGalleryBox* m_popup = nullptr;
    CGalleryPressable* m_modalOpen = nullptr;
    CItem* m_modal = nullptr;
    CGalleryPressable* m_modalClose = nullptr;
    CGalleryLabel* m_modalResult = nullptr;
};
