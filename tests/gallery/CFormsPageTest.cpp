// The gallery's forms page as a user meets it: the fields edited in place,
// the combo boxes, and the native edit windows that follow the rows of a
// scroll view and hide with rows that leave it, or with the page.
#include "pages/CFormsPage.h"

#include "controls/CItemComboBox.h"
#include "host/CItemsWnd.h"
#include "modules/CIIEditBox.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"
#include "support/GalleryPageTestSupport.h"

#include <functional>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

void CollectItems(const CItem& root, const std::function<bool(const CItem&)>& match, std::vector<CItem*>& found) {
    for (INT_PTR i = 0; i < root.GetChildItems().GetSize(); ++i) {
        CItem* child = root.GetChildItems()[i];
        if (match(*child)) found.push_back(child);
        CollectItems(*child, match, found);
    }
}

class FormsPageTest : public GalleryPageTest<CFormsPage> {
protected:
    std::vector<CItem*> Find(const std::function<bool(const CItem&)>& match) const {
        std::vector<CItem*> found;
        CollectItems(m_area, match, found);
        return found;
    }
    CItem* FieldShowing(const wchar_t* text) const {
        const auto found = Find([text](const CItem& item) {
            const CIITextBox* box = CIITextBox::GetModule(&item);
            return CIIEditBox::GetModule(&item) && box && box->GetText() == text;
        });
        return found.empty() ? nullptr : found.front();
    }
    // The items that hold a native window, in the order of their rows.
    std::vector<CIIWindow*> NativeHolders() const {
        std::vector<CIIWindow*> holders;
        for (CItem* item : Find([](const CItem& i) { return CIIWindow::GetModule(&i) != nullptr; }))
            holders.push_back(CIIWindow::GetModule(item));
        return holders;
    }
    std::vector<bool> NativeShown() const {
        std::vector<bool> shown;
        for (CIIWindow* holder : NativeHolders()) shown.push_back(::IsWindowVisible(holder->GetWindow()) != FALSE);
        return shown;
    }
    POINT CentreOf(const CItem& item) const {
        const CPoint centre = item.GetRectWindowScale().CenterPoint();
        return harness.ScreenPoint(m_wnd.GetSafeHwnd(), centre.x, centre.y);
    }
};

TEST_F(FormsPageTest, TheNativeWindowsOfTheRowsInViewShowOverTheirRowsAndFollowTheWheel) {
    ASSERT_EQ(NativeHolders().size(), 8u);
    EXPECT_EQ(NativeShown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    for (CIIWindow* holder : NativeHolders()) {
        if (!::IsWindowVisible(holder->GetWindow())) continue;
        CRect placed;
        ::GetWindowRect(holder->GetWindow(), &placed);
        ::MapWindowPoints(HWND_DESKTOP, m_wnd.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&placed), 2);
        CRect client;
        ::GetClientRect(holder->GetWindow(), &client);
        EXPECT_EQ(client.Width(), holder->GetItem()->GetRect().Width()) << "the client area over the item";
        EXPECT_TRUE(placed.PtInRect(holder->GetItem()->GetRectWindowScale().CenterPoint()));
    }
    // The view takes the focus with a click beside the windows; two notches
    // scroll two rows.
    CItem* row = NativeHolders()[0]->GetItem()->GetParentItem();
    const CRect rowRect = row->GetRectWindowScale();
    harness.Click(Button::Left, harness.ScreenPoint(m_wnd.GetSafeHwnd(), rowRect.left + 4, rowRect.top + 4));
    harness.Wheel(-WHEEL_DELTA, CentreOf(*row));
    harness.Wheel(-WHEEL_DELTA, CentreOf(*row));
    EXPECT_EQ(NativeShown(), (std::vector<bool>{false, false, true, true, true, false, false, false}));
}

TEST_F(FormsPageTest, HidingThePageHidesEveryNativeWindowAndShowingItBringsBackTheRowsInView) {
    m_area.SetVisible(false);
    EXPECT_EQ(NativeShown(), std::vector<bool>(8, false));
    m_area.SetVisible(true);
    EXPECT_EQ(NativeShown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

TEST_F(FormsPageTest, TheAgeTakesAtMostThreeDigitsAfterADoubleClick) {
    CItem* age = FieldShowing(L"36");
    ASSERT_NE(age, nullptr);
    harness.Click(Button::Left, CentreOf(*age));
    EXPECT_FALSE(CIIEditBox::GetModule(age)->IsShowEditBox()) << "a single click does not open it";
    harness.Click(Button::Left, CentreOf(*age));
    ASSERT_TRUE(CIIEditBox::GetModule(age)->IsShowEditBox());
    harness.Type(L"4x271");
    harness.Key(VK_RETURN);
    EXPECT_EQ(CIITextBox::GetModule(age)->GetText(), L"427");
}

TEST_F(FormsPageTest, TheEditableComboBoxTakesTypedTextAndTheOtherOnlyItsRows) {
    const auto combos = Find([](const CItem& item) { return dynamic_cast<const CItemComboBox*>(&item) != nullptr; });
    ASSERT_EQ(combos.size(), 2u);
    auto* colour = dynamic_cast<CItemComboBox*>(combos[0]);
    auto* fruit = dynamic_cast<CItemComboBox*>(combos[1]);
    EXPECT_FALSE(colour->IsEditable());
    EXPECT_TRUE(fruit->IsEditable());
    CString selected;
    EXPECT_EQ(colour->GetSelectedString(selected), L"red");
    harness.Click(Button::Left, CentreOf(*fruit->GetTextBox()));
    harness.Type(L"kiwi");
    harness.Key(VK_RETURN);
    EXPECT_EQ(fruit->GetSelectedString(selected), L"kiwi");
    EXPECT_EQ(fruit->GetSelectedIndex(), -1);
}

}  // namespace
