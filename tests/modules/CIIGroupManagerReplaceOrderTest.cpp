// ReplaceOrder: the reported order and range, the rearranged elements, the
// refused inputs, and a comparison with a direct step-by-step form of the
// reordering on random inputs.
#include "support/GroupTestSupport.h"

#include <algorithm>
#include <climits>
#include <random>

namespace {

struct CReordering {
    std::vector<int> order;  // entry k: the old index of the element at k
    int begin;               // the changed positions [begin, end)
    int end;
};

// The reordering done one listed index at a time: each element is taken out
// and put in at a working insert position, and the later indices are moved
// along with the elements they name.
CReordering ReorderStepByStep(int insertPos, std::vector<int> indices, bool sort) {
    if (sort) std::sort(indices.begin(), indices.end());
    std::vector<int> once;
    for (int index : indices)
        if (std::find(once.begin(), once.end(), index) == once.end()) once.push_back(index);
    indices = once;

    int size = insertPos;
    for (int index : indices) size = std::max(size, index + 1);
    std::vector<int> order(static_cast<size_t>(size));
    for (int k = 0; k < size; ++k) order[static_cast<size_t>(k)] = k;
    int begin = INT_MAX;
    int end = 0;
    int at = insertPos;
    for (size_t n = 0; n < indices.size(); ++n) {
        const int s = indices[n];
        order.insert(order.begin() + at, order[static_cast<size_t>(s)]);
        if (at <= s) {
            order.erase(order.begin() + s + 1);
            begin = std::min(begin, at);
            end = std::max(end, s);
            for (size_t later = n + 1; later < indices.size(); ++later)
                if (at <= indices[later] && indices[later] < s) ++indices[later];
            ++at;
        } else {
            order.erase(order.begin() + s);
            begin = std::min(begin, s);
            end = std::max(end, at - 1);
            for (size_t later = n + 1; later < indices.size(); ++later)
                if (s < indices[later] && indices[later] < at) --indices[later];
        }
    }
    while (begin <= end && order[static_cast<size_t>(begin)] == begin) ++begin;
    while (end >= begin && order[static_cast<size_t>(end)] == end) --end;
    return {order, begin, end + 1};
}

void ToArray(const std::vector<int>& values, CUIntArray& array) {
    for (int value : values) array.Add(static_cast<UINT>(value));
}

class GroupReplaceOrderTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        MakeElements(5);
    }
    bool Replace(int insertPos, const std::vector<int>& indices, bool sort) {
        CUIntArray array;
        ToArray(indices, array);
        return m_manager->ReplaceOrder(insertPos, array, sort);
    }
    // The element numbers in array order, checking that each knows its index.
    std::string CheckedOrder() const {
        for (int i = 0; i < m_manager->GetElementCount(); ++i) EXPECT_EQ(Element(i)->GetElementIndex(), i);
        return Order();
    }
};

struct COrderCase {
    const char* name;
    int insertPos;
    std::vector<int> indices;
    bool sort;
    std::string order;
    int begin;
    int end;
};

// Cases print as their names.
void PrintTo(const COrderCase& c, std::ostream* out) {
    *out << c.name;
}

const COrderCase kOrderCases[] = {
    {"ToFrontAsListed", 0, {3, 1}, false, "3,1,0,2,4", 0, 4},
    {"ToFrontSorted", 0, {3, 1}, true, "1,3,0,2,4", 0, 4},
    {"ToEnd", 5, {0, 2}, false, "1,3,4,0,2", 0, 5},
    {"BeforeAMovedElement", 2, {2, 0}, false, "1,2,0,3,4", 0, 3},
    {"IntoTheMiddle", 2, {4}, false, "0,1,4,2,3", 2, 5},
    {"OntoItself", 2, {2}, false, "0,1,2,3,4", 0, 0},
    {"JustAfterItself", 3, {2}, false, "0,1,2,3,4", 0, 0},
    {"NothingListed", 1, {}, false, "0,1,2,3,4", 0, 0},
};

class GroupOrderTableTest : public GroupReplaceOrderTest, public ::testing::WithParamInterface<COrderCase> {};

