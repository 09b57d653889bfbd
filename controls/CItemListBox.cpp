// Map of this file: the row and list view modules; composition; rows
// (add, delete, strings, keys, selection); layout of the single column.
#include "controls/CItemListBox.h"

#include "modules/CIIButton.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIITextBox.h"

#include <algorithm>
#include <utility>

namespace {

// GetString returns a reference, so the case without a row needs a string that outlives the call.
// This one is made on first use and then shared.
const CString& EmptyString() {
    static const CString empty;
    return empty;
}

}  // namespace

// ---- CIIListBoxElement ---------------------------------------------------------------

CItemListBox::CIIListBoxElement::CIIListBoxElement(CItem* item, CItemListBox* listBox, const CString& key)
    : CItemHookModule(item),
      m_listBox(listBox),
      m_listBoxAlive(listBox ? listBox->m_life.Watch() : nullptr),
      m_key(key) {}

CItemListBox::CIIListBoxElement::~CIIListBoxElement() {
    // Null when the module was made without a list box or once the list box's life flag has turned
    // false, so a row that outlives its list box does not reach into it.
    CItemListBox* listBox = GetListBox();
    if (listBox && listBox->m_mouseElement == GetItem()) listBox->m_mouseElement = nullptr;
}

void CItemListBox::CIIListBoxElement::OnMouseMove(UINT, CPoint, CItem*) {
    // The mark stays when the mouse leaves the row; it goes when another row takes it, an arrow
    // key is pressed or the row is deleted.
    if (CItemListBox* listBox = GetListBox()) listBox->SetMouseElement(GetItem());
}

// ---- CIIListBoxListView --------------------------------------------------------------

CItemListBox* CItemListBox::CIIListBoxListView::GetListBox() const {
    // Looked up through the parent on each call instead of being stored, so no pointer can go
    // stale. Null while the list view has no CItemListBox as its parent.
    return dynamic_cast<CItemListBox*>(GetItem()->GetParentItem());
}

void CItemListBox::CIIListBoxListView::OnGroupManagerSelectChanged(const CUIntArray&, bool byUser) {
    // The indices are dropped here: a handler that wants them asks GetSelectedIndex.
    if (CItemListBox* listBox = GetListBox()) listBox->OnListBoxSelectChanged(byUser);
}

// RefreshItems ends in a setter that returns early on an equal size, so this does not start
// another layout once the rows' width has settled.
void CItemListBox::CIIListBoxListView::OnListViewNeedMapSizeChanged() {
    // A new map size can show or hide the vertical bar, which changes the
    // client's width: the rows follow it, so that they stay one to a line
    // and as wide as the view.
    if (CItemListBox* listBox = GetListBox(); listBox && listBox->GetListView() == GetItem()) listBox->RefreshItems();
}

// ---- CAddBatch -----------------------------------------------------------------------

CItemListBox::CAddBatch::CAddBatch(CItemListBox* listBox) {
    // With no list view the batch stays empty, and the scope does nothing.
    if (listBox && listBox->m_listView)
        m_batch = std::make_unique<CItemListViewBase::CAfterRefresh>(listBox->m_listView);
}

// ---- composition ---------------------------------------------------------------------

CItemListBox::~CItemListBox() {
    // Called here because a virtual call from the base's destructor would no longer reach this
    // class's OnDestroy.
    Destroy();
    // Covers a list view that OnDestroy did not delete. The member is null before the delete
    // starts, so code run by the deletion finds no half-destroyed list view.
    delete std::exchange(m_listView, nullptr);
}

