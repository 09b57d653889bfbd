// Run-time type names as the module registry and the class-name queries use
// them: "class CIIButton", the spelling of the Windows compilers, whatever
// compiler built the library.
//
// The names are canonical: one pointer per type for the life of the process,
// also when the type's type_info objects come from different shared libraries
// (the registry that hands the pointers out lives in this library). Module
// lookups therefore compare pointers, not characters.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <typeinfo>

class CItemsTypeName {
    struct CEntry {
        const std::type_info* m_type;
        const char* m_name;
    };
    struct CRegistry;

public:
    // "class " and the qualified class name; the same pointer for every
    // type_info object of one type.
    static const char* Of(const std::type_info& type);
    template <class T>
    static const char* Of() {
        static const char* const name = Of(typeid(T));
        return name;
    }

    // The name in wide characters without "class ", e.g. "CIIButton".
    static CString BodyOf(const char* typeName);

    // The canonical name of one object's run-time type, kept with the object.
    // It is looked up again only when the type the object reports changes: an
    // object under construction or destruction has the type of the
    // constructor or destructor that runs.
    class CCache {
    public:
        CCache() = default;
        CCache(const CCache&) = delete;
        CCache& operator=(const CCache&) = delete;

        // `type` is typeid of the object that owns the cache.
        const char* Of(const std::type_info& type) const {
            const CEntry* entry = m_entry.load(std::memory_order_relaxed);
            if (!entry || entry->m_type != &type) entry = Remember(type);
            return entry->m_name;
        }

    private:
        const CEntry* Remember(const std::type_info& type) const;

        // Entries live as long as the process and never change once handed
        // out: a relaxed pointer is enough.
        mutable std::atomic<const CEntry*> m_entry{nullptr};
    };
};
