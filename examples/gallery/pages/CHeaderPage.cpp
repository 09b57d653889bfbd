#include "pages/CHeaderPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

#include "controls/CItemColumnHeader.h"
#include "platform/CPictraTools.h"
#include "platform/CRDib.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr COLORREF kColumnFill = RGB(236, 238, 242);
constexpr COLORREF kColumnHot = RGB(226, 236, 252);
constexpr COLORREF kColumnPushed = RGB(180, 198, 230);
constexpr COLORREF kBlankFill = RGB(246, 247, 249);
constexpr COLORREF kFrame = RGB(170, 176, 190);
constexpr COLORREF kMarker = RGB(40, 110, 220);
constexpr COLORREF kButton = RGB(60, 120, 180);
constexpr COLORREF kText = RGB(40, 44, 56);

constexpr int kWideWidth = 640;
constexpr int kStateLineLength = 86;  // characters of the fixed-width font on a line
constexpr int kNarrowWidth = 400;

// Flag bits of the saved state, spelled out for the table below.
constexpr UINT kVisible = CItemColumnHeader::COLUMNFLAG_VISIBLE;
constexpr UINT kResizable = CItemColumnHeader::COLUMNFLAG_RESIZABLE;
constexpr UINT kClick = CItemColumnHeader::COLUMNFLAG_CLICK;
constexpr UINT kDrag = CItemColumnHeader::COLUMNFLAG_ORDER_DRAG;
constexpr UINT kDrop = CItemColumnHeader::COLUMNFLAG_ORDER_DROP;
constexpr UINT MenuMode(UINT mode) {
    return mode << CItemColumnHeader::kMenuModeShift;
}
// A column the user moves, widens and switches on and off.
constexpr UINT kMovable = kResizable | kClick | kDrag | kDrop | MenuMode(1);

struct ColumnSpec {
    const wchar_t* name;
    const wchar_t* title;
    int width;
    UINT flags;
    const wchar_t* tip;
};

// "name" stays in front (no drag, nothing dropped before it, not in the
// menu); "version" is listed greyed: it cannot be switched off.
const ColumnSpec kColumns[] = {
    {L"name", L"Name", 150, kVisible | kResizable | kClick, L"The file's name; always the first column"},
    {L"size", L"Size", 70, kVisible | kMovable, L"The size in bytes"},
    {L"type", L"Type", 90, kVisible | kMovable, L"What kind of file it is"},
    {L"modified", L"Modified", 110, kVisible | kMovable, L"When the file last changed"},
    {L"created", L"Created", 110, kMovable, L"When the file was made"},
    {L"author", L"Author", 90, kVisible | kMovable, L"Who wrote it"},
    {L"tags", L"Tags", 80, kMovable, L"The words it was filed under"},
    {L"rating", L"Rating", 60, kVisible | kMovable, L"One to five stars"},
    {L"comment", L"Comment", 120, kVisible | kMovable, L"A note about the file"},
    {L"path", L"Path", 150, kMovable, L"The folder it is in"},
    {L"owner", L"Owner", 80, kVisible | kMovable, L"Who may change it"},
    {L"version", L"Version", 70, kVisible | kResizable | kClick | kDrag | kDrop | MenuMode(2),
     L"The file's version; always shown"},
};

// The saved state has no blanks to break it at: lines of `length` characters.
CString InLines(const CString& text, int length) {
    CString lines;
    for (int at = 0; at < text.GetLength(); at += length) {
        if (at > 0) lines += L'\n';
        lines += text.Mid(at, length);
    }
    return lines;
}

}  // namespace

namespace header_page {

class CHeader;

// A column: its look follows the button state; the button module draws the
// edge and the text box module the title. Its tip is the header's text for
// its name: the item under the mouse answers the window's tool-tip request.
class CColumn : public CItem {
public:
    explicit CColumn(const CHeader& header) : m_header(header) {}
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnToolTipProc(const CPoint& point, CToolTipInfo& info) override;
    void OnClick(UINT flags, CPoint point) override;

private:
    const CHeader& m_header;
};

// The chevron: a small button with a double arrow.
class CChevron : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kColumnHot, GetColorDepth_f(), clip);
        CRDibMonoAPI::DrawBoxFrame(dib, itemRect, kFrame, GetColorDepth_f(), clip);
        const LOGFONTW font = CGalleryLabel::Font(L"DejaVu Sans", 12, FW_BOLD);
        CPictraTools::DrawTextW(dib->GetpCDC(), L"\u00bb", itemRect, &font, kText,
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE, &clip);
    }
};

