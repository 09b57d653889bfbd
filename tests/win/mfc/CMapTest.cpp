/*
 * Checks the MFC hash maps, from the CMap template through the named maps to the typed pointer
 * wrappers. The tests fill a map, look keys up, walk it by position or by pair, and remove
 * entries, some of them during the walk. Bucket counts are checked too: a table keeps its
 * requested size up to one entry per bucket and grows beyond that. Keys are found by hash and then
 * by equality, so a custom key type has to supply both.
 */
#include <afxtempl.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

TEST(CMapTest, BasicOperations) {
    CMap<int, int, CString, LPCWSTR> map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
    map.SetAt(1, L"one");
    map[2] = L"two";
    map.SetAt(1, L"uno");  // replaces
    EXPECT_EQ(2, map.GetCount());
    EXPECT_EQ(2, map.GetSize());
    CString value(L"untouched");
    EXPECT_FALSE(map.Lookup(3, value));
    EXPECT_TRUE(value == L"untouched");  // a failed lookup leaves the value alone
    EXPECT_TRUE(map.Lookup(1, value));
    EXPECT_TRUE(value == L"uno");
    // PLookup gives a pointer to the stored pair, or null for a missing key, where Lookup copies
    // the value out.
    ASSERT_NE(nullptr, map.PLookup(2));
    EXPECT_EQ(2, map.PLookup(2)->key);
    EXPECT_TRUE(map.PLookup(2)->value == L"two");
    EXPECT_EQ(nullptr, map.PLookup(9));
    EXPECT_TRUE(map[3].IsEmpty());  // operator[] creates a default value
    EXPECT_EQ(3, map.GetCount());
    EXPECT_TRUE(map.RemoveKey(3));
    EXPECT_FALSE(map.RemoveKey(3));
    EXPECT_EQ(2, map.GetCount());
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup(1, value));
    map[5] = L"again";  // usable after RemoveAll
    EXPECT_EQ(1, map.GetCount());
}

// A fresh map reports 17 buckets, and InitHashTable changes that while the map is still empty.
// With allocNow FALSE the table itself is allocated later, but the new size is reported at once.
TEST(CMapTest, InitHashTableSetsTheInitialBucketCount) {
    struct Case {
        UINT requested;
        BOOL allocNow;
    };
    const Case cases[] = {{97, TRUE}, {1999, TRUE}, {53, FALSE}, {17, TRUE}, {1, TRUE}};
    for (const Case& c : cases) {
        CMapWordToPtr map;
        EXPECT_EQ(17u, map.GetHashTableSize());
        map.InitHashTable(c.requested, c.allocNow);
        EXPECT_EQ(c.requested, map.GetHashTableSize());
        // Fills the table to exactly one entry per bucket, the highest load that must not trigger
        // growth. The largest case, 1999, fits easily in a WORD key.
        for (WORD key = 0; key < c.requested; ++key) map[key] = nullptr;
        EXPECT_EQ(c.requested, map.GetHashTableSize()) << "no growth up to one entry per bucket";
        map.RemoveAll();
        EXPECT_EQ(c.requested, map.GetHashTableSize());
    }
}

// A million entries: every lookup is correct and the table grew with them.
TEST(CMapTest, GrowsToAMillionEntries) {
    constexpr int kCount = 1000000;
    CMap<int, int, int, int> map;
    map.InitHashTable(97);
    // Multiples of 7 leave gaps between the keys; the largest, 6999993, is well within an int.
    for (int i = 0; i < kCount; ++i) map[i * 7] = i;
    EXPECT_EQ(kCount, map.GetCount());
    // At most one entry per bucket means at least a million buckets after growing from 97; the
    // upper bound catches a table that grows far too much.
    EXPECT_GE(map.GetHashTableSize(), static_cast<UINT>(kCount));
    EXPECT_LE(map.GetHashTableSize(), static_cast<UINT>(kCount) * 4);
    int mismatches = 0;
    int value = 0;
    for (int i = 0; i < kCount; ++i) {
        if (!map.Lookup(i * 7, value) || value != i) ++mismatches;
        // One more than a multiple of 7 is never a key, so a hit here is an error.
        if (map.Lookup(i * 7 + 1, value)) ++mismatches;
    }
    EXPECT_EQ(0, mismatches);
}

