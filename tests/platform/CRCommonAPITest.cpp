// CRCommonAPI: unique ids, free map keys and interpolation.
#include "platform/CRCommonAPI.h"

#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

namespace {

// Tests three groups of helpers: integer ids for strings, the smallest unused key of a
// CMapWordToPtr, and interpolation between two ints. The id tests draw on one shared generator, so
// they compare ids with each other and do not expect particular numbers. The interpolation tests
// first run tables of single cases through GetMiddleNum and GetMiddleNumEase, then sweep part over
// a whole range to check order, limits and agreement between the two functions. CEaseAt is held to
// the same answers as the one-call form.
TEST(TesselUniqueID, FreshStringsGiveFreshPositiveIds) {
    std::set<int> ids;
    for (int i = 0; i < 1000; ++i) {
        const int id = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
}

TEST(TesselUniqueID, TheSameNameKeepsItsId) {
    const int first = CRCommonAPI::GetUniqueID(L"TesselUniqueID.SameName");
    EXPECT_EQ(CRCommonAPI::GetUniqueID(L"TesselUniqueID.SameName"), first);
    EXPECT_NE(CRCommonAPI::GetUniqueID(L"TesselUniqueID.OtherName"), first);
    EXPECT_NE(CRCommonAPI::GetUniqueID(L""), first);
}

TEST(TesselUniqueID, UniqueAcrossThreads) {
    constexpr int kThreads = 8, kPerThread = 500;
    // Sized before the threads start and not resized later, so the reference each thread takes to
    // its own inner vector stays valid and push_back needs no lock.
    std::vector<std::vector<int>> idsByThread(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&ids = idsByThread[t]] {
            for (int i = 0; i < kPerThread; ++i) {
                ids.push_back(CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString()));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<int> all;
    for (const auto& ids : idsByThread) all.insert(ids.begin(), ids.end());
    // 8 * 500 = 4000 ids; an id handed out twice would merge in the set and leave fewer.
    EXPECT_EQ(all.size(), size_t(kThreads * kPerThread));
}

// An id handed out while this library's statics were being initialised.
const int kIdAtLoad = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

// kIdAtLoad is computed before the tests run, while the order of static initialisers across source
// files is not fixed, so the generator has to work however early its first call comes.
TEST(TesselUniqueID, WorksFromStaticInitialisers) {
    EXPECT_GT(kIdAtLoad, 0);
    EXPECT_NE(CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString()), kIdAtLoad);
}

TEST(TesselNotuseKey, SmallestFreeKey) {
    CMapWordToPtr map;
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), 0);
    // A null value still occupies its key: with 0, 1 and 3 stored the answer is 2, the first gap,
    // and not 4.
    map[0] = nullptr;
    map[1] = nullptr;
    map[3] = nullptr;
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), 2);
    map[2] = nullptr;
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), 4);
    map.RemoveKey(0);
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), 0);
}

TEST(TesselNotuseKey, FullMapReportsFailureAndOneHoleIsFound) {
    CMapWordToPtr map;
    // The counter is an int because a WORD would wrap from 0xFFFF to 0 and the loop would not end.
    for (int key = 0; key <= 0xFFFF; ++key) map[WORD(key)] = nullptr;
    ASSERT_EQ(map.GetCount(), 0x10000);
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), CRCommonAPI::NOTUSE_KEY_FULL);
    // Real keys run from 0 to 0xFFFF, so a negative result cannot be mistaken for one.
    EXPECT_LT(CRCommonAPI::NOTUSE_KEY_FULL, 0);
    map.RemoveKey(0xFFFF);
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), 0xFFFF);
    map[0xFFFF] = nullptr;
    // 0x8000 is 32768, which would turn negative if the key passed through a signed 16-bit value.
    map.RemoveKey(0x8000);
    EXPECT_EQ(CRCommonAPI::GetNotuseKey(map), 0x8000);
}

struct CMiddleCase {
    const char* what;
    int from, to;
    long long total, part;
    // 0 cuts the fraction toward from, 1 rounds to the nearest int with halves going away from
    // from.
    int rounding;
    int expected;
};

