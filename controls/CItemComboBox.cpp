#include "controls/CItemComboBox.h"

#include "messaging/CItemsMsg.h"
#include "modules/CIIEditBox.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"
#include "platform/CRCommonAPI.h"

#include <algorithm>
#include <utility>

namespace {

const int g_msgIdEditKey = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

constexpr DWORD kPopupStyle = WS_CHILD | WS_CLIPSIBLINGS;  // shown while the list is open
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW;

bool IsMouseButtonMessage(UINT message) {
    return message >= WM_LBUTTONDOWN && message <= WM_XBUTTONDBLCLK;
}

// Whether `item` is `root` or lies below it.
bool IsSelfOrDescendant(const CItem* item, const CItem* root) {
    for (; item; item = item->GetParentItem()) {
        if (item == root) return true;
    }
    return false;
}

}  // namespace

// ---- the change scope --------------------------------------------------------------

CItemComboBox::CAfterNotify::CAfterNotify(CItemComboBox* comboBox, bool byUser)
    : m_comboBox(comboBox), m_alive(comboBox->m_life.Watch()), m_byUser(byUser) {
    if (comboBox->m_activeNotify) return;
    comboBox->m_activeNotify = this;
    m_registered = true;
    m_text = comboBox->GetValue();
    m_selectedIndex = comboBox->GetSelectedIndex();
    comboBox->GetSelectedString(m_selectedString);
}

CItemComboBox::CAfterNotify::CAfterNotify(const CAfterNotify& other) : CAfterNotify(other.m_comboBox, other.m_byUser) {}

CItemComboBox::CAfterNotify::~CAfterNotify() {
    if (!m_registered || !*m_alive) return;
    m_comboBox->m_activeNotify = nullptr;
    CString selected;
    const CString& text = m_comboBox->GetSelectedString(selected);
    if (text == m_text && selected == m_selectedString && m_comboBox->GetSelectedIndex() == m_selectedIndex) return;
    m_comboBox->OnComboBoxSelectChanged(m_byUser);
}

// ---- the parts' modules ------------------------------------------------------------

CItemComboBox::CIIComboBoxTextBox::CIIComboBoxTextBox(CItem* item, CItemComboBox* comboBox)
    : CItemHookModule(item), m_comboBox(comboBox) {}

void CItemComboBox::CIIComboBoxTextBox::OnLButtonDown(UINT, CPoint) {
    if (m_comboBox && !m_comboBox->IsEditable()) m_comboBox->ShowListBox();
}

// The combo box answers for its parts, at the mouse point in its own coordinates.
void CItemComboBox::CIIComboBoxTextBox::OnToolTipProc(const CPoint& point, CToolTipInfo& info) {
    if (m_comboBox) m_comboBox->OnToolTipProc(point + GetItem()->GetRect().TopLeft(), info);
}

void CItemComboBox::CIIComboBoxTextBox::OnEditBoxShowEditBox(bool show) {
    if (!m_comboBox) return;
    if (show) {
        SetHookWindow(m_comboBox->GetEditControl());
    } else {
        ReleaseHookWindow();
    }
    m_comboBox->RefreshEventHook();
}

// Whatever ended the edit, the scope opened by its request ends with it: a
// refused or cleared accept must not leave it open for later changes.
void CItemComboBox::CIIComboBoxTextBox::OnEditBoxEndEditBox(bool accepted) {
    if (!m_comboBox) return;
    CItemComboBox* comboBox = m_comboBox;
    const std::shared_ptr<const bool> alive = comboBox->m_life.Watch();
    if (!comboBox->IsListBoxOpened() && accepted) comboBox->EndListBox(true, -1, comboBox->GetValue());
    if (*alive) delete std::exchange(comboBox->m_pendingEditNotify, nullptr);
    if (*alive) comboBox->RefreshEventHook();
}

