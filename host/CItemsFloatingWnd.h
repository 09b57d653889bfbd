// CItemsFloatingWnd: a ready-made container for a window of the host
// application: a plain child window holding two item windows stacked
// vertically, a title strip at the top (hidden at first) and the main item
// window below it. It keeps them laid out as its size changes, passes the
// keyboard focus on to the main window, and can keep itself at fixed
// margins inside its parent's client area (SetAutoResize).
//
// Sizes never go below 0: a title strip taller than the window leaves the
// main window empty, and margins wider than the parent leave an empty
// window, rather than negative sizes.
#pragma once

#include <afxwin.h>

class CItemsWnd;
class CRRearrangeChildWindow;

class CItemsFloatingWnd : public CWnd {
public:
    // Creates the native window, a child of `hParent` (of no parent when it
    // names no window), and both item windows.
    explicit CItemsFloatingWnd(HWND hParent);
    CItemsFloatingWnd(const CItemsFloatingWnd&) = delete;
    CItemsFloatingWnd& operator=(const CItemsFloatingWnd&) = delete;
    ~CItemsFloatingWnd() override;

    // Detaches the window from its parent (disabled, hidden, a popup of the
    // desktop), then destroys it with both item windows.
    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CItemsWnd* GetpTitleBarItemsWnd() const { return m_titleBarWnd; }
    CItemsWnd* GetpMainItemsWnd() const { return m_mainWnd; }

    void SetTitleBarVisible(bool visible);
    bool IsTitleBarVisible() const { return m_titleBarWnd && m_titleBarVisible; }
    // Heights below 1 are refused.
    bool SetTitleBarHeight(int height);
    int GetTitleBarHeight() const { return m_titleBarHeight; }

    // Keeps the window at `margins` from the edges of its parent's client
    // area while the parent is resized; a later call's margins replace the
    // earlier ones.
    void SetAutoResize(bool enable, const CRect& margins);
    void GetAutoResize(bool& enabled, CRect& margins) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void SetItemsWnds();
    static CItemsWnd* CreateItemsWnd(HWND parent, int height);

    CItemsWnd* m_titleBarWnd = nullptr;
    CItemsWnd* m_mainWnd = nullptr;
    bool m_titleBarVisible = true;
    int m_titleBarHeight = 0;
    CRect m_autoResizeMargins;
    CRRearrangeChildWindow* m_rearranger = nullptr;
};