class CHeader : public CItemColumnHeader {
public:
    using Reporter = std::function<void(const CString&)>;

    explicit CHeader(Reporter report) : m_report(std::move(report)) {}

    void AddColumns() {
        for (const ColumnSpec& spec : kColumns) {
            m_tips[spec.name] = spec.tip;
            AddColumn(spec.name);
            CColumnInfoLow info;
            info.strName = spec.name;
            info.strTitle = spec.title;
            info.nWidth = spec.width;
            info.nFlags = spec.flags;
            SetColumnInfo(info);
        }
    }
    CString TipOf(const CString& name) const {
        const auto found = m_tips.find(name.GetString());
        return found == m_tips.end() ? CString() : CString(found->second.c_str());
    }
    void Report(const CString& text) const {
        if (m_report) m_report(text);
    }

    void OnColumnHeaderChangedStatus(const CStringArray& names) override {
        CItemColumnHeader::OnColumnHeaderChangedStatus(names);
        CString text = L"changed:";
        for (INT_PTR i = names.GetSize() - 1; i >= 0; --i) text += L" " + names[i];
        Report(text);
    }
    void OnColumnHeaderOrderChanged(int index, const CStringArray& names, const CRRange<int>& range,
                                    const CUIntArray& order) override {
        CItemColumnHeader::OnColumnHeaderOrderChanged(index, names, range, order);
        if (names.GetSize() == 1) Report(L"moved: " + names[0]);
    }
    // The marker of the place where a dragged column would land.
    void OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CItemColumnHeader::OnDrawAfterChildDraw(dib, itemRect, clip);
        const int index = GetReplaceInsertIndex();
        if (index < 0) return;
        const CItem* before = GetColumn(ColumnNo2Name(index));
        const int x = (before ? before->GetRect().left : GetColumnsRect().right) +
                      GetColumnsContainer()->GetRect().left + itemRect.left;
        CRDibTools::DrawBoxFill(dib, CRect(x - 1, itemRect.top, x + 2, itemRect.bottom), kMarker,
                                GetColorDepth_f(), clip);
    }

protected:
    CItem* NewColumn() const override { return new CColumn(*this); }
    CItem* NewColumnBlank() const override { return new CGalleryBox(kBlankFill, kFrame); }
    CItem* NewChevron() const override { return new CChevron; }

private:
    Reporter m_report;
    std::map<std::wstring, std::wstring> m_tips;
};

void CColumn::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    COLORREF fill = kColumnFill;
    if (GetItemState() == STATE_HOT) fill = kColumnHot;
    if (GetItemState() == STATE_PUSHED) fill = kColumnPushed;
    CRDibTools::DrawBoxFill(dib, itemRect, fill, GetColorDepth_f(), clip);
    CItem::OnDraw(dib, itemRect, clip);
}

void CColumn::OnToolTipProc(const CPoint& point, CToolTipInfo& info) {
    CItem::OnToolTipProc(point, info);
    const CString tip = m_header.TipOf(GetName());
    if (tip.IsEmpty()) return;
    info.bShow = true;
    info.strText = tip;
}

void CColumn::OnClick(UINT flags, CPoint point) {
    CItem::OnClick(flags, point);
    m_header.Report(L"clicked: " + GetName());
}

}  // namespace header_page

using header_page::CHeader;

