// The trace switches: the category list of ITEMS_TRACE, the sink, and the
// refusals that Debug builds write once.
#include "platform/CRAssert.h"
#include "platform/CRTrace.h"
#include "support/TraceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CategoryListCase {
    const char* list;
    unsigned expected;
};

const CategoryListCase kCategoryLists[] = {
    {"", 0},
    {"routing", CRTrace::CATEGORY_ROUTING},
    {"paint,focus", CRTrace::CATEGORY_PAINT | CRTrace::CATEGORY_FOCUS},
    {"messages, timers", CRTrace::CATEGORY_MESSAGES | CRTrace::CATEGORY_TIMERS},
    {"all", CRTrace::CATEGORY_ALL},
    {"routing,nonsense,", CRTrace::CATEGORY_ROUTING},
    {"Routing", 0},
};

class TraceCategoryListTest : public ::testing::TestWithParam<CategoryListCase> {};

TEST_P(TraceCategoryListTest, NamesItsCategories) {
    EXPECT_EQ(CRTrace::ParseCategories(GetParam().list), GetParam().expected) << GetParam().list;
}

INSTANTIATE_TEST_SUITE_P(Lists, TraceCategoryListTest, ::testing::ValuesIn(kCategoryLists));

TEST(TraceTest, WritesOnlyTheCategoriesThatAreOn) {
    CTraceCapture capture(CRTrace::CATEGORY_PAINT);
    ITEMS_TRACE(PAINT, "area %d", 1);
    ITEMS_TRACE(ROUTING, "hit %d", 2);
    EXPECT_EQ(capture.m_lines, std::vector<std::string>{"items paint: area 1"});
}

TEST(TraceTest, LeavesTheArgumentsUnevaluatedWhenOff) {
    CTraceCapture capture(0);
    int evaluated = 0;
    ITEMS_TRACE(FOCUS, "%d", ++evaluated);
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(capture.m_lines.empty());
}

TEST(TraceTest, WritesWideTextAsUtf8) {
    EXPECT_EQ(CRTrace::Text(CString(L"ok \u00e9\u20ac")), "ok \xc3\xa9\xe2\x82\xac");
}

void RefuseTwice() {
    for (int i = 0; i < 2; ++i) ITEMS_REFUSE("the caller asked for the impossible");
}

TEST(TraceTest, SaysARefusalOnceInDebugBuilds) {
    CTraceCapture capture(0);
    RefuseTwice();
    RefuseTwice();
    if (!CRAssert::kEnabled) {
        EXPECT_TRUE(capture.m_lines.empty());
        return;
    }
    EXPECT_EQ(capture.m_lines,
              std::vector<std::string>{"items refused: RefuseTwice: the caller asked for the impossible"});
}

}  // namespace
