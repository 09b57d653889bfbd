/*
 * Runs a list header's row of columns: it keeps the columns in order, lays them out inside a
 * container item, and handles resizing, dragging, menus and the saved state. A change to a column
 * reaches its CIIColumn module, which marks the layout stale from that column on and opens a
 * CAfterRefresh; when the outermost one ends, ApplyRefresh computes and places the row.
 * CStatusScope works the same way for reports, so nested changes end in one call with the names
 * that changed. Column order, slots and name map describe the same list and must change together,
 * with m_columnsSerial raised so that remembered column numbers are known to be stale. Application
 * handlers may delete the header or change its columns, so code that goes on after such a call
 * checks a CItemRegistryWatch first.
 */
#include "controls/CItemColumnHeader.h"

#include "core/CItemRegistryWatch.h"
#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"
#include "modules/CIIButton.h"
#include "modules/CIIGroupManager.h"
#include "modules/CIITextBox.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRString.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Taken once at static initialisation and shared by the poster, NotifyColumnRectChange, and the
// receiver, OnNotifyMessage, which recognises its own message by this number.
const int g_msgIdColumnRectChange = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

constexpr int kMoveTime = 250;
constexpr int kGripHalf = 6;
constexpr int kDragSlop = 4;
constexpr int kChevronSize = 16;
constexpr int kChevronMargin = 2;
// TPM_RETURNCMD makes the chosen item's id the result of the showing, and TPM_NONOTIFY keeps the
// menu from sending notifications as well. The menu code below depends on that returned id.
constexpr UINT kMenuTrackFlags = TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD;  // 0x182

// A view into the string's own buffer, so nothing is copied. It holds only while that CString
// lives and is not changed.
std::wstring_view Key(const CString& name) {
    return std::wstring_view(name.GetString(), static_cast<size_t>(name.GetLength()));
}

// Names and titles are short: compared in place, without a call for each.
bool SameText(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// When a name is listed more than once: true, and the first entry of each
// name, in order, in `unique`. Linear in the number of names.
bool TakeRepeatedNamesOut(const CStringArray& names, CStringArray& unique) {
    // The set holds views into `names`, so the list must stay unchanged until the function
    // returns. For {A, B, A, C} the first loop stops at index 2 with A and B seen; those two are
    // copied, the scan resumes at index 3, and C makes the result {A, B, C}. Without a repeat the
    // function returns false and leaves `unique` untouched, so the caller has to go on with its
    // original list.
    std::unordered_set<std::wstring_view> seen;
    seen.reserve(static_cast<size_t>(names.GetSize()));
    INT_PTR first = 0;
    while (first < names.GetSize() && seen.insert(Key(names[first])).second) ++first;
    if (first == names.GetSize()) return false;
    unique.RemoveAll();
    unique.SetSize(0, names.GetSize());
    for (INT_PTR i = 0; i < first; ++i) unique.Add(names[i]);
    for (INT_PTR i = first + 1; i < names.GetSize(); ++i)
        if (seen.insert(Key(names[i])).second) unique.Add(names[i]);
    return true;
}

}  // namespace

// ---- status scope -------------------------------------------------------------------

// The outermost scope reports, when it ends, the columns whose title, width
// or flags differ from what they were when it began. It remembers a
// column's state when the column first changes inside it (each column keeps
// the state it was last seen in, CIIColumn::Observe), so that a scope costs
// what its changes cost, not a copy of every column.
class CItemColumnHeader::CStatusScope {
public:
    explicit CStatusScope(CItemColumnHeader* header) : m_header(header) {
        // A nested scope registers nothing and keeps serial 0. Its destructor then finds another
        // scope in m_statusScope and returns, so the changes made inside it are reported by the
        // outer scope.
        if (m_header->m_statusScope) return;
        m_header->m_statusScope = this;
        m_serial = ++m_header->m_statusScopeSerial;
    }
    CStatusScope(const CStatusScope&) = delete;
    CStatusScope& operator=(const CStatusScope&) = delete;
    ~CStatusScope() {
        if (m_header->m_statusScope != this) return;
        // Cleared before the report, so that a handler which changes columns opens a scope of its
        // own and gets its own report, instead of adding to a scope that is already ending.
        m_header->m_statusScope = nullptr;
        CStringArray changed;
        CollectChanged(changed);
        if (changed.GetSize() > 0) m_header->OnColumnHeaderChangedStatus(changed);
    }

    int GetSerial() const { return m_serial; }

    // The state a column had when the scope began, before its first change
    // in it. Columns added inside the scope are not compared.
    void Remember(const CIIColumn* column) {
        // A column is remembered once per scope, which keeps the oldest state. If a width goes
        // from 80 to 100 and then to 120, the entry stays at 80 and the end compares 80 with 120;
        // if it returns to 80, nothing is reported.
        if (column->m_rememberedIn == m_serial || column->m_addedIn == m_serial) return;
        column->m_rememberedIn = m_serial;
        m_before.push_back(CBefore{column->m_observed, StartNumberOf(column->GetItem())});
    }
    // Before the first change of the columns' order: the order they had
    // when the scope began (looked up only for columns that change later).
    void KeepStartOrder() {
        // Must run before the columns are removed or reordered, as DeleteColumn and ReorderColumns
        // do. Later calls in the same scope return at once, because the order has by then already
        // moved away from the starting one.
        if (m_orderKept) return;
        m_orderKept = true;
        const CItemPtrArray& columns = m_header->m_columns;
        m_startOrder.reserve(static_cast<size_t>(columns.GetSize()));
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) m_startOrder.push_back(columns[i]);
    }

private:
    struct CBefore {
        CColumnInfoLow state;
        int startNumber;
    };

    int StartNumberOf(const CItem* column) {
        // While no order was kept, no column has been deleted or moved in this scope, and columns
        // are added at the end, so the present number is still the starting one.
        if (!m_orderKept) return m_header->ColumnName2No(column->GetName());
        if (m_startNumbers.empty()) {
            for (size_t i = 0; i < m_startOrder.size(); ++i) m_startNumbers[m_startOrder[i]] = static_cast<int>(i);
        }
        // The pointers serve as keys and are not followed here: a column in the kept order may
        // have been deleted since.
        const auto found = m_startNumbers.find(column);
        return found == m_startNumbers.end() ? -1 : found->second;
    }

    // Last column first, as they stood when the scope began; found again by
    // name (a remembered column may be gone).
    void CollectChanged(CStringArray& changed) {
        std::sort(m_before.begin(), m_before.end(),
                  [](const CBefore& a, const CBefore& b) { return a.startNumber > b.startNumber; });
        for (const CBefore& before : m_before) {
            const CIIColumn* column = m_header->GetIIColumn(before.state.strName);
            if (!column) continue;
            const CColumnInfoLow after = column->State();
            if (before.state.strTitle != after.strTitle || before.state.nWidth != after.nWidth ||
                before.state.nFlags != after.nFlags)
                changed.Add(before.state.strName);
        }
    }

    CItemColumnHeader* m_header;
    int m_serial = 0;
    std::vector<CBefore> m_before;
    bool m_orderKept = false;
    std::vector<const CItem*> m_startOrder;
    std::unordered_map<const CItem*, int> m_startNumbers;  // made from m_startOrder when first asked
};

// ---- batches ------------------------------------------------------------------------

CItemColumnHeader::CAfterRefresh::CAfterRefresh(CItemColumnHeader* header)
    : m_header(header), m_outermost(!header->m_refreshActive) {
    // Only the batch that finds the flag clear is the outermost and lays out when it ends. Batches
    // opened meanwhile, including those opened by events of the layout itself, do nothing at their
    // end, which also keeps ApplyRefresh from entering itself.
    m_header->m_refreshActive = true;
}

// While the original batch lives the flag is set, so the copy is an inner batch and its end does
// not lay out a second time.
CItemColumnHeader::CAfterRefresh::CAfterRefresh(const CAfterRefresh& other) : CAfterRefresh(other.m_header) {}

CItemColumnHeader::CAfterRefresh::~CAfterRefresh() {
    if (!m_outermost) return;
    // Still active while applying: the changes the layout itself makes
    // join this batch instead of laying out again.
    m_header->ApplyRefresh();
    m_header->m_refreshActive = false;
}

// Saves the setting in force rather than assuming a default, so these scopes can be nested. Where
// a batch must lay out under this setting, declare this object before the batch: locals end in
// reverse order, and the layout then runs before the setting is restored.
CItemColumnHeader::CRegulateColumnAnime::CRegulateColumnAnime(CItemColumnHeader* header, bool animate)
    : m_header(header), m_saved(header->m_columnAnimation) {
    m_header->m_columnAnimation = animate;
}

CItemColumnHeader::CRegulateColumnAnime::~CRegulateColumnAnime() {
    m_header->m_columnAnimation = m_saved;
}

// ---- column module ------------------------------------------------------------------

