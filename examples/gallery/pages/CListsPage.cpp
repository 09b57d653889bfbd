#include "pages/CListsPage.h"

#include "CGalleryTour.h"
#include "GalleryControls.h"
#include "GalleryItems.h"

#include "controls/CItemColumnHeader.h"
#include "controls/CItemListBox.h"
#include "controls/CItemListView.h"
#include "controls/CItemListViewFreeHeight.h"
#include "modules/CIIButton.h"
#include "modules/CIIGroupElement.h"
#include "platform/CPictraTools.h"
#include "platform/CRDib.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

namespace lists_page {

constexpr COLORREF kPageFill = RGB(255, 255, 255);
constexpr COLORREF kListFill = RGB(250, 251, 253);
constexpr COLORREF kListFrame = RGB(170, 178, 196);
constexpr COLORREF kStripe = RGB(240, 243, 249);
constexpr COLORREF kSelected = RGB(196, 214, 246);
constexpr COLORREF kCursor = RGB(60, 100, 190);
constexpr COLORREF kText = RGB(40, 44, 56);
constexpr COLORREF kHeaderFill = RGB(226, 231, 240);
constexpr COLORREF kMarker = RGB(230, 90, 40);
constexpr int kRows = 3000;
constexpr int kTiles = 16;
constexpr int kFreeRows = 40;
constexpr UINT kLeftLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

struct CRecord {
    int number;
    CString name;
    int size;
};

std::vector<CRecord> MakeRecords(int count) {
    static const wchar_t* const syllables[] = {L"ka", L"lo", L"mi", L"ne", L"ru", L"sa", L"to", L"vi"};
    std::vector<CRecord> records;
    records.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        const unsigned hash = static_cast<unsigned>(n) * 2654435761u;
        CString name = CString(syllables[hash >> 29]) + syllables[(hash >> 26) & 7] + syllables[(hash >> 23) & 7];
        name.SetAt(0, static_cast<wchar_t>(towupper(name[0])));
        records.push_back({n + 1, name, (n * 7919) % 9973});
    }
    return records;
}

LOGFONTW TextFont() {
    return CGalleryLabel::Font(L"DejaVu Sans", 12);
}

void DrawText(CRDib* dib, const CString& text, const CRect& rect, const CRect& clip, UINT format = kLeftLine) {
    LOGFONTW font = TextFont();
    CPictraTools::DrawTextW(dib->GetpCDC(), text, rect, &font, kText, format, &clip);
}

// An element that shows whether it is selected and whether it is the
// cursor, and repaints when either changes.
class CSelectableElement : public CItem {
public:
    CSelectableElement() { SetDefaultDrawEnable(false); }
    void OnGroupElementSelectChanged(bool byUser) override {
        CItem::OnGroupElementSelectChanged(byUser);
        UpdateItem(false);
    }
    void OnGroupElementCursorChanged(bool byUser) override {
        CItem::OnGroupElementCursorChanged(byUser);
        UpdateItem(false);
    }

protected:
    void DrawBackground(CRDib* dib, const CRect& rect, const CRect& clip, COLORREF normal) const {
        const CIIGroupElement* element = CIIGroupElement::GetModule(this);
        CRDibTools::DrawBoxFill(dib, rect, element && element->IsSelected() ? kSelected : normal, 1.0f, clip);
    }
    void DrawCursor(CRDib* dib, const CRect& rect, const CRect& clip) const {
        const CIIGroupElement* element = CIIGroupElement::GetModule(this);
        if (element && element->IsCursor()) CRDibMonoAPI::DrawBoxFrame(dib, rect, kCursor, 1.0f, clip);
    }
};

