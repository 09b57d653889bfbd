#include "modules/CIIEditBox.h"

#include "core/CItemRegistryWatch.h"
#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"
#include "modules/CIIButton.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"
#include "platform/CRCommonAPI.h"

#include <vector>

namespace {

const int g_msgIdEndEditBox = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

constexpr DWORD kEditExStyle = WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kComboStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWN;
constexpr int kComboListRoom = 150;  // below the item, for the drop-down list

bool IsMouseButtonMessage(UINT message) {
    return message >= WM_LBUTTONDOWN && message <= WM_XBUTTONDBLCLK;
}

bool IsAllDigits(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
    }
    return true;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

// Whether the focus lies in the window or one of its descendants.
bool HoldsFocus(HWND hwnd) {
    const HWND focus = ::GetFocus();
    if (!hwnd || !focus) return false;
    std::vector<HWND> windows{hwnd};
    ::EnumChildWindows(hwnd, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
        if (w == focus) return true;
    }
    return false;
}

}  // namespace

// ---- watch -------------------------------------------------------------------------

class CIIEditBox::CWatch {
public:
    explicit CWatch(const CIIEditBox* module) : m_module(module->m_alive), m_item(module->GetItem()) {}
    bool IsAlive() const { return *m_module && m_item.IsAlive(); }

private:
    std::shared_ptr<const bool> m_module;
    CItemRegistryWatch m_item;
};

// ---- the control -------------------------------------------------------------------

CIIEditBox::CControl::CControl(CIIEditBox* module, const CString& initialText, int tag)
    : m_module(module), m_initialText(initialText), m_tag(tag), m_parentHook(this) {
    if (CItemsWnd* wnd = module->GetItemsWnd()) m_parentHook.SetHookWindow(wnd->GetSafeHwnd());
    RegistGetMessage();
}

// The hooks go first, so that nothing the destruction of the window sends
// (its loss of the focus among others) reaches this object any more.
CIIEditBox::CControl::~CControl() {
    const HWND hwnd = GetControlWindow();
    ReleaseFromItemWindow(hwnd);
    UnregistAll();
    m_parentHook.ReleaseHookWindow();
    ReleaseHookWindow();
    if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

void CIIEditBox::CControl::Attach(HWND hwnd) {
    m_attached = true;
    SetHookWindow(hwnd);
    if (CItem* item = m_module->GetItem()) {
        m_font.CreateFontIndirect(&item->GetLogfont());
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
    }
    ::SetWindowTextW(hwnd, m_initialText);
    // From now on the window follows its item through moves, scrolls and
    // scale changes, and hides with it.
    if (CItem* item = m_module->GetItem()) CIIWindow::CreateModule(item)->SetWindow(hwnd);
}

// The item's window module lets go first, so that it never places a window
// that is being destroyed.
void CIIEditBox::CControl::ReleaseFromItemWindow(HWND hwnd) {
    CIIWindow* window = CIIWindow::GetModule(m_module->GetItem());
    if (window && hwnd && window->GetWindow() == hwnd) window->ReleaseWindow();
}

CString CIIEditBox::CControl::GetText() const {
    CString text;
    if (CWnd* wnd = CWnd::FromHandle(GetControlWindow())) wnd->GetWindowText(text);
    return text;
}

// One end at a time is on its way: the press, the focus loss and the
// release of one click ask once.
void CIIEditBox::CControl::PostEnd(bool accept, enumENDCAUSE cause) {
    CItem* item = m_module->GetItem();
    CItemsWnd* wnd = m_module->GetItemsWnd();
    if (!item || !wnd || m_endPending) return;
    m_endPending = true;
    CItemsMsg msg;
    msg.nMsgID = GetMsgID_EndEditBox();
    msg.nParam1 = accept ? 1 : 0;
    msg.nParam2 = m_tag;
    msg.pParam1 = static_cast<UINT_PTR>(cause);
    item->PostMessageW(msg, 0);
}

void CIIEditBox::CControl::AfterEditProcessed(UINT message, WPARAM wParam, LRESULT& result) {
    if (message == WM_GETDLGCODE) {
        result = DLGC_WANTALLKEYS;
        return;
    }
    if (message != WM_KEYDOWN) return;
    if (wParam == VK_RETURN) PostEnd(true, ENDCAUSE_KEY);
    if (wParam == VK_ESCAPE) PostEnd(false, ENDCAUSE_KEY);
}

void CIIEditBox::CControl::OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    AfterEditProcessed(message, wParam, result);
}

void CIIEditBox::CControl::OnGetMsgProc(int code, UINT removed, MSG& msg, bool&) {
    if (code != HC_ACTION || removed != PM_REMOVE || !IsMouseButtonMessage(msg.message)) return;
    if (IsControlWindow(msg.hwnd)) return;
    PostEnd(true, ENDCAUSE_OTHER);
}