CItemColumnHeader::CIIColumn::CIIColumn(CItem* item) : CItemHookModule(item) {
    // The capture keeps moves and the release coming to the pressed column after the mouse has
    // left it. DragColumnMove relies on it too: it starts a drag only while this column is the
    // captured item.
    item->SetLButtonDownMouseCapture(true);
}

CItemColumnHeader::CIIColumn::~CIIColumn() {
    DeleteResize();
    // Covers a module that goes while its column stays in the header: its slot is set to null,
    // which is why users of ModuleAt check for null. For a column removed by TakeColumnOut,
    // m_header is already null and there is nothing left to forget.
    if (m_header) m_header->ForgetColumnModule(this);
}

CItemColumnHeader* CItemColumnHeader::CIIColumn::GetHeader() const {
    // Only while the column is one of the header's.
    return GetItem()->GetParentItem() ? m_header : nullptr;
}

void CItemColumnHeader::CIIColumn::OnDestroy() {
    // The grip is a child of the container, a sibling of the column and not its child, so it does
    // not go with the column and has to be deleted here.
    DeleteResize();
}

void CItemColumnHeader::CIIColumn::OnChangedRect() {
    OnRectOrVisibilityChanged();
}

void CItemColumnHeader::CIIColumn::OnShowItem() {
    OnRectOrVisibilityChanged();
}

const CString& CItemColumnHeader::CIIColumn::Title() const {
    return CIITextBox::CreateModule(GetItem())->GetText();
}

int CItemColumnHeader::CIIColumn::Width() const {
    // Reads the rectangle the column will end with, not the one it has at this moment. During an
    // animated change from 80 to 120 the width is 120 from the start, so states, saved text and
    // layouts do not pick up values from halfway.
    return GetItem()->GetRectResult().Width();
}

CItemColumnHeader::CColumnInfoLow CItemColumnHeader::CIIColumn::State() const {
    CColumnInfoLow state;
    state.strName = GetItem()->GetName();
    state.strTitle = Title();
    state.nWidth = Width();
    state.nFlags = Flags();
    return state;
}

bool CItemColumnHeader::CIIColumn::HasState(std::wstring_view title, int width, UINT flags) const {
    // The two numbers are compared first, so that the title is read only when width and flags
    // already match.
    return Width() == width && Flags() == flags && SameText(Key(Title()), title);
}

UINT CItemColumnHeader::CIIColumn::Flags() const {
    UINT flags = 0;
    if (GetItem()->IsVisible()) flags |= COLUMNFLAG_VISIBLE;
    // Being resizable has no flag of its own: the grip's existence is the flag. Visibility is
    // likewise read from the item, so neither can disagree with what is on screen.
    if (m_resize) flags |= COLUMNFLAG_RESIZABLE;
    if (m_click) flags |= COLUMNFLAG_CLICK;
    if (m_orderChangeDrag) flags |= COLUMNFLAG_ORDER_DRAG;
    if (m_orderChangeDrop) flags |= COLUMNFLAG_ORDER_DROP;
    flags |= (static_cast<UINT>(m_menuMode) << kMenuModeShift) & COLUMNFLAG_MENU_MODE;
    return flags;
}

void CItemColumnHeader::CIIColumn::Observe() {
    CItemColumnHeader* header = GetHeader();
    if (!header) return;
    const CString& title = Title();
    const int width = Width();
    const UINT flags = Flags();
    if (m_observed.nWidth == width && m_observed.nFlags == flags && m_observed.strTitle == title &&
        m_observed.strName == GetItem()->GetName())
        return;
    // Has to come before m_observed is overwritten, because Remember copies m_observed as the
    // state from before the change.
    if (header->m_statusScope) header->m_statusScope->Remember(this);
    m_observed.strName = GetItem()->GetName();
    m_observed.strTitle = title;
    m_observed.nWidth = width;
    m_observed.nFlags = flags;
}

void CItemColumnHeader::CIIColumn::OnTextBoxChangeText() {
    Observe();
}

void CItemColumnHeader::CIIColumn::OnRectOrVisibilityChanged() {
    CItemColumnHeader* header = GetHeader();
    if (!header) return;
    if (header->m_placingColumns) {
        // The layout moves the column, keeps its width and visibility and
        // reports once for all columns: only the grip follows.
        PlaceResize();
        return;
    }
    // A column that is not in the name map gives -1, which InvalidateLayoutFrom turns into a
    // layout from the first column on.
    header->InvalidateLayoutFrom(header->ColumnName2No(GetItem()->GetName()));
    // Most changes only move the column: its title and flags stay.
    const bool visible = (m_observed.nFlags & COLUMNFLAG_VISIBLE) != 0;
    if (GetItem()->GetRectResult().Width() != m_observed.nWidth || GetItem()->IsVisible() != visible) Observe();
    const bool moving = GetItem()->IsMoving();
    // While the depth is above zero, ApplyRefresh leaves out its own rectangle report. The inner
    // block ends the batch first, so a layout started here is finished before the depth drops and
    // the single report below goes out.
    ++header->m_rectChangeDepth;
    {
        CAfterRefresh batch(header);
        PlaceResize();
    }
    --header->m_rectChangeDepth;
    if (header->m_rectChangeDepth < 1) header->NotifyColumnRectChange(moving);
}

// The grip lies across the column's right edge. A column from 100 to 180 gets a grip from 174 to
// 186. For one from 100 to 104 the left side is held at 100 instead of 98, so the grip does not
// reach over the column before it, and a column of width 0 still has 6 pixels to be pulled open
// by.
CRect CItemColumnHeader::CIIColumn::GripRect(const CRect& column) {
    return CRect(std::max(column.left, column.right - kGripHalf), column.top, column.right + kGripHalf,
                 column.bottom);
}

void CItemColumnHeader::CIIColumn::PlaceResize() {
    if (!m_resize) return;
    m_resize->SetVisible(GetItem()->IsVisible());
    // Uses the present rectangle, not the final one, so that the grip travels with a column that
    // is being moved by an animation.
    m_resize->SetRect(GripRect(GetItem()->GetRect()));
}

// Decides whether PlaceColumns may set this column's rectangle without its events. The exact types
// are compared because a derived item could override the rectangle events; child items, foreign
// hook modules and a running move exclude the column too. The grip must pass the same tests and
// already have the column's visibility, since the unheard way sets rectangles only.
bool CItemColumnHeader::CIIColumn::IsHeardOnlyByHeader() const {
    const CItem* item = GetItem();
    if (typeid(*item) != typeid(CItem) || item->GetChildItems().GetSize() > 0 || item->IsMoving()) return false;
    if (!HasOnlyOwnModules()) return false;
    if (!m_resize) return true;
    return typeid(*m_resize) == typeid(CItemColumnResize) && m_resize->GetChildItems().GetSize() == 0 &&
           !m_resize->IsMoving() && m_resize->HasOnlyHookModulesOf({}) &&
           m_resize->IsVisible() == item->IsVisible();
}

bool CItemColumnHeader::CIIColumn::HasOnlyOwnModules() const {
    // A layout asks for every column: the modules are read again only
    // after some hook module came or went.
    const std::uint64_t serial = CItem::GetHookModulesSerial();
    if (m_ownModulesSerial == serial) return m_onlyOwnModules;
    m_onlyOwnModules =
        GetItem()->HasOnlyHookModulesOf({&typeid(CIIButton), &typeid(CIIColumn), &typeid(CIITextBox)});
    m_ownModulesSerial = serial;
    return m_onlyOwnModules;
}

void CItemColumnHeader::CIIColumn::SetResizable(bool resizable) {
    if (!resizable) {
        DeleteResize();
        return;
    }
    CItem* parent = GetItem()->GetParentItem();
    // A second call keeps the existing grip. A column without a parent gets none, because the grip
    // is created next to the column in the same container.
    if (m_resize || !parent) return;
    m_resize = new CItemColumnResize;
    if (!m_resize->Create(parent)) {
        DeleteResize();
        return;
    }
    PlaceResize();
}

void CItemColumnHeader::CIIColumn::DeleteResize() {
    // m_resize is null before the grip's destructor runs. That destructor can end an open press
    // and so report to application code, which must not find a grip that is half destroyed through
    // this module.
    delete std::exchange(m_resize, nullptr);
}

void CItemColumnHeader::CIIColumn::OnLButtonDown(UINT, CPoint) {
    m_armed = true;
}

// The release drops only when the running drag belongs to this column. A press that never left the
// slop has no drag and just disarms.
void CItemColumnHeader::CIIColumn::OnLButtonUp(UINT, CPoint) {
    m_armed = false;
    if (CItemColumnHeader* header = GetHeader(); header && header->m_draggingColumn &&
                                                 header->m_draggingColumn->m_column == this)
        header->DragColumnDrop();
}

