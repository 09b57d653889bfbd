// Resources of the process (the tables the menu generator registers) and
// menus made from MENU templates: LoadMenuIndirectW reads the binary format
// the resource compiler writes (version 0: flags, an id unless the item is a
// popup, a UTF-16 text; a popup's items follow it; MF_END ends each level).
#include <ResourceTable.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

struct Resource {
    const void* data = nullptr;
    DWORD size = 0;
};

struct ResourceTable {
    std::mutex mutex;
    std::map<std::pair<uintptr_t, WORD>, Resource> resources;  // (type, id)
};

ResourceTable& Resources() {
    static ResourceTable* table = new ResourceTable;
    return *table;
}

bool IsOurModule(HMODULE module) {
    return !module || module == GetModuleHandleW(nullptr);
}

// Reads the items of one level; false when the template is malformed.
class TemplateReader {
public:
    TemplateReader(const WORD* words, size_t count) : m_words(words), m_count(count) {}

    bool Header() {
        WORD version = 0, offset = 0;
        if (!Word(version) || !Word(offset) || version != 0) return false;
        m_position += offset / sizeof(WORD);
        return m_position <= m_count;
    }

    bool Items(HMENU menu, int depth) {
        if (depth > 16) return false;
        for (;;) {
            WORD flags = 0, id = 0;
            if (!Word(flags)) return false;
            if (!(flags & MF_POPUP) && !Word(id)) return false;
            std::wstring text;
            if (!Text(text)) return false;
            const UINT itemFlags = flags & ~static_cast<UINT>(MF_END);
            if (flags & MF_POPUP) {
                HMENU sub = CreatePopupMenu();
                if (!Items(sub, depth + 1)) {
                    DestroyMenu(sub);
                    return false;
                }
                AppendMenuW(menu, itemFlags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
            } else if (!id && text.empty()) {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            } else {
                AppendMenuW(menu, itemFlags, id, text.c_str());
            }
            if (flags & MF_END) return true;
        }
    }

private:
    bool Word(WORD& out) {
        if (m_position >= m_count) return false;
        out = m_words[m_position++];
        return true;
    }

    bool Text(std::wstring& out) {
        for (WORD unit = 0; Word(unit) && unit;) {
            if (unit >= 0xD800 && unit < 0xDC00) {
                WORD low = 0;
                if (!Word(low) || low < 0xDC00 || low >= 0xE000) return false;
                out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            } else {
                out += static_cast<wchar_t>(unit);
            }
            if (out.size() > 0xFFFF) return false;
        }
        return m_position <= m_count && m_words[m_position - 1] == 0;
    }

    const WORD* m_words;
    size_t m_count;
    size_t m_position = 0;
};

}  // namespace

namespace winapi {

void RegisterResource(LPCWSTR type, WORD id, const void* data, DWORD size) {
    std::lock_guard lock(Resources().mutex);
    Resources().resources[{reinterpret_cast<uintptr_t>(type), id}] = Resource{data, size};
}

}  // namespace winapi

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!IsOurModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // only integer names are ever registered
        return nullptr;
    }
    std::lock_guard lock(Resources().mutex);
    auto it = Resources().resources.find(
        {reinterpret_cast<uintptr_t>(type), static_cast<WORD>(reinterpret_cast<uintptr_t>(name))});
    if (it == Resources().resources.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(&it->second);  // map nodes stay where they are
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC info) {
    return info ? const_cast<void*>(reinterpret_cast<const Resource*>(info)->data) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL data) {
    return data;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC info) {
    return info ? reinterpret_cast<const Resource*>(info)->size : 0;
}

HMENU WINAPI LoadMenuIndirectW(const MENUTEMPLATEW* menuTemplate) {
    if (!menuTemplate) return nullptr;
    // A registered template is bounded by its size; the system reads an
    // unregistered one to its MF_END, and so does this, up to 64 KB.
    size_t words = 0x8000;
    {
        std::lock_guard lock(Resources().mutex);
        for (const auto& [key, resource] : Resources().resources)
            if (resource.data == menuTemplate) words = resource.size / sizeof(WORD);
    }
    TemplateReader reader(static_cast<const WORD*>(menuTemplate), words);
    HMENU menu = CreateMenu();
    if (!reader.Header() || !reader.Items(menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return menu;
}

HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    HRSRC info = FindResourceW(instance, name, RT_MENU);
    if (!info) return nullptr;
    return LoadMenuIndirectW(LockResource(LoadResource(instance, info)));
}
