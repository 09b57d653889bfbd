// The collection templates: CArray, CMap, CTypedPtrArray and CTypedPtrMap.
//
// CArray: an index out of range raises CInvalidArgException, as MFC does.
// CMap: a chained hash table whose nodes come from blocks of nBlockSize, so
// that a node never moves while it is in the map. It starts with the bucket
// count given to InitHashTable (17 by default) and doubles it whenever the
// entries outnumber the buckets, so lookups stay constant-time at any size.
// Iteration with GetStartPosition/GetNextAssoc may remove the key that
// GetNextAssoc has just returned; keys added during an iteration may or may
// not be visited (a growing table is re-bucketed).
#pragma once

#include "afx.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Customisation points of CMap: specialise them for a key type of your own.

template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
    using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    // The discarded branch is not compiled for the given key type, so pointer keys never reach the
    // integer cast, which would not compile for them.
    if constexpr (std::is_pointer_v<Key>) {
        // Heap addresses are aligned; the low bits carry no information.
        const auto value = reinterpret_cast<UINT_PTR>(key) >> 4;
        // Folds the upper half into the lower 32 bits. The widening to ULONGLONG comes first
        // because shifting a 32-bit UINT_PTR by 32 would be undefined. A key at 0x12340 gives
        // value 0x1234 and hash 0x1234.
        return static_cast<UINT>(value) ^ static_cast<UINT>(static_cast<ULONGLONG>(value) >> 32);
    } else {
        const auto value = static_cast<ULONGLONG>(key);
        // Small unsigned keys hash to themselves. A negative int is sign-extended first, so -1
        // becomes sixty-four one bits and its two halves cancel to 0.
        return static_cast<UINT>(value) ^ static_cast<UINT>(value >> 32);
    }
}

// CMap calls HashKey<ARG_KEY> explicitly, so a specialisation is chosen by the exact ARG_KEY, not
// by KEY. Without this one, an LPCWSTR would take the pointer branch and hash its address instead
// of its characters.
template <>
UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key);
template <>
UINT AFXAPI HashKey<LPCSTR>(LPCSTR key);
template <>
UINT AFXAPI HashKey<const CString&>(const CString& key);
template <>
UINT AFXAPI HashKey<CString>(CString key);

// The two types may differ: CMapStringToPtr stores CString and looks up by LPCWSTR, so CString's
// operator== compares characters. If both are raw character pointers, only the addresses are
// compared.
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return *pElement1 == *pElement2;
}

// ---------------------------------------------------------------------------

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
    // std::vector<bool> packs its elements into bits, so it could supply neither the TYPE& nor the
    // TYPE* that this class returns.
    static_assert(!std::is_same_v<TYPE, bool>, "use BOOL elements");