void CItemColumnHeader::CIIColumn::CancelDrag() {
    // Ends the drag without a reorder, and only if it is this column's. After a drop
    // m_draggingColumn is already null, so a capture change that follows the release does nothing
    // here.
    if (CItemColumnHeader* header = GetHeader(); header && header->m_draggingColumn &&
                                                 header->m_draggingColumn->m_column == this) {
        m_armed = false;
        header->EndColumnDrag();
    }
}

void CItemColumnHeader::CIIColumn::OnRButtonDown(UINT, CPoint) {
    CancelDrag();
}

void CItemColumnHeader::CIIColumn::OnCaptureChanged() {
    m_armed = false;
    CancelDrag();
}

void CItemColumnHeader::CIIColumn::OnMouseMove(UINT, CPoint point, CItem*) {
    // Moves over a column that was not pressed, or whose press was cancelled by a capture change,
    // must not start or continue a drag.
    if (!m_armed) return;
    if (CItemColumnHeader* header = GetHeader()) header->DragColumnMove(this, point);
}

void CItemColumnHeader::CIIColumn::OnContextMenu(CPoint point) {
    if (CItemColumnHeader* header = GetHeader()) header->ProcOnContextMenu(GetItem(), point);
}

void CItemColumnHeader::CIIColumnBlank::OnContextMenu(CPoint point) {
    // The header is two levels up: the blank lies in the container, and the container in the
    // header. The cast gives null for a blank placed elsewhere, and the request is then ignored.
    CItem* container = GetItem()->GetParentItem();
    auto* header = container ? dynamic_cast<CItemColumnHeader*>(container->GetParentItem()) : nullptr;
    if (header) header->ProcOnContextMenu(GetItem(), point);
}

// The dragged copy is a plain item that shows nothing of the column by itself. The picture comes
// from running the column's own OnDraw on the copy's rectangle, so a custom column looks the same
// while it is dragged.
void CItemColumnHeader::CIIDraggingColumn::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    if (!m_column) return;
    // The column is drawn at half its depth; its own setting (an inherited
    // -1 included) is what it gets back.
    CItem* column = m_column->GetItem();
    const int own = column->GetColorDepthOwn();
    column->SetColorDepth(column->GetColorDepth() / 2, false);
    column->OnDraw(dib, itemRect, clip);
    column->SetColorDepth(own, false);
}

void CItemColumnHeader::CIIChevron::OnChangedRect() {
    // The batch begins and ends in this statement, which lays out at once when no other batch is
    // open. When ApplyRefresh itself moves the chevron, the refresh is already active and this
    // does nothing.
    if (m_header) CAfterRefresh batch(m_header);
}

void CItemColumnHeader::CIIChevron::OnLButtonDown(UINT, CPoint) {
    if (m_header) m_header->ShowChevronMenu(GetItem());
}

// ---- resize grip --------------------------------------------------------------------

class CItemColumnHeader::CItemColumnResize::CPress : public CItemColumnHeader::CStatusScope {
public:
    using CStatusScope::CStatusScope;
};

CItemColumnHeader::CItemColumnResize::CItemColumnResize() {
    SetLButtonDownMouseCapture(true);
    // A hit area over the column's edge, not a part to see: the default
    // frame of an item would draw a bar there.
    SetDefaultDrawEnable(false);
}

CItemColumnHeader::CItemColumnResize::~CItemColumnResize() {
    // A scope left open reports while the header is still whole.
    m_press.reset();
}

CItemColumnHeader* CItemColumnHeader::CItemColumnResize::GetHeader() const {
    CItem* container = GetParentItem();
    return container ? dynamic_cast<CItemColumnHeader*>(container->GetParentItem()) : nullptr;
}

CItem* CItemColumnHeader::CItemColumnResize::GetColumn() const {
    const CItemColumnHeader* header = GetHeader();
    if (!header) return nullptr;
    // The grip keeps no pointer to its column and looks for the one whose module names it as its
    // grip. The result is null when that column has already been taken out of the header.
    for (INT_PTR i = header->m_columns.GetSize() - 1; i >= 0; --i) {
        CItem* column = header->m_columns[i];
        const CIIColumn* module = CIIColumn::GetModule(column);
        if (module && module->GetResize() == this) return column;
    }
    return nullptr;
}

void CItemColumnHeader::CItemColumnResize::EndPress() {
    // The scope is moved into a local, so m_press is already null when the scope reports at the
    // end of this function. A handler that ends the press again then finds nothing to end.
    std::unique_ptr<CPress> press = std::move(m_press);
}

void CItemColumnHeader::CItemColumnResize::OnLButtonDown(UINT nFlags, CPoint point) {
    CItem::OnLButtonDown(nFlags, point);
    // An older scope must end before the new one is built. Otherwise the new one would find it
    // registered, count as nested and remember nothing, and the changes of this press would go
    // unreported. The scope stays open until release or capture loss, so a whole resize gives one
    // status report rather than one per mouse move.
    EndPress();
    if (CItemColumnHeader* header = GetHeader()) m_press = std::make_unique<CPress>(header);
}

void CItemColumnHeader::CItemColumnResize::OnLButtonUp(UINT nFlags, CPoint point) {
    CItem::OnLButtonUp(nFlags, point);
    EndPress();
}

void CItemColumnHeader::CItemColumnResize::OnCaptureChanged() {
    CItem::OnCaptureChanged();
    EndPress();
}

void CItemColumnHeader::CItemColumnResize::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CItem::OnLButtonDblClk(nFlags, point);
    CItem* column = GetColumn();
    CItemColumnHeader* header = GetHeader();
    if (column && header) header->OnColumnHeaderResizeAreaDoubleClick(column->GetName());
}

void CItemColumnHeader::CItemColumnResize::OnMouseMove(UINT nFlags, CPoint point, CItem* captured) {
    CItem::OnMouseMove(nFlags, point, captured);
    SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
    CItemColumnHeader* header = GetHeader();
    CItem* column = GetColumn();
    // Without an open press the grip just shows the sizing cursor.
    if (!m_press || !header || !column) return;
    // The columns behind follow the mouse directly; with animation on, each mouse move would start
    // a new timed move for them.
    CRegulateColumnAnime still(header, false);
    CRect rect = column->GetRectResult();
    // The right edge follows the mouse but never passes the left edge.
    rect.right = std::max(rect.left, GetRect().left + point.x);
    if (column->IsMoving()) column->MoveStop();
    column->SetRect(rect);
}

void CItemColumnHeader::CItemColumnResize::OnContextMenu(CPoint point) {
    CItem::OnContextMenu(point);
    if (CItemColumnHeader* header = GetHeader()) header->ProcOnContextMenu(this, point);
}

// ---- header: lifecycle --------------------------------------------------------------

CItemColumnHeader::CItemColumnHeader() = default;

CItemColumnHeader::~CItemColumnHeader() {
    // Called in this destructor, while the object is still a CItemColumnHeader, so that the
    // destruction reaches this class's OnDestroy and the columns and parts are deleted there.
    Destroy();
}

void CItemColumnHeader::OnCreateEnd() {
    CItem::OnCreateEnd();
    // Open for the whole function, so the first layout waits until container, blank and chevron
    // exist; ApplyRefresh uses the three without checking the last two.
    CAfterRefresh batch(this);
    m_container = new CItem;
    m_container->Create(this);
    m_columnBlank = NewColumnBlank();
    m_columnBlank->Create(m_container);
    // No pointer is kept: the module belongs to the item and is found again with GetModule, as
    // SetColumnBlankOrderChangeDrop and DragColumnMove do.
    new CIIColumnBlank(m_columnBlank);
    m_chevron = NewChevron();
    // The chevron is a child of the header, not of the container, so it keeps its place when the
    // container is shifted sideways.
    m_chevron->Create(this);
    if (m_chevron->GetRect().Width() == 0 && m_chevron->GetRect().Height() == 0)
        m_chevron->SetRect(CRect(m_chevron->GetRect().TopLeft(), CSize(kChevronSize, kChevronSize)));
    // Attached after the default size is set, so that this first size does not count as a change
    // of the chevron by its own module.
    new CIIChevron(m_chevron, this);
}

void CItemColumnHeader::OnDestroy() {
    CItem::OnDestroy();
    // The drag goes first, because its copy is a child of the container and its module points at a
    // column, both deleted below.
    EndColumnDrag();
    // Taken out first: a grip held by the mouse reports its status scope as
    // it goes, and that report must see only live columns.
    while (m_columns.GetSize() > 0) delete TakeColumnOut(static_cast<int>(m_columns.GetSize() - 1));
    m_nameMap.clear();
    // Layout position and memo start afresh, so that a header created again does not reuse column
    // ends from its former columns.
    m_layoutFrom = 0;
    m_layoutMemo = CLayoutMemo();
    delete std::exchange(m_columnBlank, nullptr);
    delete std::exchange(m_chevron, nullptr);
    delete std::exchange(m_container, nullptr);
}

