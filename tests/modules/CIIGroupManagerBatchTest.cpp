// The batch of a group: notifications once per outermost batch, in order,
// with the by-user flag of the outermost; elements released, added,
// reordered or deleted inside a batch; the lifetimes of managers and elements.
#include "support/GroupTestSupport.h"

#include <type_traits>

namespace {

using CAfterNotify = CIIGroupManager::CAfterNotify;

// A batch reports when its scope ends, so a copy would bring a second end for the same changes.
static_assert(!std::is_copy_constructible_v<CAfterNotify>, "a batch is not copied");
static_assert(!std::is_copy_assignable_v<CAfterNotify>, "a batch is not copied");

class GroupBatchTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        // The elements log under the names "0" to "4" given here. A name stays with its element,
        // while the indices in the manager's entries, marked "G", follow the current order.
        MakeElements(5);
    }
};

TEST_F(GroupBatchTest, PressReportsCursorThenSelectionOnce) {
    Element(0)->SetSelect(true);
    m_manager->SetCursorElement(0);
    m_log.clear();
    Press(2);
    // The cursor is reported before the selection, and within each the elements come before the
    // manager. The manager's list holds the changed indices, not the selected ones: 0 lost its
    // selection and 2 gained it.
    EXPECT_EQ(m_log,
              (CEventLog{"0:ElementCursor user", "2:ElementCursor user", "G:ManagerCursor user",
                         "0:ElementSelect user", "2:ElementSelect user", "G:ManagerSelect(0,2) user"}));
}

TEST_F(GroupBatchTest, ProgramChangesAreNotByTheUser) {
    Element(3)->SetSelect(true);
    EXPECT_EQ(m_log, (CEventLog{"3:ElementSelect", "G:ManagerSelect(3)"}));
    m_log.clear();
    Element(1)->SetCursor();
    EXPECT_EQ(m_log, (CEventLog{"1:ElementCursor", "G:ManagerCursor"}));
}

TEST_F(GroupBatchTest, KeysAreByTheUser) {
    m_manager->SetCursorElement(1);
    m_log.clear();
    m_manager->DoKeyDown(VK_DOWN, 1, 0);
    // Both the old and the new cursor element are told, but the selection names 2 alone, as
    // nothing was selected before the key.
    EXPECT_EQ(m_log, (CEventLog{"1:ElementCursor user", "2:ElementCursor user", "G:ManagerCursor user",
                                "2:ElementSelect user", "G:ManagerSelect(2) user"}));
}

TEST_F(GroupBatchTest, NestedBatchesReportOnceWithTheOutermostFlag) {
    {
        CAfterNotify outer(m_manager, true);
        Element(1)->SetSelect(true);
        {
            CAfterNotify inner(m_manager, false);
            EXPECT_FALSE(inner.IsActive());
            // Takes back the selection of element 1 made above. Its state at the end equals its
            // state at the start, so just element 4 is reported.
            Element(4)->SetSelectSingle(true);
            Element(4)->SetCursor();
        }
        EXPECT_TRUE(m_log.empty()) << "nothing before the outermost ends";
        EXPECT_TRUE(outer.IsActive());
    }
    // Everything is marked as by the user although the changes to element 4 were made under the
    // inner batch, whose flag is false.
    EXPECT_EQ(m_log, (CEventLog{"4:ElementCursor user", "G:ManagerCursor user", "4:ElementSelect user",
                                "G:ManagerSelect(4) user"}));
}

TEST_F(GroupBatchTest, NoChangeNoNotification) {
    Element(2)->SetSelect(true);
    m_log.clear();
    {
        // The states at the start and at the end are compared, so switching off and on again in
        // between leaves no trace.
        CAfterNotify batch(m_manager, true);
        Element(2)->SetSelect(false);
        Element(2)->SetSelect(true);
    }
    EXPECT_TRUE(m_log.empty());
}

TEST_F(GroupBatchTest, InertBatchDoesNothing) {
    CAfterNotify batch;
    EXPECT_FALSE(batch.IsActive());
    // A null manager is accepted and leaves the batch as inert as the default constructor does.
    batch.Initialize(nullptr, true);
    EXPECT_FALSE(batch.IsActive());
}