// The hook module goes onto the list view before Create, so that it already hears what creation
// reports. Creation can run handlers that delete this list box, hence the checks of the life flag
// between the steps.
void CItemListBox::OnCreateEnd() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    SetFocusRight(true);
    if (!m_listView) m_listView = NewListView();
    if (!m_listView) return;
    CIIListBoxListView::CreateModule(m_listView);
    m_listView->Create(this);
    // Three outcomes end the set-up here: the list box was deleted, its list view was taken away,
    // or the list view could not be created.
    if (!*alive || !m_listView || !m_listView->IsCreated()) return;
    // Keys given to the list box spread into the list view and reach its
    // group manager.
    m_listView->SetFocusRight(false);
    m_listView->SetElemCurFromMouseMove(true);
    // Icon mode takes the element width from the layout record, which RefreshItems can set; report
    // mode would work it out from the columns and the map.
    m_listView->SetViewMode(CItemListView::VIEWMODE_ICON);
    if (!*alive) return;
    if (m_listView->GetScrollBarVisible(CItemScrollBar::VHMODE_H) != CItemScrollView::SCROLLBARMODE_HIDE)
        m_listView->SetScrollBarVisible(CItemScrollBar::VHMODE_H, CItemScrollView::SCROLLBARMODE_HIDE);
    if (*alive) RefreshItems();
}

void CItemListBox::OnDestroy() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    // Cleared before the rows go, so that nothing run by their deletion finds a row that is being
    // destroyed.
    m_mouseElement = nullptr;
    delete std::exchange(m_listView, nullptr);
    if (*alive) CItem::OnDestroy();
}

void CItemListBox::OnChangedRect() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnChangedRect();
    if (*alive) RefreshItems();
}

bool CItemListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const bool handled = CItem::OnKeyDown(nChar, nRepCnt, nFlags);
    // VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN are consecutive codes, so the range covers just the
    // four arrows. The mark is dropped whether or not the key was handled.
    if (*alive && nChar >= VK_LEFT && nChar <= VK_DOWN) SetMouseElement(nullptr);
    return handled;
}

// ---- layout --------------------------------------------------------------------------

CItemListView::enumVIEWMODE CItemListBox::Mode() const {
    return m_listView ? m_listView->GetViewMode() : CItemListView::VIEWMODE_ICON;
}

// Gives the list view its place inside the blank, then makes the element width plus the margin
// equal the client's width. With a client 100 wide and a margin of 2 the element is 98 wide, the
// step is 100, and one element fits in a line.
void CItemListBox::RefreshItems() {
    if (!m_listView) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CSize size = GetSize();
    // Must come before the client is read: the new rectangle decides the client's width.
    m_listView->SetRect(CRect(m_listViewBlank.left, m_listViewBlank.top, size.cx - m_listViewBlank.right,
                              size.cy - m_listViewBlank.bottom));
    if (!*alive || !m_listView) return;
    const CItemScrollView* view = m_listView->GetScrollView();
    const CItem* client = view ? view->GetClientCItem() : nullptr;
    const int visibleWidth = client ? client->GetRect().Width() : 0;
    const CItemListView::enumVIEWMODE mode = Mode();
    const int width = visibleWidth - m_listView->GetElementRectMargin(mode).cx;
    const int height = m_listView->GetLayout().mode[mode].szElement.cy;
    // With no client, or one narrower than the margin, the difference is 0 or negative; the width
    // then becomes 1.
    m_listView->SetElementRectSize(CSize(std::max(width, 1), std::max(height, 1)), mode);
}

bool CItemListBox::SetStringHeight(int height) {
    if (!m_listView) return true;
    const CItemListView::enumVIEWMODE mode = Mode();
    const CSize size = m_listView->GetLayout().mode[mode].szElement;
    // The width is passed back unchanged, since RefreshItems owns it.
    m_listView->SetElementRectSize(CSize(size.cx, std::max(height, 1)), mode);
    return true;
}

int CItemListBox::GetStringHeight() const {
    return m_listView ? m_listView->GetElementRectSize(Mode()).cy : 0;
}

int CItemListBox::GetStringHeightAddMarign() const {
    return m_listView ? m_listView->GetElementRectSizeAddMarign(Mode()).cy : 0;
}

void CItemListBox::SetListViewBlank(const CRect& blank) {
    if (blank == m_listViewBlank) return;
    m_listViewBlank = blank;
    RefreshItems();
}

void CItemListBox::SetMouseElement(CItem* element) {
    if (element == m_mouseElement) return;
    m_mouseElement = element;
    UpdateItem(false);
}

// ---- rows ----------------------------------------------------------------------------