void CItemColumnHeader::OnChangedRect() {
    CItem::OnChangedRect();
    // The rectangle can change before OnCreateEnd has made the container; there is nothing to lay
    // out then.
    if (!m_container) return;
    // Declared before the batch, so the batch ends first and the columns are placed without
    // animation when the header itself changes size.
    CRegulateColumnAnime still(this, false);
    CAfterRefresh batch(this);
}

void CItemColumnHeader::OnNotifyMessage(const CItemsMsg& msg) {
    if (msg.nMsgID != g_msgIdColumnRectChange) {
        CItem::OnNotifyMessage(msg);
        return;
    }
    // Reports still waiting in the queue would say the same thing, so they are removed and one
    // call stands for them.
    DeleteItemsMsgQueByMsgID(g_msgIdColumnRectChange);
    OnColumnHeaderChangedColumnRect();
}

int CItemColumnHeader::GetMsgID_ColumnRectChange() {
    return g_msgIdColumnRectChange;
}

// ---- header: layout -----------------------------------------------------------------

void CItemColumnHeader::GetRefreshInfo(CRefreshInfo& info) const {
    // An empty memo forces a computation from the first column. The header's own memo stays as it
    // is, so asking for the information does not disturb the next real layout.
    CLayoutMemo fresh;
    GetRefreshInfo(info, 0, fresh);
}

void CItemColumnHeader::GetRefreshInfo(CRefreshInfo& info, int first, CLayoutMemo& memo) const {
    const int w = GetRect().Width();
    const int h = GetRect().Height();
    const int count = GetColumnSize();
    const bool chevronMode = m_setting.nOverflowMode == 1;
    // Outside chevron mode the container may be shifted left to scroll. With its left at -50 and a
    // header 300 wide, the area runs from -50 to 300 and is 350 wide. In chevron mode the area
    // starts at 0.
    info.rectArea = CRect(chevronMode || !m_container ? 0 : m_container->GetRect().left, 0, w, h);

    // A new height moves every column; a memo shorter than the columns
    // (columns appended) is valid up to its length.
    if (memo.height != h) first = 0;
    first = std::clamp(first, 0, std::min(count, static_cast<int>(memo.columnEnds.size())));
    memo.height = h;
    memo.columnEnds.resize(static_cast<size_t>(count));
    // The right end of the columns before number i, taken from the memo, so a layout that starts
    // in the middle need not add up the widths in front of it.
    const auto endBefore = [&memo](int i) { return i > 0 ? memo.columnEnds[static_cast<size_t>(i - 1)] : 0; };

    info.nFirstColumn = first;
    info.columns.SetSize(count - first);
    int x = endBefore(first);
    for (int i = first; i < count; ++i) {
        const CItem* column = m_columns[i];
        const int cw = column->GetRectResult().Width();
        info.columns[i - first].rect = CRect(x, 0, x + cw, h);
        // A hidden column gets a rectangle but takes no room. Widths 80, 60 (hidden) and 100 give
        // the rectangles 0 to 80, 80 to 140 and 80 to 180, and the ends 80, 80 and 180.
        if (column->IsVisible()) x += cw;
        memo.columnEnds[static_cast<size_t>(i)] = x;
    }

    int cut = x;
    bool chevronNeeded = false;
    if (chevronMode) {
        // The columns in front of the first changed one that fitted this
        // width fit it still: the scan goes on from there.
        const int available = w - info.rectArea.left;
        int i = memo.fitAvailable == available ? std::min(memo.fitScanned, first) : 0;
        cut = endBefore(i);
        for (; i < count; ++i) {
            if (!m_columns[i]->IsVisible()) continue;
            // The first visible column that does not fit completely ends the scan. With 200
            // available and ends at 80, 160 and 240, the scan stops at number 2 with `cut` at 160;
            // the blank then covers 160 to 200 and the chevron is needed. If column 1 changes
            // next, the scan resumes at 1 with `cut` at 80.
            if (memo.columnEnds[static_cast<size_t>(i)] > available) {
                chevronNeeded = true;
                break;
            }
            cut = memo.columnEnds[static_cast<size_t>(i)];
        }
        memo.fitScanned = i;
        memo.fitAvailable = available;
    }

    const int areaWidth = info.rectArea.Width();
    const int areaHeight = info.rectArea.Height();
    // Limited to the area's width: columns wider than the area leave an empty blank, which is then
    // hidden.
    info.rectBlank = CRect(std::min(cut, areaWidth), 0, areaWidth, areaHeight);
    info.bBlankVisible = info.rectBlank.left < areaWidth;

    info.bChevronVisible = chevronNeeded && m_chevron;
    if (info.bChevronVisible) {
        const int cw = m_chevron->GetRect().Width();
        const int ch = m_chevron->GetRect().Height();
        const int top = (h - ch) / 2;
        // Right-aligned with the margin and centred vertically. In a header 200 wide and 24 high,
        // a chevron of 16 by 16 stands at 182 to 198 and 4 to 20.
        info.rectChevron = CRect(w - cw - kChevronMargin, top, w - kChevronMargin, top + ch);
    }
    info.rectColumns = CRect(0, 0, x, h);
}

void CItemColumnHeader::InvalidateLayoutFrom(int number) {
    // m_layoutFrom holds the lowest column number whose place may be wrong, so it is only lowered
    // here and raised by ApplyRefresh. After changes to columns 5 and 8 it is 5. A number of -1
    // counts as 0.
    m_layoutFrom = std::min(m_layoutFrom, std::max(number, 0));
    m_layoutMemo.fitScanned = std::min(m_layoutMemo.fitScanned, m_layoutFrom);
}

void CItemColumnHeader::ApplyRefresh() {
    if (!m_container) return;
    CRefreshInfo info;
    GetRefreshInfo(info, m_layoutFrom, m_layoutMemo);
    // The columns' own reports wait until the whole layout is applied: one
    // report for the layout, not one per column.
    ++m_rectChangeDepth;
    bool moving = false;
    // Tells the column modules that these changes come from the layout: OnRectOrVisibilityChanged
    // then just moves the grip and does not mark the layout stale again.
    m_placingColumns = true;
    if (m_columnAnimation) {
        for (INT_PTR k = 0; k < info.columns.GetSize(); ++k) {
            CItem* column = m_columns[info.nFirstColumn + k];
            const CRect& target = info.columns[k].rect;
            // Compared with the final rectangle, so a column already on its way to this target is
            // not started again and its move keeps its timing.
            if (column->GetRectResult() != target) column->Move(kMoveTime, target, 1.0);
            moving = moving || column->IsMoving();
        }
    } else {
        PlaceColumns(info);
    }
    m_placingColumns = false;
    // All columns stand where this layout put them (or are on their way).
    m_layoutFrom = GetColumnSize();
    m_container->SetRect(info.rectArea);
    m_columnBlank->SetRect(info.rectBlank);
    m_columnBlank->SetVisible(info.bBlankVisible);
    if (info.bChevronVisible) m_chevron->SetRect(info.rectChevron);
    m_chevron->SetVisible(info.bChevronVisible);
    const bool columnsChanged = m_columnsRect != info.rectColumns;
    m_columnsRect = info.rectColumns;
    --m_rectChangeDepth;
    // If the depth is still above zero, the layout was started by a column's own change, and
    // OnRectOrVisibilityChanged reports after it. Otherwise a report goes out only if the columns'
    // total size changed or some column is moving.
    if (m_rectChangeDepth < 1 && (columnsChanged || moving)) NotifyColumnRectChange(moving);
}

void CItemColumnHeader::PlaceColumns(const CRefreshInfo& info) {
    // The columns that nothing but the header hears, with their grips, are
    // placed in one batch, unheard: the layout does what their modules
    // would do for them. The others are placed one at a time after them,
    // and hear it.
    // The batch keeps its room from one layout to the next.
    // Filled in place, each entry once: no entry is built aside and copied.
    std::vector<CItem::CChildRect>& unheard = m_unheardRects;
    // Room for a column and its grip for each entry; the list is cut down to the entries used
    // before it is handed over. Three columns with grips get room for six.
    unheard.resize(static_cast<size_t>(info.columns.GetSize()) * 2);
    size_t used = 0;
    std::vector<INT_PTR> heard;
    for (INT_PTR k = 0; k < info.columns.GetSize(); ++k) {
        const INT_PTR number = info.nFirstColumn + k;
        const CRect& target = info.columns[k].rect;
        const CIIColumn* module = ModuleAt(number);
        // A slot without a module goes the heard way too, since nothing is known about who listens
        // to that column.
        if (!module || !module->IsHeardOnlyByHeader()) {
            heard.push_back(k);
            continue;
        }
        if (module->GetItem()->GetRect() == target) continue;
        CItem::CChildRect& column = unheard[used++];
        column.child = module->GetItem();
        column.rect = target;
        if (!module->m_resize) continue;
        // The grip has to be listed next to its column, because the module's PlaceResize does not
        // run for an unheard change.
        CItem::CChildRect& grip = unheard[used++];
        grip.child = module->m_resize;
        grip.rect = CIIColumn::GripRect(target);
    }
    unheard.resize(used);
    m_container->SetChildRectsUnheard(unheard);
    for (const INT_PTR k : heard) {
        CItem* column = m_columns[info.nFirstColumn + k];
        // A move still running is stopped first, so that it does not carry the column away from
        // the place set here.
        if (column->IsMoving()) column->MoveStop();
        column->SetRect(info.columns[k].rect);
    }
}