TEST_F(GroupBatchTest, HandlerChangesMakeASeparateBatch) {
    // Selecting 1 makes the handler of element 1 select 3 as well.
    static_cast<CGroupTestItem&>(ElementItem(1)).m_afterNotify = [&](const std::string& event) {
        if (event == "ElementSelect") {
            // Without the change to multiple selection, selecting 3 would take the selection from
            // 1, and the final check expects both.
            m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
            Element(3)->SetSelect(true);
        }
    };
    Element(1)->SetSelect(true);
    // The handler runs after the first batch has closed, so its change opens a batch of its own.
    // That one reports completely, manager included, before the first gets to its manager entry.
    EXPECT_EQ(m_log,
              (CEventLog{"1:ElementSelect", "3:ElementSelect", "G:ManagerSelect(3)", "G:ManagerSelect(1)"}));
    EXPECT_EQ(Selection(), (std::vector<int>{1, 3}));
}

TEST_F(GroupBatchTest, ReleaseInsideBatchReportsTheRightElements) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    Element(3)->SetSelect(true);
    m_log.clear();
    {
        CAfterNotify batch(m_manager, false);
        Element(4)->SetSelect(true);
        // The end of the range is not included, so two elements go and "2", "3" and "4" move to 0,
        // 1 and 2. The log entry gives the start and the count. "3" was selected before the batch
        // and stays so, which is why it is silent.
        m_manager->ReleaseElement(CRRange<int>(0, 2));  // elements "0" and "1"
        Element(0)->SetSelect(true);                    // element "2"
    }
    // Compared by index, element "3" (now at 1) would look changed and "4"
    // (now at 2) would be mistaken for "2".
    EXPECT_EQ(m_log,
              (CEventLog{"G:Release(0,2)", "2:ElementSelect", "4:ElementSelect", "G:ManagerSelect(0,2)"}));
}

TEST_F(GroupBatchTest, ReorderInsideBatchReportsCurrentIndices) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    m_log.clear();
    {
        CAfterNotify batch(m_manager, false);
        Element(4)->SetSelect(true);
        CUIntArray moved;
        moved.Add(4);
        // Moves the element at index 4 to the front. It still logs as "4", but the manager reports
        // index 0, its place when the batch ends.
        ASSERT_TRUE(m_manager->ReplaceOrder(0, moved, false));
    }
    EXPECT_EQ(m_log, (CEventLog{"4:ElementSelect", "G:ManagerSelect(0)"}));
}

TEST_F(GroupBatchTest, ElementsAddedInsideBatchAreNotCompared) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    {
        CAfterNotify batch(m_manager, false);
        // The new element gets index 5. It has no state from the start of the batch to compare
        // with, so its selection goes unreported while that of element 0 is.
        AddElement();
        Element(5)->SetSelect(true);
        Element(0)->SetSelect(true);
    }
    EXPECT_EQ(m_log, (CEventLog{"0:ElementSelect", "G:ManagerSelect(0)"}));
}

TEST_F(GroupBatchTest, ReleasingTheCursorInsideBatchDoesNotCallIt) {
    m_manager->SetCursorElement(2);
    m_log.clear();
    {
        CAfterNotify batch(m_manager, false);
        m_manager->ReleaseElement(CRRange<int>(2, 3));
    }
    // The released cursor element is no longer called, but the manager still hears that the cursor
    // changed. Outside a batch, as in the next test, even that entry is missing.
    EXPECT_EQ(m_log, (CEventLog{"G:Release(2,1)", "G:ManagerCursor"}));
}

TEST_F(GroupBatchTest, ReleasingTheCursorOutsideBatchIsSilent) {
    m_manager->SetCursorElement(2);
    m_manager->SetFirstElement(2);
    m_log.clear();
    // Releases 1 and 2, and with 2 both the cursor and the anchor.
    m_manager->ReleaseElement(CRRange<int>(1, 3));
    EXPECT_EQ(m_log, CEventLog{"G:Release(1,2)"});
    EXPECT_EQ(m_manager->GetCursorElement(), nullptr);
    EXPECT_EQ(FirstIndex(), 0) << "the anchor was cleared";
    EXPECT_EQ(Order(), "0,3,4");
}

TEST_F(GroupBatchTest, ReleaseRangeIsClipped) {
    // Clipped to the elements that exist, 3 and 4, hence a count of 2. The next range starts
    // beyond the three that are left and logs nothing.
    m_manager->ReleaseElement(CRRange<int>(3, 100));
    m_manager->ReleaseElement(CRRange<int>(7, 9));
    EXPECT_EQ(m_log, CEventLog{"G:Release(3,2)"});
    m_manager->ReleaseAllElement();
    EXPECT_EQ(m_manager->GetElementCount(), 0);
}