void CItemComboBox::CIIComboBoxTextBox::OnEditBoxEndRequest(CEditBoxEndRequest& request) {
    if (!m_comboBox) return;
    // While the list is open the editor stays (the user is choosing in the
    // list), unless the combo box itself accepts it on closing.
    if (m_comboBox->IsListBoxOpened() && !m_comboBox->m_acceptingEditor) {
        request.bAccept = false;
        return;
    }
    if (!m_comboBox->m_pendingEditNotify) m_comboBox->m_pendingEditNotify = new CAfterNotify(m_comboBox, true);
}

// Enter and Escape are posted to the combo box: ending the edit from here
// would destroy the control inside its own procedure.
bool CItemComboBox::CIIComboBoxTextBox::OnSubProc(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_KEYDOWN || !m_comboBox) return false;
    switch (wParam) {
        case VK_RETURN:
        case VK_ESCAPE: {
            CItemsMsg msg;
            msg.nMsgID = GetMsgID_EditKey();
            msg.nParam1 = wParam == VK_RETURN ? EDITKEY_RETURN : EDITKEY_ESCAPE;
            m_comboBox->PostMessageW(msg, 0);
            return true;
        }
        case VK_UP:
        case VK_DOWN: {
            CItemListBox* listBox = m_comboBox->m_listBox;
            if (!listBox || !listBox->GetListView()) return true;
            const std::shared_ptr<const bool> alive = m_comboBox->m_life.Watch();
            listBox->OnKeyDown(static_cast<UINT>(wParam), 0, 0);  // the mouse row lets go
            if (*alive && m_comboBox->m_listBox && m_comboBox->m_listBox->GetListView())
                m_comboBox->m_listBox->GetListView()->GetGroupManager()->DoKeyDown(static_cast<UINT>(wParam), 0, 0);
            return true;
        }
        default:
            return false;
    }
}

// The editor keeps the keyboard while the user works in the open list.
void CItemComboBox::CIIComboBoxTextBox::OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message != WM_KILLFOCUS || !m_comboBox || !m_comboBox->IsListBoxOpened()) return;
    if (const HWND edit = GetHookWindow()) ::SetFocus(edit);
}

void CItemComboBox::CIIComboBoxListButton::OnLButtonDown(UINT, CPoint) {
    if (!m_comboBox) return;
    if (m_comboBox->IsListBoxOpened()) {
        m_comboBox->EndListBox(false, -1, CString());
        return;
    }
    const std::shared_ptr<const bool> alive = m_comboBox->m_life.Watch();
    m_comboBox->ShowListBox();
    if (!*alive) return;
    if (CIIEditBox* editBox = m_comboBox->GetEditBox()) editBox->ShowEditBox();
}

void CItemComboBox::CIIComboBoxListButton::OnToolTipProc(const CPoint& point, CToolTipInfo& info) {
    if (m_comboBox) m_comboBox->OnToolTipProc(point + GetItem()->GetRect().TopLeft(), info);
}

void CItemComboBox::CIIComboBoxListBox::OnListBoxAddString(int index, const CString&, const CString&) {
    if (!m_comboBox || !m_comboBox->m_listBox) return;
    if (CItem* element = m_comboBox->m_listBox->GetElement(index))
        new CIIComboBoxListBoxElement(element, m_comboBox);
    m_comboBox->RefreshItems();
}

// Moving through the list shows the row in the editor.
void CItemComboBox::CIIComboBoxListBox::OnListBoxSelectChanged(bool) {
    if (!m_comboBox) return;
    const HWND edit = m_comboBox->GetEditControl();
    const int selected = m_comboBox->GetSelectedIndex();
    if (!edit || selected < 0) return;
    CString key;
    ::SetWindowTextW(edit, m_comboBox->GetString(selected, key));
}

void CItemComboBox::CIIComboBoxListBoxElement::OnLButtonUp(UINT, CPoint) {
    if (m_comboBox) m_comboBox->EndListBox(true, m_comboBox->GetSelectedIndex(), CString());
}

CItemComboBox::CIIComboBoxListView::CIIComboBoxListView(CItem* item) : CItemHookModule(item) {
    if (auto* listView = dynamic_cast<CItemListViewBase*>(item))
        m_noAnimation = std::make_unique<CItemListViewBase::CRegulateElementAnime>(listView, false);
}

