/*
 * Lays out the hover, press and drag samples and keeps pointers to the items that later code
 * touches. A click on the second button goes through its callback to Count(), which rewrites the
 * counter label. The tour steps use the same pointers, but only when they run, so Build() must
 * have run by then.
 */
#include "pages/CInputPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

namespace {

constexpr COLORREF kCaption = CGalleryLabel::kCaptionColour;

}  // namespace

void CInputPage::Build(CItem& area) {
    AddCaption(area, CRect(20, 16, 400, 34), L"hover, press and release");
    m_hover = &Add<CGalleryPressable>(area, CRect(20, 40, 160, 80), L"Hover me", RGB(70, 170, 90), nullptr);
    m_press = &Add<CGalleryPressable>(area, CRect(180, 40, 320, 80), L"Press me", RGB(60, 120, 220),
                                      [this] { Count(); });
    m_counter = &Add<CGalleryLabel>(area, CRect(340, 40, 640, 80), L"no clicks yet",
                                    CGalleryLabel::Font(L"DejaVu Sans", 15), kCaption,
                                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    AddCaption(area, CRect(20, 104, 400, 122), L"drag the box inside the field");
    auto& field = Add<CGalleryBox>(area, CRect(20, 128, 640, 380), RGB(236, 240, 236), RGB(150, 170, 150));
    m_dragged = &Add<CGalleryDragBox>(field, CRect(30, 30, 120, 100), RGB(240, 170, 40));
}

void CInputPage::Count() {
    ++m_clicks;
    CString text;
    text.Format(L"%d click%s", m_clicks, m_clicks == 1 ? L"" : L"s");
    m_counter->SetText(text);
}

void CInputPage::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("input-hover", [this](CGalleryTour& t) { t.MoveTo(*m_hover); });
    tour.AddStep("input-pressed", [this](CGalleryTour& t) { t.Press(*m_press); });
    tour.AddStep("input-clicked", [this](CGalleryTour& t) { t.Release(*m_press); });
    // Rects are in parent coordinates: the box starts at (30, 30) in a 620 by 252 field, so this
    // move to (330, 120) keeps it wholly inside.
    tour.AddStep("input-dragged", [this](CGalleryTour& t) { t.DragBy(*m_dragged, CSize(300, 90)); });
}