public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    // The copies and moves are spelled out because the declared destructor suppresses the implicit
    // moves, and declaring the moves would in turn delete the implicit copies.
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    CArray(CArray&&) = default;
    CArray& operator=(CArray&&) = default;
    // Defined after the class, so that an element type may still be
    // incomplete where the array is declared (a tree node holding an array of
    // its children); a destructor defined here would be needed at once,
    // since it is virtual.
    ~CArray() override;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_elements.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_elements.empty(); }
    // -1 for an empty array, since the size is converted to a signed type before the subtraction.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // nGrowBy only tunes the allocation; -1 keeps the current setting.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        if (nNewSize < 0) AfxThrowInvalidArgException();
        // The step is stored before Reserve runs, so it already governs this very growth.
        if (nGrowBy >= 0) m_growBy = nGrowBy;
        Reserve(nNewSize);
        // New elements are value-initialised (zero or null for numbers and pointers). Shrinking
        // destroys the tail but keeps the capacity.
        m_elements.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_elements.shrink_to_fit(); }
    void RemoveAll() { m_elements.clear(); }

    // The reference is valid only until an operation reallocates or removes elements; growing the
    // array can leave it dangling.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_elements[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_elements[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_elements[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

    // Null is returned explicitly for an empty array because vector::data() may be non-null there.
    const TYPE* GetData() const { return m_elements.empty() ? nullptr : m_elements.data(); }
    TYPE* GetData() { return m_elements.empty() ? nullptr : m_elements.data(); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0) AfxThrowInvalidArgException();
        if (nIndex < GetSize()) {
            m_elements[static_cast<size_t>(nIndex)] = newElement;
            return;
        }
        TYPE copy(newElement);  // newElement may live in this array
        // The gap is filled with value-initialised elements: SetAtGrow(5, x) on two elements gives
        // size 6, with indexes 2 to 4 zero or null for pointers.
        SetSize(nIndex + 1);
        m_elements[static_cast<size_t>(nIndex)] = std::move(copy);
    }
    INT_PTR Add(ARG_TYPE newElement) {
        // Copied before Reserve, because newElement may be a reference into this array and a
        // reallocation would leave it dangling.
        TYPE copy(newElement);
        Reserve(GetSize() + 1);
        m_elements.push_back(std::move(copy));
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src) {
        const INT_PTR oldSize = GetSize();
        if (&src == this) {
            // vector::insert may not take its source range from the vector being changed, so
            // appending an array to itself goes through a copy.
            const std::vector<TYPE> copy(m_elements);
            m_elements.insert(m_elements.end(), copy.begin(), copy.end());
        } else {
            Reserve(oldSize + src.GetSize());
            m_elements.insert(m_elements.end(), src.m_elements.begin(), src.m_elements.end());
        }
        // The index of the first appended element, if there was one.
        return oldSize;
    }
    void Copy(const CArray& src) {
        // Only the elements are copied; this array keeps its own grow-by step.
        if (&src != this) m_elements = src.m_elements;
    }

    // Inserting at or past the end grows the array first, as SetAtGrow does.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        // A count of zero raises here, whereas RemoveAt accepts it.
        if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
        TYPE copy(newElement);
        // With three elements, InsertAt(5, x, 2) first grows to 5, then inserts x at 5 and 6 for a
        // final size of 7. At nIndex equal to the size this call changes nothing.
        if (nIndex >= GetSize()) SetSize(nIndex);
        Reserve(GetSize() + nCount);
        m_elements.insert(m_elements.begin() + nIndex, static_cast<size_t>(nCount), copy);
    }
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray) {
        if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
        // Returns before any growth, so inserting an empty array past the end leaves the size as
        // it was.
        if (pNewArray->IsEmpty()) return;
        // The copy allows pNewArray to be this array: SetSize, Reserve and insert can then change
        // the elements without disturbing the source.
        const std::vector<TYPE> copy(pNewArray->m_elements);
        if (nStartIndex >= GetSize()) SetSize(nStartIndex);
        Reserve(GetSize() + static_cast<INT_PTR>(copy.size()));
        m_elements.insert(m_elements.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        const INT_PTR nUpperBound = nIndex + nCount;
        // The range may end exactly at the size: with five elements RemoveAt(3, 2) is valid and
        // RemoveAt(3, 3) raises. A zero count removes nothing.
        if (nIndex < 0 || nCount < 0 || nUpperBound > GetSize()) AfxThrowInvalidArgException();
        m_elements.erase(m_elements.begin() + nIndex, m_elements.begin() + nUpperBound);
    }

private:
    size_t Checked(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<size_t>(nIndex);
    }
    // Grows the capacity by the grow-by step when one is set (MFC's
    // allocation pattern); otherwise the vector's doubling applies.
    void Reserve(INT_PTR nSize) {
        if (static_cast<size_t>(nSize) <= m_elements.capacity()) return;
        // With a step of 10, a full array of 20 that needs 21 reserves 30. A request larger than
        // one step is reserved exactly. With no step, nothing happens here and the following
        // vector operation allocates.
        if (m_growBy > 0)
            m_elements.reserve(
                std::max(static_cast<size_t>(nSize), m_elements.size() + static_cast<size_t>(m_growBy)));
    }

    std::vector<TYPE> m_elements;
    INT_PTR m_growBy = 0;
};