void CItemComboBox::CIIComboBoxListViewMap::OnLButtonDown(UINT, CPoint) {
    if (m_comboBox && m_comboBox->GetStringNumber() == 0) m_comboBox->EndListBox(false, -1, CString());
}

// ---- the combo box -----------------------------------------------------------------

CItemComboBox::~CItemComboBox() {
    Destroy();
    if (m_popupWnd.GetSafeHwnd()) m_popupWnd.DestroyWindow();
}

int CItemComboBox::GetMsgID_EditKey() {
    return g_msgIdEditKey;
}

void CItemComboBox::OnCreateEnd() {
    CItem::OnCreateEnd();
    const std::shared_ptr<const bool> alive = m_life.Watch();
    SetFocusRight(true);
    m_listButton = NewListButton();
    new CIIComboBoxListButton(m_listButton, this);
    m_listButton->Create(this);
    m_textBox = NewTextBox();
    new CIIComboBoxTextBox(m_textBox, this);
    m_textBox->Create(this);
    if (!*alive) return;
    m_listBox = NewListBox();
    if (MakePopupWindow()) m_listBox->Create(&m_popupWnd);
    if (!*alive) return;
    new CIIComboBoxListBox(m_listBox, this);
    if (CItemListView* listView = m_listBox->GetListView()) {
        listView->SetRemoveSelectionOnClickExceptElement(false);
        new CIIComboBoxListView(listView);
        if (CItem* map = listView->GetMap()) new CIIComboBoxListViewMap(map, this);
    }
    RefreshItems();
}

// An item tree needs a native window, so the popup window is made with the
// control, hidden, a tool window on the desktop as the system's drop-down
// lists are.
bool CItemComboBox::MakePopupWindow() {
    if (m_popupWnd.GetSafeHwnd()) return true;
    // Like the system's drop-down lists it never takes the keyboard: the
    // combo box (or its editor) keeps it while the user clicks in the list.
    m_popupWnd.SetFocusRightOnLButtonDown(false);
    return m_popupWnd.Create(::GetDesktopWindow(), CRect(0, 0, 0, 0), kPopupStyle, kPopupExStyle);
}

void CItemComboBox::OnDestroy() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    EndListBox(false, -1, CString());
    if (!*alive) return;
    delete std::exchange(m_pendingEditNotify, nullptr);
    delete std::exchange(m_listButton, nullptr);
    delete std::exchange(m_textBox, nullptr);
    delete std::exchange(m_listBox, nullptr);
    if (m_popupWnd.GetSafeHwnd()) m_popupWnd.DestroyWindow();
    CItem::OnDestroy();
}

void CItemComboBox::OnChangeEnabledInherit() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnChangeEnabledInherit();
    if (*alive && !IsEnabledInherit()) EndListBox(false, -1, CString());
}

void CItemComboBox::OnChangedRect() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnChangedRect();
    if (*alive) RefreshItems();
}

bool CItemComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
    if (!*alive) return true;
    if (nChar == VK_RETURN) {
        EndListBox(true, GetSelectedIndex(), CString());
        return true;
    }
    if (nChar == VK_ESCAPE) {
        EndListBox(false, -1, CString());
        return true;
    }
    // The arrows move the list's cursor and selection, the list open or not.
    if (!m_listBox || !m_listBox->GetListView()) return false;
    return m_listBox->GetListView()->GetGroupManager()->DoKeyDown(nChar, nRepCnt, nFlags);
}

void CItemComboBox::OnNotifyMessage(const CItemsMsg& msg) {
    CItem::OnNotifyMessage(msg);
    if (msg.nMsgID != GetMsgID_EditKey()) return;
    CIIEditBox* editBox = GetEditBox();
    if (!editBox || !editBox->IsShowEditBox()) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    if (msg.nParam1 == EDITKEY_ESCAPE) {
        editBox->EndEditBox(false);
        if (*alive) EndListBox(false, -1, CString());
        return;
    }
    CAfterNotify scope(this, true);
    AcceptEditor();
    if (*alive) EndListBox(true, -1, GetValue());
}