void CItemColumnHeader::NotifyColumnRectChange(bool moving) {
    // Whatever is queued is replaced by this call, so at most one such message waits. During an
    // animation the report is posted, which merges many steps into few reports; once nothing moves
    // it is made at once, and an older queued one would only repeat it.
    DeleteItemsMsgQueByMsgID(g_msgIdColumnRectChange);
    if (moving) {
        CItemsMsg msg;
        msg.nMsgID = g_msgIdColumnRectChange;
        PostMessageW(msg, 0);
        return;
    }
    OnColumnHeaderChangedColumnRect();
}

// ---- header: columns ----------------------------------------------------------------

bool CItemColumnHeader::AddColumn(const CString& name) {
    if (!IsCreated() || !m_container) return false;
    // An existing name counts as success: the column stays as it is, and OnColumnHeaderColumnAdded
    // is not called.
    if (m_nameMap.find(Key(name)) != m_nameMap.end()) return true;
    CRegulateColumnAnime still(this, false);
    CItem* column = NewColumn();
    CIIButton::CreateModule(column);
    (new CIIColumn(column))->m_header = this;
    column->Create(m_container);
    // Columns stay below the blank (which covers cut-off columns) and the
    // grips (made later, at the top): kept at creation, so that a layout
    // reorders nothing.
    column->SetZOrderBottom();
    column->SetName(name);
    const int number = static_cast<int>(m_columns.Add(column));
    CIIColumn* module = CIIColumn::GetModule(column);
    auto& entry = *m_nameMap.emplace(std::wstring(Key(name)), number).first;
    // The slot points at the map's entry and views the key stored there, so finding and
    // renumbering by slot need no lookup. The entry therefore has to stay in place as long as the
    // slot exists.
    m_slots.push_back(CColumnSlot{module, &entry, entry.first});
    ++m_columnsSerial;
    InvalidateLayoutFrom(number);
    // Set before Observe, whose first run sees a changed state and calls Remember: with the
    // scope's serial in place the new column is skipped and not reported as changed.
    module->m_addedIn = m_statusScope ? m_statusScope->GetSerial() : 0;
    module->Observe();
    {
        CAfterRefresh batch(this);
    }
    OnColumnHeaderColumnAdded(column);
    return true;
}

bool CItemColumnHeader::TakeRepeatedColumnsOut(const CStringArray& names, CStringArray& unique) const {
    // Names of columns are told apart by their numbers, without a set of
    // strings; a list with other names takes the general way.
    std::vector<char> listed(m_columns.GetSize(), 0);
    INT_PTR first = 0;
    for (; first < names.GetSize(); ++first) {
        const int number = ColumnName2No(names[first]);
        if (number < 0) return TakeRepeatedNamesOut(names, unique);
        if (listed[number]) break;
        listed[number] = 1;
    }
    if (first == names.GetSize()) return false;
    return TakeRepeatedNamesOut(names, unique);
}

void CItemColumnHeader::EraseName(const CString& name) {
    const auto found = m_nameMap.find(Key(name));
    if (found != m_nameMap.end()) m_nameMap.erase(found);
}

void CItemColumnHeader::RenumberFrom(int first) {
    // Writes through the slots into the map entries, so the names are not hashed again. Needed
    // after a removal or a reorder, because ColumnName2No answers from those entries.
    for (size_t i = static_cast<size_t>(first); i < m_slots.size(); ++i) m_slots[i].entry->second = static_cast<int>(i);
}

void CItemColumnHeader::ForgetColumnModule(const CIIColumn* module) {
    for (CColumnSlot& slot : m_slots)
        if (slot.module == module) slot.module = nullptr;
}

CItem* CItemColumnHeader::TakeColumnOut(int number) {
    CItem* column = m_columns[number];
    // From here on GetHeader gives null for this module, so the events of the column's deletion no
    // longer reach the header.
    if (CIIColumn* module = ModuleAt(number)) module->m_header = nullptr;
    m_columns.RemoveAt(number);
    // The slot goes before the map entry it refers to. The caller then owns the column and has to
    // renumber those behind it, unless it took the last one, as OnDestroy does.
    m_slots.erase(m_slots.begin() + number);
    ++m_columnsSerial;
    EraseName(column->GetName());
    return column;
}

bool CItemColumnHeader::DeleteColumn(const CString& name) {
    const int number = ColumnName2No(name);
    if (number < 0) return false;
    CItem* column = m_columns[number];
    // The drag's module points at the column's module and would be left pointing at a deleted
    // object.
    if (m_draggingColumn && m_draggingColumn->m_column && m_draggingColumn->m_column->GetItem() == column)
        EndColumnDrag();
    if (m_statusScope) m_statusScope->KeepStartOrder();
    TakeColumnOut(number);
    RenumberFrom(number);
    // The columns behind have moved up by one: after deleting number 2 of five, the former 3 and 4
    // are now 2 and 3, and the layout starts at 2. The column is deleted before the batch opens,
    // so its deletion is over when the layout runs.
    InvalidateLayoutFrom(number);
    delete column;
    CAfterRefresh batch(this);
    return true;
}

bool CItemColumnHeader::ReplaceColumnOrder(int insertIndex, const CStringArray& requested) {
    const int count = GetColumnSize();
    // An index equal to the count is valid and means behind the last column. An empty list
    // succeeds without asking the permission handler.
    if (insertIndex < 0 || insertIndex > count) return false;
    if (requested.GetSize() == 0) return true;
    CStringArray unique;
    const CStringArray& names = TakeRepeatedColumnsOut(requested, unique) ? unique : requested;
    return ReorderColumns(insertIndex, names, nullptr);
}

int CItemColumnHeader::NumberOf(std::wstring_view name, int hint) const {
    // The hint is a guess that is checked against the name in that slot, so a wrong or outdated
    // one costs a lookup but cannot give a wrong column.
    if (hint >= 0 && hint < GetColumnSize() && SameText(m_slots[static_cast<size_t>(hint)].name, name))
        return hint;
    const auto found = m_nameMap.find(name);
    return found == m_nameMap.end() ? -1 : found->second;
}

bool CItemColumnHeader::ReorderColumns(int insertIndex, const CStringArray& names, const std::vector<int>* numbers) {
    // The numbers hold while no column comes, goes or moves.
    const int serial = m_columnsSerial;
    const CItemRegistryWatch watch(this);
    bool permit = true;
    OnColumnHeaderIsPermitOrderChange(insertIndex, names, permit);
    if (!watch.IsAlive() || !permit) return false;
    if (insertIndex > GetColumnSize()) return false;  // the handler deleted columns

    std::vector<int> moved;
    // The given numbers are used if the permission handler left the columns alone.
    // ApplyRecordOrder may pass an empty name list when nobody hears the order, and then the
    // numbers are all there is to go by. After a change the old numbers serve merely as hints.
    if (numbers && serial == m_columnsSerial) {
        moved = *numbers;
    } else {
        moved.resize(static_cast<size_t>(names.GetSize()));
        for (INT_PTR i = names.GetSize() - 1; i >= 0; --i) {
            const size_t k = static_cast<size_t>(i);
            const int number = NumberOf(Key(names[i]), numbers ? (*numbers)[k] : -1);
            // An unknown name refuses the whole request before anything has moved.
            if (number < 0) return false;
            moved[k] = number;
        }
    }
    const std::vector<int> order = CIIGroupManager::ComputeNewOrder(insertIndex, moved, GetColumnSize());
    const CRRange<int> range = CIIGroupManager::ChangedRange(order);
    const int begin = range.GetLowerBound();
    const int end = range.GetUpperBound();
    if (begin < end) {
        if (m_statusScope) m_statusScope->KeepStartOrder();
        std::vector<CItem*> before;
        before.reserve(static_cast<size_t>(end - begin));
        // The affected part is copied first, because the loop below overwrites it in place. Entry
        // k of `order` is the old number of the column that now stands at k: with {0, 2, 1, 3} and
        // a range from 1 to 3, position 1 takes `before[1]`, the old column 2, and position 2
        // takes `before[0]`. Columns and slots are moved together.
        for (int k = begin; k < end; ++k) before.push_back(m_columns[k]);
        const std::vector<CColumnSlot> slotsBefore(m_slots.begin() + begin, m_slots.begin() + end);
        for (int k = begin; k < end; ++k) {
            const size_t from = static_cast<size_t>(order[static_cast<size_t>(k)] - begin);
            m_columns[k] = before[from];
            m_slots[static_cast<size_t>(k)] = slotsBefore[from];
        }
        ++m_columnsSerial;
        RenumberFrom(begin);
        InvalidateLayoutFrom(begin);
        CAfterRefresh batch(this);
    }
    // The event follows even when the order came out the same; the range is then empty. The batch
    // above has ended by now, so unless an outer batch is open the columns already stand in their
    // new places.
    CUIntArray newOrder;
    newOrder.SetSize(static_cast<INT_PTR>(order.size()));
    for (size_t k = 0; k < order.size(); ++k) newOrder[static_cast<INT_PTR>(k)] = static_cast<UINT>(order[k]);
    OnColumnHeaderOrderChanged(insertIndex, names, range, newOrder);
    return true;
}

