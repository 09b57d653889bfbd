// Where one column of a list view lies inside an element: handed to the
// element drawing events (OnListViewElementDraw) and returned by the list
// view's column queries. A plain record, so that the event interface can
// carry it without knowing the list views.
#pragma once

#include <afxtempl.h>
#include <afxwin.h>

class CItemListViewColumnInfo {
public:
    bool operator==(const CItemListViewColumnInfo& other) const {
        return nNumber == other.nNumber && strName == other.strName && rect == other.rect &&
               bVisible == other.bVisible;
    }
    bool operator!=(const CItemListViewColumnInfo& other) const { return !(*this == other); }

    int nNumber = -1;    // the column's position in its header's order
    CString strName;     // the column's name
    CRect rect{0, 0, 0, 0};  // inside the element, in element coordinates
    bool bVisible = false;   // shown in the element
};

using CItemListViewColumnInfoArray = CArray<CItemListViewColumnInfo, CItemListViewColumnInfo>;