// The item hears every notification of its control; the combo box's loss of
// the focus and its closing ask to end. The item is told last: its handler
// may delete this hook with the control.
bool CIIEditBox::CControl::CHookParent::OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND || reinterpret_cast<HWND>(lParam) != m_owner->GetControlWindow()) return false;
    const WORD code = HIWORD(wParam);
    if (code == CBN_KILLFOCUS || code == CBN_CLOSEUP) m_owner->PostEnd(true, ENDCAUSE_OTHER);
    if (CItem* item = m_owner->m_module->GetItem())
        item->OnEditBoxNotifyWMCOMMAND(UINT(wParam), long(lParam));
    return false;
}

// ---- the Edit control --------------------------------------------------------------

bool CIIEditBox::CIIEditBoxEdit::Create(HWND host, const CRect& rect) {
    const HWND hwnd =
        ::CreateWindowExW(kEditExStyle, L"Edit", L"", kEditStyle, rect.left, rect.top, rect.Width(),
                          rect.Height(), host, nullptr, AfxGetInstanceHandle(), nullptr);
    if (!hwnd) return false;
    Attach(hwnd);
    ::SendMessageW(hwnd, EM_SETSEL, 0, 0xFFFF);
    ::SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
    SetLimitText(m_module->GetLimitText());
    SetAcceptOnlyNumber(m_module->AcceptOnlyNumber());
    // Last: taking the focus runs the host window's handlers, which may
    // delete this control with its item.
    ::SetFocus(hwnd);
    return true;
}

void CIIEditBox::CIIEditBoxEdit::OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam,
                                                         LRESULT& result) {
    CControl::OnSubProcAfterProcessed(message, wParam, lParam, result);
    if (message == WM_KILLFOCUS) PostEnd(true, ENDCAUSE_OTHER);
}

void CIIEditBox::CIIEditBoxEdit::SetLimitText(UINT limit) {
    ::SendMessageW(GetControlWindow(), EM_LIMITTEXT, limit, 0);
}

void CIIEditBox::CIIEditBoxEdit::SetAcceptOnlyNumber(bool only) {
    CWnd::ModifyStyle(GetControlWindow(), only ? 0 : ES_NUMBER, only ? ES_NUMBER : 0, 0);
}

// ---- the ComboBox control ----------------------------------------------------------

CIIEditBox::CIIEditBoxComboBox::CIIEditBoxComboBox(CIIEditBox* module, const CString& initialText, int tag,
                                                   const CStringArray& candidates)
    : CControl(module, initialText, tag), m_editHook(this) {
    m_candidates.Copy(candidates);
}

bool CIIEditBox::CIIEditBoxComboBox::Create(HWND host, const CRect& rect) {
    const HWND hwnd =
        ::CreateWindowExW(0, L"ComboBox", L"", kComboStyle, rect.left, rect.top, rect.Width(),
                          rect.Height() + kComboListRoom, host, nullptr, AfxGetInstanceHandle(), nullptr);
    if (!hwnd) return false;
    Attach(hwnd);
    for (INT_PTR i = 0; i < m_candidates.GetSize(); ++i) {
        ::SendMessageW(hwnd, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(m_candidates[i])));
    }
    m_editHook.SetHookWindow(::GetWindow(hwnd, GW_CHILD));
    ::SetFocus(hwnd);  // last, as for the Edit
    return true;
}

bool CIIEditBox::CIIEditBoxComboBox::IsControlWindow(HWND hwnd) const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetComboBoxInfo(GetControlWindow(), &info)) return hwnd == GetControlWindow();
    return hwnd == info.hwndCombo || hwnd == info.hwndItem || hwnd == info.hwndList;
}

void CIIEditBox::CIIEditBoxComboBox::CHookEdit::OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM,
                                                                        LRESULT& result) {
    m_owner->AfterEditProcessed(message, wParam, result);
}

// ---- the module --------------------------------------------------------------------

CIIEditBox::CIIEditBox(CItem* item) : CItemHookModule(item) {
    CIITextBox::CreateModule(item);
    CIIButton::CreateModule(item);
}

CIIEditBox::~CIIEditBox() {
    *m_alive = false;
    delete m_control;
    m_control = nullptr;
}

int CIIEditBox::GetMsgID_EndEditBox() {
    return g_msgIdEndEditBox;
}

bool CIIEditBox::IsShowEditBox() const {
    return m_control && ::IsWindow(m_control->GetControlWindow());
}

CWnd* CIIEditBox::GetControl() const {
    return m_control ? CWnd::FromHandle(m_control->GetControlWindow()) : nullptr;
}

void CIIEditBox::SetLimitText(UINT limit) {
    m_limitText = limit;
    if (m_control) m_control->SetLimitText(limit);
}