// A list view in the gallery's looks: a filled, framed background behind
// its map, and the gallery's scroll bars.
template <class Base>
class CGalleryList : public Base {
public:
    CItemScrollView* NewScrollView() const override { return new CGalleryScrollView; }
    void OnCreateEnd() override {
        Base::OnCreateEnd();
        CItemScrollView* view = this->GetScrollView();
        if (!view) return;
        // The background is the list view's own; the parts above it draw nothing.
        for (CItem* part : {static_cast<CItem*>(view), view->GetClientCItem(), view->GetMap()})
            if (part) part->SetDefaultDrawEnable(false);
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kListFill, 1.0f, clip);
        CRDibMonoAPI::DrawBoxFrame(dib, itemRect, kListFrame, 1.0f, clip);
    }
    void OnGroupManagerSelectChanged(const CUIntArray& changed, bool byUser) override {
        Base::OnGroupManagerSelectChanged(changed, byUser);
        if (m_onChange) m_onChange();
    }
    void OnGroupManagerCursorChanged(bool byUser) override {
        Base::OnGroupManagerCursorChanged(byUser);
        if (m_onChange) m_onChange();
    }
    void OnGroupManagerElementOrderChanged(int insertPos, const CUIntArray& moved, const CRRange<int>& range,
                                           const CUIntArray& order) override {
        Base::OnGroupManagerElementOrderChanged(insertPos, moved, range, order);
        if (m_onChange) m_onChange();
    }

    std::function<void()> m_onChange;
};

// ---- the report list ------------------------------------------------------------------

class CReportRow : public CSelectableElement {
public:
    const CRecord* m_record = nullptr;

    void OnListViewElementDrawBegin(CRDib* dib, const CRect& rcItem, const CRect& clip) override {
        DrawBackground(dib, rcItem, clip, m_record && m_record->number % 2 ? kStripe : kListFill);
    }
    void OnListViewElementDraw(CRDib* dib, const CRect& rect, const CRect& clip,
                               const CItemListViewColumnInfo& column) override {
        if (!m_record) return;
        CString text;
        if (column.strName == L"number")
            text.Format(L"%d", m_record->number);
        else if (column.strName == L"name")
            text = m_record->name;
        else
            text.Format(L"%d KB", m_record->size);
        CRect inner = rect;
        inner.DeflateRect(4, 0);
        DrawText(dib, text, inner, clip);
    }
    void OnListViewElementDrawEnd(CRDib* dib, const CRect& rcItem, const CRect& clip) override {
        DrawCursor(dib, rcItem, clip);
    }
};

// A header column: a framed face under its title.
class CHeaderColumn : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kHeaderFill, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, itemRect, clip);  // the title, and the frame
    }
};

// The header marks where a dragged column would land.
class CHeader : public CItemColumnHeader {
public:
    void OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CItemColumnHeader::OnDrawAfterChildDraw(dib, itemRect, clip);
        const int insert = GetReplaceInsertIndex();
        if (insert < 0 || !GetColumnsContainer()) return;
        const int x = insert < GetColumnSize() ? GetColumn(ColumnNo2Name(insert))->GetRect().left
                                               : GetColumnsRect().right;
        const int left = itemRect.left + GetColumnsContainer()->GetRect().left + x - 1;
        CRDibTools::DrawBoxFill(dib, CRect(left, itemRect.top, left + 3, itemRect.bottom), kMarker, 1.0f, clip);
    }

protected:
    CItem* NewColumn() const override { return new CHeaderColumn; }
    CItem* NewColumnBlank() const override { return new CGalleryBox(kHeaderFill, kListFrame); }
    CItem* NewChevron() const override { return new CGalleryBox(kHeaderFill, kListFrame); }
};

// Runs an action when its column is clicked.
class CIISortOnClick : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIISortOnClick)
public:
    explicit CIISortOnClick(CItem* item) : CItemHookModule(item) {}
    void OnClick(UINT, CPoint) override {
        if (m_action) m_action();
    }
    std::function<void()> m_action;
};

class CReportList : public CGalleryList<CItemListView> {
public:
    CItemColumnHeader* NewColumnHeader() const override { return new CHeader; }
    CItem* NewElement(int, void*) override { return new CReportRow; }