TEST_F(GroupBatchTest, ElementDeletedInsideBatchIsNotCalled) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    m_manager->SetCursorElement(1);
    m_log.clear();
    {
        CAfterNotify batch(m_manager, false);
        Element(1)->SetSelect(true);
        Element(3)->SetSelect(true);
        // Destroying an element's item takes the element out of the group at once. "3" moves to
        // index 2, which is the index the manager reports.
        m_elementItems[1].reset();
    }
    EXPECT_EQ(m_log,
              (CEventLog{"G:Release(1,1)", "G:ManagerCursor", "3:ElementSelect", "G:ManagerSelect(2)"}));
}

TEST_F(GroupBatchTest, ElementDeletedByAnEarlierHandlerIsNotCalled) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    static_cast<CGroupTestItem&>(ElementItem(1)).m_afterNotify = [&](const std::string& event) {
        if (event == "ElementSelect") m_elementItems[3].reset();
    };
    m_manager->SetSelectAll(true);
    // "3" is gone before its turn and is skipped, yet the manager's entry still lists all five
    // indices: the list is made before the first handler runs, so it can name places that no
    // longer exist.
    EXPECT_EQ(m_log, (CEventLog{"0:ElementSelect", "1:ElementSelect", "G:Release(3,1)", "2:ElementSelect",
                                "4:ElementSelect", "G:ManagerSelect(0,1,2,3,4)"}));
}

TEST_F(GroupBatchTest, QuestionThatReleasesElementsIsSurvived) {
    m_manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
    m_group.m_selectable = [&](int index) {
        // The question comes in the middle of the selecting loop. Asked about index 3, it removes
        // 0 to 3, and the remaining element moves to index 0, where it still has to be selected.
        if (index == 3) m_manager->ReleaseElement(CRRange<int>(0, 4));
        return true;
    };
    m_manager->SetSelectAll(true);
    EXPECT_EQ(Order(), "4");
    EXPECT_EQ(Selection(), std::vector<int>{0});
}

TEST_F(GroupBatchTest, DeletingTheManagerDetachesItsElements) {
    CIIGroupElement* element = Element(2);
    // Deletes the manager but not the elements, which belong to their own items; that is why the
    // pointer fetched above can still be used.
    m_group.DeleteHookModule(CIIGroupManager::GetModuleName());
    m_manager = nullptr;
    EXPECT_EQ(element->GetGroupManager(), nullptr);
    EXPECT_EQ(element->GetGroupManagerItem(), nullptr);
    EXPECT_EQ(element->GetElementIndex(), -1);
    EXPECT_FALSE(element->IsCursor());
    element->SetSelect(true);  // without a manager: nothing
    EXPECT_FALSE(element->IsSelected());
    m_elementItems.clear();  // the elements' destruction must not reach the deleted manager
}

TEST_F(GroupBatchTest, DeletingTheManagerInsideBatchMakesItInert) {
    Element(1)->SetSelect(true);
    m_manager->SetCursorElement(0);
    m_log.clear();
    m_group.m_selectable = [&](int) {
        m_group.DeleteHookModule(CIIGroupManager::GetModuleName());
        return true;
    };
    CItem& item = ElementItem(3);
    // Cleared ahead of the press, because the question asked during the press deletes the manager.
    m_manager = nullptr;
    CItemsTestPeer::LButtonDown(item, MK_LBUTTON);
    EXPECT_EQ(CIIGroupManager::GetModule(&m_group), nullptr);
    EXPECT_EQ(CIIGroupElement::GetModule(&item)->GetGroupManager(), nullptr);
    // The press had a batch open when its manager went away. The batch must then report nothing
    // and must not reach for the manager when it ends.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(GroupBatchTest, DestroyingTheGroupItemReleasesEveryElement) {
    m_group.Destroy();
    EXPECT_EQ(m_manager->GetElementCount(), 0);
    // Five entries for five elements, where the release of a range logs a single one. The manager
    // outlives Destroy() and can still be asked for its count.
    EXPECT_EQ(m_log.size(), 5u);
}

}  // namespace
