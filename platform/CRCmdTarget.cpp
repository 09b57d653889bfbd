#include "platform/CRCmdTarget.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kFirstSystemCommand = 0xF000;

// After a handler changed the number of items: the position of the item just
// updated (the entry with its id nearest to where it was), or the position
// before the one it held when it is gone, so that the walk resumes with the
// item that took its place.
int ResumeIndex(CMenu* menu, UINT id, int index, int count) {
    int nearest = -1;
    for (int i = 0; i < count; ++i) {
        if (menu->GetMenuItemID(i) != id) continue;
        if (nearest < 0 || std::abs(i - index) < std::abs(nearest - index)) nearest = i;
    }
    if (nearest >= 0) return nearest;
    return std::min(index, count) - 1;
}

}  // namespace

void CRCmdTarget::UpdateCmdTarget(CCmdTarget* target, CMenu* menu, bool disableIfNoHandler,
                                  bool includeSubMenus) {
    if (!target || !menu) return;
    int count = menu->GetMenuItemCount();
    for (int index = 0; index < count; ++index) {
        const UINT id = menu->GetMenuItemID(index);
        if (id == 0) continue;  // a separator
        if (id == UINT(-1)) {   // a sub-menu
            CMenu* subMenu = menu->GetSubMenu(index);
            if (subMenu && includeSubMenus) UpdateCmdTarget(target, subMenu, disableIfNoHandler, true);
            continue;
        }
        CCmdUI state;
        state.m_pMenu = menu;
        state.m_pSubMenu = NULL;
        state.m_nID = id;
        state.m_nIndex = UINT(index);
        state.m_nIndexMax = UINT(count);
        state.DoUpdate(target, disableIfNoHandler && id < kFirstSystemCommand);

        const int newCount = menu->GetMenuItemCount();
        if (newCount != count) index = ResumeIndex(menu, id, index, newCount);
        count = newCount;
    }
}
