// Menus as data: items with ids, texts, states and sub-menus, for the
// command-update walk and for menu tracking to come. Handles are never
// reused; MF_BYCOMMAND searches sub-menus depth first, as Windows does.
#include "internal/WindowManager.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace winapi::internal {

namespace {

// The MF_POPUP bit in flags decides which field counts: with it set, subMenu holds the handle and
// id is -1; without it, id is the command and subMenu stays null.
struct MenuItem {
    UINT flags = 0;  // MF_ state and type bits
    UINT_PTR id = 0;
    HMENU subMenu = nullptr;
    std::wstring text;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Its mutex guards both the map and the counter. A std::map keeps its nodes in place, so a Menu
// pointer survives the adding or erasing of other menus, but not the erasing of its own.
struct MenuTable {
    std::recursive_mutex mutex;
    std::map<HMENU, Menu> menus;
    uintptr_t next = 0x00A00001;
};

// The table is made on first use and never deleted, so menu calls made while static objects are
// being destroyed still find it.
MenuTable& Menus() {
    static MenuTable* table = new MenuTable;
    return *table;
}

// MakeItem keeps only the bits in these two masks, so lookup bits such as MF_BYPOSITION never end
// up in a stored item.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits =
    MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY;

// Takes no lock itself. The caller must hold the table's mutex for as long as it uses the returned
// pointer.
Menu* FindMenu(HMENU handle) {
    auto it = Menus().menus.find(handle);
    return it == Menus().menus.end() ? nullptr : &it->second;
}

HMENU NewMenu(bool popup) {
    std::lock_guard lock(Menus().mutex);
    HMENU handle = reinterpret_cast<HMENU>(Menus().next++);
    Menus().menus[handle].popup = popup;
    return handle;
}

// The menu holding the item and its index; MF_BYCOMMAND looks into sub-menus.
bool Locate(HMENU handle, UINT position, UINT flags, Menu*& menu, size_t& index) {
    Menu* m = FindMenu(handle);
    if (!m) return false;
    // By position, only this menu's own items count. The output arguments are written only on
    // success.
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size()) return false;
        menu = m;
        index = position;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        // Popup items are skipped here because their id is a filler, not a command.
        if (!(item.flags & MF_POPUP) && item.id == position) {
            menu = m;
            index = i;
            return true;
        }
        // A sub-menu is searched before the items after it: if the first item is a popup
        // containing command 5 and the second item is command 5 itself, the one inside the popup
        // is found. A sub-menu handle no longer in the table simply yields no match.
        if ((item.flags & MF_POPUP) && Locate(item.subMenu, position, flags, menu, index)) return true;
    }
    // A popup item can be found by its sub-menu handle as well.
    for (size_t i = 0; i < m->items.size(); ++i) {
        if ((m->items[i].flags & MF_POPUP) && reinterpret_cast<UINT_PTR>(m->items[i].subMenu) == position) {
            menu = m;
            index = i;
            return true;
        }
    }
    return false;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
    MenuItem item;
    item.flags = flags & (kStateBits | kTypeBits);
    if (flags & MF_POPUP) {
        item.subMenu = reinterpret_cast<HMENU>(idOrMenu);
        item.id = static_cast<UINT_PTR>(-1);
    } else {
        item.id = idOrMenu;
    }
    // For separators, bitmaps and owner-drawn items the text argument need not point to a string,
    // so it is not read. Otherwise the characters are copied and the caller's buffer may go away.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
    return item;
}

// Expects the mutex to be held. An unknown handle ends the recursion quietly.
void DestroyMenuTree(HMENU handle) {
    Menu* m = FindMenu(handle);
    if (!m) return;
    // The handles are gathered first because the erase below frees m and its items. Erasing before
    // recursing also means that a handle met twice is already gone the second time.
    std::vector<HMENU> subMenus;
    for (const MenuItem& item : m->items) {
        if (item.flags & MF_POPUP) subMenus.push_back(item.subMenu);
    }
    Menus().menus.erase(handle);
    for (HMENU sub : subMenus) DestroyMenuTree(sub);
}

HMENU CreateSystemMenu() {
    HMENU menu = NewMenu(true);
    AppendMenuW(menu, MF_STRING, SC_RESTORE, L"&Restore");
    AppendMenuW(menu, MF_STRING, SC_MOVE, L"&Move");
    AppendMenuW(menu, MF_STRING, SC_SIZE, L"&Size");
    AppendMenuW(menu, MF_STRING, SC_MINIMIZE, L"Mi&nimize");
    AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, L"Ma&ximize");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, L"&Close\tAlt+F4");  // what a double click does
    return menu;
}

}  // namespace

