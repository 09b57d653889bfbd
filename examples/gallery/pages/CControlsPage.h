// Controls: the ready-made button, text box and check box with the button,
// group and focus modules behind them. A row of buttons (one repeats while
// held) reports into a text box; check boxes and radio buttons change how
// that text box shows its text; a group of tiles is selected with the mouse
// and the arrow keys; Tab moves the focus through all of it.
#pragma once

#include "CGalleryPage.h"

class CGalleryLabel;
class CItemTextBox;

namespace controls_page {
class CButton;
class CCheckBox;
class CTileGroup;
class CTile;
}  // namespace controls_page

class CControlsPage : public CGalleryPage {
public:
    CControlsPage();
    ~CControlsPage() override;

    CString GetTitle() const override { return L"Controls"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildButtons(CItem& root);
    void BuildCheckBoxes(CItem& root);
    void BuildRadioGroup(CItem& root);
    void BuildTiles(CItem& root);
    void AddButtonSteps(CGalleryTour& tour);
    void AddCheckSteps(CGalleryTour& tour);
    void AddTileSteps(CGalleryTour& tour);
    void AddTabSteps(CGalleryTour& tour);

    void ShowCounts();
    void ApplyTextStyle();
    void ShowTileSelection();

    controls_page::CButton* m_clickButton = nullptr;
    controls_page::CButton* m_repeatButton = nullptr;
    controls_page::CButton* m_resetButton = nullptr;
    CItemTextBox* m_counts = nullptr;
    controls_page::CCheckBox* m_bold = nullptr;
    controls_page::CCheckBox* m_italic = nullptr;
    controls_page::CCheckBox* m_underline = nullptr;
    controls_page::CCheckBox* m_alignments[3] = {nullptr, nullptr, nullptr};
    controls_page::CTileGroup* m_tiles = nullptr;
    controls_page::CTile* m_tileItems[12] = {};
    CGalleryLabel* m_tileSelection = nullptr;
    int m_clicks = 0;
    int m_repeats = 0;
};