    void AddSortColumn(const CString& name, const CString& title, int width) {
        AddColumn(name);
        SetColumnWidth(name, width);
        CItemColumnHeader* header = GetActiveColumnHeader();
        CItemColumnHeader::CColumnInfo info;
        if (!header || !header->GetColumnInfo(name, info)) return;
        info.nFlags |= CItemColumnHeader::COLUMNFLAG_RESIZABLE | CItemColumnHeader::COLUMNFLAG_ORDER_DRAG;
        header->SetColumnInfo(static_cast<const CItemColumnHeader::CColumnInfoLow&>(info));
        // The grip shows as the column's edge, not as a frame of its own.
        if (auto* column = CItemColumnHeader::CIIColumn::GetModule(header->GetColumn(name)); column && column->GetResize())
            column->GetResize()->SetDefaultDrawEnable(false);
        m_titles.push_back({name, title});
        CIISortOnClick::CreateModule(header->GetColumn(name))->m_action = [this, name] { SortBy(name); };
        ShowTitles();
    }

    // Sorts by the column, the other way round when it is sorted by it already.
    void SortBy(const CString& column) {
        m_ascending = column == m_sortColumn ? !m_ascending : true;
        m_sortColumn = column;
        const int count = GetElementCount();
        std::vector<int> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        const auto record = [this](int index) { return static_cast<const CReportRow*>(GetElement(index))->m_record; };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const CRecord* ra = record(a);
            const CRecord* rb = record(b);
            if (!m_ascending) std::swap(ra, rb);
            if (column == L"name") return ra->name < rb->name;
            if (column == L"size") return ra->size < rb->size;
            return ra->number < rb->number;
        });
        CArray<int, int> arranged;
        arranged.SetSize(count);
        for (int i = 0; i < count; ++i) arranged[i] = order[static_cast<size_t>(i)];
        RearrangeElement(arranged);
        ShowTitles();
    }

private:
    void ShowTitles() {
        for (const auto& [name, title] : m_titles) {
            const CString mark = name != m_sortColumn ? L"" : m_ascending ? L" \x25B2" : L" \x25BC";
            SetColumnTitle(name, title + mark);
        }
    }

    std::vector<std::pair<CString, CString>> m_titles;
    CString m_sortColumn;
    bool m_ascending = true;
};

// ---- the icon view --------------------------------------------------------------------

COLORREF TileColour(int number) {
    static const COLORREF colours[] = {RGB(236, 120, 100), RGB(240, 180, 90),  RGB(150, 200, 110),
                                       RGB(90, 180, 170),  RGB(100, 150, 220), RGB(170, 130, 210)};
    return colours[number % 6];
}

class CIconTile : public CSelectableElement {
public:
    explicit CIconTile(int number) : m_number(number) {}

    void OnListViewElementDrawBegin(CRDib* dib, const CRect& rcItem, const CRect& clip) override {
        DrawBackground(dib, rcItem, clip, kListFill);
        CRect face = rcItem;
        face.DeflateRect(4, 4);
        CRDibTools::DrawBoxFill(dib, face, TileColour(m_number), 1.0f, clip);
        CString label(static_cast<wchar_t>(L'A' + m_number));
        DrawText(dib, label, face, clip, kCentred);
    }
    void OnListViewElementDrawEnd(CRDib* dib, const CRect& rcItem, const CRect& clip) override {
        DrawCursor(dib, rcItem, clip);
    }
    int GetNumber() const { return m_number; }

private:
    int m_number;
};

// Tiles dragged inside the view move there; a bar marks where they would land.
class CIconList : public CGalleryList<CItemListView> {
public:
    bool OnIsOrderReplaceable() const override { return true; }
    CItem* NewElement(int index, void*) override { return new CIconTile(index); }