bool CItemColumnHeader::SetColumnWidth(const CString& name, int width) {
    const int number = ColumnName2No(name);
    if (number < 0) return false;
    CStatusScope scope(this);
    SetWidthOf(number, width);
    return true;
}

void CItemColumnHeader::SetWidthOf(int number, int width) {
    CItem* column = m_columns[number];
    CRect rect = column->GetRectResult();
    if (rect.Width() == width) return;
    // The left edge stays; moving the columns behind it is left to the layout.
    rect.right = rect.left + width;
    // A move that starts changes where the column will end before the
    // column's own rectangle does.
    InvalidateLayoutFrom(number);
    if (m_columnAnimation) {
        column->Move(kMoveTime, rect, 1.0);
    } else {
        if (column->IsMoving()) column->MoveStop();
        column->SetRect(rect);
    }
    // A move that starts tells the column nothing until its first step.
    if (CIIColumn* module = CIIColumn::GetModule(column)) module->Observe();
}

bool CItemColumnHeader::SetColumnTitle(const CString& name, const CString& title) {
    CItem* column = GetColumn(name);
    if (!column) return false;
    CStatusScope scope(this);
    // The scope hears of this through the column's module: the text change calls
    // OnTextBoxChangeText, and Observe remembers the old title.
    CIITextBox::CreateModule(column)->SetText(title);
    return true;
}

bool CItemColumnHeader::SetColumnClick(const CString& name, bool click) {
    CColumnInfo info;
    if (!GetColumnInfo(name, info)) return false;
    // Changes one bit in the column's full present state and writes that state back, so title,
    // width and the other flags stay the same.
    info.nFlags = click ? (info.nFlags | COLUMNFLAG_CLICK) : (info.nFlags & ~UINT(COLUMNFLAG_CLICK));
    return SetColumnInfo(static_cast<const CColumnInfoLow&>(info));
}

void CItemColumnHeader::SetColumnBlankOrderChangeDrop(bool drop) {
    if (CIIColumnBlank* blank = CIIColumnBlank::GetModule(m_columnBlank)) blank->SetOrderChangeDrop(drop);
}

void CItemColumnHeader::SetColumnsPositionX(int x) {
    if (!m_container || m_container->GetRect().left == -x) return;
    CAfterRefresh batch(this);
    const CRect rect = m_container->GetRect();
    // A position of 50 puts the container at -50, and the layout at the batch's end reads that
    // left edge to widen the area. In chevron mode the same layout sets the container back to 0.
    m_container->SetRect(CRect(CPoint(-x, rect.top), rect.Size()));
}

void CItemColumnHeader::SetSetting(const CSetting& setting) {
    if (m_setting == setting) return;
    m_setting = setting;
    // Before creation the setting is just stored; the layout of OnCreateEnd then uses it.
    if (m_container) CAfterRefresh batch(this);
}

CItem* CItemColumnHeader::GetColumn(const CString& name) const {
    const int number = ColumnName2No(name);
    return number < 0 ? nullptr : m_columns[number];
}

int CItemColumnHeader::ColumnName2No(const CString& name) const {
    const auto found = m_nameMap.find(Key(name));
    return found == m_nameMap.end() ? -1 : found->second;
}

const CString& CItemColumnHeader::ColumnNo2Name(int number) const {
    static const CString empty;
    if (number < 0 || number >= GetColumnSize()) return empty;
    return m_columns[number]->GetName();
}

void CItemColumnHeader::GetAllColumnName(CStringArray& names) const {
    names.RemoveAll();
    names.SetSize(0, m_columns.GetSize());
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) names.Add(m_columns[i]->GetName());
}

CRect CItemColumnHeader::GetColumnBlankRect() const {
    return m_columnBlank && m_columnBlank->IsVisible() ? m_columnBlank->GetRect() : CRect();
}

CRect CItemColumnHeader::GetChevronRect() const {
    return m_chevron && m_chevron->IsVisible() ? m_chevron->GetRect() : CRect();
}

int CItemColumnHeader::GetReplaceInsertIndex() const {
    return m_draggingColumn ? m_draggingColumn->m_insertIndex : -1;
}

void CItemColumnHeader::SetReplaceInsertIndex(int index) {
    // An index of -1 means that a release here would not move the column. The header is redrawn
    // only when the index really changes, not on every mouse move.
    if (!m_draggingColumn || m_draggingColumn->m_insertIndex == index) return;
    m_draggingColumn->m_insertIndex = index;
    UpdateItem(false);
}

CItemColumnHeader::CIIColumn* CItemColumnHeader::GetIIColumn(const CString& name) const {
    const int number = ColumnName2No(name);
    return number < 0 ? nullptr : ModuleAt(number);
}

bool CItemColumnHeader::GetColumnInfo(CIIColumn* module, CColumnInfo& info) const {
    if (!module) return false;
    const CItem* column = module->GetItem();
    static_cast<CColumnInfoLow&>(info) = module->State();
    info.rect = column->GetRect();
    info.rectResult = column->GetRectResult();
    info.bUnderChevron =
        column->IsVisible() && m_columnBlank && info.rectResult.left >= m_columnBlank->GetRect().left;
    return true;
}

bool CItemColumnHeader::GetColumnInfo(const CString& name, CColumnInfo& info) const {
    const int number = ColumnName2No(name);
    if (number < 0) return false;
    info.nNumber = number;
    return GetColumnInfo(ModuleAt(number), info);
}

void CItemColumnHeader::GetAllColumnInfo(CArrayColumnInfo& infos) const {
    infos.RemoveAll();
    infos.SetSize(0, m_columns.GetSize());
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) {
        CColumnInfo info;
        info.nNumber = static_cast<int>(i);
        GetColumnInfo(ModuleAt(i), info);
        // Added even for a column without a module, so that an entry's index equals its column
        // number. SetColumnInfoSafe and the two menus rely on that.
        infos.Add(info);
    }
}

bool CItemColumnHeader::SetColumnInfo(const CColumnInfoLow& info) {
    const int number = ColumnName2No(info.strName);
    if (number < 0 || !ModuleAt(number)) return false;
    ApplyRecord(number, CRecordView{Key(info.strName), Key(info.strTitle), info.nWidth, info.nFlags});
    return true;
}

void CItemColumnHeader::ApplyRecord(int number, const CRecordView& record) {
    CIIColumn* module = ModuleAt(number);
    // A restored state mostly repeats what the columns have: such a record
    // changes nothing and needs no scope nor layout.
    if (!module || module->HasState(record.title, record.width, record.flags)) return;
    // Scope before batch: the batch ends first, so the layout is applied before the status report
    // when these two are the outermost.
    CStatusScope scope(this);
    CAfterRefresh batch(this);
    CItem* column = module->GetItem();
    CIITextBox* textBox = CIITextBox::CreateModule(column);
    if (Key(textBox->GetText()) != record.title)
        textBox->SetText(CString(record.title.data(), static_cast<int>(record.title.size())));
    SetWidthOf(number, record.width);
    column->SetVisible((record.flags & COLUMNFLAG_VISIBLE) != 0);
    module->SetResizable((record.flags & COLUMNFLAG_RESIZABLE) != 0);
    module->m_click = (record.flags & COLUMNFLAG_CLICK) != 0;
    module->m_orderChangeDrag = (record.flags & COLUMNFLAG_ORDER_DRAG) != 0;
    module->m_orderChangeDrop = (record.flags & COLUMNFLAG_ORDER_DROP) != 0;
    module->m_menuMode = static_cast<int>((record.flags & COLUMNFLAG_MENU_MODE) >> kMenuModeShift);
    // The click flag is kept twice, in the module for Flags and in the button, which acts on it;
    // both must be set together.
    CIIButton::CreateModule(column)->SetOnClickEnabled(module->m_click);
    // The click, drag, drop and menu settings raise no event when they are assigned, so without
    // this call a record that changes only these would not be reported.
    module->Observe();
}

// ---- header: saved state ------------------------------------------------------------

