// Lists: a report list of 3,000 rows under a column header (click a column
// to sort, drag a grip to resize, drag a column to move it; the rows'
// columns follow), an icon view whose tiles are reordered by dragging them,
// a free-height list whose selected rows grow, and a list box chosen from
// with the keys. Selection by mouse, Shift, Ctrl and keys; elements glide
// to their new places.
#pragma once

#include "CGalleryPage.h"

#include <vector>

class CGalleryLabel;
class CItemListBox;

namespace lists_page {
class CReportList;
class CIconList;
class CFreeList;
struct CRecord;
}  // namespace lists_page

class CListsPage : public CGalleryPage {
public:
    CListsPage();
    ~CListsPage() override;

    CString GetTitle() const override { return L"Lists"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildReport(CItem& root);
    void BuildIcons(CItem& root);
    void BuildFreeHeight(CItem& root);
    void BuildListBox(CItem& root);
    void ShowState();

    std::vector<lists_page::CRecord> m_records;
    lists_page::CReportList* m_report = nullptr;
    lists_page::CIconList* m_icons = nullptr;
    lists_page::CFreeList* m_free = nullptr;
    CItemListBox* m_listBox = nullptr;
    CGalleryLabel* m_state = nullptr;
};