template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::~CArray() = default;

// ---------------------------------------------------------------------------

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // CTypedPtrMap takes its parameter types and temporaries from these names, so a base class
    // given to it must provide them.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    class CPair {
    public:
        // Const because the key decides the bucket and the stored hash; changing it in place would
        // make the entry unfindable.
        const KEY key;
        VALUE value;

    protected:
        // value() value-initialises, so an entry created by operator[] starts as zero or null for
        // numbers and pointers. The constructor is protected so that pairs are built as part of a
        // CAssoc, which the casts in PGetNextAssoc depend on.
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

    // No bucket or node is allocated here; the first Insert does that, unless InitHashTable
    // allocates the buckets earlier.
    explicit CMap(INT_PTR nBlockSize = 10) : m_blockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        const CAssoc* pAssoc = Find(key, HashKey<ARG_KEY>(key));
        // On a miss rValue is left untouched.
        if (!pAssoc) return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The returned pair stays at its address through later insertions and re-bucketing, until its
    // key is removed or the map is emptied.
    const CPair* PLookup(ARG_KEY key) const { return Find(key, HashKey<ARG_KEY>(key)); }
    CPair* PLookup(ARG_KEY key) { return Find(key, HashKey<ARG_KEY>(key)); }

    VALUE& operator[](ARG_KEY key) {
        const UINT nHash = HashKey<ARG_KEY>(key);
        if (CAssoc* pAssoc = Find(key, nHash)) return pAssoc->value;
        // A missing key is added with a value-initialised value, so merely reading through
        // operator[] grows the map; Lookup and PLookup do not.
        return Insert(key, nHash)->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key) {
        // Also keeps the modulo below from dividing by zero before the buckets exist.
        if (m_buckets.empty()) return FALSE;
        const UINT nHash = HashKey<ARG_KEY>(key);
        // Walks the links rather than the nodes, so that unlinking the first node of a chain and a
        // later one is the same assignment.
        for (CAssoc** ppAssoc = &m_buckets[nHash % m_buckets.size()]; *ppAssoc;
             ppAssoc = &(*ppAssoc)->pNext) {
            CAssoc* pAssoc = *ppAssoc;
            if (pAssoc->nHashValue != nHash || !CompareElements(&pAssoc->key, &key)) continue;
            *ppAssoc = pAssoc->pNext;
            // Must follow the unlinking, since FreeAssoc destroys the node and reuses its storage
            // for the free list.
            FreeAssoc(pAssoc);
            return TRUE;
        }
        return FALSE;
    }
    void RemoveAll() {
        for (CAssoc*& bucket : m_buckets) {
            for (CAssoc* pAssoc = bucket; pAssoc;) {
                CAssoc* pNext = pAssoc->pNext;
                // Slot's destructor is empty, so keys and values must be destroyed here, before
                // the blocks are released. The next link is read beforehand for the same reason.
                pAssoc->~CAssoc();
                pAssoc = pNext;
            }
        }
        m_buckets.clear();
        m_buckets.shrink_to_fit();
        m_blocks.clear();
        // The free list points into the blocks just released.
        m_freeList = nullptr;
        m_count = 0;
        // Forgets any growth: the next insertion allocates the count last given to InitHashTable,
        // or 17.
        m_hashTableSize = m_initialHashTableSize;
    }

    // The position is a marker rather than a node; Current resolves it to the first entry when
    // GetNextAssoc is called. Null means the end.
    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        const CAssoc* pAssoc = Current(rNextPosition);
        if (!pAssoc) AfxThrowInvalidArgException();
        // Advanced before returning, which is why the returned key may be removed. Removing the
        // entry that the new position points to would invalidate the iteration.
        rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(Next(pAssoc)));
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }
    const CPair* PGetFirstAssoc() const { return First(); }
    CPair* PGetFirstAssoc() { return const_cast<CAssoc*>(First()); }
    // Reads the link of pAssoc, so that entry must still be in the map; to remove while iterating
    // this way, fetch the next pair first.
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return Next(static_cast<const CAssoc*>(pAssoc)); }
    CPair* PGetNextAssoc(const CPair* pAssoc) {
        return const_cast<CAssoc*>(Next(static_cast<const CAssoc*>(pAssoc)));
    }

    UINT GetHashTableSize() const { return m_hashTableSize; }
    // Sets the bucket count; the map keeps growing it as entries are added.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        if (hashSize == 0) AfxThrowInvalidArgException();
        m_initialHashTableSize = hashSize;
        m_hashTableSize = hashSize;
        // With bAllocNow FALSE and no buckets yet, only the count is recorded. Existing buckets
        // are rebuilt at once, so that m_hashTableSize keeps matching them.
        if (bAllocNow || !m_buckets.empty()) Rehash(hashSize);
    }

