// The common-controls entry points the framework uses; the tool-tip
// control itself is ToolTips.cpp.
#include <windows.h>

#include <commctrl.h>

namespace winapi::internal {
void RegisterToolTipClass();
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    if (picce->dwICC & (ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES))
        winapi::internal::RegisterToolTipClass();  // the classes that bring tool tips, as on the system
    return TRUE;
}

BOOL WINAPI _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
    return TrackMouseEvent(lpEventTrack);
}
