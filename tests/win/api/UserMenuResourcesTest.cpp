// Menus loaded from the module's MENU resources and from templates in memory.
#include "UserMenuResourceIds.h"
#include "support/UserTestSupport.h"

#include <string>

namespace usertest {
namespace {

// Checks that menus loaded from the module's MENU resources, and from a template in memory, come
// out with the expected items, ids and states. Text reads an item's string by position, so it
// works on popups too, which have no command id. The tests go from the bar down through GetSubMenu
// and destroy only the top menu, which takes its attached sub-menus with it.
std::wstring Text(HMENU menu, UINT position) {
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return buffer;
}

class MenuResourcesTest : public UserTest {};

TEST_F(MenuResourcesTest, AMenuResourceLoadsWithItsItemsAndStates) {
    HMENU bar = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SAMPLE_MENU));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(Text(bar, 0), L"&File");
    EXPECT_EQ(Text(bar, 1), L"&View");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(Text(file, 0), L"&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_FILE_OPEN));
    // The mask keeps both bits, so this also proves that the item is not checked.
    EXPECT_EQ(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), static_cast<UINT>(MF_GRAYED));
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(Text(recent, 0), L"The \"first\" one");
    EXPECT_EQ(GetMenuItemID(recent, 0), static_cast<UINT>(ID_RECENT_FIRST));
    EXPECT_EQ(GetMenuItemID(file, 4), static_cast<UINT>(ID_FILE_EXIT));
    HMENU view = GetSubMenu(bar, 1);
    EXPECT_EQ(GetMenuState(view, ID_VIEW_GRID, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // Disabled without being greyed: both bits are kept by the mask, and only MF_DISABLED may
    // remain.
    EXPECT_EQ(GetMenuState(view, 3302, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), static_cast<UINT>(MF_DISABLED));
    EXPECT_TRUE(DestroyMenu(bar));
}

TEST_F(MenuResourcesTest, AMenuOfCommandsOnlyAndAMissingMenu) {
    HMENU single = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SINGLE_MENU));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(GetMenuItemCount(single), 1);
    EXPECT_EQ(GetMenuItemID(single, 0), 3401u);
    DestroyMenu(single);
    EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_SAMPLE_MENU), RT_MENU), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(999), RT_MENU), nullptr);
}

TEST_F(MenuResourcesTest, ATemplateInMemoryMakesAMenu) {
    // "&A" 1 | popup "&B" (separator, "C" 3 checked, last) | "D" 4 last.
    const WORD words[] = {0, 0,  // header
                          0, 1, L'&', L'A', 0,
                          MF_POPUP, L'&', L'B', 0,
                          0, 0, 0,
                          MF_CHECKED | MF_END, 3, L'C', 0,
                          MF_END, 4, L'D', 0};
    // An item is its flags, its id and a zero-terminated text; a popup has no id word, and its own
    // items follow at once. The words 0, 0, 0 make the separator. MF_END marks the last item of a
    // level: on C it ends the popup, on D the whole menu.
    HMENU menu = LoadMenuIndirectW(words);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(Text(menu, 0), L"&A");
    HMENU sub = GetSubMenu(menu, 1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(GetMenuItemCount(sub), 2);
    EXPECT_TRUE(GetMenuState(sub, 0, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(sub, 3, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuItemID(menu, 2), 4u);
    DestroyMenu(menu);
}

}  // namespace
}  // namespace usertest