void CIIEditBox::SetAcceptOnlyNumber(bool only) {
    m_acceptOnlyNumber = only;
    if (m_control) m_control->SetAcceptOnlyNumber(only);
}

void CIIEditBox::ShowEditBox() {
    CItem* item = GetItem();
    CItemsWnd* wnd = GetItemsWnd();
    if (m_control || !item || !wnd || !wnd->GetSafeHwnd()) return;
    CIITextBox* textBox = CIITextBox::CreateModule(item);
    const CString text = textBox->GetText();
    CStringArray candidates;
    CWatch watch(this);
    item->OnEditBoxGetStringCandidate(candidates);
    if (!watch.IsAlive() || m_control) return;
    // In the window's pixels: the item's rectangle in window coordinates,
    // times the window's scale rates, where the scaled picture shows it.
    const CRect rect = wnd->CalcScaleRect(item->GetRectWindowScale(), 0);
    const int tag = ++m_nextTag;
    CControl* control = candidates.GetSize() > 0
                            ? static_cast<CControl*>(new CIIEditBoxComboBox(this, text, tag, candidates))
                            : new CIIEditBoxEdit(this, text, tag);
    m_control = control;
    if (!control->Create(wnd->GetSafeHwnd(), rect)) {
        if (m_control == control) m_control = nullptr;
        delete control;
        return;
    }
    if (!watch.IsAlive() || m_control != control) return;
    item->OnEditBoxShowEditBox(true);
}

bool CIIEditBox::IsAcceptable(const CString& text) const {
    return !m_acceptOnlyNumber || IsAllDigits(text);
}

void CIIEditBox::EndEditBox(bool accept) {
    if (!m_control || m_control->IsEnding()) return;
    if (accept) {
        RequestEnd(true, ENDCAUSE_OTHER);
        return;
    }
    EndEditBox_core(false, m_control->GetInitialText());
}

void CIIEditBox::RequestEnd(bool accept, enumENDCAUSE cause) {
    if (!m_control || m_control->IsEnding()) return;
    const CControl* control = m_control;
    CItemInterface::CEditBoxEndRequest request(accept,
                                               accept ? control->GetText() : control->GetInitialText());
    CWatch watch(this);
    GetItem()->OnEditBoxEndRequest(request);
    if (!watch.IsAlive() || m_control != control || control->IsEnding()) return;
    if (!request.bAccept) return;
    if (request.bOK && !IsAcceptable(request.strEditText)) {
        ::MessageBeep(MB_OK);
        if (cause == ENDCAUSE_KEY) return;  // Enter on a text that is no number: editing goes on
        EndEditBox_core(false, control->GetInitialText());
        return;
    }
    EndEditBox_core(request.bOK, request.strEditText);
}

void CIIEditBox::EndEditBox_core(bool accept, const CString& text) {
    if (!m_control || m_control->IsEnding()) return;
    m_control->SetEnding();
    CItem* item = GetItem();
    CWatch watch(this);
    item->OnEditBoxShowEditBox(false);
    if (!watch.IsAlive() || !m_control) return;

    const HWND controlWnd = m_control->GetControlWindow();
    const HWND focusBack = HoldsFocus(controlWnd) ? ::GetParent(controlWnd) : nullptr;
    delete m_control;
    m_control = nullptr;
    if (accept) {
        CIITextBox::CreateModule(item)->SetText(text);
        if (!watch.IsAlive()) return;
    }
    if (focusBack && ::IsWindow(focusBack)) ::SetFocus(focusBack);
    if (!watch.IsAlive()) return;
    item->OnEditBoxEndEditBox(accept);
}

void CIIEditBox::OnDestroy() {
    delete m_control;
    m_control = nullptr;
}

void CIIEditBox::OnChangeEnabledInherit() {
    CItem* item = GetItem();
    if (!item || item->IsEnabledInherit()) return;
    EndEditBox_core(false, CString());
}

void CIIEditBox::OnLButtonDblClk(UINT, CPoint) {
    if (IsLButtonDblClkEnabled()) ShowEditBox();
}

void CIIEditBox::OnMouseIn(CPoint, CItem*) {
    if (IsMouseInEnabled()) ShowEditBox();
}

void CIIEditBox::OnClick(UINT, CPoint) {
    if (IsClickEnabled()) ShowEditBox();
}

// Only the end of the edit now open counts: a message posted for an edit
// that has ended since (and perhaps been opened again) is dropped.
void CIIEditBox::OnNotifyMessage(const CItemsMsg& msg) {
    if (msg.nMsgID != GetMsgID_EndEditBox()) return;
    if (!m_control || m_control->GetTag() != msg.nParam2) return;
    m_control->EndDelivered();
    RequestEnd(msg.nParam1 != 0, msg.pParam1 == ENDCAUSE_KEY ? ENDCAUSE_KEY : ENDCAUSE_OTHER);
}
