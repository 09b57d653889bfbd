// CRRange<int>, CRLine and CRUIntArray: the small value types.
#include "platform/CRLine.h"
#include "platform/CRRange.h"
#include "platform/CRUIntArray.h"
#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace {

using Range = CRRange<int>;

// The range is half-open, and SetUpperBound takes the last value to include, so it stores one more
// than it is given: 9 becomes an upper bound of 10. The constructor takes the exclusive bound as
// it is. With the lower bound at -4 the length is 10 - (-4) = 14. IsNull holds for the default
// range but not for the inverted Range(1, 0), so it is no test for emptiness.
TEST(TesselRange, BoundsAndInclusiveUpperSetter) {
    Range range(2, 5);
    EXPECT_EQ(range.GetLowerBound(), 2);
    EXPECT_EQ(range.GetUpperBound(), 5);
    range.SetUpperBound(9);
    EXPECT_EQ(range.GetUpperBound(), 10);
    range.SetLowerBound(-4);
    EXPECT_EQ(range.GetLowerBound(), -4);
    EXPECT_EQ(range.GetLength(), 14);
    EXPECT_TRUE(Range().IsNull());
    EXPECT_FALSE(Range(0, 1).IsNull());
    EXPECT_FALSE(Range(1, 0).IsNull());
}

// Adding one to INT_MAX would overflow, so the stored bound stays at INT_MAX. The price is that
// INT_MAX itself can't be a member: INT_MAX and INT_MAX - 1 both store the same bound, and the
// largest value in range is INT_MAX - 1.
TEST(TesselRange, SetUpperBoundSaturatesAtTheTop) {
    Range range(0, 0);
    range.SetUpperBound(INT_MAX);
    EXPECT_EQ(range.GetUpperBound(), INT_MAX);
    EXPECT_TRUE(range.IsInRange(INT_MAX - 1));
    EXPECT_FALSE(range.IsInRange(INT_MAX));
    range.SetUpperBound(INT_MAX - 1);
    EXPECT_EQ(range.GetUpperBound(), INT_MAX);
    range.SetUpperBound(INT_MIN);
    EXPECT_EQ(range.GetUpperBound(), INT_MIN + 1);
}

struct CCenterCase {
    int lower, upper, center;
};

// The centre is lower + (upper - lower) / 2, with the halved span cut toward zero. For {-9, 0}
// that is -9 + 4 = -5; for the inverted {9, 0} it is 9 - 4 = 5, where rounding the sum down would
// give 4. The INT_MIN to INT_MAX rows have a span of 2^32 - 1, which doesn't fit an int, so the
// subtraction has to be done in a wider type or otherwise kept from overflowing.
const CCenterCase kCenter[] = {
    {0, 10, 5},
    {0, 9, 4},
    {-9, 0, -5},
    {3, 3, 3},
    {10, 0, 5},
    {9, 0, 5},
    {INT_MIN, INT_MAX, -1},
    {INT_MAX, INT_MIN, 0},
    {INT_MAX - 1, INT_MAX, INT_MAX - 1},
};

class TesselRangeCenter : public testing::TestWithParam<CCenterCase> {};

TEST_P(TesselRangeCenter, DividesTheSpanTowardZero) {
    EXPECT_EQ(Range(GetParam().lower, GetParam().upper).GetCenter(), GetParam().center);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselRangeCenter, testing::ValuesIn(kCenter));

struct CMoveCase {
    int lower, upper, value, moved;
};

// The order of the two clamps shows when the range is empty or inverted, because the upper one has
// the last word. For {8, 3} the value 5 is first raised to 8, then lowered to 3 - 1 = 2, which
// lies below the lower bound. With an upper bound of INT_MIN, upper - 1 must saturate instead of
// wrapping round to INT_MAX.
const CMoveCase kMoveIntoRange[] = {
    {0, 10, 5, 5},
    {0, 10, -1, 0},
    {0, 10, 10, 9},
    {0, 10, 9, 9},
    {5, 5, 7, 4},
    {8, 3, 5, 2},
    {0, INT_MAX, INT_MAX, INT_MAX - 1},
    {INT_MIN, INT_MIN, 0, INT_MIN},
    {INT_MIN, 0, INT_MIN, INT_MIN},
};

class TesselRangeMoveInto : public testing::TestWithParam<CMoveCase> {};

TEST_P(TesselRangeMoveInto, RaisesToLowerThenLowersToUpperMinusOne) {
    const CMoveCase& c = GetParam();
    EXPECT_EQ(Range(c.lower, c.upper).MoveIntoRange(c.value), c.moved);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselRangeMoveInto, testing::ValuesIn(kMoveIntoRange));

// Inflating subtracts the first amount from the lower bound and adds the second to the upper one,
// so negative amounts shrink the range. Each bound saturates by itself and the result isn't put in
// order: from the null range, 0 - INT_MIN stops at INT_MAX while 0 + INT_MIN is INT_MIN, which
// leaves an inverted range.
TEST(TesselRange, InflateSaturates) {
    Range range(10, 20);
    range.InflateRect(3, 4);
    EXPECT_EQ(range, Range(7, 24));
    range.InflateRect(-2, -1);
    EXPECT_EQ(range, Range(9, 23));
    Range wide(INT_MIN + 1, INT_MAX - 1);
    wide.InflateRect(5, 5);
    EXPECT_EQ(wide, Range(INT_MIN, INT_MAX));
    Range small(-5, 5);
    small.InflateRect(INT_MAX, INT_MAX);
    EXPECT_EQ(small, Range(INT_MIN, INT_MAX));
    Range null;
    null.InflateRect(INT_MIN, INT_MIN);
    EXPECT_EQ(null, Range(INT_MAX, INT_MIN));
}

