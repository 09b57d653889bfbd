// A listener of WM_HELP in a host window (CItemsWnd::AddHelpNotifyInterface).
// The window does not own its listeners; a listener outlives its window or
// is never added.
#pragma once

#include <afxwin.h>

class CItemHelpNotifyInterface {
public:
    CItemHelpNotifyInterface() = default;
    CItemHelpNotifyInterface(const CItemHelpNotifyInterface&) {}
    CItemHelpNotifyInterface& operator=(const CItemHelpNotifyInterface&) { return *this; }
    virtual ~CItemHelpNotifyInterface() = default;

    virtual void OnHelp(HELPINFO* pHelpInfo) = 0;
};