// ---- rows --------------------------------------------------------------------------

int CItemComboBox::AddString(const CString& string, const CString& key) {
    if (!m_listBox) return -1;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const int index = m_listBox->AddString(string, key);
    if (*alive) OnComboBoxAddString(index, string, key);
    return index;
}

bool CItemComboBox::DeleteString(int index) {
    if (!m_listBox || index < 0 || index >= GetStringNumber()) return false;
    const int selected = GetSelectedIndex();
    // The list box forgets its mouse row when that row's element goes.
    m_listBox->DeleteString(index);
    if (index == selected) CIITextBox::CreateModule(m_textBox)->SetText(CString());
    RefreshItems();
    return true;
}

void CItemComboBox::DeleteStringAll() {
    for (int i = GetStringNumber(); i-- > 0;) DeleteString(i);
}

int CItemComboBox::GetStringNumber() const {
    return m_listBox ? m_listBox->GetStringNumber() : 0;
}

CString CItemComboBox::GetString(int index, CString& key) const {
    if (!m_listBox) return CString();
    return m_listBox->GetString(index, key);
}

void CItemComboBox::String2Index(const CString& string, CUIntArray& indices) const {
    if (m_listBox) m_listBox->String2Index(string, indices);
}

void CItemComboBox::Key2Index(const CString& key, CUIntArray& indices) const {
    if (m_listBox) m_listBox->Key2Index(key, indices);
}

int CItemComboBox::GetSelectedIndex() const {
    if (!m_listBox) return -1;
    CUIntArray indices;
    return m_listBox->GetSelectedIndex(indices);
}

const CString& CItemComboBox::GetValue() const {
    static const CString empty;
    const CIITextBox* textBox = CIITextBox::GetModule(m_textBox);
    return textBox ? textBox->GetText() : empty;
}

const CString& CItemComboBox::GetSelectedString(CString& selected) const {
    const int index = GetSelectedIndex();
    CString key;
    selected = index >= 0 ? GetString(index, key) : CString();
    return GetValue();
}

bool CItemComboBox::SelectString(int index) {
    CAfterNotify scope(this, false);
    SetValue(index, CString());
    return true;
}

void CItemComboBox::SelectKey(const CString& key) {
    CAfterNotify scope(this, false);
    CUIntArray indices;
    Key2Index(key, indices);
    SetValue(indices.GetSize() > 0 ? static_cast<int>(indices[0]) : -1, CString());
}

void CItemComboBox::SetValue(int index, const CString& text) {
    if (!m_listBox || !m_textBox) return;
    CAfterNotify scope(this, false);
    CItemListView* listView = m_listBox->GetListView();
    CString value = text;
    if (index >= 0 && index < GetStringNumber()) {
        if (listView) listView->SetElementSelect(index, true);
        CString key;
        value = GetString(index, key);
    } else if (listView) {
        CUIntArray matching;
        String2Index(text, matching);
        if (matching.GetSize() == 0) {
            CIIGroupManager::CAfterNotify batch(listView->GetGroupManager(), false);
            listView->GetGroupManager()->SelectExceptElement(-1, false);
        } else {
            listView->SetElementSelect(static_cast<int>(matching[0]), true);
        }
    }
    if (m_textBox) CIITextBox::CreateModule(m_textBox)->SetText(value);
}

// ---- settings ----------------------------------------------------------------------

CIIEditBox* CItemComboBox::GetEditBox() const {
    return CIIEditBox::GetModule(m_textBox);
}

HWND CItemComboBox::GetEditControl() const {
    const CIIEditBox* editBox = GetEditBox();
    if (!editBox || !editBox->IsShowEditBox()) return nullptr;
    return editBox->GetControl()->GetSafeHwnd();
}

void CItemComboBox::SetEditable(bool editable) {
    if (!m_textBox || editable == IsEditable()) return;
    if (editable) {
        CIIEditBox::CreateModule(m_textBox);
        return;
    }
    delete GetEditBox();
    RefreshEventHook();
}

