#include <afxcmn.h>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::~CToolTipCtrl() {
    DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    if (!::InitCommonControlsEx(&icc)) return FALSE;
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFOW& info, CWnd* pWnd, UINT_PTR nIDTool) {
    info = TOOLINFOW{};
    info.cbSize = sizeof(info);
    HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    info.hwnd = hwnd;
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        info.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!GetSafeHwnd() || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    TOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    if (lpRectTool) {
        info.rect = *lpRectTool;
    } else {
        ::GetClientRect(pWnd->GetSafeHwnd(), &info.rect);
    }
    info.lpszText = const_cast<LPWSTR>(lpszText ? lpszText : L"");
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    if (!GetSafeHwnd()) return;
    TOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    if (!GetSafeHwnd()) return FALSE;
    FillInToolInfo(ToolInfo, pWnd, nIDTool);
    ToolInfo.szText[0] = 0;
    ToolInfo.lpszText = ToolInfo.szText;
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ToolInfo)));
}

int CToolTipCtrl::GetToolCount() const {
    return GetSafeHwnd() ? static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)) : 0;
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
    if (GetSafeHwnd()) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Activate(BOOL bActivate) {
    if (GetSafeHwnd()) SendMessage(TTM_ACTIVATE, bActivate);
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return GetSafeHwnd() ? static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)) : -1;
}

void CToolTipCtrl::SetDelayTime(UINT nDelay) {
    if (GetSafeHwnd()) SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
}

void CToolTipCtrl::Pop() {
    if (GetSafeHwnd()) SendMessage(TTM_POP);
}