TEST(TesselRange, ComparisonUnionAndIntersection) {
    EXPECT_TRUE(Range(1, 2) == Range(1, 2));
    EXPECT_TRUE(Range(1, 2) != Range(1, 3));
    EXPECT_TRUE(Range(1, 2) != Range(0, 2));
    EXPECT_EQ(Range::UnionRect(Range(0, 5), Range(3, 9)), Range(0, 9));
    // A union of ranges that don't touch also covers the gap between them, here 1 to 4.
    EXPECT_EQ(Range::UnionRect(Range(4, 5), Range(0, 1)), Range(0, 5));
    EXPECT_EQ(Range::UnionRect(Range(0, 0), Range(0, INT_MAX)), Range(0, INT_MAX));
    EXPECT_EQ(Range::IntersectRect(Range(0, 5), Range(3, 9)), Range(3, 5));
    // The upper bound is exclusive, so 3 belongs to the second range alone and ranges that merely
    // touch share nothing.
    EXPECT_TRUE(Range::IntersectRect(Range(0, 3), Range(3, 9)).IsEmpty());
    EXPECT_TRUE(Range(4, 4).IsEmpty());
    EXPECT_FALSE(Range(4, 5).IsEmpty());
}

TEST(TesselLine, EndsEmptinessAndOffsets) {
    CRLine line(CPoint(1, 2), CPoint(5, 9));
    EXPECT_FALSE(line.IsEmpty());
    EXPECT_TRUE(CRLine(3, 3, 3, 3).IsEmpty());
    EXPECT_TRUE(CRLine().IsEmpty());

    const CRLine moved = line + CPoint(10, 20);
    EXPECT_EQ(moved.GetStartPoint(), CPoint(11, 22));
    EXPECT_EQ(moved.GetEndPoint(), CPoint(15, 29));
    // Compared before line is changed below, since moved was built from its first position.
    EXPECT_EQ(moved - CPoint(10, 20), line);
    line -= CPoint(1, 2);
    EXPECT_EQ(line, CRLine(0, 0, 4, 7));
    line += CPoint(-4, -7);
    EXPECT_EQ(line, CRLine(-4, -7, 0, 0));
}

CRUIntArray Make(std::initializer_list<UINT> values) {
    CRUIntArray array;
    for (UINT value : values) array.Add(value);
    return array;
}

struct CNotUseCase {
    const char* what;
    std::initializer_list<UINT> values;
    int expected;
};

// The expected value is the smallest number from 0 upward that isn't in the array, whatever the
// order and the repeats. Values too big for an int must not be taken as negative numbers or used
// as indexes: with 0xFFFFFFFF, 0x80000000 and 1 present, 0 is still free.
const CNotUseCase kNotUse[] = {
    {"empty", {}, 0},
    {"zero used", {0}, 1},
    {"a hole", {0, 1, 3}, 2},
    {"unsorted", {4, 2, 0, 3, 1}, 5},
    {"duplicates", {0, 0, 1, 1}, 2},
    {"large numbers do not count", {0xFFFFFFFFu, 0x80000000u, 1}, 0},
    {"only large numbers", {7, 9}, 0},
};

class TesselNotUseNo : public testing::TestWithParam<CNotUseCase> {};

TEST_P(TesselNotUseNo, SmallestFreeNumber) {
    const CRUIntArray array = Make(GetParam().values);
    EXPECT_EQ(array.GetNotUseNo(), GetParam().expected);
    EXPECT_EQ(CRUIntArray::GetNotUseNo(array), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselNotUseNo, testing::ValuesIn(kNotUse), TESSEL_CASE_NAMES);

TEST(TesselUIntArray, ManyIdsInLinearTime) {
    CRUIntArray array;
    // Filled in descending order, so a search from the front for each candidate in turn would need
    // about 20 thousand million comparisons.
    for (UINT i = 0; i < 200000; ++i) array.Add(199999 - i);
    EXPECT_EQ(array.GetNotUseNo(), 200000);
    // Element 5 held 199999 - 5 = 199994. Overwriting it with 7, which is present already, makes
    // 199994 the one gap.
    array[5] = 7;
    EXPECT_EQ(array.GetNotUseNo(), 199994);
}

TEST(TesselUIntArray, CompareSearchAndCopies) {
    const CRUIntArray a = Make({3, 1, 4});
    EXPECT_TRUE(a.Compare(Make({3, 1, 4})));
    EXPECT_FALSE(a.Compare(Make({3, 1})));
    EXPECT_FALSE(a.Compare(Make({3, 1, 5})));
    EXPECT_TRUE(CRUIntArray::Compare(Make({}), Make({})));

    EXPECT_EQ(CRUIntArray::Search(a, 4), 2);
    EXPECT_EQ(CRUIntArray::Search(a, 3), 0);
    EXPECT_EQ(CRUIntArray::Search(a, 9), -1);
    // With duplicates the index of the first match is returned.
    EXPECT_EQ(CRUIntArray::Search(Make({5, 5}), 5), 0);

    CUIntArray plain;
    plain.Add(8);
    plain.Add(6);
    CRUIntArray assigned = Make({1});
    assigned = plain;
    EXPECT_TRUE(assigned.Compare(plain));
    CRUIntArray copied(assigned);
    EXPECT_TRUE(copied.Compare(plain));
    // Giving copied new contents must leave assigned, the array it was built from, as it was.
    copied = a;
    EXPECT_TRUE(copied.Compare(a));
    EXPECT_TRUE(assigned.Compare(plain));
}

}  // namespace