// The value is from + (to - from) * part / total, with part held to 0..total and a total of 0 or
// less giving to. Cutting is toward from, not toward zero: 10 to 0 at 1/3 moves 3.33, cut to 3,
// and gives 7. From INT_MIN to INT_MAX the distance is 4294967295, too wide for an int; half of
// it, cut, is 2147483647, which gives -1. With LLONG_MAX as total, a double could not tell part
// from total and would give 100 instead of 99.
const CMiddleCase kMiddle[] = {
    {"part 0 is from", 10, 20, 100, 0, 0, 10},
    {"part total is to", 10, 20, 100, 100, 0, 20},
    {"half way", 0, 100, 10, 5, 0, 50},
    {"fractions cut toward from", 0, 10, 3, 1, 0, 3},
    {"fractions cut toward from, falling", 10, 0, 3, 1, 0, 7},
    {"nearest rounds up", 0, 10, 3, 2, 1, 7},
    {"nearest keeps", 0, 10, 3, 1, 1, 3},
    {"nearest halves away from from", 0, 1, 2, 1, 1, 1},
    {"nearest halves away from from, falling", 1, 0, 2, 1, 1, 0},
    {"falling ranges", 100, 0, 4, 1, 0, 75},
    {"negative values", -50, 50, 4, 1, 0, -25},
    {"part below 0 clamps to from", 5, 9, 10, -3, 0, 5},
    {"part above total clamps to to", 5, 9, 10, 30, 0, 9},
    {"total 0 gives to", 5, 9, 0, 0, 0, 9},
    {"negative total gives to", 5, 9, -10, 3, 0, 9},
    {"equal ends", 7, 7, 10, 4, 0, 7},
    {"whole int range, middle", INT_MIN, INT_MAX, 2, 1, 0, -1},
    {"whole int range, end", INT_MIN, INT_MAX, 2, 2, 0, INT_MAX},
    {"whole int range, falling", INT_MAX, INT_MIN, 2, 1, 0, 0},
    {"whole int range, almost there", INT_MIN, INT_MAX, 4294967295LL, 4294967294LL, 0, INT_MAX - 1},
    {"tick-count totals", 0, 1000, 4294967295LL, 2147483648LL, 0, 500},
    {"totals above 32 bits", 0, 100, 1LL << 40, 1LL << 39, 0, 50},
    {"totals above 32 bits, ends", 0, 100, LLONG_MAX, LLONG_MAX - 1, 0, 99},
    {"progress bar column", 0, 200, 100, 37, 0, 74},
};

class TesselMiddleNum : public testing::TestWithParam<CMiddleCase> {};

TEST_P(TesselMiddleNum, Value) {
    const CMiddleCase& c = GetParam();
    EXPECT_EQ(CRCommonAPI::GetMiddleNum(c.from, c.to, c.total, c.part, c.rounding), c.expected);
}

// The prefix names this suite Tessel/TesselMiddleNum, which keeps it apart from the plain TEST
// below that uses the same suite name without this fixture class.
INSTANTIATE_TEST_SUITE_P(Tessel, TesselMiddleNum, testing::ValuesIn(kMiddle), TESSEL_CASE_NAMES);

TEST(TesselMiddleNum, StaysBetweenTheEndsAndIsMonotonic) {
    const int ends[][2] = {{0, 255}, {255, 0}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-3, 4}};
    for (const auto& end : ends) {
        for (int rounding : {0, 1}) {
            // Starts at from, so the value at part 0 is already checked for stepping the wrong
            // way.
            int previous = end[0];
            for (long long part = 0; part <= 97; ++part) {
                const int value = CRCommonAPI::GetMiddleNum(end[0], end[1], 97, part, rounding);
                EXPECT_GE(value, std::min(end[0], end[1]));
                EXPECT_LE(value, std::max(end[0], end[1]));
                if (end[0] <= end[1])
                    EXPECT_GE(value, previous);
                else
                    EXPECT_LE(value, previous);
                previous = value;
            }
            // The last pass had part equal to total, so the sweep must have arrived exactly at to.
            EXPECT_EQ(previous, end[1]);
        }
    }
}

struct CEaseCase {
    const char* what;
    int from, to;
    long long total, part;
    // Exponent of the curve 1 - (1 - part / total) ^ ease. Above 1 the movement starts fast and
    // slows down, below 1 it does the reverse.
    double ease;
    int expected;
};

