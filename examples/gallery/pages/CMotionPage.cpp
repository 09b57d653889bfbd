#include "pages/CMotionPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

#include "animation/CIIFadeScript.h"
#include "animation/CIIMoveScript.h"
#include "animation/CIITextColorAnime.h"
#include "controls/CItemProgressBar.h"
#include "modules/CIINumberRectView.h"

#include <cmath>

namespace {

constexpr COLORREF kCaption = CGalleryLabel::kCaptionColour;
constexpr COLORREF kButton = RGB(70, 120, 190);
constexpr COLORREF kPanel = RGB(250, 250, 252);
constexpr COLORREF kPanelFrame = RGB(196, 200, 214);

// Each part's place: a caption, then its items below.
const CRect kFadeArea(10, 22, 320, 112);
const CRect kMoveArea(340, 22, 650, 112);
const CRect kScriptArea(10, 146, 430, 236);
const CRect kColourArea(440, 146, 650, 186);
const CRect kProgressArea(10, 270, 650, 330);
const CRect kScaleArea(10, 354, 650, 390);

}  // namespace

namespace motion_page {

// The number scale: the wheel zooms it, the scale grows or shrinks with it.
// Wheel turns go to the item with the keyboard focus: a click gives it.
class CZoomScale : public CItem {
public:
    CZoomScale() { SetFocusRight(true); }
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override {
        CItem::OnMouseWheel(flags, delta, point);
        CIINumberRectView* view = CIINumberRectView::GetModule(this);
        if (!view) return false;
        view->SetZoom(view->GetZoom() * std::pow(1.25, delta / 120.0));  // a quarter per notch
        return true;
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CItem::OnDraw(dib, itemRect, clip);  // the module's ticks, then the frame
    }
};

}  // namespace motion_page

using motion_page::CZoomScale;

void CMotionPage::Build(CItem& area) {
    BuildFades(area);
    BuildMove(area);
    BuildScript(area);
    BuildColour(area);
    BuildProgress(area);
    BuildScale(area);
}

void CMotionPage::BuildFades(CItem& area) {
    AddCaption(area, CRect(kFadeArea.left, 2, kFadeArea.right, 20), L"fade in and out");
    m_fadeButton = &Add<CGalleryPressable>(area, CRect(kFadeArea.TopLeft(), CSize(70, 28)), L"Fade", kButton,
                                           [this] { ToggleFades(); });
    const COLORREF fills[] = {RGB(220, 80, 80), RGB(80, 170, 90), RGB(80, 110, 210)};
    for (int i = 0; i < 3; ++i) {
        const CRect rect(kFadeArea.left + 90 + i * 74, kFadeArea.top, kFadeArea.left + 150 + i * 74,
                         kFadeArea.top + 60);
        m_fadeBoxes[i] = &Add<CGalleryBox>(area, rect, fills[i], RGB(40, 40, 40));
    }
    m_fadeBoxes[1]->SetVisible(false);  // comes in while the others go
}

void CMotionPage::BuildMove(CItem& area) {
    AddCaption(area, CRect(kMoveArea.left, 2, kMoveArea.right, 20), L"move along a path, easing");
    m_moveButton = &Add<CGalleryPressable>(area, CRect(kMoveArea.TopLeft(), CSize(70, 28)), L"Move", kButton,
                                           [this] { StartMove(); });
    auto& track = Add<CGalleryBox>(area, CRect(kMoveArea.left + 80, kMoveArea.top, kMoveArea.right, kMoveArea.bottom),
                                   kPanel, kPanelFrame);
    m_mover = &Add<CGalleryBox>(track, CRect(4, 4, 34, 34), RGB(230, 150, 40), RGB(120, 70, 10));
}

void CMotionPage::BuildScript(CItem& area) {
    AddCaption(area, CRect(kScriptArea.left, kScriptArea.top - 20, kScriptArea.right, kScriptArea.top - 2),
               L"a script of fades and moves");
    m_scriptButton = &Add<CGalleryPressable>(area, CRect(kScriptArea.TopLeft(), CSize(70, 28)), L"Script",
                                             kButton, [this] { RunScript(); });
    auto& stage = Add<CGalleryBox>(area, CRect(kScriptArea.left, kScriptArea.top + 34, kScriptArea.left + 150,
                                               kScriptArea.bottom),
                                   kPanel, kPanelFrame);
    m_scripted = &Add<CGalleryBox>(stage, CRect(6, 6, 36, 36), RGB(150, 80, 200), RGB(70, 30, 100));
    m_scriptText = &Add<CGalleryLabel>(area, CRect(kScriptArea.left + 160, kScriptArea.top, kScriptArea.right,
                                                   kScriptArea.bottom),
                                       L"press Script", CGalleryLabel::Font(L"DejaVu Sans Mono", 11), kCaption, DT_LEFT);
}

