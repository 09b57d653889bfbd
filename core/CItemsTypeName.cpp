#include "core/CItemsTypeName.h"

#include <cstdint>
#include <mutex>
#include <typeindex>
#include <unordered_map>

struct CItemsTypeName::CRegistry {
    std::mutex m_lock;
    // By type (the type_info objects of one type are one key): the name.
    std::unordered_map<std::type_index, const char*> m_names;

    const char* NameOf(const std::type_info& type) {
        std::lock_guard<std::mutex> guard(m_lock);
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

namespace {

// The names this thread looked up last, by type_info object: a lookup of a
// module's name costs a load, not a lock. Trivially destructible, so that it
// serves to the end of the thread, static destructors included.
struct CRecentTypeNames {
    static constexpr size_t kSlots = 16;  // a thread meets few module classes; static TLS room is scarce
    struct CSlot {
        const std::type_info* type;
        const char* name;
    };
    CSlot m_slots[kSlots];

    CSlot& SlotOf(const std::type_info& type) {
        return m_slots[(reinterpret_cast<uintptr_t>(&type) >> 4) % kSlots];
    }
};

thread_local CRecentTypeNames t_recentTypeNames;

}  // namespace

const char* CItemsTypeName::Of(const std::type_info& type) {
    auto& slot = t_recentTypeNames.SlotOf(type);
    if (slot.type != &type) slot = {&type, CRegistry::Get().NameOf(type)};
    return slot.name;
}

CString CItemsTypeName::BodyOf(const char* typeName) {
    CString body(typeName);
    body.Replace(L"class ", L"");
    return body;
}