// NaN compares false with everything, so a plain check for ease <= 0 would let it through; it has
// its own row in the table.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Results are cut toward from: ease 3 at a quarter is 1 - 0.75 ^ 3 = 0.578, giving 57. Exponents
// that are not finite and positive fall back to the linear value. At 1e300 the power drops to 0
// and the result is to; at 1e-300 it becomes 1 and the result is from.
const CEaseCase kEase[] = {
    {"start", 0, 128, 1000, 0, 3.0, 0},
    {"end", 0, 128, 1000, 1000, 3.0, 128},
    {"linear", 0, 100, 10, 3, 1.0, 30},
    {"ease 2 at half: 1 - 0.25", 0, 100, 10, 5, 2.0, 75},
    {"ease 2, falling", 100, 0, 10, 5, 2.0, 25},
    {"ease 0.5 at three quarters: 1 - 0.5", 0, 100, 4, 3, 0.5, 50},
    {"ease 3 at a quarter cut toward from", 0, 100, 4, 1, 3.0, 57},
    {"NaN is linear", 0, 100, 10, 3, kNaN, 30},
    {"infinity is linear", 0, 100, 10, 3, kInf, 30},
    {"minus infinity is linear", 0, 100, 10, 3, -kInf, 30},
    {"zero is linear", 0, 100, 10, 3, 0.0, 30},
    {"negative is linear", 0, 100, 10, 3, -2.0, 30},
    {"total 0 gives to", 3, 9, 0, 0, 2.0, 9},
    {"negative total gives to", 3, 9, -5, 0, 2.0, 9},
    {"part below 0 clamps", 3, 9, 10, -5, 2.0, 3},
    {"part above total clamps", 3, 9, 10, 50, 2.0, 9},
    {"whole int range", INT_MIN, INT_MAX, 10, 10, 2.0, INT_MAX},
    {"whole int range, start", INT_MAX, INT_MIN, 10, 0, 2.0, INT_MAX},
    {"whole int range, half", INT_MIN, INT_MAX, 2, 1, 2.0, 1073741823},
    {"huge ease stays inside", 0, 100, 10, 1, 1e300, 100},
    {"tiny ease stays inside", 0, 100, 10, 9, 1e-300, 0},
};

class TesselMiddleNumEase : public testing::TestWithParam<CEaseCase> {};

TEST_P(TesselMiddleNumEase, Value) {
    const CEaseCase& c = GetParam();
    EXPECT_EQ(CRCommonAPI::GetMiddleNumEase(c.from, c.to, c.total, c.part, c.ease), c.expected);
    // The moment computed once answers the same for the value and for its
    // way back.
    const CRCommonAPI::CEaseAt moment(c.total, c.part, c.ease);
    EXPECT_EQ(moment.Between(c.from, c.to), c.expected);
    // The way back is cut toward its own start, so it need not equal the forward value and is
    // compared with the one-call form instead of c.expected.
    EXPECT_EQ(moment.Between(c.to, c.from),
              CRCommonAPI::GetMiddleNumEase(c.to, c.from, c.total, c.part, c.ease));
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselMiddleNumEase, testing::ValuesIn(kEase), TESSEL_CASE_NAMES);

// The sweep from -2 to 35 passes both clamps of the 0..33 range. Rounding 0 is the matching linear
// mode, as easing also cuts toward from: part 3 moves 23.36 and both give 16.
TEST(TesselMiddleNumEase, EaseOneIsExactlyTheLinearValue) {
    for (long long part = -2; part <= 35; ++part) {
        EXPECT_EQ(CRCommonAPI::GetMiddleNumEase(-7, 250, 33, part, 1.0),
                  CRCommonAPI::GetMiddleNum(-7, 250, 33, part, 0));
    }
}

// Halfway, at part 25, linear gives 500, ease 2.5 gives 823 and ease 0.4 gives 242. The curves
// meet at both ends, so equality has to be allowed.
TEST(TesselMiddleNumEase, EaseOutStaysAheadOfLinear) {
    for (long long part = 0; part <= 50; ++part) {
        const int linear = CRCommonAPI::GetMiddleNum(0, 1000, 50, part, 0);
        EXPECT_GE(CRCommonAPI::GetMiddleNumEase(0, 1000, 50, part, 2.5), linear);
        EXPECT_LE(CRCommonAPI::GetMiddleNumEase(0, 1000, 50, part, 0.4), linear);
    }
}

}  // namespace
