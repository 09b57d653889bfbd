/*
 * Runs edits on small MFC arrays of known contents and compares the results with literal lists.
 * Two tables of lambdas feed parameterized tests: shape cases start from 0 to 4 and must end with
 * the listed elements, while range cases start from 0 to 2 and must throw without changing
 * anything. Both build a fresh array per case, so the order of rows does not matter. The remaining
 * tests cover class-type elements, the ready-made named arrays and the typed wrapper over a
 * pointer array.
 */
#include <afxtempl.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Copies the contents into a vector so that gtest can compare and print them. An empty array may
// return a null GetData; null plus a size of 0 still forms a valid empty range.
std::vector<int> Elements(const CArray<int, int>& a) {
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

// Returns a heap object because CArray, as a CObject, cannot be copied. The caller owns it, and
// the callers here put it straight into a unique_ptr.
CArray<int, int>* Make(std::initializer_list<int> values) {
    auto* a = new CArray<int, int>;
    for (int v : values) a->Add(v);
    return a;
}

struct ShapeCase {
    const char* what;
    std::function<void(CArray<int, int>&)> run;
    std::vector<int> expected;
};

class CArrayShapeTest : public testing::TestWithParam<ShapeCase> {};

// The upper bound is the last valid index, so it must be one less than the size. For the "remove
// all" row that makes it -1.
TEST_P(CArrayShapeTest, ProducesTheShape) {
    const ShapeCase& c = GetParam();
    std::unique_ptr<CArray<int, int>> a(Make({0, 1, 2, 3, 4}));
    c.run(*a);
    EXPECT_EQ(c.expected, Elements(*a)) << c.what;
    EXPECT_EQ(static_cast<INT_PTR>(c.expected.size()), a->GetSize());
    EXPECT_EQ(static_cast<INT_PTR>(c.expected.size()) - 1, a->GetUpperBound());
}

// Growing past the end fills the gap with zeros. InsertAt(7, 8, 2) on five elements puts 0 at
// indexes 5 and 6 and 8 at 7 and 8, for a size of 9. Inserting the array into itself must use its
// original five elements: 0, then 0 to 4, then the old tail 1 to 4.
const ShapeCase kShapeCases[] = {
    {"insert at front", [](auto& a) { a.InsertAt(0, 9); }, {9, 0, 1, 2, 3, 4}},
    {"insert in middle, count", [](auto& a) { a.InsertAt(2, 7, 3); }, {0, 1, 7, 7, 7, 2, 3, 4}},
    {"insert at end", [](auto& a) { a.InsertAt(5, 8); }, {0, 1, 2, 3, 4, 8}},
    {"insert past end grows with defaults",
     [](auto& a) { a.InsertAt(7, 8, 2); },
     {0, 1, 2, 3, 4, 0, 0, 8, 8}},
    {"insert an array",
     [](auto& a) {
         // The source dies when the lambda returns, before the result is compared, so InsertAt has
         // to copy the elements.
         std::unique_ptr<CArray<int, int>> b(Make({7, 8}));
         a.InsertAt(1, b.get());
     },
     {0, 7, 8, 1, 2, 3, 4}},
    {"insert an array past end",
     [](auto& a) {
         // Index 6 is one beyond the end of five elements, so index 5 becomes a default 0 ahead of
         // the inserted 7.
         std::unique_ptr<CArray<int, int>> b(Make({7}));
         a.InsertAt(6, b.get());
     },
     {0, 1, 2, 3, 4, 0, 7}},
    {"insert itself", [](auto& a) { a.InsertAt(1, &a); }, {0, 0, 1, 2, 3, 4, 1, 2, 3, 4}},
    {"insert own element", [](auto& a) { a.InsertAt(0, a[4], 2); }, {4, 4, 0, 1, 2, 3, 4}},
    {"remove one", [](auto& a) { a.RemoveAt(1); }, {0, 2, 3, 4}},
    {"remove range", [](auto& a) { a.RemoveAt(1, 3); }, {0, 4}},
    {"remove tail", [](auto& a) { a.RemoveAt(3, 2); }, {0, 1, 2}},
    {"remove nothing", [](auto& a) { a.RemoveAt(5, 0); }, {0, 1, 2, 3, 4}},
    {"remove all", [](auto& a) { a.RemoveAll(); }, {}},
    {"set size shrinks", [](auto& a) { a.SetSize(2); }, {0, 1}},
    {"set size grows with defaults", [](auto& a) { a.SetSize(7, 4); }, {0, 1, 2, 3, 4, 0, 0}},
    {"set at grow", [](auto& a) { a.SetAtGrow(7, 5); }, {0, 1, 2, 3, 4, 0, 0, 5}},
    {"set at grow inside", [](auto& a) { a.SetAtGrow(1, 5); }, {0, 5, 2, 3, 4}},
    {"append",
     [](auto& a) {
         std::unique_ptr<CArray<int, int>> b(Make({5, 6}));
         // Append returns the index of the first element added, which equals the old size.
         EXPECT_EQ(5, a.Append(*b));
     },
     {0, 1, 2, 3, 4, 5, 6}},
    {"append itself", [](auto& a) { a.Append(a); }, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
    {"copy",
     [](auto& a) {
         std::unique_ptr<CArray<int, int>> b(Make({5, 6}));
         // Copy replaces the contents, so the size drops from 5 to 2.
         a.Copy(*b);
     },
     {5, 6}},
    {"set at and element at",
     [](auto& a) {
         a.SetAt(0, 10);
         a.ElementAt(1) = 11;
         a[2] = 12;
     },
     {10, 11, 12, 3, 4}},
    {"free extra keeps elements",
     [](auto& a) {
         a.SetSize(3);
         a.FreeExtra();
     },
     {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CArrayShapeTest, testing::ValuesIn(kShapeCases));

struct RangeCase {
    const char* what;
    std::function<void(CArray<int, int>&)> run;
};

class CArrayRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(CArrayRangeTest, RaisesInvalidArgument) {
    std::unique_ptr<CArray<int, int>> a(Make({0, 1, 2}));
    // MFC throws exceptions as pointers, so the handler catches a pointer and releases it with
    // Delete. The failure line is reached just when the call returned normally.
    try {
        GetParam().run(*a);
        ADD_FAILURE() << GetParam().what << ": no exception";
    } catch (CInvalidArgException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        e->Delete();
    }
    // A rejected call must leave the array as it was, so arguments have to be checked before
    // elements are moved.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Elements(*a)) << GetParam().what;
}

// With three elements, index 3 is the first invalid one. A valid start is not enough: RemoveAt(1,
// 3) would end at 4. A zero count is rejected by InsertAt, although the shape table accepts it for
// RemoveAt.
const RangeCase kRangeCases[] = {
    {"GetAt past end", [](auto& a) { (void)a.GetAt(3); }},
    {"GetAt negative", [](auto& a) { (void)a.GetAt(-1); }},
    {"const GetAt", [](auto& a) { (void)static_cast<const CArray<int, int>&>(a).GetAt(3); }},
    {"operator[]", [](auto& a) { (void)a[3]; }},
    {"ElementAt", [](auto& a) { (void)a.ElementAt(4); }},
    {"SetAt past end", [](auto& a) { a.SetAt(3, 1); }},
    {"SetAtGrow negative", [](auto& a) { a.SetAtGrow(-1, 1); }},
    {"InsertAt negative", [](auto& a) { a.InsertAt(-1, 1); }},
    {"InsertAt zero count", [](auto& a) { a.InsertAt(0, 1, 0); }},
    {"InsertAt null array", [](auto& a) { a.InsertAt(0, static_cast<CArray<int, int>*>(nullptr)); }},
    {"RemoveAt past end", [](auto& a) { a.RemoveAt(3); }},
    {"RemoveAt range past end", [](auto& a) { a.RemoveAt(1, 3); }},
    {"RemoveAt negative", [](auto& a) { a.RemoveAt(-1); }},
    {"RemoveAt negative count", [](auto& a) { a.RemoveAt(0, -1); }},
    {"SetSize negative", [](auto& a) { a.SetSize(-1); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, CArrayRangeTest, testing::ValuesIn(kRangeCases));

TEST(CArrayTest, ClassElementsAndEmptyState) {
    CArray<CRect, CRect> rects;
    EXPECT_TRUE(rects.IsEmpty());
    EXPECT_EQ(nullptr, rects.GetData());
    EXPECT_EQ(-1, rects.GetUpperBound());
    rects.Add(CRect(1, 2, 3, 4));
    // The two added elements must be zeroed rectangles, which the IsRectNull check relies on.
    rects.SetSize(3);
    EXPECT_EQ(3, rects.GetCount());
    EXPECT_TRUE(rects[2].IsRectNull());
    EXPECT_EQ(CRect(1, 2, 3, 4), rects[0]);

    CArray<CString, const CString&> strings;
    strings.Add(L"a");
    // The parameter is a reference, so it points into the array's own storage. If Add has to
    // reallocate, it must copy the string before the old block goes away.
    strings.Add(strings[0]);  // an element of the array itself
    // The size goes from 2 to 6: indexes 2 to 4 become empty strings and index 5 receives the
    // copy.
    strings.SetAtGrow(5, strings[1]);
    EXPECT_EQ(6, strings.GetSize());
    EXPECT_TRUE(strings[5] == L"a");
    EXPECT_TRUE(strings[3].IsEmpty());
}

TEST(CArrayTest, NamedArrays) {
    CStringArray names;
    names.Add(L"one");
    names.Add(CString(L"two"));
    names.InsertAt(0, L"zero");
    EXPECT_EQ(3, names.GetSize());
    EXPECT_TRUE(names[0] == L"zero");
    EXPECT_TRUE(names.GetAt(2) == L"two");
    EXPECT_THROW(names.GetAt(3), CInvalidArgException*);

    CUIntArray uints;
    // This value is above the signed 32-bit maximum, so it would come back changed from a signed
    // element compared at a wider type. The word and byte arrays below likewise hold their largest
    // values.
    uints.Add(4000000000u);
    EXPECT_EQ(4000000000u, uints[0]);
    CDWordArray dwords;
    dwords.SetSize(2);
    EXPECT_EQ(0u, dwords[1]);
    CWordArray words;
    words.Add(65535);
    EXPECT_EQ(65535, words[0]);
    CByteArray bytes;
    bytes.Add(255);
    EXPECT_EQ(255, bytes[0]);
    EXPECT_TRUE(names.IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_FALSE(names.IsKindOf(RUNTIME_CLASS(CUIntArray)));
}

struct CNode {
    int id;
};

TEST(CTypedPtrArrayTest, TypedAccessOverPointerArray) {
    CNode nodes[3] = {{0}, {1}, {2}};
    CTypedPtrArray<CPtrArray, CNode*> array;
    EXPECT_EQ(0, array.Add(&nodes[0]));
    array.Add(&nodes[2]);
    // Inserting between the two pointers puts the nodes in id order, which the loop below depends
    // on.
    array.InsertAt(1, &nodes[1]);
    ASSERT_EQ(3, array.GetSize());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i, array[i]->id);
    CNode* const first = array.GetAt(0);
    EXPECT_EQ(&nodes[0], first);
    // ElementAt and operator[] must return real references to the stored pointers, since both are
    // assigned through here.
    array.ElementAt(0) = &nodes[2];
    array[1] = &nodes[2];
    EXPECT_EQ(2, array.GetAt(0)->id);
    EXPECT_EQ(2, array.GetAt(1)->id);
    // Growing from 3 to 5 leaves a null pointer at index 3.
    array.SetAtGrow(4, &nodes[1]);
    EXPECT_EQ(nullptr, array.GetAt(3));
    EXPECT_EQ(1, array.GetAt(4)->id);

    CTypedPtrArray<CPtrArray, CNode*> other;
    other.Copy(array);
    // The array holds 5 pointers, so Copy and Append give 10, and the InsertAt below gives 15. The
    // pointers alone are duplicated; the nodes stay on the stack.
    other.Append(array);
    EXPECT_EQ(10, other.GetSize());
    other.InsertAt(0, &array);
    EXPECT_EQ(15, other.GetSize());
    EXPECT_THROW(other.GetAt(15), CInvalidArgException*);
    // Seen through the untyped base, the first entry is the same address. It is nodes[2], because
    // array[0] was overwritten before the insertion.
    const CPtrArray& base = other;
    EXPECT_EQ(static_cast<void*>(&nodes[2]), base.GetAt(0));
}

}  // namespace
