// Forms: labels edited in place with the system's edit control (one by a
// click, one by a double click that takes digits only, three at most), a
// box resized by its borders and moved by its title band, and native edit
// windows that follow the map of a scroll view, and two combo boxes: one
// chosen from its list, one that also takes typed text; a caption and
// sizing borders made of items that move and size the gallery's own
// window; and a floating window of its own with a title strip.
#pragma once

#include "CGalleryPage.h"

#include <memory>
#include <vector>

class CGalleryBox;
class CGalleryLabel;
class CGalleryPressable;
class CItemsFloatingWnd;
#include <afxwin.h>


namespace forms_page {
class CEditedField;
class CGalleryComboBox;
class CRowsView;
class CResizableBox;
}  // namespace forms_page

class CFormsPage : public CGalleryPage {
public:
    CFormsPage();
    ~CFormsPage() override;

    CString GetTitle() const override { return L"Forms"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;
    std::vector<HWND> GetOwnWindows() const override;

private:
    void BuildEditedFields(CItem& root);
    void BuildComboBoxes(CItem& root);
    void BuildResizable(CItem& root);
    void BuildWindowFrame(CItem& root);
    void BuildNativeRows(CItem& root);
    void BuildFloatingWindow();
    void ShowFloatingWindow();
    void Report(const CString& what);

    forms_page::CEditedField* m_name = nullptr;
    forms_page::CEditedField* m_age = nullptr;
    forms_page::CEditedField* m_city = nullptr;
    CGalleryLabel* m_status = nullptr;
    forms_page::CGalleryComboBox* m_colour = nullptr;
    forms_page::CGalleryComboBox* m_fruit = nullptr;
    forms_page::CResizableBox* m_resizable = nullptr;
    forms_page::CRowsView* m_rowsView = nullptr;
    std::vector<HWND> m_nativeEdits;
    CFont m_nativeFont;
    CGalleryPressable* m_showFloating = nullptr;
    std::unique_ptr<CItemsFloatingWnd> m_floating;
    // The base items of the floating window's title strip and main window.
    std::unique_ptr<CGalleryBox> m_floatingTitle;
    std::unique_ptr<CGalleryBox> m_floatingBody;
    CGalleryPressable* m_floatingClose = nullptr;
    CGalleryPressable* m_floatingTitleToggle = nullptr;
};
