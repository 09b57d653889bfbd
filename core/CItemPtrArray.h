// An array of item pointers, as item trees and searches hand them around.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>

class CItem;

class CItemPtrArray : public CTypedPtrArray<CPtrArray, CItem*> {
public:
    // The index of the last entry equal to the pointer, or -1.
    int GetIndex(const CItem* item) const;
};
