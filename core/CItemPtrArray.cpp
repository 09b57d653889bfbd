/*
 * Finds an item's last position by searching backwards for the same pointer.
 */
#include "core/CItemPtrArray.h"

int CItemPtrArray::GetIndex(const CItem* item) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i) == item) return static_cast<int>(i);
    }
    return -1;
}