CString CItemColumnHeader::LoadColumnInfo() const {
    // Two passes: the fields of every column and the exact length of the
    // line, then the line written straight into the string's buffer. Each
    // record is one field of the line, as StrArray2Csv joins them; a record
    // always holds commas, so the line quotes it. A record of a plain name
    // and title (the usual one) goes between the quotes as it is; any other
    // is written the general way first.
    struct CSavedColumn {
        std::wstring_view name;
        std::wstring_view title;
        UINT width = 0;
        UINT flags = 0;
        int quoted = -1;  // the record as the general way wrote it, in `quotedRecords`
    };
    const size_t count = static_cast<size_t>(m_columns.GetSize());
    std::vector<CSavedColumn> columns(count);
    std::vector<std::wstring> quotedRecords;
    size_t length = count > 0 ? count - 1 : 0;  // the commas between records
    for (size_t i = 0; i < count; ++i) {
        CSavedColumn& column = columns[i];
        if (const CIIColumn* module = ModuleAt(static_cast<INT_PTR>(i))) {
            // The views point at the slot's name and the column's own title. Nothing in this
            // function changes the columns, so they stay valid until the second pass has written
            // them.
            column.name = m_slots[i].name;
            column.title = Key(module->Title());
            column.width = static_cast<UINT>(module->Width());
            column.flags = module->Flags();
        }
        if (CRString::IsPlainCsvField(column.name) && CRString::IsPlainCsvField(column.title)) {
            length += PlainRecordFieldLength(column.name, column.title, column.width, column.flags);
            continue;
        }
        std::wstring record;
        AppendRecord(record, column.name, column.title, static_cast<int>(column.width), column.flags);
        std::wstring quoted;
        CRString::AppendCsvField(quoted, record, count == 1);
        length += quoted.size();
        // An index rather than a pointer, because the list of quoted records may move its strings
        // while it grows.
        column.quoted = static_cast<int>(quotedRecords.size());
        quotedRecords.push_back(std::move(quoted));
    }

    CString line;
    // The buffer has exactly the computed length and the second pass writes without checks.
    // PlainRecordFieldLength and WritePlainRecordField must therefore agree to the character;
    // change them together.
    wchar_t* out = line.GetBufferSetLength(static_cast<int>(length));
    for (size_t i = 0; i < count; ++i) {
        const CSavedColumn& column = columns[i];
        if (i > 0) *out++ = L',';
        if (column.quoted >= 0) {
            const std::wstring& quoted = quotedRecords[static_cast<size_t>(column.quoted)];
            out = std::copy(quoted.begin(), quoted.end(), out);
            continue;
        }
        out = WritePlainRecordField(out, column.name, column.title, column.width, column.flags);
    }
    line.ReleaseBuffer(static_cast<int>(length));
    return line;
}

// Reads a saved line and applies it to the columns, the counterpart of LoadColumnInfo, which
// produces the line. A text that ReadState refuses leaves the columns untouched.
bool CItemColumnHeader::StoreColumnInfo(const CString& text) {
    CReadState state;
    if (!ReadState(Key(text), state)) return false;
    return ApplyRecords(state.records);
}

bool CItemColumnHeader::SetColumnInfo(const CArrayColumnInfoLow& infos) {
    std::vector<CRecordView> records;
    records.reserve(static_cast<size_t>(infos.GetSize()));
    for (INT_PTR i = 0; i < infos.GetSize(); ++i)
        records.push_back(CRecordView{Key(infos[i].strName), Key(infos[i].strTitle), infos[i].nWidth, infos[i].nFlags});
    return ApplyRecords(records);
}

bool CItemColumnHeader::ApplyRecords(const std::vector<CRecordView>& records) {
    CStatusScope scope(this);
    // One layout for the records and the order together, not one for each
    // record nor one before the reorder and one after: the columns move
    // once, and the status report follows.
    CAfterRefresh batch(this);
    // From the last record to the first, so that the first of two records
    // of one name wins. Each is looked for first just in front of the
    // column of the record after it: a saved order mostly lines up with
    // the columns', and then no name is hashed.
    std::vector<int> numbers(records.size(), -1);
    const int serial = m_columnsSerial;
    int hint = GetColumnSize() - 1;
    for (size_t i = records.size(); i-- > 0;) {
        numbers[i] = NumberOf(records[i].name, hint);
        if (numbers[i] >= 0) ApplyRecord(numbers[i], records[i]);
        // With columns A, B, C and records in the same order, C is tried at 2, B at 1 and A at 0,
        // and each guess is right. A record without a column still moves the guess one place to
        // the front.
        hint = (numbers[i] >= 0 ? numbers[i] : hint) - 1;
    }
    // The serial tells whether a handler added, removed or moved columns while the records were
    // applied; the collected numbers are then no longer exact.
    return ApplyRecordOrder(records, numbers, serial == m_columnsSerial);
}

bool CItemColumnHeader::ApplyRecordOrder(const std::vector<CRecordView>& records, const std::vector<int>& matched,
                                         bool stillMatched) {
    if (records.empty()) return true;
    const int count = GetColumnSize();
    std::vector<char> listed(static_cast<size_t>(count), 0);
    std::vector<int> unique;  // the columns in the records' order, each once ...
    unique.reserve(records.size());
    std::vector<size_t> uniqueRecords;  // ... and the record that names each
    uniqueRecords.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        // Where application code that heard the records moved columns, they
        // are looked for again, first where they were.
        const int number = stillMatched ? matched[i] : NumberOf(records[i].name, matched[i]);
        // A record names a column that does not exist. The request goes on by name and ends in
        // ReorderColumns, which asks the permission handler and then refuses if the name is still
        // unknown. Widths and flags of the known columns have been applied by then.
        if (number < 0) return ReplaceColumnOrderByName(records);
        if (listed[static_cast<size_t>(number)]) continue;
        listed[static_cast<size_t>(number)] = 1;
        unique.push_back(number);
        uniqueRecords.push_back(i);
    }
    // The list's strings keep their room from the last restore; a restore
    // that an order event starts makes its own list. Only the events read
    // the names (the numbers find the columns): unheard, none is written.
    std::unique_ptr<CStringArray> names = std::move(m_orderNames);
    if (!names) names = std::make_unique<CStringArray>();
    const bool heard = IsOrderHeard();
    names->SetSize(heard ? static_cast<INT_PTR>(unique.size()) : 0);
    for (size_t k = 0; heard && k < unique.size(); ++k) {
        const std::wstring_view name = records[uniqueRecords[k]].name;
        (*names)[static_cast<INT_PTR>(k)].SetString(name.data(), static_cast<int>(name.size()));
    }
    const CItemRegistryWatch watch(this);
    const bool reordered = ReorderColumns(0, *names, &unique);
    // The member may be touched only if the header outlived the events, and it is not replaced if
    // a nested restore has already put its list back.
    if (watch.IsAlive() && !m_orderNames) m_orderNames = std::move(names);
    return reordered;
}

bool CItemColumnHeader::IsOrderHeard() const {
    // Only a derived class or a hook module could listen to the order events. The exact type is
    // compared because any derived class might override them.
    return typeid(*this) != typeid(CItemColumnHeader) || !HasOnlyHookModulesOf({});
}

