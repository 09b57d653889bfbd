// The column header: a dozen columns (some hidden, one that stays in
// front), resized by their grips and moved by dragging, the context menu
// that switches columns on and off, the chevron menu of the columns that do
// not fit, a tool tip on every column, and the saved state: Save shows the
// string, Restore merges it back into the columns as they are then.
#pragma once

#include "CGalleryPage.h"

class CGalleryLabel;
class CGalleryPressable;

namespace header_page {
class CHeader;
}

class CHeaderPage : public CGalleryPage {
public:
    CString GetTitle() const override { return L"Header"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildHeader(CItem& area);
    void ToggleNarrow();
    void Save();
    void Restore();
    const CItem& Column(const wchar_t* name) const;

    header_page::CHeader* m_header = nullptr;
    CGalleryPressable* m_narrow = nullptr;
    CGalleryPressable* m_save = nullptr;
    CGalleryPressable* m_restore = nullptr;
    CGalleryLabel* m_event = nullptr;
    CGalleryLabel* m_state = nullptr;
    CString m_saved;
};
