/*
 * Compares tool tip descriptions by value and records in a popup menu request whether its shared
 * ID field holds a menu handle or a resource id.
 */
#include "core/CItemInterface.h"

bool CItemInterface::CToolTipInfo::operator==(const CToolTipInfo& other) const {
    return bShow == other.bShow && bBalloon == other.bBalloon && ::EqualRect(&rcArea, &other.rcArea) &&
           strText == other.strText;
}

void CItemInterface::CPopupMenuInfo::SetMenuHandle(HMENU menu) {
    nMenuKind = 0;
    nMenuID = reinterpret_cast<UINT_PTR>(menu);
}

void CItemInterface::CPopupMenuInfo::SetMenuResource(UINT resourceId, int subMenu) {
    nMenuKind = 1;
    nMenuID = resourceId;
    nSubMenu = subMenu;
}
