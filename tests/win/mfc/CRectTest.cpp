/*
 * Checks the arithmetic of CRect, CPoint and CSize against the Win32 rectangle rules.
 * Intersection, union and subtraction run from tables of named cases, each row giving two inputs,
 * the expected rectangle and the expected return value. Rectangles are half-open throughout: the
 * right and bottom edges lie outside, and a width or height of zero or less makes a rectangle
 * empty. The remaining tests work through overloads, operators and conversions, often carrying one
 * rectangle from step to step, so the order of statements in them matters.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <ostream>

// Lets failed checks print coordinates. It sits in the global namespace, where RECT lives, so that
// argument-dependent lookup from inside GoogleTest finds it, for CRect as well.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// A plain aggregate, so that the tables can be written with nested braces in left, top, right,
// bottom order.
struct BinaryCase {
    const char* name;
    CRect a;
    CRect b;
    CRect expected;
    BOOL result;
};

// The result takes the larger left and top and the smaller right and bottom. "one pixel overlap"
// gives left 9 and right 10, one pixel wide. Touching edges give left 10 and right 10, which is
// empty, and each empty outcome must be all zeros with FALSE, not a leftover degenerate rectangle.
const BinaryCase kIntersectCases[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE},
    {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE},
    {"same", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
    {"touching right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE},
    {"touching bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, FALSE},
    {"touching corner", {0, 0, 10, 10}, {10, 10, 20, 20}, {0, 0, 0, 0}, FALSE},
    {"disjoint", {0, 0, 10, 10}, {30, 30, 40, 40}, {0, 0, 0, 0}, FALSE},
    {"one pixel overlap", {0, 0, 10, 10}, {9, 9, 20, 20}, {9, 9, 10, 10}, TRUE},
    {"empty first", {5, 5, 5, 9}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
    {"empty second inside", {0, 0, 10, 10}, {3, 3, 3, 3}, {0, 0, 0, 0}, FALSE},
    {"inverted second", {0, 0, 10, 10}, {8, 8, 2, 2}, {0, 0, 0, 0}, FALSE},
    {"negative coordinates", {-10, -10, 0, 0}, {-5, -20, 5, -5}, {-5, -10, 0, -5}, TRUE},
};

class IntersectRectTest : public testing::TestWithParam<BinaryCase> {};

TEST_P(IntersectRectTest, MatchesWindows) {
    const BinaryCase& c = GetParam();
    // Starts from a non-zero value, so a call that returns FALSE without clearing its output is
    // caught.
    CRect result(99, 99, 99, 99);
    EXPECT_EQ(c.result, result.IntersectRect(&c.a, &c.b));
    EXPECT_EQ(c.expected, result);
    EXPECT_EQ(c.expected, c.a & c.b);
    CRect inPlace = c.a;
    inPlace &= c.b;
    EXPECT_EQ(c.expected, inPlace);
    // The operation is symmetric.
    CRect swapped;
    EXPECT_EQ(c.result, swapped.IntersectRect(&c.b, &c.a));
    EXPECT_EQ(c.expected, swapped);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so "one pixel overlap" becomes one_pixel_overlap.
INSTANTIATE_TEST_SUITE_P(Cases, IntersectRectTest, testing::ValuesIn(kIntersectCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// The union is the bounding box of both inputs, gaps included: the disjoint row gives (0, 0, 11,
// 21). An empty input is ignored, wherever it lies; {100, 100, 90, 200} counts as empty because
// its width is -10. Two empty inputs give zeros and FALSE.
const BinaryCase kUnionCases[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 15, 15}, TRUE},
    {"disjoint", {0, 0, 1, 1}, {10, 20, 11, 21}, {0, 0, 11, 21}, TRUE},
    {"first empty is ignored", {-50, -50, -50, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
    {"second empty is ignored", {1, 2, 3, 4}, {100, 100, 90, 200}, {1, 2, 3, 4}, TRUE},
    {"both empty", {1, 1, 1, 1}, {5, 5, 4, 9}, {0, 0, 0, 0}, FALSE},
    {"contained", {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}, TRUE},
};

class UnionRectTest : public testing::TestWithParam<BinaryCase> {};

TEST_P(UnionRectTest, MatchesWindows) {
    const BinaryCase& c = GetParam();
    CRect result(7, 7, 7, 7);
    EXPECT_EQ(c.result, result.UnionRect(&c.a, &c.b));
    EXPECT_EQ(c.expected, result);
    EXPECT_EQ(c.expected, c.a | c.b);
    CRect inPlace = c.a;
    inPlace |= c.b;
    EXPECT_EQ(c.expected, inPlace);
}

// With no name function the cases are numbered by their row, so inserting a row renames the ones
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, UnionRectTest, testing::ValuesIn(kUnionCases));

// The result has to be one rectangle, so a is trimmed only when b spans it fully in one direction
// and covers one of its edges. In the first row b covers x from 0 to 10 and y up to 4, so the top
// moves to 4. A corner, a hole or a middle band would leave another shape, and a comes back whole.
const BinaryCase kSubtractCases[] = {
    {"covers top band", {0, 0, 10, 10}, {-5, -5, 15, 4}, {0, 4, 10, 10}, TRUE},
    {"covers bottom band", {0, 0, 10, 10}, {0, 6, 10, 20}, {0, 0, 10, 6}, TRUE},
    {"covers left band", {0, 0, 10, 10}, {-1, -1, 3, 11}, {3, 0, 10, 10}, TRUE},
    {"covers right band", {0, 0, 10, 10}, {7, 0, 10, 10}, {0, 0, 7, 10}, TRUE},
    {"covers all", {0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}, FALSE},
    {"hole in the middle leaves it", {0, 0, 10, 10}, {3, 3, 6, 6}, {0, 0, 10, 10}, TRUE},
    {"corner only leaves it", {0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 10, 10}, TRUE},
    {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 10, 10}, TRUE},
    {"empty source", {0, 0, 0, 10}, {0, 0, 5, 5}, {0, 0, 0, 0}, FALSE},
    {"middle horizontal band leaves it", {0, 0, 10, 10}, {0, 4, 10, 6}, {0, 0, 10, 10}, TRUE},
};

class SubtractRectTest : public testing::TestWithParam<BinaryCase> {};

TEST_P(SubtractRectTest, MatchesWindows) {
    const BinaryCase& c = GetParam();
    CRect result(1, 1, 1, 1);
    EXPECT_EQ(c.result, result.SubtractRect(&c.a, &c.b));
    EXPECT_EQ(c.expected, result);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubtractRectTest, testing::ValuesIn(kSubtractCases));

// The destination is also an input here, so a method that wrote one edge before reading all of
// them would give wrong results.
TEST(CRectTest, OperationsMayAliasTheirArguments) {
    CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 15, 15);
    a.IntersectRect(&a, &b);
    EXPECT_EQ(CRect(5, 5, 10, 10), a);
    a.UnionRect(&b, &a);
    EXPECT_EQ(CRect(5, 5, 15, 15), a);
    CRect c(0, 0, 10, 10);
    // The temporary converts to a pointer to itself and lives until the end of the statement, long
    // enough for the call.
    c.SubtractRect(&c, CRect(0, 0, 10, 3));
    EXPECT_EQ(CRect(0, 3, 10, 10), c);
}

struct PointCase {
    CPoint point;
    BOOL inside;
};

// The points inside run from x 10 to 29 and y 20 to 39.
TEST(CRectTest, PtInRectExcludesRightAndBottomEdges) {
    const CRect rect(10, 20, 30, 40);
    const PointCase cases[] = {
        {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
        {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{30, 40}, FALSE}, {{20, 30}, TRUE},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(c.inside, rect.PtInRect(c.point)) << c.point.x << "," << c.point.y;
    }
    // A rectangle of zero width contains no point, not even its own top-left corner.
    EXPECT_FALSE(CRect(5, 5, 5, 10).PtInRect(CPoint(5, 5)));
}

// Empty means no positive width or height; null means all four edges are zero. {5, 5, 5, 6} is
// therefore empty but not null.
TEST(CRectTest, EmptinessAndNullness) {
    struct Case {
        CRect rect;
        BOOL empty;
        BOOL null;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, TRUE, TRUE},       {{0, 0, 1, 1}, FALSE, FALSE}, {{5, 5, 5, 6}, TRUE, FALSE},
        {{5, 5, 6, 5}, TRUE, FALSE},      {{6, 0, 5, 1}, TRUE, FALSE},  {{0, 6, 1, 5}, TRUE, FALSE},
        {{-3, -3, -2, -2}, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.empty, c.rect.IsRectEmpty()) << c.rect;
        EXPECT_EQ(c.null, c.rect.IsRectNull()) << c.rect;
    }
}

// Each axis is handled on its own: {0, 20, 10, 5} swaps only top and bottom.
TEST(CRectTest, NormalizeRectSwapsInvertedEdges) {
    struct Case {
        CRect rect;
        CRect expected;
    };
    const Case cases[] = {
        {{10, 20, 0, 5}, {0, 5, 10, 20}},
        {{0, 20, 10, 5}, {0, 5, 10, 20}},
        {{10, 0, 0, 5}, {0, 0, 10, 5}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    // Taken by value because NormalizeRect changes the rectangle in place and the table is const.
    for (Case c : cases) {
        c.rect.NormalizeRect();
        EXPECT_EQ(c.expected, c.rect);
    }
}

TEST(CRectTest, InflateAndDeflateOverloads) {
    CRect r(10, 10, 20, 20);
    r.InflateRect(1, 2);
    EXPECT_EQ(CRect(9, 8, 21, 22), r);
    r.DeflateRect(1, 2);
    EXPECT_EQ(CRect(10, 10, 20, 20), r);
    r.InflateRect(CSize(3, 4));
    EXPECT_EQ(CRect(7, 6, 23, 24), r);
    r.DeflateRect(CSize(3, 4));
    EXPECT_EQ(CRect(10, 10, 20, 20), r);
    // Four arguments move each edge outwards by its own amount: 10 - 1, 10 - 2, 20 + 3 and 20 + 4
    // give (9, 8, 23, 24). A rectangle of margins means the same.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(CRect(9, 8, 23, 24), r);
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(CRect(10, 10, 20, 20), r);
    const CRect margins(1, 2, 3, 4);
    r.InflateRect(&margins);
    EXPECT_EQ(CRect(9, 8, 23, 24), r);
    r.DeflateRect(&margins);
    EXPECT_EQ(CRect(10, 10, 20, 20), r);
    // Adding a rectangle inflates, while adding a point or size moves. These two forms return a
    // copy and leave r as it was for the next step.
    EXPECT_EQ(CRect(9, 8, 23, 24), r + &margins);
    EXPECT_EQ(CRect(11, 12, 17, 16), r - &margins);
    r += &margins;
    EXPECT_EQ(CRect(9, 8, 23, 24), r);
    r -= &margins;
    EXPECT_EQ(CRect(10, 10, 20, 20), r);
    // Deflating past the centre inverts the rectangle rather than clamping.
    r.DeflateRect(6, 6);
    // The left edge goes to 10 + 6 = 16 and the right to 20 - 6 = 14, so they cross.
    EXPECT_EQ(CRect(16, 16, 14, 14), r);
    EXPECT_TRUE(r.IsRectEmpty());
}

TEST(CRectTest, OffsetAndMove) {
    CRect r(1, 2, 3, 4);
    r.OffsetRect(10, 20);
    EXPECT_EQ(CRect(11, 22, 13, 24), r);
    r.OffsetRect(CPoint(-10, -20));
    EXPECT_EQ(CRect(1, 2, 3, 4), r);
    r.OffsetRect(CSize(1, 1));
    EXPECT_EQ(CRect(2, 3, 4, 5), r);
    EXPECT_EQ(CRect(7, 8, 9, 10), r + CPoint(5, 5));
    EXPECT_EQ(CRect(-3, -2, -1, 0), r - CPoint(5, 5));
    EXPECT_EQ(CRect(7, 8, 9, 10), r + CSize(5, 5));
    EXPECT_EQ(CRect(-3, -2, -1, 0), r - CSize(5, 5));
    r += CPoint(1, 0);
    r -= CSize(0, 1);
    // From (2, 3, 4, 5), one to the right and one up.
    EXPECT_EQ(CRect(3, 2, 5, 4), r);
    // Sets the top-left corner and keeps the size of 2 x 2.
    r.MoveToXY(100, 200);
    EXPECT_EQ(CRect(100, 200, 102, 202), r);
    EXPECT_EQ(CRect(6, 7, 8, 9), CPoint(5, 5) + CRect(1, 2, 3, 4));
}

TEST(CRectTest, AccessorsAndConstruction) {
    CRect r(CPoint(1, 2), CSize(10, 20));
    EXPECT_EQ(CRect(1, 2, 11, 22), r);
    EXPECT_EQ(10, r.Width());
    EXPECT_EQ(20, r.Height());
    EXPECT_EQ(CSize(10, 20), r.Size());
    EXPECT_EQ(CPoint(1, 2), r.TopLeft());
    EXPECT_EQ(CPoint(11, 22), r.BottomRight());
    // The average of opposite edges: (1 + 11) / 2 = 6 and (2 + 22) / 2 = 12.
    EXPECT_EQ(CPoint(6, 12), r.CenterPoint());
    EXPECT_EQ(CPoint(-1, -1), CRect(-3, -3, 0, 0).CenterPoint());  // divided toward zero
    // TopLeft returns a reference into the rectangle, so this moves only that corner and the size
    // grows to 11 x 22.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(CRect(0, 0, 11, 22), r);
    EXPECT_EQ(CRect(1, 2, 3, 4), CRect(CPoint(1, 2), CPoint(3, 4)));
    // Deliberately inverted: construction copies the edges as they are and does not normalise
    // them.
    RECT raw = {4, 3, 2, 1};
    CRect fromRaw(raw);
    EXPECT_EQ(CRect(4, 3, 2, 1), fromRaw);
    EXPECT_EQ(CRect(4, 3, 2, 1), CRect(&raw));
    LPRECT asPointer = fromRaw;
    // The conversion gives the address of the object itself, so Win32 calls write straight into
    // it.
    EXPECT_EQ(static_cast<RECT*>(&fromRaw), asPointer);
    const CRect& constRef = fromRaw;
    LPCRECT asConstPointer = constRef;
    EXPECT_EQ(asPointer, asConstPointer);
    fromRaw.SetRectEmpty();
    EXPECT_TRUE(fromRaw.IsRectNull());
    fromRaw.SetRect(1, 1, 2, 2);
    EXPECT_TRUE(fromRaw.EqualRect(CRect(1, 1, 2, 2)));
    EXPECT_FALSE(fromRaw.EqualRect(CRect(1, 1, 2, 3)));
    EXPECT_TRUE(fromRaw == CRect(1, 1, 2, 2));
    EXPECT_TRUE(fromRaw != CRect(0, 1, 2, 2));
    EXPECT_EQ(CRect(), CRect(0, 0, 0, 0));
}

// The result type depends on the operands: point minus point is a size, point minus size is a
// point.
TEST(CPointSizeTest, Arithmetic) {
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(CPoint(4, 5), p);
    p -= CPoint(4, 5);
    EXPECT_EQ(CPoint(0, 0), p);
    EXPECT_EQ(CSize(2, 2), CPoint(5, 5) - CPoint(3, 3));
    EXPECT_EQ(CPoint(8, 8), CPoint(5, 5) + CPoint(3, 3));
    EXPECT_EQ(CPoint(2, 2), CPoint(5, 5) - CSize(3, 3));
    EXPECT_EQ(CPoint(-5, 5), -CPoint(5, -5));
    EXPECT_EQ(CSize(3, 5), CSize(1, 2) + CSize(2, 3));
    EXPECT_EQ(CSize(-1, -1), CSize(1, 2) - CSize(2, 3));
    EXPECT_EQ(CPoint(4, 6), CSize(1, 2) + CPoint(3, 4));
    // Packed message coordinates are signed 16-bit values.
    EXPECT_EQ(CPoint(-2, 300), CPoint(static_cast<LPARAM>(MAKELONG(-2, 300))));
    // The low word is the first value and the high word the second; 0xFFFF must be sign-extended
    // to -1, not read as 65535.
    EXPECT_EQ(CSize(7, -1), CSize(static_cast<DWORD>(MAKELONG(7, -1))));
    EXPECT_TRUE(CPoint(1, 2) != CPoint(2, 1));
}

}  // namespace