void CMotionPage::BuildColour(CItem& area) {
    AddCaption(area, CRect(kColourArea.left, kColourArea.top - 20, kColourArea.right, kColourArea.top - 2),
               L"a text whose colour cycles");
    m_colourButton = &Add<CGalleryPressable>(area, CRect(kColourArea.TopLeft(), CSize(70, 28)), L"Colour",
                                             kButton, [this] { StartColourCycle(); });
    // The label draws in its item's text colour, which the animation changes.
    m_colourText = &Add<CGalleryLabel>(area, CRect(kColourArea.left + 80, kColourArea.top, kColourArea.right,
                                                   kColourArea.bottom),
                                       L"cycling colours", CGalleryLabel::Font(L"DejaVu Sans", 14, FW_BOLD),
                                       CLR_INVALID, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    m_colourText->SetTextColor(RGB(200, 40, 40));
}

void CMotionPage::BuildProgress(CItem& area) {
    AddCaption(area, CRect(kProgressArea.left, kProgressArea.top - 20, kProgressArea.right, kProgressArea.top - 2),
               L"progress bars: one bar, three bars with a time estimate");
    m_progressButton = &Add<CGalleryPressable>(area, CRect(kProgressArea.TopLeft(), CSize(70, 28)), L"Progress",
                                               kButton, [this] { AdvanceProgress(); });
    const int left = kProgressArea.left + 80;
    m_simpleBar = &Add<CItemProgressBar>(area, CRect(left, kProgressArea.top, left + 260, kProgressArea.top + 20));
    m_simpleBar->SetBarBackColor(RGB(225, 228, 236), false);
    m_multiBar = &Add<CItemProgressBar>(area, CRect(left, kProgressArea.top + 30, left + 260, kProgressArea.top + 50));
    m_multiBar->SetBarBackColor(RGB(225, 228, 236), false);
    m_multiBar->SetRange(0, 300);
    m_multiBar->AddBar();
    m_multiBar->AddBar();
    m_multiBar->SetBarColor(RGB(240, 170, 60), false, 1);
    m_multiBar->SetBarColor(RGB(60, 170, 90), false, 2);
    m_estimate = &Add<CGalleryLabel>(area, CRect(left + 270, kProgressArea.top, kProgressArea.right,
                                                 kProgressArea.bottom),
                                     L"", CGalleryLabel::CaptionFont(), kCaption, DT_LEFT | DT_WORDBREAK);
    ShowEstimate();
}

void CMotionPage::BuildScale(CItem& area) {
    AddCaption(area, CRect(kScaleArea.left, kScaleArea.top - 20, kScaleArea.right, kScaleArea.top - 2),
               L"a number scale: click it, then the wheel zooms it");
    auto& window = Add<CGalleryBox>(area, kScaleArea, kPanel, kPanelFrame);
    m_scale = &Add<CZoomScale>(window, CRect(10, 2, 20, kScaleArea.Height() - 2));
    CIINumberRectView* view = CIINumberRectView::CreateModule(m_scale);
    view->SetNumberRect(CRNumberRect(0, 200));
    view->SetZoom(3.0);
}

void CMotionPage::ToggleFades() {
    m_fadedOut = !m_fadedOut;
    for (int i = 0; i < 3; ++i) {
        const bool in = (i == 1) == m_fadedOut;
        if (in)
            m_fadeBoxes[i]->FadeIn(1000);
        else
            m_fadeBoxes[i]->FadeOut(1000, false);
    }
}

void CMotionPage::StartMove() {
    const CRect start(4, 4, 34, 34);
    m_mover->SetRect(start);
    CArray<CRect, CRect> path;
    path.Add(CRect(170, 4, 200, 34));
    path.Add(CRect(170, 52, 226, 84));
    path.Add(CRect(60, 52, 90, 84));
    path.Add(start);
    m_mover->Move(1600, path, 2.0);
}

void CMotionPage::StartColourCycle() {
    CArray<DWORD, DWORD> colours;
    for (COLORREF colour : {RGB(200, 40, 40), RGB(40, 160, 60), RGB(40, 70, 210), RGB(200, 40, 40)})
        colours.Add(colour);
    CIITextColorAnime::CreateModule(m_colourText)->Change(3000, colours, 1.0);
}

void CMotionPage::RunScript() {
    CIIMoveScript::CMoves moves;
    moves.Add(CIIMoveScript::CMove(0, CRect(110, 6, 140, 36), 400, 2.0f));
    moves.Add(CIIMoveScript::CMove(500, CRect(110, 46, 140, 76), 300, 1.0f));
    moves.Add(CIIMoveScript::CMove(400, CRect(6, 6, 36, 36), 500, 0.5f));
    CIIMoveScript::Move(m_scripted, moves);
    CIIFadeScript::CFades fades;
    fades.Add(CIIFadeScript::CFade(400, CIIFadeScript::FADE_OUT, 300));
    fades.Add(CIIFadeScript::CFade(500, CIIFadeScript::FADE_IN, 300));
    CIIFadeScript::Fade(m_scripted, fades);

    // The messages the two scripts carry, as they travel.
    CString text = L"move script:\n";
    for (INT_PTR i = 0; i < moves.GetSize(); ++i) {
        CString line;
        line.Format(L"+%4d ms  %s\n", moves[i].nDelay,
                    CIIMoveScript::FormatStep(moves[i].rc, double(moves[i].fEase)).GetString());
        text += line;
    }
    text += L"fade script:\n";
    for (INT_PTR i = 0; i < fades.GetSize(); ++i) {
        CString line;
        line.Format(L"+%4d ms  %s\n", fades[i].nDelay, CIIFadeScript::FormatStep(fades[i].nKind, fades[i].nTime).GetString());
        text += line;
    }
    m_scriptText->SetText(text);
}

void CMotionPage::AdvanceProgress() {
    m_progressStep = (m_progressStep + 1) % 5;
    m_simpleBar->SetPos(m_progressStep * 25, false, 0);
    m_multiBar->SetPos(m_progressStep * 60, false, 0);
    m_multiBar->SetPos(m_progressStep * 40, false, 1);
    m_multiBar->SetPos(m_progressStep * 20, false, 2);
    ShowEstimate();
}

void CMotionPage::ShowEstimate() {
    int elapsed = 0, remaining = 0;
    CString text = L"not started";
    if (m_multiBar->GetProgressTime(elapsed, remaining, 0) && remaining != 2147483647)
        text.Format(L"bar 1: %.1f s gone, about %.1f s to go", elapsed / 1000.0, remaining / 1000.0);
    m_estimate->SetText(text);
}

void CMotionPage::AddTourSteps(CGalleryTour& tour) {
    // Screenshots at fixed virtual times inside the animations.
    tour.AddStep("motion-fading", [this](CGalleryTour& t) { t.Click(*m_fadeButton); }, 400);
    tour.AddStep("motion-faded", [](CGalleryTour&) {}, 800);
    tour.AddStep("motion-moving", [this](CGalleryTour& t) { t.Click(*m_moveButton); }, 700);
    tour.AddStep("motion-colour-cycling", [this](CGalleryTour& t) { t.Click(*m_colourButton); }, 1200);
    tour.AddStep("motion-script-running", [this](CGalleryTour& t) { t.Click(*m_scriptButton); }, 650);
    tour.AddStep("motion-script-done", [](CGalleryTour&) {}, 1600);
    tour.AddStep("motion-progress-gliding", [this](CGalleryTour& t) { t.Click(*m_progressButton); }, 500);
    tour.AddStep("motion-progress-estimate", [this](CGalleryTour& t) { t.Click(*m_progressButton); }, 1200);
    tour.AddStep("motion-scale-zoomed-in", [this](CGalleryTour& t) {
        t.Click(*m_scale, 0.05);
        t.Wheel(*m_scale, 120, 0.05);
    });
    tour.AddStep("motion-scale-zoomed-out", [this](CGalleryTour& t) { t.Wheel(*m_scale, -240, 0.05); });
}
