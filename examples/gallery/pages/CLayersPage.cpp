/*
 * Shows two ways for an item to leave the normal order of the tree: a popup toggled by a button
 * and a modal panel with its own loop. Build() creates both hidden, and the button callbacks drive
 * them afterwards. Opening the panel blocks in RunModal() until the Close button's callback ends
 * the loop, and the result then goes into a label.
 */
#include "pages/CLayersPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

#include "platform/CRDibTools.h"

namespace {

constexpr COLORREF kCaption = CGalleryLabel::kCaptionColour;
constexpr int kModalResult = 1;

// The modal item dims everything behind it while it runs: the whole
// window is repainted when the loop starts and when it ends.
class CModalPanel : public CGalleryBox {
public:
    CModalPanel() : CGalleryBox(RGB(255, 255, 255), RGB(52, 58, 70)) {}
    void OnDrawModalItemBegin(CRDib* dib, const CRect& area) override {
        // The area serves as both the rectangle to fill and the clip, so black at 0.35 opacity
        // covers all of it.
        CRDibTools::DrawBoxFill(dib, area, RGB(0, 0, 0), 0.35f, area);
    }
    void OnModalItem() override { UpdateRoot(); }
    void OnEndModalItem(int) override { UpdateRoot(); }

private:
    // Climbs the parent links to the topmost item, because repainting the panel alone would leave
    // the dimming outside its own rect out of date.
    void UpdateRoot() {
        CItem* root = this;
        while (root->GetParentItem()) root = root->GetParentItem();
        root->UpdateItem(false);
    }
};

}  // namespace

void CLayersPage::Build(CItem& area) {
    BuildPopup(area);
    BuildModal(area);
}

void CLayersPage::BuildPopup(CItem& area) {
    AddCaption(area, CRect(20, 16, 300, 34), L"a popup leaves its parent");
    auto& parent = Add<CGalleryBox>(area, CRect(20, 40, 260, 140), RGB(236, 236, 246), RGB(120, 120, 170));
    m_popupToggle = &Add<CGalleryPressable>(parent, CRect(20, 30, 160, 70), L"Show popup", RGB(150, 80, 200),
                                            [this] { TogglePopup(); });
    // The parent is 240 by 100, so this popup reaches 160 past its right edge and 80 below it;
    // without SetPopup() that part would be clipped.
    m_popup = &Add<CGalleryBox>(parent, CRect(140, 60, 400, 180), RGB(255, 250, 210), RGB(170, 150, 60));
    Add<CGalleryLabel>(*m_popup, CRect(10, 8, 250, 112),
                       L"A popup item is drawn above the whole tree and is not clipped by its parent.",
                       CGalleryLabel::Font(L"DejaVu Sans", 13), kCaption, DT_LEFT | DT_WORDBREAK);
    m_popup->SetPopup(true);
    m_popup->SetVisible(false);
}

void CLayersPage::BuildModal(CItem& area) {
    AddCaption(area, CRect(20, 250, 300, 268), L"a modal item runs its own loop");
    m_modalOpen = &Add<CGalleryPressable>(area, CRect(20, 276, 160, 316), L"Open modal", RGB(220, 60, 60),
                                          [this] { RunModal(); });
    m_modalResult = &Add<CGalleryLabel>(area, CRect(180, 276, 560, 316), L"not opened yet",
                                        CGalleryLabel::Font(L"DejaVu Sans", 14), kCaption,
                                        DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    // The header holds this as a plain CItem pointer, which lets the panel's class stay private to
    // this file.
    m_modal = &Add<CModalPanel>(area, CRect(180, 90, 480, 250));
    Add<CGalleryLabel>(*m_modal, CRect(16, 14, 284, 90),
                       L"Only this item takes the mouse until it is closed.",
                       CGalleryLabel::Font(L"DejaVu Sans", 15), kCaption, DT_LEFT | DT_WORDBREAK);
    m_modalClose = &Add<CGalleryPressable>(*m_modal, CRect(84, 104, 216, 140), L"Close", RGB(60, 120, 220),
                                           [this] { m_modal->EndModalItem(kModalResult); });
    m_modal->SetVisible(false);
}

void CLayersPage::TogglePopup() {
    const bool show = !m_popup->IsVisible();
    m_popup->SetVisible(show);
    m_popupToggle->SetText(show ? L"Hide popup" : L"Show popup");
}

// Runs inside the Open button's click callback and does not return until the loop ends. Closing
// with the button passes kModalResult, so the label then reads "the modal item returned 1".
void CLayersPage::RunModal() {
    const int result = m_modal->DoModalItem();
    // The loop may have ended with the window: the items are gone then.
    if (!m_modal->IsCreated()) return;
    m_modal->SetVisible(false);
    CString text;
    text.Format(L"the modal item returned %d", result);
    m_modalResult->SetText(text);
}

void CLayersPage::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("layers-popup", [this](CGalleryTour& t) { t.Click(*m_popupToggle); });
    // Clicks the same toggle a second time, so these two steps must stay a pair and in order to
    // leave the popup hidden before the modal steps.
    tour.AddStep("layers-popup-hidden", [this](CGalleryTour& t) { t.Click(*m_popupToggle); });
    tour.AddStep("layers-modal", [this](CGalleryTour& t) { t.Click(*m_modalOpen); });
    tour.AddStep("layers-modal-closed", [this](CGalleryTour& t) { t.Click(*m_modalClose); });
}