bool CItemColumnHeader::ReplaceColumnOrderByName(const std::vector<CRecordView>& records) {
    CStringArray names;
    names.SetSize(static_cast<INT_PTR>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        names[static_cast<INT_PTR>(i)] = CString(records[i].name.data(), static_cast<int>(records[i].name.size()));
    return ReplaceColumnOrder(0, names);
}

int CItemColumnHeader::SetColumnInfoSafe(const CArrayColumnInfoLow& saved) {
    CArrayColumnInfo current;
    GetAllColumnInfo(current);
    CArrayColumnInfoLow result;
    std::unordered_map<std::wstring, INT_PTR> inResult;
    // Builds the records from the present state and takes just the allowed parts from `saved`.
    // Columns at the front that accept no drop keep their place: the loop takes them in order and
    // stops at the first one that does. If Icon accepts no drop and Name, Size and Date do, a
    // saved list of Size, Name, Gone gives Icon, Size, Name and a result of 2; Date is not in the
    // list and Gone is skipped.
    for (INT_PTR i = 0; i < current.GetSize() && !(current[i].nFlags & COLUMNFLAG_ORDER_DROP); ++i) {
        inResult[std::wstring(Key(current[i].strName))] = result.Add(current[i]);
    }
    int matched = 0;
    for (INT_PTR i = 0; i < saved.GetSize(); ++i) {
        const int number = ColumnName2No(saved[i].strName);
        if (number < 0) continue;
        ++matched;
        const CColumnInfo& now = current[number];
        auto [slot, added] = inResult.try_emplace(std::wstring(Key(now.strName)), 0);
        // A column already in the result, from the front or from an earlier saved record, keeps
        // its position; the later record just updates its width or visibility.
        if (added) slot->second = result.Add(now);
        CColumnInfoLow& record = result[slot->second];
        // A saved width counts only for a column that is resizable now and only when positive.
        // Visibility is taken only in menu mode 1, the mode in which the context menu lets the
        // user switch it; title and other flags stay as they are.
        if ((now.nFlags & COLUMNFLAG_RESIZABLE) && saved[i].nWidth > 0) record.nWidth = saved[i].nWidth;
        if (((now.nFlags & COLUMNFLAG_MENU_MODE) >> kMenuModeShift) == 1)
            record.nFlags = (record.nFlags & ~UINT(COLUMNFLAG_VISIBLE)) | (saved[i].nFlags & COLUMNFLAG_VISIBLE);
    }
    SetColumnInfo(result);
    return matched;
}

// ---- header: interaction ------------------------------------------------------------

void CItemColumnHeader::EndColumnDrag() {
    // m_draggingColumn is null before the copy is deleted, so code reached by that deletion sees
    // no drag in progress.
    CIIDraggingColumn* dragging = std::exchange(m_draggingColumn, nullptr);
    if (!dragging) return;
    delete dragging->GetItem();
    UpdateItem(false);
}

void CItemColumnHeader::DragColumnMove(CIIColumn* module, const CPoint& point) {
    CItem* column = module->GetItem();
    if (!m_draggingColumn) {
        // The first phase runs until a drag exists: the pressed column must hold the capture and
        // the mouse must leave the slop.
        if (!GetItemsWnd() || GetItemsWnd()->GetCapturedItem() != column) return;
        const CPoint press = column->GetLastLButtonDownPoint();
        const CRect slop(press.x - kDragSlop, press.y - kDragSlop, press.x + kDragSlop, press.y + kDragSlop);
        // PtInRect leaves out the right and bottom edges. After a press at x = 50 the slop covers
        // 46 to 53, so 54 or 45 starts the drag.
        if (slop.PtInRect(point)) return;
        bool permit = module->m_orderChangeDrag;
        const CItemRegistryWatch watch(column);
        OnColumnHeaderIsPermitOrderChangeDrag(column->GetName(), permit);
        // The handler may have deleted the column, refused, started another drag or destroyed the
        // header's parts; in each case no copy may be made.
        if (!watch.IsAlive() || !permit || m_draggingColumn || !m_container) return;
        CItem* copy = new CItem;
        if (!copy->Create(m_container)) {
            delete copy;
            return;
        }
        m_draggingColumn = new CIIDraggingColumn(copy);
        m_draggingColumn->m_column = module;
        // The grabbed spot within the column, which later keeps the copy at the same distance from
        // the mouse. The copy stays hidden until the next move.
        m_draggingColumn->m_grab = point;
        copy->SetVisible(false);
        copy->SetRect(CRect(copy->GetRect().TopLeft(), column->GetRect().Size()));
        copy->SetAcceptMouse(ACCEPTMOUSE_REJECT);
        return;
    }
    if (m_draggingColumn->m_column != module) return;
    // From column to container coordinates. For a column at 100 grabbed at 20, a mouse at 70 gives
    // x = 170 and puts the copy's left edge at 150.
    const int x = column->GetRect().left + point.x;
    CItem* copy = m_draggingColumn->GetItem();
    copy->SetVisible(true);
    copy->SetZOrderTop();
    copy->SetRect(CRect(CPoint(x - m_draggingColumn->m_grab.x, column->GetRect().top), copy->GetRect().Size()));

    int drop = GetColumnSize();
    bool permit = false;
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) {
        const CRect& rect = m_columns[i]->GetRect();
        // The drop goes in front of the first column whose middle is right of the mouse. With
        // columns at 0 to 80 and 80 to 160, x = 100 is past 40 but not past 120, so the index is
        // 1. At x = 130 no column is left, the index is the count, and the blank decides whether a
        // drop is allowed.
        if ((rect.left + rect.right) / 2 > x) {
            drop = static_cast<int>(i);
            const CIIColumn* target = ModuleAt(i);
            permit = target && target->m_orderChangeDrop;
            break;
        }
    }
    if (drop == GetColumnSize()) {
        const CIIColumnBlank* blank = CIIColumnBlank::GetModule(m_columnBlank);
        permit = blank && blank->IsOrderChangeDrop();
    }
    CStringArray names;
    names.Add(column->GetName());
    const CItemRegistryWatch watch(this);
    OnColumnHeaderIsPermitOrderChange(drop, names, permit);
    if (!watch.IsAlive()) return;
    // The handler may have ended the drag; SetReplaceInsertIndex checks for that and then does
    // nothing.
    SetReplaceInsertIndex(permit ? drop : -1);
}

void CItemColumnHeader::DragColumnDrop() {
    // Index and name are read before EndColumnDrag, which removes the object that holds them. A
    // drag must be running, which CIIColumn::OnLButtonUp has checked.
    const int index = GetReplaceInsertIndex();
    const CString name = m_draggingColumn->m_column->GetItem()->GetName();
    EndColumnDrag();
    if (index < 0) return;
    CStringArray names;
    names.Add(name);
    ReplaceColumnOrder(index, names);
}

namespace {

// A popup menu owned for the length of one showing.
class CPopupMenuHolder {
public:
    CPopupMenuHolder() : m_menu(::CreatePopupMenu()) {}
    CPopupMenuHolder(const CPopupMenuHolder&) = delete;
    CPopupMenuHolder& operator=(const CPopupMenuHolder&) = delete;
    ~CPopupMenuHolder() {
        if (m_menu) ::DestroyMenu(m_menu);
    }
    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu;
};

CItemInterface::CPopupMenuInfo MenuRequest(HMENU menu, const CPoint& offset) {
    CItemInterface::CPopupMenuInfo info;
    info.ptOffset = offset;
    info.nTrackFlags = kMenuTrackFlags;
    info.SetMenuHandle(menu);
    return info;
}

}  // namespace

void CItemColumnHeader::ProcOnContextMenu(CItem* item, const CPoint& point) {
    CPopupMenuHolder menu;
    if (!menu.Get()) return;
    CArrayColumnInfo infos;
    GetAllColumnInfo(infos);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        const int mode = static_cast<int>((infos[i].nFlags & COLUMNFLAG_MENU_MODE) >> kMenuModeShift);
        // Mode 1 lists the column as a switch and mode 2 lists it greyed; columns in other modes
        // are left out. The ids are column number plus 1, because 0 is what the menu returns when
        // nothing was chosen.
        if (mode != 1 && mode != 2) continue;
        UINT flags = MF_STRING;
        if (mode == 2) flags |= MF_GRAYED;
        if (infos[i].nFlags & COLUMNFLAG_VISIBLE) flags |= MF_CHECKED;
        ::AppendMenuW(menu.Get(), flags, static_cast<UINT_PTR>(i + 1), infos[i].strTitle);
    }
    // The menu is shown by the header, so the point is converted from the clicked item to header
    // coordinates: an item at 300, a header at 200 and a point at 10 give 110.
    const CPoint offset = item->GetPositionBaseScale() + point - GetPositionBaseScale();
    CPopupMenuInfo info = MenuRequest(menu.Get(), offset);
    bool permit = m_setting.bContextMenu;
    const CItemRegistryWatch watch(this);
    OnColumnHeaderContextMenu(info, permit);
    if (!watch.IsAlive() || !permit) return;
    const UINT command = ShowPopupMenu(info);
    if (!watch.IsAlive() || command == 0 || command == static_cast<UINT>(-1)) return;
    CColumnInfo chosen;
    // The state is read again after the menu closes, since columns may have changed meanwhile and
    // the earlier list would write old values back.
    if (!GetColumnInfo(ColumnNo2Name(static_cast<int>(command) - 1), chosen)) return;
    chosen.nFlags ^= COLUMNFLAG_VISIBLE;
    SetColumnInfo(static_cast<const CColumnInfoLow&>(chosen));
}

void CItemColumnHeader::ShowChevronMenu(CItem* chevron) {
    CPopupMenuHolder menu;
    if (!menu.Get()) return;
    CArrayColumnInfo infos;
    GetAllColumnInfo(infos);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        // Lists the covered columns that can be clicked. Skipped columns keep their numbers, so
        // the id still leads straight to the column.
        if (!infos[i].bUnderChevron || !(infos[i].nFlags & COLUMNFLAG_CLICK)) continue;
        ::AppendMenuW(menu.Get(), MF_STRING, static_cast<UINT_PTR>(i + 1), infos[i].strTitle);
    }
    CPopupMenuInfo info = MenuRequest(menu.Get(), CPoint(chevron->GetRect().Width(), 0));
    bool permit = true;
    // Watching the chevron also covers the header, because the header deletes its chevron when it
    // is destroyed.
    const CItemRegistryWatch watch(chevron);
    OnColumnHeaderChevronMenu(info, permit);
    if (!watch.IsAlive() || !permit) return;
    const UINT command = chevron->ShowPopupMenu(info);
    // (UINT)-1 is a failure, not a column.
    if (!watch.IsAlive() || command == 0 || command == static_cast<UINT>(-1)) return;
    CItem* column = GetColumn(ColumnNo2Name(static_cast<int>(command) - 1));
    // Choosing an entry acts as a click on the column that the chevron hides.
    if (column) column->OnClick(0, CPoint(0, 0));
}