bool CItemComboBox::IsEditable() const {
    return GetEditBox() != nullptr;
}

void CItemComboBox::SetListButtonWidth(int width) {
    if (width == m_listButtonWidth) return;
    m_listButtonWidth = width;
    RefreshItems();
}

bool CItemComboBox::SetListBoxWidth(int width) {
    m_listBoxWidth = width;
    return true;
}

int CItemComboBox::GetListBoxWidth() const {
    return m_listBoxWidth > 0 ? m_listBoxWidth : GetSize().cx;
}

bool CItemComboBox::SetListBoxHeightMax(int height) {
    if (height < 1) return false;
    m_listBoxHeightMax = height;
    return true;
}

bool CItemComboBox::SetListBoxOffset(const CPoint& offset) {
    m_listBoxOffset = offset;
    return true;
}

void CItemComboBox::SetListBoxDirection(bool above) {
    if (above == m_listBoxDirection) return;
    m_listBoxDirection = above;
    RefreshListBox();
}

// ---- layout ------------------------------------------------------------------------

void CItemComboBox::RefreshItems() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    RefreshListBox();
    if (!*alive) return;
    const int width = GetSize().cx, height = GetSize().cy, button = m_listButtonWidth;
    if (m_listButton) m_listButton->SetRect(CRect(width - button, 0, width, height));
    if (*alive && m_textBox) m_textBox->SetRect(CRect(0, 0, width - button, height));
}

void CItemComboBox::RefreshListBox() {
    if (!m_popupAnchor || !m_listBox || !m_listBox->GetListView()) return;
    CItemListView* listView = m_listBox->GetListView();
    const int width = GetListBoxWidth();
    const int rows = std::max(1, GetStringNumber());
    const int rowHeight = listView->GetElementRectSizeAddMarign(listView->GetViewMode()).cy;
    const CSize just = CItemScrollView::CalcJustScrollViewSize(CSize(width, rowHeight * rows),
                                                               listView->GetScrollViewLayout());
    const CRect blank = m_listBox->GetListViewBlank();
    const int height = std::clamp(static_cast<int>(blank.top + blank.bottom + just.cy), 1,
                                  std::max(1, m_listBoxHeightMax));
    const int top = m_listBoxDirection ? m_listBoxOffset.y - height : GetSize().cy + m_listBoxOffset.y;
    m_popupAnchor->SetRect(CRect(m_listBoxOffset.x, top, m_listBoxOffset.x + width, top + height));
}

void CItemComboBox::RefreshEventHook() {
    CItemsWnd* wnd = CItem::GetItemsWnd();
    if (wnd && (IsListBoxOpened() || GetEditControl())) {
        if (CItemEventHook::GetItemsWnd() != wnd) CItemEventHook::Regist(wnd);
        return;
    }
    CItemEventHook::Release();
}

// ---- opening and closing -----------------------------------------------------------

void CItemComboBox::ShowListBox() {
    if (IsListBoxOpened() || !m_listBox || !m_listBox->GetListView() || !MakePopupWindow()) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    RegistGetMessage();
    RegistCallWndProc();
    RegistCallWndProcRet();
    m_popupWnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);

    CItem* anchor = new CItem;
    m_popupAnchor = anchor;
    anchor->SetDefaultDrawEnable(false);
    anchor->Create(this);
    if (!*alive || m_popupAnchor != anchor) return;
    CIIWindow::CreateModule(anchor)->SetWindow(m_popupWnd.GetSafeHwnd());
    // Placing the anchor places the popup window; its size reaches the list
    // box at once (WM_SIZE from SetWindowPos), so the rows are laid out below.
    RefreshItems();
    if (!*alive || !IsListBoxOpened()) return;
    m_listBox->SetFontInfo(anchor->GetFontInfo());
    m_listBox->SetFontColor(anchor->GetFontColor());

    const int selected = GetSelectedIndex();
    const int row = selected >= 0 ? selected : 0;
    m_listBox->GetListView()->SetCursorElement(row);
    if (*alive && row < GetStringNumber()) ScrollSelectedIntoMiddle(row);
    if (*alive) RefreshEventHook();
}