    void OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CItemListView::OnDrawAfterChildDraw(dib, itemRect, clip);
        const int insert = GetReplaceInsertIndex();
        const CItemScrollView* view = GetScrollView();
        const int count = GetElementCount();
        if (insert < 0 || !view || count == 0) return;
        // Map coordinates to this item's, through the view and its client.
        const CItem* client = view->GetClientCItem();
        const CPoint origin = itemRect.TopLeft() + view->GetRect().TopLeft() + client->GetRect().TopLeft() +
                              GetMap()->GetRect().TopLeft();
        const CRect at = GetElement(std::min(insert, count - 1))->GetRect();
        const int x = origin.x + (insert < count ? at.left - 4 : at.right + 2);
        CRect visible = client->GetRect();
        visible.OffsetRect(itemRect.TopLeft() + view->GetRect().TopLeft());
        CRect area;
        if (!area.IntersectRect(visible, clip)) return;
        CRDibTools::DrawBoxFill(dib, CRect(x, origin.y + at.top, x + 3, origin.y + at.bottom), kMarker, 1.0f, area);
    }
};

// ---- the free-height list -------------------------------------------------------------

int BaseHeight(int number) {
    return 18 + 6 * (number % 4);
}

class CFreeRow : public CSelectableElement {
public:
    explicit CFreeRow(int number) : m_number(number) {}
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        DrawBackground(dib, itemRect, clip, m_number % 2 ? kStripe : kListFill);
        CRect band(itemRect.left, itemRect.top, itemRect.left + 6, itemRect.bottom);
        CRDibTools::DrawBoxFill(dib, band, TileColour(m_number), 1.0f, clip);
        CString text;
        text.Format(L"row %d, %d pixels high", m_number + 1, itemRect.Height());
        CRect inner = itemRect;
        inner.DeflateRect(12, 0, 4, 0);
        DrawText(dib, text, inner, clip);
        DrawCursor(dib, itemRect, clip);
        CItem::OnDraw(dib, itemRect, clip);
    }

private:
    int m_number;
};

// Selected rows are taller; the rows below glide to make room.
class CFreeList : public CGalleryList<CItemListViewFreeHeight> {
public:
    CItem* NewElement(int index, void*) override { return new CFreeRow(index); }
    void OnGroupManagerSelectChanged(const CUIntArray& changed, bool byUser) override {
        CGalleryList<CItemListViewFreeHeight>::OnGroupManagerSelectChanged(changed, byUser);
        ApplyHeights();
    }
    void ApplyHeights() {
        CArray<int, int> heights;
        heights.SetSize(GetElementCount());
        for (int i = 0; i < GetElementCount(); ++i) heights[i] = IsElementSelected(i) ? 44 : BaseHeight(i);
        SetElementHeights(0, heights);
    }
};

// ---- the list box ---------------------------------------------------------------------

class CBoxRow : public CSelectableElement {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        DrawBackground(dib, itemRect, clip, kListFill);
        const CIIButton* button = CIIButton::GetModule(this);
        CRect inner = itemRect;
        inner.DeflateRect(6, 0);
        if (button) DrawText(dib, button->GetButtonTitle(), inner, clip);
        DrawCursor(dib, itemRect, clip);
        CItem::OnDraw(dib, itemRect, clip);
    }
};

class CBoxListView : public CGalleryList<CItemListView> {
public:
    CItem* NewElement(int, void*) override { return new CBoxRow; }
};

class CGalleryListBox : public CItemListBox {
public:
    CItemListView* NewListView() const override { return new CBoxListView; }
    void OnListBoxSelectChanged(bool byUser) override {
        CItemListBox::OnListBoxSelectChanged(byUser);
        if (m_onChange) m_onChange();
    }
    std::function<void()> m_onChange;
};

}  // namespace lists_page

using namespace lists_page;

CListsPage::CListsPage() : m_records(MakeRecords(kRows)) {}
CListsPage::~CListsPage() = default;

