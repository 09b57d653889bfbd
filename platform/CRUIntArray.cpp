/*
 * Copies, compares and searches arrays of unsigned ints. The constructors and assignments fill the
 * array through the inherited Copy, and the member forms of Compare and GetNotUseNo hand over to
 * the static ones, which take any CUIntArray. Nothing is sorted or cached, so a search reads the
 * elements afresh.
 */
#include "platform/CRUIntArray.h"

#include <algorithm>
#include <climits>
#include <vector>

CRUIntArray::CRUIntArray(const CRUIntArray& other) : CUIntArray() {
    Copy(other);
}

CRUIntArray::CRUIntArray(const CUIntArray& other) {
    Copy(other);
}

CRUIntArray& CRUIntArray::operator=(const CRUIntArray& other) {
    if (this != &other) Copy(other);
    return *this;
}

CRUIntArray& CRUIntArray::operator=(const CUIntArray& other) {
    if (this != &other) Copy(other);
    return *this;
}

bool CRUIntArray::Compare(const CUIntArray& other) const {
    return Compare(*this, other);
}

bool CRUIntArray::Compare(const CUIntArray& a, const CUIntArray& b) {
    const INT_PTR n = a.GetSize();
    if (n != b.GetSize()) return false;
    for (INT_PTR i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

INT_PTR CRUIntArray::Search(const CUIntArray& array, UINT value) {
    const INT_PTR n = array.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        if (array[i] == value) return i;
    }
    return -1;
}

int CRUIntArray::GetNotUseNo() const {
    return GetNotUseNo(*this);
}

int CRUIntArray::GetNotUseNo(const CUIntArray& array) {
    // Among n elements at least one of 0..n is missing; numbers above that
    // candidate range cannot matter.
    const INT_PTR n = array.GetSize();
    // For {0, 1, 3} n is 3, the candidates are 0 to 3 and the answer is 2; {0, 1, 2} gives 3 and
    // an empty array 0.
    const unsigned long long candidates = std::min<unsigned long long>(n, INT_MAX) + 1;
    std::vector<bool> used(candidates, false);
    for (INT_PTR i = 0; i < n; ++i) {
        if (array[i] < candidates) used[array[i]] = true;
    }
    const auto free = std::find(used.begin(), used.end(), false);
    // Below the INT_MAX cap, n elements cannot fill n + 1 places, so a full bitmap means the cap
    // was reached.
    if (free == used.end()) return -1;
    return static_cast<int>(free - used.begin());
}