void CItemComboBox::ScrollSelectedIntoMiddle(int row) {
    CItemListView* listView = m_listBox->GetListView();
    CItem* element = listView ? listView->GetElement(row) : nullptr;
    CItemScrollView* view = listView ? listView->GetScrollView() : nullptr;
    if (!element || !view) return;
    const CRect rect = element->GetRectResult();
    const int centre = (rect.top + rect.bottom) / 2;
    if (CItemScrollBar* vertical = view->GetScrollBar(CItemScrollBar::VHMODE_V))
        vertical->SetScrollPos(centre - listView->GetViewofMap().Height() / 2, 0);
    if (CItemScrollBar* horizontal = view->GetScrollBar(CItemScrollBar::VHMODE_H)) horizontal->SetScrollPos(0, 0);
}

void CItemComboBox::EndListBox(bool bOK, int index, const CString& text) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    {
        CAfterNotify scope(this, true);
        UnregistAll();
        if (bOK) {
            if (CIIEditBox* editBox = GetEditBox()) editBox->EndEditBox(false);
            if (!*alive) return;
            SetValue(index, text);
            if (!*alive) return;
        }
        if (CItem* anchor = std::exchange(m_popupAnchor, nullptr)) {
            delete anchor;  // its CIIWindow lets go of the window
            if (!*alive) return;
        }
        if (m_popupWnd.GetSafeHwnd()) m_popupWnd.ShowWindow(SW_HIDE);
        RefreshEventHook();
    }
    if (*alive) delete std::exchange(m_pendingEditNotify, nullptr);
}

void CItemComboBox::AcceptEditor() {
    CIIEditBox* editBox = GetEditBox();
    if (!editBox || !editBox->IsShowEditBox()) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    m_acceptingEditor = true;
    editBox->EndEditBox(true);
    if (*alive) m_acceptingEditor = false;
}

void CItemComboBox::AcceptAndClose() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CAfterNotify scope(this, true);
    AcceptEditor();
    if (*alive) EndListBox(true, -1, GetValue());
}

bool CItemComboBox::IsPartOf(const CItem* item) const {
    return IsSelfOrDescendant(item, this) || (m_listBox && IsSelfOrDescendant(item, m_listBox));
}

void CItemComboBox::OnHookTouchIn(CItem* item) {
    if (IsPartOf(item)) return;
    if (GetEditControl()) {
        AcceptAndClose();
        return;
    }
    EndListBox(false, -1, CString());
}

void CItemComboBox::OnGetMsgProc(int code, UINT removed, MSG& msg, bool&) {
    if (code != HC_ACTION || removed != PM_REMOVE || !IsListBoxOpened()) return;
    if (!IsMouseButtonMessage(msg.message)) return;
    const CItemsWnd* wnd = CItem::GetItemsWnd();
    if (msg.hwnd == m_popupWnd.GetSafeHwnd() || (wnd && msg.hwnd == wnd->GetSafeHwnd()) ||
        msg.hwnd == GetEditControl())
        return;
    AcceptAndClose();
}

void CItemComboBox::OnCallWndProc(int code, UINT, CWPSTRUCT& cwp, bool&) {
    if (code != HC_ACTION || !IsListBoxOpened() || cwp.message != WM_SYSCOMMAND) return;
    AcceptAndClose();
}

void CItemComboBox::OnCallWndRetProc(int code, UINT, CWPRETSTRUCT& cwpRet) {
    if (code != HC_ACTION || !IsListBoxOpened()) return;
    if (cwpRet.message == WM_ACTIVATEAPP && cwpRet.wParam == 0) {
        AcceptAndClose();
        return;
    }
    if (cwpRet.message != WM_KILLFOCUS) return;
    const HWND gaining = reinterpret_cast<HWND>(cwpRet.wParam);
    if (gaining && ::GetWindowThreadProcessId(gaining, nullptr) != ::GetCurrentThreadId()) AcceptAndClose();
}
