// The common-control classes: the tool-tip control.
#pragma once

#include "afxwin.h"

#include <commctrl.h>

// A tool's description with room for its text, as GetToolInfo fills it.
class CToolInfo : public TOOLINFOW {
public:
    TCHAR szText[256];
};

// The system's tool-tip control (TOOLTIPS_CLASSW). Tools are registered
// without TTF_SUBCLASS: the owner relays its mouse messages (RelayEvent).
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;
    ~CToolTipCtrl() override;

    // A top-most popup owned by the parent's window, with the TTS_ styles.
    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool of pWnd: nIDTool 0 makes the whole window the tool
    // (TTF_IDISHWND); without a rectangle the tool is the client area.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    int GetToolCount() const;
    void RelayEvent(LPMSG lpMsg);
    void Activate(BOOL bActivate);
    int SetMaxTipWidth(int iWidth);
    void SetDelayTime(UINT nDelay);
    void Pop();

private:
    static void FillInToolInfo(TOOLINFOW& info, CWnd* pWnd, UINT_PTR nIDTool);
};
