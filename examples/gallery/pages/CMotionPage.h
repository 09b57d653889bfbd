// Motion: items fading in and out, a box moving along a path of several
// rectangles with easing, a text whose colour cycles, a scripted sequence
// of fades and moves (its step texts shown beside it), two progress bars
// (one with several bars and a time estimate) and a number scale that zooms
// with the wheel. Each part starts from its own button, so the tour can
// take its screenshots at fixed times in the middle of each animation.
#pragma once

#include "CGalleryPage.h"

class CGalleryBox;
class CGalleryLabel;
class CItemProgressBar;

namespace motion_page {
class CZoomScale;
}  // namespace motion_page

class CMotionPage : public CGalleryPage {
public:
    CString GetTitle() const override { return L"Motion"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildFades(CItem& area);
    void BuildMove(CItem& area);
    void BuildColour(CItem& area);
    void BuildScript(CItem& area);
    void BuildProgress(CItem& area);
    void BuildScale(CItem& area);

    void ToggleFades();
    void StartMove();
    void StartColourCycle();
    void RunScript();
    void AdvanceProgress();
    void ShowEstimate();

    CGalleryBox* m_fadeBoxes[3] = {nullptr, nullptr, nullptr};
    bool m_fadedOut = false;
    CGalleryBox* m_mover = nullptr;
    CGalleryLabel* m_colourText = nullptr;
    CGalleryBox* m_scripted = nullptr;
    CGalleryLabel* m_scriptText = nullptr;
    CItem* m_fadeButton = nullptr;
    CItem* m_moveButton = nullptr;
    CItem* m_colourButton = nullptr;
    CItem* m_scriptButton = nullptr;
    CItem* m_progressButton = nullptr;
    CItemProgressBar* m_simpleBar = nullptr;
    CItemProgressBar* m_multiBar = nullptr;
    CGalleryLabel* m_estimate = nullptr;
    motion_page::CZoomScale* m_scale = nullptr;
    int m_progressStep = 0;
};
