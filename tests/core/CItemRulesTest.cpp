// The framework's rules, each broken on purpose. Where they are checked
// (Debug builds, the sanitizer build) the program stops with a message that
// tells the caller what they did; elsewhere these tests are skipped.
#include "support/ItemTestSupport.h"

#include "host/CItemsRenewalRectSettingOptimizer.h"
#include "platform/CRAssert.h"

#include <thread>

namespace {

class ItemRulesTest : public ItemWindowTest {
protected:
    void SetUp() override {
        if (!CRAssert::kEnabled) GTEST_SKIP() << "the rules are checked in Debug and sanitizer builds";
        // The harness runs threads of its own: the child process starts afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&m_child});
        m_child.SetRect(CRect(10, 10, 50, 50));
    }
    void TearDown() override {
        m_spare.Destroy();
        ItemWindowTest::TearDown();
    }

    static void OnAnotherThread(const std::function<void()>& call) {
        std::thread thread(call);
        thread.join();
    }

    CItem m_child;
    CItem m_spare;  // created by a case
};

// ---- calls on the window's thread ------------------------------------------------

struct OffThreadCase {
    const char* name;
    void (*call)(CItemsWnd& wnd, CItem& base, CItem& child, CItem& spare);
    const char* expected;
};

const OffThreadCase kOffThreadCases[] = {
    {"SetRect", [](CItemsWnd&, CItem&, CItem& child, CItem&) { child.SetRect(CRect(0, 0, 5, 5)); },
     "SetRect was called on another thread than the one that created the window"},
    {"SetVisible", [](CItemsWnd&, CItem&, CItem& child, CItem&) { child.SetVisible(false); },
     "SetVisible was called on another thread"},
    {"CreateChild", [](CItemsWnd&, CItem& base, CItem&, CItem& spare) { spare.Create(&base); },
     "Create was called on another thread"},
    {"CreateChildItems",
     [](CItemsWnd&, CItem& base, CItem&, CItem& spare) {
         CItemPtrArray children;
         children.Add(&spare);
         base.CreateChildItems(children);
     },
     "CreateChildItems was called on another thread"},
    {"CreateBase",
     [](CItemsWnd& wnd, CItem& base, CItem&, CItem& spare) {
         base.Destroy();
         spare.Create(&wnd);
     },
     "Create was called on another thread"},
};

class ItemOffThreadTest : public ItemRulesTest, public ::testing::WithParamInterface<OffThreadCase> {};

TEST_P(ItemOffThreadTest, StopsWithAMessageForTheCaller) {
    const OffThreadCase& rule = GetParam();
    EXPECT_DEATH(OnAnotherThread([&] { rule.call(m_wnd, m_base, m_child, m_spare); }), rule.expected);
}

TEST_P(ItemOffThreadTest, IsAllowedOnTheWindowsThread) {
    GetParam().call(m_wnd, m_base, m_child, m_spare);
}

INSTANTIATE_TEST_SUITE_P(Calls, ItemOffThreadTest, ::testing::ValuesIn(kOffThreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemRulesTest, AnItemInNoWindowBelongsToNoThreadYet) {
    CItem loose;
    OnAnotherThread([&] {
        loose.SetRect(CRect(0, 0, 10, 10));
        loose.SetVisible(false);
    });
    EXPECT_EQ(loose.GetRect(), CRect(0, 0, 10, 10));
}

TEST_F(ItemRulesTest, AWindowIsCreatedOnItsOwnThread) {
    CItemsWnd other;
    EXPECT_DEATH(OnAnotherThread([&] { other.Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0); }),
                 "Create was called on another thread");
}

// ---- the modal stack ---------------------------------------------------------------

// An item whose run ends at once, leaving another item above it on the stack
// (as a modal run begun inside it and never ended would).
class CItemLeavingARunAbove : public CItem {
public:
    void OnModalItem() override {
        CItemsTestPeer::PushModalItem(*GetItemsWnd(), m_above);
        EndModalItem(0);
    }
    CItem* m_above = nullptr;
};

TEST_F(ItemRulesTest, ModalRunsEndInnermostFirst) {
    CItemLeavingARunAbove outer;
    outer.m_above = &m_child;
    CreateChildren(m_base, {&outer});
    EXPECT_DEATH(outer.DoModalItem(), "modal runs end innermost first");
}

// ---- renewal rectangles ------------------------------------------------------------

// Keeps every area as it comes, breaking both rules of the list.
class CKeepEveryArea : public CItemsRenewalRectSettingInterface {
public:
    void PrepareRenewalRects(CArray<CRect, CRect>&, int) override {}
    void AddRenewalRect(CArray<CRect, CRect>& rects, const CRect& rc, int) override { rects.Add(rc); }
};

class RenewalRectRulesTest : public ItemRulesTest {
protected:
    void SetUp() override {
        ItemRulesTest::SetUp();
        if (IsSkipped()) return;
        m_wnd.SetRenewalRectAlgorithm(new CKeepEveryArea);
        CItemsTestPeer::ClearRenewalRects(m_wnd);
    }
    // The tree is torn down under the usual algorithm.
    void TearDown() override {
        CItemsTestPeer::ClearRenewalRects(m_wnd);
        m_wnd.SetRenewalRectAlgorithm(new CItemsRenewalRectSettingOptimizer);
        ItemRulesTest::TearDown();
    }
};

TEST_F(RenewalRectRulesTest, TheyMustNotOverlap) {
    m_base.UpdateItemRect(CRect(0, 0, 20, 20), false);
    EXPECT_DEATH(m_base.UpdateItemRect(CRect(10, 10, 30, 30), false), "left overlapping rectangles");
}

TEST_F(RenewalRectRulesTest, TheyStayWithinTheirCount) {
    for (int i = 0; i < 5; ++i) m_base.UpdateItemRect(CRect(i * 20, 0, i * 20 + 10, 10), false);
    EXPECT_DEATH(m_base.UpdateItemRect(CRect(200, 0, 210, 10), false),
                 "kept more rectangles than it was allowed");
}

}  // namespace
