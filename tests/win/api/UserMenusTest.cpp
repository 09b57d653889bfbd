// Menus as data, the system menu and the menu of a window.
#include "support/UserTestSupport.h"

namespace usertest {
namespace {

// Checks menus as data, without opening them, and then how they belong to a window. Build makes a
// bar with a File popup, and the tests read or change it by position or by command id; a search by
// id also goes into sub-menus. Tests that call Build destroy the bar at the end, which takes the
// popup along while it is attached. The last tests use GetSystemMenu and show that the state of
// SC_CLOSE decides whether a native close gets through.
class MenusTest : public UserTest {
protected:
    // File (popup: Open 101, separator, Exit 102), Edit 201, View 301.
    struct Sample {
        HMENU bar;
        HMENU file;
    };

    // Positions in the bar are File 0, Edit 1, View 2, and in the popup Open 0, separator 1, Exit
    // 2. The caller has to destroy bar; file goes with it.
    static Sample Build() {
        Sample s{CreateMenu(), CreatePopupMenu()};
        AppendMenuW(s.file, MF_STRING, 101, L"&Open");
        AppendMenuW(s.file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(s.file, MF_STRING, 102, L"E&xit");
        // With MF_POPUP the id argument is a menu handle, and the bar takes over the popup.
        AppendMenuW(s.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(s.file), L"&File");
        AppendMenuW(s.bar, MF_STRING, 201, L"&Edit");
        AppendMenuW(s.bar, MF_STRING | MF_GRAYED, 301, L"&View");
        return s;
    }

    // The flags say whether item is a position or a command id. Texts longer than 63 characters
    // would be cut.
    static std::wstring Text(HMENU menu, UINT item, UINT flags) {
        wchar_t buffer[64] = {};
        GetMenuStringW(menu, item, buffer, 64, flags);
        return buffer;
    }
};

TEST_F(MenusTest, ItemsHaveIdsTextsAndSubMenus) {
    const Sample s = Build();
    EXPECT_TRUE(IsMenu(s.bar));
    EXPECT_EQ(GetMenuItemCount(s.bar), 3);
    EXPECT_EQ(GetMenuItemCount(s.file), 3);
    EXPECT_EQ(GetMenuItemID(s.bar, 0), static_cast<UINT>(-1));  // a popup
    EXPECT_EQ(GetMenuItemID(s.bar, 1), 201u);
    EXPECT_EQ(GetMenuItemID(s.file, 1), 0u);  // a separator
    EXPECT_TRUE(GetMenuState(s.file, 1, MF_BYPOSITION) & MF_SEPARATOR);  // Wine adds MF_GRAYED
    // Past the end gives the same answer as a popup: the bar's positions are 0 to 2.
    EXPECT_EQ(GetMenuItemID(s.bar, 7), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(s.bar, 0), s.file);
    EXPECT_EQ(GetSubMenu(s.bar, 1), nullptr);
    EXPECT_EQ(Text(s.bar, 0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(Text(s.bar, 102, MF_BYCOMMAND), L"E&xit");  // found inside the sub-menu
    EXPECT_TRUE(DestroyMenu(s.bar));
    EXPECT_FALSE(IsMenu(s.bar));
    EXPECT_FALSE(IsMenu(s.file));  // sub-menus go with their menu
}

// The expected value is compared whole, without a mask, so an extra flag fails the case too.
struct StateCase {
    const char* name;
    UINT item;
    UINT flags;
    UINT expected;
};

class MenuStateTest : public MenusTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStateTest, GetMenuStateReportsTheFlags) {
    const StateCase c = GetParam();
    const Sample s = Build();
    // Build leaves Edit unchecked; the Checked case needs this.
    CheckMenuItem(s.bar, 201, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_EQ(GetMenuState(s.bar, c.item, c.flags), c.expected);
    DestroyMenu(s.bar);
}

// For a popup the state also carries its number of items, shifted left by 8: File has three, so
// 0x300 with MF_POPUP (0x10) gives 0x310. Open is found from the bar although it sits in the
// sub-menu.
INSTANTIATE_TEST_SUITE_P(States, MenuStateTest,
                         ::testing::Values(StateCase{"Checked", 201, MF_BYCOMMAND, MF_CHECKED},
                                           StateCase{"Grayed", 301, MF_BYCOMMAND, MF_GRAYED},
                                           StateCase{"InSubMenu", 101, MF_BYCOMMAND, MF_ENABLED},
                                           StateCase{"PopupCountsItsItems", 0, MF_BYPOSITION,
                                                     (3u << 8) | MF_POPUP},
                                           StateCase{"ByPosition", 2, MF_BYPOSITION, MF_GRAYED},
                                           StateCase{"Missing", 999, MF_BYCOMMAND, static_cast<UINT>(-1)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusTest, EnableAndCheckReturnThePreviousState) {
    const Sample s = Build();
    // Each call returns the state before its change, so the second one reports what the first one
    // set. MF_ENABLED is 0, which is why a missing item has to answer -1 instead.
    EXPECT_EQ(EnableMenuItem(s.bar, 301, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(s.bar, 301, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(s.bar, 301, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(s.file, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(s.bar, 999, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(s.file, 102, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(s.file, 102, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(s.file, 999, MF_BYCOMMAND), static_cast<DWORD>(-1));
    DestroyMenu(s.bar);
}

TEST_F(MenusTest, InsertingRemovingAndDeleting) {
    const Sample s = Build();
    // Goes in before position 1, which moves Edit to 2 and View to 3.
    EXPECT_TRUE(InsertMenuW(s.bar, 1, MF_BYPOSITION | MF_STRING, 150, L"&Go"));
    EXPECT_EQ(GetMenuItemID(s.bar, 1), 150u);
    EXPECT_TRUE(InsertMenuW(s.file, 102, MF_BYCOMMAND | MF_STRING, 110, L"&Save"));  // before Exit
    EXPECT_EQ(GetMenuItemID(s.file, 2), 110u);
    // Replaces text and id where the item stands, so Edit is still at position 2 but now answers
    // to 202.
    EXPECT_TRUE(ModifyMenuW(s.bar, 201, MF_BYCOMMAND | MF_STRING, 202, L"&Edit again"));
    EXPECT_EQ(GetMenuItemID(s.bar, 2), 202u);
    // From here until it is appended again, the popup belongs to no menu and nothing else would
    // destroy it.
    EXPECT_TRUE(RemoveMenu(s.bar, 0, MF_BYPOSITION));  // keeps the sub-menu
    EXPECT_TRUE(IsMenu(s.file));
    AppendMenuW(s.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(s.file), L"&File");
    // The popup was appended last, hence the count minus one.
    EXPECT_TRUE(DeleteMenu(s.bar, GetMenuItemCount(s.bar) - 1, MF_BYPOSITION));  // destroys it
    EXPECT_FALSE(IsMenu(s.file));
    EXPECT_FALSE(RemoveMenu(s.bar, 999, MF_BYCOMMAND));
    // Refused, or appended as a dead handle (Wine): never a menu again.
    AppendMenuW(s.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(s.file), L"gone");
    // If the append was refused, the last item is View, which has no sub-menu, and GetSubMenu
    // gives null. IsMenu is false for that as well as for a dead handle.
    EXPECT_FALSE(IsMenu(GetSubMenu(s.bar, GetMenuItemCount(s.bar) - 1)));
    DestroyMenu(s.bar);
}

TEST_F(MenusTest, InvalidMenusAnswerWithFailure) {
    HMENU bogus = reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x1234));
    EXPECT_FALSE(IsMenu(bogus));
    EXPECT_FALSE(IsMenu(nullptr));
    // Failure looks different from call to call: -1, the same as a UINT, null or FALSE. A count of
    // 0 would mean an empty menu.
    EXPECT_EQ(GetMenuItemCount(bogus), -1);
    EXPECT_EQ(GetMenuItemID(bogus, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(bogus, 0), nullptr);
    EXPECT_EQ(GetMenuState(bogus, 0, MF_BYPOSITION), static_cast<UINT>(-1));
    EXPECT_FALSE(AppendMenuW(bogus, MF_STRING, 1, L"x"));
    EXPECT_FALSE(DestroyMenu(bogus));
    EXPECT_EQ(EnableMenuItem(bogus, 0, MF_BYPOSITION), -1);
}

TEST_F(MenusTest, AWindowsMenuAndItsSystemMenu) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 100});
    HWND child = MakeChild(frame, RECT{0, 0, 10, 10});
    const Sample s = Build();
    EXPECT_TRUE(SetMenu(frame, s.bar));
    EXPECT_EQ(GetMenu(frame), s.bar);
    // A child window cannot have a menu bar; Windows keeps the child's id in that place.
    EXPECT_FALSE(SetMenu(child, s.bar));
    HMENU system = GetSystemMenu(frame, FALSE);
    ASSERT_NE(system, nullptr);
    // The first request gives the window its own copy of the system menu, and later ones return
    // that same copy. Asking with TRUE, as below, throws the copy away, and its handle dies.
    EXPECT_EQ(GetSystemMenu(frame, FALSE), system);
    // Close is the system menu's default item, so the state is not plain MF_ENABLED.
    EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED | MF_DEFAULT));
    EXPECT_EQ(GetSystemMenu(child, FALSE), nullptr);  // no WS_SYSMENU
    EXPECT_EQ(GetSystemMenu(frame, TRUE), nullptr);   // reverted
    EXPECT_FALSE(IsMenu(system));
    DestroyMenu(s.bar);
}

TEST_F(MenusTest, AGreyedCloseCommandKeepsTheNativeCloseFromClosing) {
    HWND frame = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 100});
    harness.PumpUntilIdle();
    EnableMenuItem(GetSystemMenu(frame, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    harness.NativeClose(frame);
    EXPECT_TRUE(IsWindow(frame));
    // The close is stopped before it turns into a message, so the window never gets to answer it.
    EXPECT_EQ(Count(frame, WM_SYSCOMMAND), 0);
    EnableMenuItem(GetSystemMenu(frame, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    harness.NativeClose(frame);
    EXPECT_FALSE(IsWindow(frame));
    // The log can still be read by the old handle. The order shows the close going from the system
    // command to WM_CLOSE and then to destruction.
    EXPECT_EQ(MessageIds(frame, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

}  // namespace
}  // namespace usertest