TEST(CMapTest, RemovingTheCurrentKeyDuringIterationIsSafe) {
    CMap<int, int, int, int> map(3);  // small blocks: many node blocks
    for (int i = 0; i < 500; ++i) map[i] = i * 2;
    std::set<int> seen;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        int key = 0, value = 0;
        // GetNextAssoc moves pos on to the next entry before returning the current one, which is
        // why the returned key can be removed without spoiling the walk.
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key * 2, value);
        EXPECT_TRUE(seen.insert(key).second) << "visited twice: " << key;
        // Multiples of 3 stay: 0, 3, ... 498 makes 167 entries, the count expected below. Mixing
        // kept and removed entries shows that a removal neither skips nor repeats a neighbour.
        if (key % 3 == 0) continue;
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(500u, seen.size());
    EXPECT_EQ(167, map.GetCount());
    for (pos = map.GetStartPosition(); pos;) {
        int key = 0, value = 0;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(0, key % 3);
        map.RemoveKey(key);
    }
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CMapTest, PairIteration) {
    CMap<int, int, int, int> map;
    for (int i = 0; i < 40; ++i) map[i] = -i;
    int count = 0;
    for (auto* pair = map.PGetFirstAssoc(); pair; pair = map.PGetNextAssoc(pair)) {
        EXPECT_EQ(-pair->key, pair->value);
        // The pair is the stored entry itself, so writing its value changes the map, as the Lookup
        // after the loop confirms.
        pair->value = 1;
        ++count;
    }
    EXPECT_EQ(40, count);
    int value = 0;
    EXPECT_TRUE(map.Lookup(39, value));
    EXPECT_EQ(1, value);
}

TEST(CMapTest, StringKeysLookedUpByPointer) {
    // The stored key is a CString but arguments are passed as LPCWSTR, so keys must be hashed and
    // compared by their characters, not by pointer.
    CMap<CString, LPCWSTR, int, int> settings;
    settings[L"Name"] = 1;
    settings.SetAt(CString(L"Size"), 2);
    int value = 0;
    EXPECT_TRUE(settings.Lookup(L"Name", value));
    EXPECT_EQ(1, value);
    EXPECT_FALSE(settings.Lookup(L"name", value));  // case-sensitive
    EXPECT_TRUE(settings.Lookup(CString(L"Size"), value));
    EXPECT_EQ(2, value);
    EXPECT_EQ(17u, settings.GetHashTableSize());

    CMap<CString, const CString&, int, int> byRef;
    byRef[CString(L"a")] = 5;
    EXPECT_TRUE(byRef.Lookup(CString(L"a"), value));
    EXPECT_EQ(5, value);

    CMapStringToString strings;
    strings[L"k"] = L"v";
    CString text;
    EXPECT_TRUE(strings.Lookup(L"k", text));
    EXPECT_TRUE(text == L"v");
}

// The map needs operator== to tell apart keys that share a bucket; the defaulted one compares all
// three members.
struct CPoint3 {
    int x, y, z;
    bool operator==(const CPoint3&) const = default;
};

}  // namespace

// The specialisation sits outside the anonymous namespace because it must belong to the namespace
// of the primary template. Its argument has to match the map's ARG_KEY, const CPoint3&, or the map
// would use the general HashKey. Key {50, 51, 52} hashes to 1550 + 867 + 52 = 2469.
template <>
UINT AFXAPI HashKey<const CPoint3&>(const CPoint3& key) {
    return static_cast<UINT>(key.x * 31 + key.y * 17 + key.z);
}

