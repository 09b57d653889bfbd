// CRRect and CRRearrangeRect: band hit tests, fences and placement rules.
#include "platform/CRRearrangeRect.h"
#include "platform/CRRect.h"
#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr CRRect::SIDE L = CRRect::SIDE_LEFT, T = CRRect::SIDE_TOP, R = CRRect::SIDE_RIGHT,
                       B = CRRect::SIDE_BOTTOM;

// The bands rectangle isn't a place: its four members are the thicknesses of the bands along the
// left, top, right and bottom edges. The sides are bits that can be combined, with 0 for no band.
struct CSideCase {
    const char* what;
    CRect rect, bands;
    CPoint point;
    CRRect::SIDE sides;
};

// Bands lie inside the rectangle and follow its half-open edges: with width 100 and thickness 4,
// the left band is x 0 to 3 and the right one 96 to 99. A point outside gives 0 even in line with
// a band. Where opposite bands overlap, the nearer edge wins: in a width of 10, x = 4 is 4 from
// the left and 5 from the last column, so left. On a tie top wins: in a height of 9, y = 4 is 4
// from both.
const CSideCase kSides[] = {
    {"centre", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(50, 25), 0},
    {"left band", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(0, 25), L},
    {"left band inner edge excluded", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(4, 25), 0},
    {"left band last pixel", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(3, 25), L},
    {"right band", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(99, 25), R},
    {"right band inner edge", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(96, 25), R},
    {"right of the right band", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(95, 25), 0},
    {"top band", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(50, 0), T},
    {"bottom band", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(50, 49), B},
    {"top-left corner", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(1, 2), L | T},
    {"bottom-right corner", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(98, 47), R | B},
    {"top-right corner", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(97, 3), T | R},
    {"outside left", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(-1, 25), 0},
    {"outside on the right edge", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(100, 25), 0},
    {"outside below", CRect(0, 0, 100, 50), CRect(4, 4, 4, 4), CPoint(2, 50), 0},
    {"offset rectangle", CRect(10, 20, 30, 40), CRect(2, 2, 2, 2), CPoint(11, 39), L | B},
    {"zero-width band", CRect(0, 0, 100, 50), CRect(0, 4, 4, 4), CPoint(0, 25), 0},
    {"negative band", CRect(0, 0, 100, 50), CRect(-3, 4, 4, 4), CPoint(0, 25), 0},
    {"uneven bands", CRect(0, 0, 100, 50), CRect(10, 1, 20, 2), CPoint(81, 1), R},
    {"overlap, nearer left", CRect(0, 0, 10, 50), CRect(8, 0, 8, 0), CPoint(4, 25), L},
    {"overlap, nearer right", CRect(0, 0, 10, 50), CRect(8, 0, 8, 0), CPoint(5, 25), R},
    {"overlap, tie goes to top", CRect(0, 0, 100, 9), CRect(0, 8, 0, 8), CPoint(50, 4), T},
    {"overlap everywhere, a corner", CRect(0, 0, 3, 3), CRect(3, 3, 3, 3), CPoint(2, 0), T | R},
    {"scroll view drag bands", CRect(0, 0, 300, 200), CRect(16, 16, 16, 16), CPoint(290, 190), R | B},
};

class TesselSideAreaCheck : public testing::TestWithParam<CSideCase> {};

TEST_P(TesselSideAreaCheck, Sides) {
    const CSideCase& c = GetParam();
    EXPECT_EQ(CRRect::SideAreaCheck(c.rect, c.bands, c.point), c.sides);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselSideAreaCheck, testing::ValuesIn(kSides), TESSEL_CASE_NAMES);

// The values must stay separate bits, since corners are reported as sums such as 1 + 2. SIDE_MOVE
// is all four together: 1 + 2 + 4 + 8 = 15.
TEST(TesselSideAreaCheck, SideBitsAndMove) {
    EXPECT_EQ(CRRect::SIDE_LEFT, 1);
    EXPECT_EQ(CRRect::SIDE_TOP, 2);
    EXPECT_EQ(CRRect::SIDE_RIGHT, 4);
    EXPECT_EQ(CRRect::SIDE_BOTTOM, 8);
    EXPECT_EQ(CRRect::SIDE_MOVE, 15);
    EXPECT_EQ(sizeof(CRRect::SIDE), 2u);
}

// The two flags are independent: moved says whether the rectangle was shifted, inside whether it
// fits the fence in the end. One that is too wide can be moved and still not be inside.
struct CFenceCase {
    const char* what;
    CRect fence, rect, result;
    bool moved, inside;
};