TEST_P(GroupOrderTableTest, MovesAndReports) {
    const COrderCase& c = GetParam();
    ASSERT_TRUE(Replace(c.insertPos, c.indices, c.sort));
    EXPECT_EQ(CheckedOrder(), c.order);
    ASSERT_EQ(m_group.m_orderChanges, 1);
    const auto& change = m_group.m_lastOrderChange;
    EXPECT_EQ(change.insertPos, c.insertPos);
    EXPECT_EQ(change.moved, std::vector<UINT>(c.indices.begin(), c.indices.end()))
        << "as the caller passed them";
    EXPECT_EQ(change.range, CRRange<int>(c.begin, c.end));
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupOrderTableTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupReplaceOrderTest, ReportsTheNewOrderOfTheAffectedPart) {
    ASSERT_TRUE(Replace(0, {3, 1}, false));
    EXPECT_EQ(m_group.m_lastOrderChange.order, (std::vector<UINT>{3, 1, 0, 2})) << "size: largest index + 1";
    ASSERT_TRUE(Replace(4, {0}, false));
    EXPECT_EQ(m_group.m_lastOrderChange.order, (std::vector<UINT>{1, 2, 3, 0}))
        << "size: the insert position";
}

struct CRefusedCase {
    const char* name;
    int insertPos;
    std::vector<int> indices;
};

// Cases print as their names.
void PrintTo(const CRefusedCase& c, std::ostream* out) {
    *out << c.name;
}

const CRefusedCase kRefusedCases[] = {
    {"InsertBeyondCount", 6, {1}}, {"NegativeInsert", -1, {1}},     {"IndexOutOfRange", 0, {5}},
    {"NegativeIndex", 0, {-1}},    {"RepeatedIndex", 0, {2, 1, 2}},
};

class GroupOrderRefusedTest : public GroupReplaceOrderTest,
                              public ::testing::WithParamInterface<CRefusedCase> {};

TEST_P(GroupOrderRefusedTest, ChangesNothing) {
    const CRefusedCase& c = GetParam();
    EXPECT_FALSE(Replace(c.insertPos, c.indices, false));
    EXPECT_EQ(CheckedOrder(), "0,1,2,3,4");
    EXPECT_EQ(m_group.m_orderChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupOrderRefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupReplaceOrderTest, CursorAnchorAndSelectionStayOnTheirElements) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    CIIGroupElement* cursor = Element(3);
    CIIGroupElement* first = Element(4);
    m_manager->SetCursorElement(3);
    m_manager->SetFirstElement(4);
    Element(1)->SetSelect(true);
    CIIGroupElement* selected = Element(1);
    ASSERT_TRUE(Replace(0, {4, 3, 1}, false));
    EXPECT_EQ(m_manager->GetCursorElement(), cursor);
    EXPECT_EQ(m_manager->GetFirstElement(), first);
    EXPECT_EQ(Selection(), std::vector<int>{2});
    EXPECT_EQ(Element(2), selected);
}

TEST_F(GroupReplaceOrderTest, MatchesTheStepByStepFormOnRandomInputs) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 2000; ++round) {
        m_manager->ReleaseAllElement();
        m_elementItems.clear();
        const int count = std::uniform_int_distribution<int>(1, 12)(random);
        MakeElements(count);
        std::vector<int> all(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) all[static_cast<size_t>(i)] = i;
        std::shuffle(all.begin(), all.end(), random);
        const int moved = std::uniform_int_distribution<int>(0, count)(random);
        const std::vector<int> indices(all.begin(), all.begin() + moved);
        const int insertPos = std::uniform_int_distribution<int>(0, count)(random);
        const bool sort = std::uniform_int_distribution<int>(0, 1)(random) == 1;

        const CReordering expected = ReorderStepByStep(insertPos, indices, sort);
        std::vector<CIIGroupElement*> before;
        for (int i = 0; i < count; ++i) before.push_back(Element(i));
        ASSERT_TRUE(Replace(insertPos, indices, sort));

        const auto& change = m_group.m_lastOrderChange;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(change.order, std::vector<UINT>(expected.order.begin(), expected.order.end()));
        if (expected.begin < expected.end)
            EXPECT_EQ(change.range, CRRange<int>(expected.begin, expected.end));
        else
            EXPECT_TRUE(change.range.IsEmpty());
        for (size_t k = 0; k < expected.order.size(); ++k)
            ASSERT_EQ(Element(static_cast<int>(k)), before[static_cast<size_t>(expected.order[k])]);
        for (int k = static_cast<int>(expected.order.size()); k < count; ++k)
            ASSERT_EQ(Element(k), before[static_cast<size_t>(k)]) << "beyond the affected part";
    }
}

}  // namespace