void DestroySystemMenu(Window& w) {
    if (!w.systemMenu) return;
    DestroyMenu(w.systemMenu);
    // Clearing the field lets the next GetSystemMenu call build a fresh menu instead of returning
    // a dead handle.
    w.systemMenu = nullptr;
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

HMENU WINAPI CreateMenu() {
    return NewMenu(false);
}
HMENU WINAPI CreatePopupMenu() {
    return NewMenu(true);
}

// Sub-menus go too. A parent item that refers to this menu is left in its place, and later lookups
// find nothing beneath it.
BOOL WINAPI DestroyMenu(HMENU menu) {
    std::lock_guard lock(Menus().mutex);
    if (!FindMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    DestroyMenuTree(menu);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
    std::lock_guard lock(Menus().mutex);
    return FindMenu(menu) ? TRUE : FALSE;
}

BOOL WINAPI InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = FindMenu(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // A popup item is accepted only if its sub-menu already exists, so sub-menus must be created
    // before they are attached.
    if ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrMenu))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    Menu* target = menu;
    // Appending is the default, kept when position is -1 or the lookup fails: with three items,
    // position 7 inserts at index 3.
    size_t index = menu->items.size();
    if (position != static_cast<UINT>(-1)) {
        Menu* found = nullptr;
        size_t at = 0;
        if (Locate(handle, position, flags, found, at)) {
            // A command found in a sub-menu makes that sub-menu the target, so the new item lands
            // just before it there and not in the menu passed in.
            target = found;
            index = at;
        } else if (!(flags & MF_BYPOSITION)) {
            target = menu;  // an unknown command: append, as Windows does
        }
    }
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index),
                         MakeItem(flags, idOrMenu, text));
    return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
    return InsertMenuW(handle, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrMenu, text);
}

BOOL WINAPI ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, flags, menu, index)) return FALSE;
    // The whole item is replaced, state included: a checked item stays checked only if flags
    // carries MF_CHECKED again.
    menu->items[index] = MakeItem(flags, idOrMenu, text);
    return TRUE;
}

// Only the item goes. A sub-menu it held stays in the table under its handle, for reuse or a later
// DestroyMenu; DeleteMenu destroys it instead.
BOOL WINAPI RemoveMenu(HMENU handle, UINT position, UINT flags) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, flags, menu, index)) return FALSE;
    menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU handle, UINT position, UINT flags) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, flags, menu, index)) return FALSE;
    // A copy, since the erase would leave a reference pointing at the next item or past the end.
    const MenuItem item = menu->items[index];
    menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (item.flags & MF_POPUP) DestroyMenuTree(item.subMenu);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = FindMenu(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        // Tells a bad handle apart from an empty menu, which gives 0.
        return -1;
    }
    return static_cast<int>(menu->items.size());
}

UINT WINAPI GetMenuItemID(HMENU handle, int position) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<size_t>(position)];
    if (item.flags & MF_POPUP) return static_cast<UINT>(-1);
    if (item.flags & MF_SEPARATOR) return 0;
    return static_cast<UINT>(item.id);
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = FindMenu(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
    const MenuItem& item = menu->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) ? item.subMenu : nullptr;
}

UINT WINAPI GetMenuState(HMENU handle, UINT position, UINT flags) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, flags, menu, index)) return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[index];
    if (item.flags & MF_POPUP) {
        Menu* sub = FindMenu(item.subMenu);
        const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // The item count sits above the low byte: a grayed popup with three items gives 0x311. The
        // mask keeps higher flags such as MF_DEFAULT from mixing with the count.
        return (count << 8) | (item.flags & 0xFF);
    }
    return item.flags;
}

int WINAPI GetMenuStringW(HMENU handle, UINT position, LPWSTR buffer, int maxCount, UINT flags) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, flags, menu, index)) return 0;
    const std::wstring& text = menu->items[index].text;
    // Without a usable buffer the result is the full length, not counting the terminator.
    if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
    // One place is kept for the terminator: "&Restore" with maxCount 5 copies "&Res" and returns
    // 4.
    const int count = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return count;
}

// The enable argument carries both the lookup mode and the new state. The result is the old state
// bits, or -1 if no item matches.
BOOL WINAPI EnableMenuItem(HMENU handle, UINT position, UINT enable) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, enable, menu, index)) return -1;
    MenuItem& item = menu->items[index];
    const UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared first, so MF_ENABLED, which is zero, enables the item again.
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD WINAPI CheckMenuItem(HMENU handle, UINT position, UINT check) {
    std::lock_guard lock(Menus().mutex);
    Menu* menu = nullptr;
    size_t index = 0;
    if (!Locate(handle, position, check, menu, index)) return static_cast<DWORD>(-1);
    MenuItem& item = menu->items[index];
    const DWORD previous = item.flags & MF_CHECKED;
    // Only the check mark changes; a grayed item stays grayed.
    item.flags = (item.flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

HMENU WINAPI GetMenu(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || w->IsChildStyle()) return nullptr;
    // For windows without the child style, the id field holds the menu bar handle that SetMenu
    // stored.
    return reinterpret_cast<HMENU>(w->id);
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    // Taken before the menu mutex that IsMenu locks. Keep this order, as taking the two in reverse
    // elsewhere could deadlock.
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || w->IsChildStyle()) return FALSE;
    if (menu && !IsMenu(menu)) return FALSE;
    // A null menu detaches the bar. The previous menu is not destroyed, so its handle stays valid
    // for the caller.
    w->id = reinterpret_cast<UINT_PTR>(menu);
    return TRUE;
}

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return nullptr;
    if (revert) {
        DestroySystemMenu(*w);
        // Reverting only discards the window's copy and returns null; the default entries come
        // back on the next call without revert.
        return nullptr;
    }
    // Built on first request and then kept, so changes a program makes to the menu are still there
    // on later calls.
    if (!w->systemMenu) w->systemMenu = CreateSystemMenu();
    return w->systemMenu;
}
