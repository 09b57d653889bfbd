// CRCmdTarget: brings the items of a menu up to date through a command
// target's ON_UPDATE_COMMAND_UI handlers, the way a frame window does before
// it shows a popup menu.
//
// UpdateCmdTarget(target, menu, disableIfNoHandler, includeSubMenus):
//   - every command item (not separators, not the system command range
//     from 0xF000) gets a CCmdUI whose DoUpdate routes CN_UPDATE_COMMAND_UI
//     to the target; the handler enables, checks or renames the item;
//   - disableIfNoHandler: an item whose state no update handler enabled or
//     disabled (CCmdUI::Enable), and that no command handler of the target
//     takes, is disabled - MFC's automatic menu enabling; false leaves such
//     items as they are;
//   - includeSubMenus: the items of sub-menus are updated too, recursively;
//     false updates only the menu's own command items.
// Handlers may insert or delete items of the menu they are called for; the
// walk continues after the item that was updated.
#pragma once

#include <afxwin.h>

class CRCmdTarget {
public:
    static void UpdateCmdTarget(CCmdTarget* target, CMenu* menu, bool disableIfNoHandler,
                                bool includeSubMenus);
};