private:
    // The hash comes first: it fills the padding after a small value (an
    // entry of a pointer key and a WORD value takes 24 bytes, not 32; the
    // window's registry holds one per item).
    class CAssoc : public CPair {
    public:
        CAssoc(ARG_KEY keyval, UINT hash) : CPair(keyval), nHashValue(hash), pNext(nullptr) {}
        UINT nHashValue;
        CAssoc* pNext;
    };
    static_assert(sizeof(void*) != 8 || !std::is_pointer_v<KEY> || sizeof(VALUE) > 2 || sizeof(CAssoc) == 24,
                  "the hash no longer fills the padding after a small value");
    // Storage for one node: a link while on the free list, a live CAssoc while in a bucket chain.
    // The empty constructor and destructor leave the lifetime of assoc to Insert, FreeAssoc and
    // RemoveAll.
    union Slot {
        Slot() {}
        ~Slot() {}
        Slot* pNextFree;
        CAssoc assoc;
    };

    CAssoc* Find(ARG_KEY key, UINT nHash) const {
        if (m_buckets.empty()) return nullptr;
        for (CAssoc* pAssoc = m_buckets[nHash % m_buckets.size()]; pAssoc; pAssoc = pAssoc->pNext) {
            // The stored hash is compared first, so most non-matching keys are skipped without a
            // full comparison.
            if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key)) return pAssoc;
        }
        return nullptr;
    }

    // The caller must have found the key absent; no duplicate check is made here.
    CAssoc* Insert(ARG_KEY key, UINT nHash) {
        if (m_buckets.empty()) Rehash(m_hashTableSize);
        // Must precede the bucket choice below, which depends on the bucket count. The 18th entry
        // in 17 buckets triggers it: 35 is divisible by 5, so the table grows to 37.
        if (static_cast<UINT_PTR>(m_count) >= m_buckets.size()) Rehash(NextHashTableSize(m_hashTableSize));
        CAssoc* pAssoc = new (AllocSlot()) CAssoc(key, nHash);
        CAssoc*& bucket = m_buckets[nHash % m_buckets.size()];
        pAssoc->pNext = bucket;
        bucket = pAssoc;
        ++m_count;
        return pAssoc;
    }

    void* AllocSlot() {
        if (!m_freeList) {
            // Blocks grow with the map (up to 4096 nodes) so that a large map
            // needs few allocations; nBlockSize is the smallest block.
            const INT_PTR blockSize = std::max(m_blockSize, std::min<INT_PTR>(m_count, 4096));
            // With nBlockSize 10 and no removals, successive blocks hold 10, 10, 20 and 40 nodes.
            // An nBlockSize above 4096 is still honoured.
            auto block = std::make_unique<Slot[]>(static_cast<size_t>(blockSize));
            // Linked from the back so that slots are handed out in ascending address order.
            for (INT_PTR i = blockSize; i-- > 0;) {
                block[i].pNextFree = m_freeList;
                m_freeList = &block[i];
            }
            m_blocks.push_back(std::move(block));
        }
        Slot* slot = m_freeList;
        m_freeList = slot->pNextFree;
        // This is raw storage: the caller must construct the CAssoc in it.
        return &slot->assoc;
    }

    void FreeAssoc(CAssoc* pAssoc) {
        // The node must already be out of its chain. Its slot becomes the next one handed out; the
        // memory itself is released only by RemoveAll.
        pAssoc->~CAssoc();
        Slot* slot = reinterpret_cast<Slot*>(pAssoc);
        slot->pNextFree = m_freeList;
        m_freeList = slot;
        --m_count;
    }

    // Prime-ish growth keeps keys that are multiples of a power of two
    // spread over the buckets.
    static UINT NextHashTableSize(UINT size) {
        // Always odd, so isPrime need not test 2 and the search can step by 2.
        UINT candidate = size * 2 + 1;
        auto isPrime = [](UINT n) {
            for (UINT d = 3; d * d <= n; d += 2) {
                if (n % d == 0) return false;
            }
            return true;
        };
        while (!isPrime(candidate)) candidate += 2;
        return candidate;
    }

    void Rehash(UINT newSize) {
        // Allocated before any link changes, so a failed allocation leaves the map intact. Nodes
        // are relinked by their stored hash, without moving or calling HashKey, but their order
        // within a chain may change.
        std::vector<CAssoc*> buckets(newSize, nullptr);
        for (CAssoc* bucket : m_buckets) {
            for (CAssoc* pAssoc = bucket; pAssoc;) {
                CAssoc* pNext = pAssoc->pNext;
                CAssoc*& target = buckets[pAssoc->nHashValue % newSize];
                pAssoc->pNext = target;
                target = pAssoc;
                pAssoc = pNext;
            }
        }
        m_buckets = std::move(buckets);
        m_hashTableSize = newSize;
    }

    const CAssoc* First() const {
        for (CAssoc* bucket : m_buckets) {
            if (bucket) return bucket;
        }
        return nullptr;
    }
    const CAssoc* Next(const CAssoc* pAssoc) const {
        if (pAssoc->pNext) return pAssoc->pNext;
        // The chain is finished, so the search resumes at the bucket after the node's own, which
        // is recomputed from the stored hash.
        for (size_t i = pAssoc->nHashValue % m_buckets.size() + 1; i < m_buckets.size(); ++i) {
            if (m_buckets[i]) return m_buckets[i];
        }
        return nullptr;
    }
    const CAssoc* Current(POSITION position) const {
        if (position == BEFORE_START_POSITION) return First();
        return reinterpret_cast<const CAssoc*>(position);
    }

    // Chain heads; empty until the first insertion or an allocating InitHashTable.
    std::vector<CAssoc*> m_buckets;
    // Owns the memory of the nodes; the bucket chains and the free list only point into it.
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    Slot* m_freeList = nullptr;
    INT_PTR m_count = 0;
    INT_PTR m_blockSize;
    // The bucket count to allocate while m_buckets is empty, and equal to its size afterwards.
    UINT m_hashTableSize = 17;
    UINT m_initialHashTableSize = 17;
};

// ---------------------------------------------------------------------------
// Typed wrappers over the pointer collections (CPtrArray, CMapPtrToPtr, ...).

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // Reinterprets the stored pointer in place, without adjusting it, so TYPE must be a pointer
    // whose address is the same as that of the base element type.
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) {
        BASE_CLASS::InsertAt(nStartIndex, pNewArray);
    }
    // By value, unlike the non-const overload, so a const array's elements cannot be replaced
    // through it.
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
        // The base writes its own value type, so the result passes through a temporary; rValue is
        // untouched when the key is missing.
        typename BASE_CLASS::BASE_VALUE value;
        if (!BASE_CLASS::Lookup(key, value)) return FALSE;
        rValue = (VALUE)value;
        return TRUE;
    }
    // Adds a missing key, as the base does. The reference is a view of the stored value itself, so
    // assigning to it updates the map.
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        typename BASE_CLASS::BASE_KEY key;
        typename BASE_CLASS::BASE_VALUE value;
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = (KEY)key;
        rValue = (VALUE)value;
    }
};

#include "afxcoll.h"