void CHeaderPage::Build(CItem& area) {
    AddCaption(area, CRect(10, 8, 650, 24),
               L"drag a column to move it and its right edge to widen it; right-click for the column list");
    BuildHeader(area);
    const LOGFONTW eventFont = CGalleryLabel::Font(L"DejaVu Sans", 13);
    m_narrow = &Add<CGalleryPressable>(area, CRect(10, 70, 110, 98), L"Narrow", kButton, [this] { ToggleNarrow(); });
    m_save = &Add<CGalleryPressable>(area, CRect(120, 70, 220, 98), L"Save", kButton, [this] { Save(); });
    m_restore = &Add<CGalleryPressable>(area, CRect(230, 70, 330, 98), L"Restore", kButton, [this] { Restore(); });
    m_event = &Add<CGalleryLabel>(area, CRect(345, 70, 650, 98), L"", eventFont, kText,
                                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    AddCaption(area, CRect(10, 112, 650, 128), L"the saved state (Save takes it, Restore merges it back)");
    m_state = &Add<CGalleryLabel>(area, CRect(10, 132, 650, 390), L"nothing saved yet",
                                  CGalleryLabel::Font(L"DejaVu Sans Mono", 12), kText, DT_LEFT | DT_WORDBREAK);
}

void CHeaderPage::BuildHeader(CItem& area) {
    m_header = &Add<CHeader>(area, CRect(10, 30, 10 + kWideWidth, 56),
                             [this](const CString& text) {
                                 if (m_event) m_event->SetText(text);  // none while the columns are made
                             });
    CItemColumnHeader::CSetting setting;
    setting.bContextMenu = true;
    setting.nOverflowMode = 1;
    m_header->SetSetting(setting);
    // Placed at once, as an application restores its columns at start-up.
    CItemColumnHeader::CRegulateColumnAnime still(m_header, false);
    m_header->AddColumns();
}

void CHeaderPage::ToggleNarrow() {
    const bool narrow = m_header->GetRect().Width() == kWideWidth;
    const CRect rect = m_header->GetRect();
    m_header->SetRect(CRect(rect.TopLeft(), CSize(narrow ? kNarrowWidth : kWideWidth, rect.Height())));
    m_narrow->SetText(narrow ? L"Wide" : L"Narrow");
}

void CHeaderPage::Save() {
    m_saved = m_header->LoadColumnInfo();
    m_state->SetText(InLines(m_saved, kStateLineLength));
    m_event->SetText(L"saved");
}

void CHeaderPage::Restore() {
    CItemColumnHeader::CArrayColumnInfoLow saved;
    if (!CItemColumnHeader::ColumnInfoStringParse(m_saved, saved)) {
        m_event->SetText(L"nothing to restore");
        return;
    }
    const int matched = m_header->SetColumnInfoSafe(saved);
    CString text;
    text.Format(L"restored %d of %d columns", matched, static_cast<int>(saved.GetSize()));
    m_event->SetText(text);
}

const CItem& CHeaderPage::Column(const wchar_t* name) const {
    return *m_header->GetColumn(name);
}

void CHeaderPage::AddTourSteps(CGalleryTour& tour) {
    // The window registers the column's tip at the first move over it; the
    // tip control starts its initial delay at the next one, and shows the
    // tip once the pointer has rested that long.
    tour.AddStep("header-hover", [this](CGalleryTour& t) { t.MoveTo(Column(L"size"), 0.4); });
    tour.AddStep("header-tip", [this](CGalleryTour& t) { t.MoveTo(Column(L"size")); }, 900);
    tour.AddStep("header-saved", [this](CGalleryTour& t) { t.Click(*m_save); });
    tour.AddStep("header-widened",
                 [this](CGalleryTour& t) { t.DragFrom(Column(L"type"), 1.0, 0.5, CSize(40, 0)); });
    // The first move past the slop starts the drag; the copy shows from the next.
    tour.AddStep("header-pressed", [this](CGalleryTour& t) {
        t.DragFrom(Column(L"size"), 0.5, 0.5, CSize(20, 0), 1, false);
    });
    tour.AddStep("header-dragging",
                 [this](CGalleryTour& t) { t.MoveBy(Column(L"size"), 0.5, 0.5, CSize(250, 0)); });
    // The columns glide to their new places.
    tour.AddStep("header-dropped",
                 [this](CGalleryTour& t) { t.ReleaseBy(Column(L"size"), 0.5, 0.5, CSize(250, 0)); }, 400);
    tour.AddStep("header-context-menu", [this](CGalleryTour& t) { t.RightClick(Column(L"author")); });
    // Down to "Tags" (name, the first column, is not listed) and choose it.
    tour.AddStep("header-column-shown", [](CGalleryTour& t) {
        t.Key(VK_DOWN, 6);
        t.Key(VK_RETURN);
    });
    tour.AddStep("header-chevron-menu", [this](CGalleryTour& t) { t.Click(*m_header->GetChevron()); });
    tour.AddStep("header-chevron-chosen", [](CGalleryTour& t) {
        t.Key(VK_DOWN);
        t.Key(VK_RETURN);
    });
    tour.AddStep("header-narrow", [this](CGalleryTour& t) { t.Click(*m_narrow); });
    tour.AddStep("header-restored", [this](CGalleryTour& t) { t.Click(*m_restore); }, 400);
}