void CListsPage::Build(CItem& area) {
    auto& root = Add<CGalleryBox>(area, CRect(CPoint(0, 0), area.GetSize()), kPageFill);
    root.SetFontFaceName(L"DejaVu Sans");
    root.SetFontHeight(-12);
    BuildReport(root);
    BuildIcons(root);
    BuildFreeHeight(root);
    BuildListBox(root);
    m_state = &Add<CGalleryLabel>(root, CRect(500, 196, 650, 300), L"", TextFont(), kText, DT_LEFT | DT_WORDBREAK);
    ShowState();
}

void CListsPage::BuildReport(CItem& root) {
    AddCaption(root, CRect(10, 4, 330, 20), L"3,000 rows: click, drag or widen a column");
    m_report = &Add<CReportList>(root, CRect(10, 22, 330, 250));
    m_report->SetViewMode(CItemListView::VIEWMODE_REPORT);
    m_report->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    m_report->SetColumnHeight(20);
    m_report->AddSortColumn(L"number", L"#", 50);
    m_report->AddSortColumn(L"name", L"Name", 120);
    m_report->AddSortColumn(L"size", L"Size", 90);
    CItemPtrArray rows;
    {
        const CItemListViewBase::CAfterRefresh batch(m_report);
        m_report->CreateElements(kRows, rows, nullptr);
    }
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) static_cast<CReportRow*>(rows[i])->m_record = &m_records[size_t(i)];
    m_report->m_onChange = [this] { ShowState(); };
}

void CListsPage::BuildIcons(CItem& root) {
    AddCaption(root, CRect(340, 4, 650, 20), L"icons: drag a tile to move it");
    m_icons = &Add<CIconList>(root, CRect(340, 22, 650, 172));
    m_icons->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    m_icons->SetElementRectSize(CSize(64, 40), CItemListView::VIEWMODE_ICON);
    m_icons->SetElementRectMargin(CSize(8, 8), CItemListView::VIEWMODE_ICON);
    // The marker is drawn over the view: it cannot scroll by copying pixels.
    m_icons->GetScrollView()->SetScrollByCopy(false);
    CItemPtrArray tiles;
    m_icons->CreateElements(kTiles, tiles, nullptr);
    for (INT_PTR i = 0; i < tiles.GetSize(); ++i) tiles[i]->AddDragProp(CRect(), CSize(4, 4));
    m_icons->m_onChange = [this] { ShowState(); };
}

void CListsPage::BuildFreeHeight(CItem& root) {
    AddCaption(root, CRect(10, 256, 330, 272), L"free heights: a selected row grows");
    m_free = &Add<CFreeList>(root, CRect(10, 274, 330, 392));
    CItemPtrArray rows;
    m_free->CreateElements(kFreeRows, rows, nullptr);
    m_free->ApplyHeights();
}

void CListsPage::BuildListBox(CItem& root) {
    AddCaption(root, CRect(340, 178, 490, 194), L"a list box: the keys");
    auto& box = Add<CGalleryListBox>(root, CRect(340, 196, 490, 300));
    static const wchar_t* const fruits[] = {L"Apple", L"Apricot", L"Banana", L"Cherry", L"Damson", L"Fig",
                                            L"Grape", L"Lemon",   L"Mango",  L"Peach",  L"Pear",   L"Plum"};
    {
        const CItemListBox::CAddBatch batch(&box);
        for (const wchar_t* fruit : fruits) box.AddString(fruit, fruit);
    }
    box.m_onChange = [this] { ShowState(); };
    m_listBox = &box;
}

void CListsPage::ShowState() {
    if (!m_state || !m_report || !m_icons || !m_listBox) return;  // still building
    CString text;
    CUIntArray selected;
    m_report->GetSelectedElementIndices(selected);
    text.Format(L"report: %d selected, cursor at %d\n", static_cast<int>(selected.GetSize()),
                m_report->GetCursorElementIndex());
    CString icons = L"icons: ";
    for (int i = 0; i < m_icons->GetElementCount(); ++i)
        icons += static_cast<wchar_t>(L'A' + static_cast<const CIconTile*>(m_icons->GetElement(i))->GetNumber());
    text += icons + L"\n";
    CString key;
    const int chosen = m_listBox->GetSelectedIndex(selected);
    text += L"list box: " + (chosen >= 0 ? m_listBox->GetString(chosen, key) : CString(L"none"));
    m_state->SetText(text);
}