int CItemListBox::AddString(const CString& string, const CString& key) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem* element = nullptr;
    if (m_listView && IsCreated()) {
        // The new row and the width check are one layout.
        const CAddBatch batch(this);
        element = m_listView->CreateElement(nullptr);
        if (!*alive) return -1;
        if (element) {
            CIIButton::CreateModule(element)->SetButtonTitle(string);
            new CIIListBoxElement(element, this, key);
            // Called while the batch is open, so the width it sets and the new row's place come
            // out of the same layout. Closing the batch can run handlers, which is why the life
            // flag is read again below.
            RefreshItems();
        }
    }
    if (!*alive) return -1;
    // Asked of the element itself, not taken to be the last row.
    const int index = element ? CItemListViewBase::GetElementIndex(element) : -1;
    OnListBoxAddString(index, string, key);
    return index;
}

bool CItemListBox::DeleteString(int index) {
    CItem* element = GetElement(index);
    if (!element) return false;
    if (element == m_mouseElement) m_mouseElement = nullptr;
    // GetElement found a row, so m_listView cannot be null here.
    m_listView->DeleteElement(index);
    return true;
}

void CItemListBox::DeleteStringAll() {
    m_mouseElement = nullptr;
    if (m_listView) m_listView->DeleteElementAll();
}

// The string is the title of the row's button and the key comes from its CIIListBoxElement. The
// key is left as it was when the row carries no such module.
const CString& CItemListBox::GetString(int index, CString& key) const {
    const CItem* element = GetElement(index);
    if (!element) return EmptyString();
    if (const CIIListBoxElement* row = CIIListBoxElement::GetModule(element)) key = row->GetKey();
    const CIIButton* button = CIIButton::GetModule(element);
    return button ? button->GetButtonTitle() : EmptyString();
}

int CItemListBox::GetStringNumber() const {
    return m_listView ? m_listView->GetElementCount() : 0;
}

CItem* CItemListBox::GetElement(int index) const {
    return m_listView ? m_listView->GetElement(index) : nullptr;
}

bool CItemListBox::SetStringEnable(int index, bool enable) {
    CItem* element = GetElement(index);
    if (!element) return false;
    element->SetEnable(enable);
    return true;
}

bool CItemListBox::GetStringEnable(int index, bool& enable) const {
    const CItem* element = GetElement(index);
    if (!element) return false;
    enable = element->IsEnabled();
    return true;
}

bool CItemListBox::SelectString(int index, bool select) {
    return m_listView && m_listView->SetElementSelect(index, select);
}

void CItemListBox::SetSelectAll(bool select) {
    if (m_listView) m_listView->SetSelectAll(select);
}

int CItemListBox::GetSelectedIndex(CUIntArray& indices) const {
    indices.RemoveAll();
    if (m_listView) m_listView->GetSelectedElementIndices(indices);
    // With rows 1, 4 and 7 selected the result is 7; the caller's array holds all three.
    return indices.GetSize() > 0 ? static_cast<int>(indices.GetAt(indices.GetSize() - 1)) : -1;
}

void CItemListBox::String2Index(const CString& string, CUIntArray& indices) const {
    // GetString demands a key to write to; this one is not used.
    CString key;
    for (int i = 0; i < GetStringNumber(); ++i) {
        if (GetString(i, key) == string) indices.Add(static_cast<UINT>(i));
    }
}

void CItemListBox::Key2Index(const CString& key, CUIntArray& indices) const {
    // A linear scan that appends matches in ascending order, so equal keys yield several indices.
    // A row without the module is passed over.
    for (int i = 0; i < GetStringNumber(); ++i) {
        const CIIListBoxElement* row = CIIListBoxElement::GetModule(GetElement(i));
        if (row && row->GetKey() == key) indices.Add(static_cast<UINT>(i));
    }
}

void CItemListBox::SetSelectMode(CIIGroupManager::enumSELECTMODE mode) {
    if (m_listView && m_listView->GetSelectMode() != mode) m_listView->SetSelectMode(mode);
}

CIIGroupManager::enumSELECTMODE CItemListBox::GetSelectMode() const {
    return m_listView ? m_listView->GetSelectMode() : CIIGroupManager::SELECTMODE_SINGLE;
}