// The rectangle is shifted by the least distance that brings it in: 95 to 115 sticks out of 0 to
// 100 by 15 and becomes 80 to 100. One wider than the fence is lined up with the near edge, so 30
// to 180 becomes 0 to 150, and the result is false. The last two rows need distances or widths
// beyond an int. Spanning INT_MIN to INT_MAX, the rectangle can't keep its width after moving to
// 10, so its right edge stops at INT_MAX.
const CFenceCase kFence[] = {
    {"already inside", CRect(0, 0, 100, 100), CRect(10, 10, 20, 20), CRect(10, 10, 20, 20), false, true},
    {"touching the edges", CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), CRect(0, 0, 100, 100), false, true},
    {"out to the right", CRect(0, 0, 100, 100), CRect(95, 10, 115, 20), CRect(80, 10, 100, 20), true, true},
    {"out to the left", CRect(0, 0, 100, 100), CRect(-5, 10, 15, 20), CRect(0, 10, 20, 20), true, true},
    {"out below and above", CRect(0, 0, 100, 100), CRect(10, 90, 20, 130), CRect(10, 60, 20, 100), true,
     true},
    {"out on two sides", CRect(0, 0, 100, 100), CRect(-50, -60, -40, -50), CRect(0, 0, 10, 10), true, true},
    {"offset fence", CRect(50, 50, 80, 80), CRect(0, 0, 10, 10), CRect(50, 50, 60, 60), true, true},
    {"wider than the fence", CRect(0, 0, 100, 100), CRect(30, 10, 180, 20), CRect(0, 10, 150, 20), true,
     false},
    {"wider, already aligned", CRect(0, 0, 100, 100), CRect(0, 0, 150, 10), CRect(0, 0, 150, 10), false,
     false},
    {"slider tip", CRect(0, 0, 200, 30), CRect(190, 25, 230, 45), CRect(160, 10, 200, 30), true, true},
    {"far away", CRect(0, 0, 10, 10), CRect(INT_MAX - 5, INT_MIN, INT_MAX, INT_MIN + 5), CRect(5, 0, 10, 5),
     true, true},
    {"huge rectangle stops at the int limit", CRect(10, 0, 20, 10), CRect(INT_MIN, 0, INT_MAX, 5),
     CRect(10, 0, INT_MAX, 5), true, false},
};

class TesselMoveIntoFence : public testing::TestWithParam<CFenceCase> {};

TEST_P(TesselMoveIntoFence, ShiftsKeepingTheSize) {
    const CFenceCase& c = GetParam();
    CRect rect = c.rect;
    // Starts as the opposite of the expected value, so the test fails if MoveIntoFence leaves the
    // flag unwritten.
    bool moved = !c.moved;
    EXPECT_EQ(CRRect::MoveIntoFence(c.fence, rect, &moved), c.inside);
    EXPECT_EQ(rect, c.result);
    EXPECT_EQ(moved, c.moved);
    // The flag may be left out, and the rectangle must come out the same.
    CRect again = c.rect;
    CRRect::MoveIntoFence(c.fence, again);
    EXPECT_EQ(again, c.result);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselMoveIntoFence, testing::ValuesIn(kFence), TESSEL_CASE_NAMES);

using Rule = CRRearrangeRect;
constexpr Rule::enumOFFSETMODE N = Rule::OFFSETMODE_NONE, ML = Rule::OFFSETMODE_LEFT,
                               MT = Rule::OFFSETMODE_TOP, MR = Rule::OFFSETMODE_RIGHT,
                               MB = Rule::OFFSETMODE_BOTTOM;

// The rect gives the edges a rule leaves alone; the container is a size only, so results are
// relative to its top-left corner.
struct CRearrangeCase {
    const char* what;
    Rule rule;
    CRect rect;
    CSize container;
    CRect result;
};

// Each edge is worked out separately as origin plus offset, where the origin is 0 for the left and
// top modes, the container's width for right and its height for bottom. Modes aren't tied to their
// own axis: a left edge with the bottom mode and -1 in a height of 300 lands at 299.
// OFFSETMODE_NONE and a mode outside the enum keep the incoming edge. Sums saturate: INT_MAX from
// a width of 10 stays INT_MAX, and INT_MIN from a height of -10 stays INT_MIN.
const CRearrangeCase kRearrange[] = {
    {"fill", Rule(ML, 0, MT, 0, MR, 0, MB, 0), CRect(5, 5, 6, 6), CSize(300, 200), CRect(0, 0, 300, 200)},
    {"margins", Rule(ML, 10, MT, 20, MR, -30, MB, -40), CRect(), CSize(400, 300), CRect(10, 20, 370, 260)},
    {"default keeps everything", Rule(), CRect(1, 2, 3, 4), CSize(400, 300), CRect(1, 2, 3, 4)},
    {"right-aligned strip", Rule(MR, -50, N, 0, MR, 0, N, 0), CRect(1, 2, 3, 4), CSize(400, 300),
     CRect(350, 2, 400, 4)},
    {"bottom band", Rule(N, 0, MB, -20, N, 0, MB, 0), CRect(7, 0, 70, 5), CSize(400, 300),
     CRect(7, 280, 70, 300)},
    {"a left edge measured from the bottom", Rule(MB, -1, MT, 0, MR, 0, MB, 0), CRect(), CSize(400, 300),
     CRect(299, 0, 400, 300)},
    {"a top edge measured from the left", Rule(ML, 0, ML, 3, MR, 0, MB, 0), CRect(), CSize(400, 300),
     CRect(0, 3, 400, 300)},
    {"unknown mode keeps the edge", Rule(Rule::enumOFFSETMODE(9), 5, MT, 0, MR, 0, MB, 0), CRect(11, 0, 0, 0),
     CSize(40, 30), CRect(11, 0, 40, 30)},
    {"empty container", Rule(ML, 0, MT, 0, MR, 0, MB, 0), CRect(1, 1, 2, 2), CSize(0, 0), CRect(0, 0, 0, 0)},
    {"saturates", Rule(MR, INT_MAX, MB, INT_MAX, MR, INT_MAX, MB, INT_MIN), CRect(), CSize(10, -10),
     CRect(INT_MAX, INT_MAX - 10, INT_MAX, INT_MIN)},
};