void CListsPage::AddTourSteps(CGalleryTour& tour) {
    CItemColumnHeader* header = m_report->GetActiveColumnHeader();
    // Rows glide for 350 ms: a screenshot on the way and one at rest.
    tour.AddStep("lists-sort-gliding", [header](CGalleryTour& t) { t.Click(*header->GetColumn(L"name")); }, 250);
    tour.AddStep("lists-sorted", [](CGalleryTour&) {}, 400);
    tour.AddStep("lists-select-click", [this](CGalleryTour& t) { t.Click(*m_report->GetElement(1)); });
    tour.AddStep("lists-select-shift", [this](CGalleryTour& t) {
        t.WithKeyHeld(VK_SHIFT, [&] { t.Click(*m_report->GetElement(4)); });
    });
    tour.AddStep("lists-select-ctrl", [this](CGalleryTour& t) {
        t.WithKeyHeld(VK_CONTROL, [&] { t.Click(*m_report->GetElement(7)); });
    });
    tour.AddStep("lists-keys", [](CGalleryTour& t) {
        t.Key(VK_DOWN, 2);
        t.WithKeyHeld(VK_SHIFT, [&] { t.Key(VK_DOWN, 2); });
    });
    tour.AddStep("lists-page-down", [](CGalleryTour& t) { t.Key(VK_NEXT); });
    tour.AddStep("lists-column-widened", [header](CGalleryTour& t) {
        t.DragBy(*CItemColumnHeader::CIIColumn::GetModule(header->GetColumn(L"name"))->GetResize(), CSize(40, 0));
    });
    // Moves made in one step reach the column as one: the drag starts in
    // one step and follows the pointer in the next.
    tour.AddStep("lists-column-grabbed", [header](CGalleryTour& t) {
        t.DragFrom(*header->GetColumn(L"size"), 0.5, 0.5, CSize(-10, 0), 1, false);
    });
    tour.AddStep("lists-column-dragging", [header](CGalleryTour& t) { t.MoveTo(*header->GetColumn(L"number"), 0.3); });
    // Columns glide for 250 ms, and the rows' columns with them.
    tour.AddStep("lists-column-moved-gliding", [header](CGalleryTour& t) {
        t.Release(*header->GetColumn(L"number"), 0.3);
    }, 100);
    tour.AddStep("lists-column-moved", [](CGalleryTour&) {}, 400);
    // The drag's own loop carries out the steps that follow its start.
    tour.AddStep("lists-icon-drag-started", [this](CGalleryTour& t) {
        t.DragFrom(*m_icons->GetElement(0), 0.5, 0.5, CSize(10, 0), 1, false);
    });
    tour.AddStep("lists-icon-drag-over", [this](CGalleryTour& t) { t.MoveTo(*m_icons->GetElement(6), 0.3, 0.3); });
    tour.AddStep("lists-icon-dropped-gliding", [this](CGalleryTour& t) {
        t.Release(*m_icons->GetElement(6), 0.3, 0.3);
    }, 150);
    tour.AddStep("lists-icon-at-rest", [](CGalleryTour&) {}, 400);
    tour.AddStep("lists-free-row-growing", [this](CGalleryTour& t) { t.Click(*m_free->GetElement(1)); }, 150);
    tour.AddStep("lists-free-row-grown", [](CGalleryTour&) {}, 400);
    tour.AddStep("lists-box-keys", [this](CGalleryTour& t) {
        t.Click(*m_listBox->GetElement(0));
        t.Key(VK_DOWN, 3);
    });
}
