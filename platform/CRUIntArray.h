// CRUIntArray: a CUIntArray with comparison, search and a free-number finder.
#pragma once

#include <afx.h>
#include <afxcoll.h>

class CRUIntArray : public CUIntArray {
public:
    CRUIntArray() = default;
    CRUIntArray(const CRUIntArray& other);
    explicit CRUIntArray(const CUIntArray& other);
    CRUIntArray& operator=(const CRUIntArray& other);
    CRUIntArray& operator=(const CUIntArray& other);

    // Same count and the same values in the same order.
    bool Compare(const CUIntArray& other) const;
    static bool Compare(const CUIntArray& a, const CUIntArray& b);

    // Index of the first element equal to `value`, or -1.
    static INT_PTR Search(const CUIntArray& array, UINT value);

    // The smallest non-negative int that, as a UINT, is not in the array; -1
    // when every number from 0 to 2147483647 is in it. The answer is at most
    // the element count, so one pass over a bitmap of that size finds it.
    int GetNotUseNo() const;
    static int GetNotUseNo(const CUIntArray& array);
};