class TesselRearrange : public testing::TestWithParam<CRearrangeCase> {};

TEST_P(TesselRearrange, Places) {
    const CRearrangeCase& c = GetParam();
    EXPECT_EQ(Rule::Rearrange(c.rect, c.container, c.rule), c.result);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselRearrange, testing::ValuesIn(kRearrange), TESSEL_CASE_NAMES);

TEST(TesselRearrangeRect, SetRectIsAFixedPlace) {
    Rule rule;
    rule.SetRect(CRect(3, 4, 50, 60));
    // The right and bottom edges are stored as distances from the left and top too, which is what
    // makes the place independent of the container in the loop below.
    EXPECT_EQ(rule, Rule(ML, 3, MT, 4, ML, 50, MT, 60));
    EXPECT_EQ(rule.GetMode(Rule::EDGE_RIGHT), ML);
    EXPECT_EQ(rule.GetOffset(Rule::EDGE_BOTTOM), 60);
    for (const CSize& container : {CSize(0, 0), CSize(100, 100), CSize(7, 900)}) {
        EXPECT_EQ(Rule::Rearrange(CRect(9, 9, 9, 9), container, rule), CRect(3, 4, 50, 60));
    }
    EXPECT_NE(rule, Rule());
    // SetEdge changes one edge and leaves the other three: 100 - 3 = 97 for the left, the rest as
    // SetRect stored them.
    rule.SetEdge(Rule::EDGE_LEFT, MR, -3);
    EXPECT_EQ(rule.GetMode(Rule::EDGE_LEFT), MR);
    EXPECT_EQ(Rule::Rearrange(CRect(), CSize(100, 100), rule), CRect(97, 4, 50, 60));
}

struct CFixedCase {
    const char* what;
    Rule rule;
    CRect rect;
    CSize fixed;
    CRect result;
};

// A width or height of 0 or less leaves that axis alone. Otherwise the near edge is held and the
// far one moves: left 10 with width 50 gives right 60. The far edge is held only if it is anchored
// to the far side and the near edge has no anchor: right 295 with width 40 gives left 255. With
// both edges on the right mode the near one stays, so 220 with width 30 ends at 250. The sum
// saturates at INT_MAX.
const CFixedCase kFixed[] = {
    {"no fixed size", Rule(ML, 0, MT, 0, MR, 0, MB, 0), CRect(0, 0, 300, 200), CSize(0, 0),
     CRect(0, 0, 300, 200)},
    {"negative sizes leave the rectangle", Rule(), CRect(1, 2, 3, 4), CSize(-5, -5), CRect(1, 2, 3, 4)},
    {"fixed width keeps the left edge", Rule(ML, 10, MT, 0, MR, 0, MB, 0), CRect(10, 0, 300, 200),
     CSize(50, 0), CRect(10, 0, 60, 200)},
    {"fixed height keeps the top edge", Rule(ML, 0, MT, 5, MR, 0, MB, 0), CRect(0, 5, 300, 200), CSize(0, 20),
     CRect(0, 5, 300, 25)},
    {"anchored at the far edges", Rule(N, 0, N, 0, MR, -5, MB, -5), CRect(0, 0, 295, 195), CSize(40, 30),
     CRect(255, 165, 295, 195)},
    {"both edges anchored keeps the near one", Rule(MR, -80, N, 0, MR, 0, N, 0), CRect(220, 0, 300, 10),
     CSize(30, 0), CRect(220, 0, 250, 10)},
    {"default rule keeps the near edges", Rule(), CRect(5, 6, 7, 8), CSize(10, 10), CRect(5, 6, 15, 16)},
    {"saturates", Rule(), CRect(INT_MAX - 1, 0, 0, 0), CSize(10, 0), CRect(INT_MAX - 1, 0, INT_MAX, 0)},
};

class TesselFixedSize : public testing::TestWithParam<CFixedCase> {};

TEST_P(TesselFixedSize, Resizes) {
    const CFixedCase& c = GetParam();
    EXPECT_EQ(Rule::FixedSize(c.rect, c.fixed, c.rule), c.result);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselFixedSize, testing::ValuesIn(kFixed), TESSEL_CASE_NAMES);

}  // namespace