namespace {

TEST(CMapTest, HashKeyIsACustomisationPoint) {
    CMap<CPoint3, const CPoint3&, int, int> map;
    for (int i = 0; i < 100; ++i) map[CPoint3{i, i + 1, i + 2}] = i;
    int value = 0;
    EXPECT_TRUE(map.Lookup(CPoint3{50, 51, 52}, value));
    EXPECT_EQ(50, value);
    EXPECT_FALSE(map.Lookup(CPoint3{50, 51, 53}, value));
}

class CItemLike {
public:
    int serial = 0;
};

TEST(CTypedPtrMapTest, TypedPointerKeysAndWordValues) {
    CItemLike items[50];
    // The wrapper adds types to an untyped pointer map. Keys are compared by address and the map
    // does not own the items, so the array must outlive their use.
    CTypedPtrMap<CMapPtrToWord, CItemLike*, WORD> map(10);
    map.InitHashTable(1999);
    for (int i = 0; i < 50; ++i) map.SetAt(&items[i], static_cast<WORD>(1000 + i));
    WORD serial = 0;
    EXPECT_TRUE(map.Lookup(&items[7], serial));
    EXPECT_EQ(1007, serial);
    map[&items[7]] = 5;
    EXPECT_TRUE(map.Lookup(&items[7], serial));
    EXPECT_EQ(5, serial);
    EXPECT_TRUE(map.RemoveKey(&items[7]));
    EXPECT_FALSE(map.Lookup(&items[7], serial));

    std::map<CItemLike*, WORD> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CItemLike* item = nullptr;
        WORD value = 0;
        map.GetNextAssoc(pos, item, value);
        seen[item] = value;
    }
    EXPECT_EQ(49u, seen.size());
    EXPECT_EQ(1000, seen[&items[0]]);
    EXPECT_EQ(0u, seen.count(&items[7]));
}

TEST(CTypedPtrMapTest, StringAndWordKeysWithPointerValues) {
    CItemLike a, b;
    CTypedPtrMap<CMapStringToPtr, CString, CItemLike*> byName(10);
    byName.SetAt(L"a", &a);
    byName[L"b"] = &b;
    CItemLike* found = nullptr;
    EXPECT_TRUE(byName.Lookup(L"a", found));
    EXPECT_EQ(&a, found);
    EXPECT_TRUE(byName.Lookup(L"b", found));
    EXPECT_EQ(&b, found);
    int count = 0;
    for (POSITION pos = byName.GetStartPosition(); pos; ++count) {
        CString key;
        CItemLike* value = nullptr;
        byName.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key == L"a" ? &a : &b, value);
        // Removes the entry just returned, which leaves pos valid, so the loop empties the map in
        // one pass.
        byName.RemoveKey(key);
    }
    EXPECT_EQ(2, count);
    EXPECT_TRUE(byName.IsEmpty());

    CTypedPtrMap<CMapWordToPtr, WORD, CItemLike*> queue;
    queue.InitHashTable(97);
    // Odd ids map to a and even ones to b, so 299 must give a. Three hundred entries exceed the 97
    // buckets and force growth, and id 0 is never stored.
    for (WORD id = 1; id <= 300; ++id) queue.SetAt(id, id % 2 ? &a : &b);
    EXPECT_EQ(300, queue.GetCount());
    EXPECT_GT(queue.GetHashTableSize(), 97u);
    EXPECT_TRUE(queue.Lookup(299, found));
    EXPECT_EQ(&a, found);
    EXPECT_FALSE(queue.Lookup(0, found));
}

TEST(CMapTest, NamedMapsAreRuntimeClasses) {
    CMapPtrToPtr map;
    EXPECT_TRUE(map.IsKindOf(RUNTIME_CLASS(CMapPtrToPtr)));
    EXPECT_TRUE(map.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_STREQ("CMapPtrToPtr", map.GetRuntimeClass()->m_lpszClassName);
}

}  // namespace
