#include "core/CItemsTypeName.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

struct CItemsTypeName::CRegistry {
    std::mutex m_lock;
    // By type (the type_info objects of one type are one key): the name.
    std::unordered_map<std::type_index, const char*> m_names;
    // By type_info object: what the caches point to.
    std::unordered_map<const std::type_info*, std::unique_ptr<CEntry>> m_entries;

    const char* NameOf(const std::type_info& type) {
        const char*& name = m_names[std::type_index(type)];
        if (!name) name = AfxGetTypeName(type);
        return name;
    }

    // Never destroyed: modules of static objects are looked up while the
    // process exits too.
    static CRegistry& Get() {
        static auto* registry = new CRegistry;
        return *registry;
    }
};

const char* CItemsTypeName::Of(const std::type_info& type) {
    CRegistry& registry = CRegistry::Get();
    std::lock_guard<std::mutex> guard(registry.m_lock);
    return registry.NameOf(type);
}

const CItemsTypeName::CEntry* CItemsTypeName::CCache::Remember(const std::type_info& type) const {
    CRegistry& registry = CRegistry::Get();
    const CEntry* entry;
    {
        std::lock_guard<std::mutex> guard(registry.m_lock);
        std::unique_ptr<CEntry>& slot = registry.m_entries[&type];
        if (!slot) slot.reset(new CEntry{&type, registry.NameOf(type)});
        entry = slot.get();
    }
    m_entry.store(entry, std::memory_order_relaxed);
    return entry;
}

CString CItemsTypeName::BodyOf(const char* typeName) {
    CString body(typeName);
    body.Replace(L"class ", L"");
    return body;
}
