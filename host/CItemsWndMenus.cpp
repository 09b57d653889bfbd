// CItemsWnd popup menus, tool tips and help. For now WM_HELP passes to the
// default procedure and a posted popup-menu request shows nothing.
#include "host/CItemsWnd.h"

BOOL CItemsWnd::OnHelpInfo(HELPINFO* pHelpInfo) {
    return CWnd::OnHelpInfo(pHelpInfo);
}

LRESULT CItemsWnd::OnShowPopupMenu(WPARAM, LPARAM) {
    return 0;
}
