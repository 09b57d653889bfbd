#include "platform/CRThreadSlot.h"

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

struct CEntry {
    CRThreadSlot::Destroy destroy = nullptr;
    void* value = nullptr;
};

// One thread's values, by slot index.
struct CThreadValues {
    std::vector<CEntry> entries;
    bool ending = false;
};

// What a thread's pointer holds once its values have ended.
CThreadValues* const kEnded = reinterpret_cast<CThreadValues*>(1);

std::atomic<size_t> g_slotCount{0};

#ifdef _WIN32

DWORD ValuesSlot() {
    static const DWORD slot = ::TlsAlloc();
    return slot;
}

CThreadValues* LoadValues() {
    return static_cast<CThreadValues*>(::TlsGetValue(ValuesSlot()));
}

void SaveValues(CThreadValues* values) {
    ::TlsSetValue(ValuesSlot(), values);
}

#else

// A pointer needs no destruction, so it stays readable while and after the
// values end.
thread_local CThreadValues* t_values = nullptr;

struct CThreadEnd {
    ~CThreadEnd() { CRThreadSlot::EndThread(); }
};
thread_local CThreadEnd t_threadEnd;

CThreadValues* LoadValues() {
    return t_values;
}

void SaveValues(CThreadValues* values) {
    [[maybe_unused]] CThreadEnd& registersTheEnd = t_threadEnd;
    t_values = values;
}

#endif

CThreadValues* ActiveValues() {
    CThreadValues* values = LoadValues();
    return values == kEnded ? nullptr : values;
}

}  // namespace

CRThreadSlot::CRThreadSlot(Destroy destroy) : m_index(g_slotCount++), m_destroy(destroy) {}

void* CRThreadSlot::Find() const {
    CThreadValues* values = ActiveValues();
    if (!values || m_index >= values->entries.size()) return nullptr;
    return values->entries[m_index].value;
}

bool CRThreadSlot::Store(void* value) const {
    if (!IsThreadActive()) return false;
    CThreadValues* values = LoadValues();
    if (!values) {
        values = new CThreadValues;
        SaveValues(values);
    }
    if (m_index >= values->entries.size()) values->entries.resize(m_index + 1);
    values->entries[m_index] = CEntry{m_destroy, value};
    return true;
}

bool CRThreadSlot::IsThreadActive() {
    CThreadValues* values = LoadValues();
    return values != kEnded && !(values && values->ending);
}

// Each value is taken out of its entry before it is destroyed, so that what
// its destructor does finds it gone; the entries do not move meanwhile, as
// nothing is stored any more.
void CRThreadSlot::EndThread() {
    CThreadValues* values = ActiveValues();
    if (!values || values->ending) return;
    values->ending = true;
    for (size_t index = values->entries.size(); index-- > 0;) {
        CEntry entry = values->entries[index];
        values->entries[index].value = nullptr;
        if (entry.value) entry.destroy(entry.value);
    }
    SaveValues(kEnded);
    delete values;
}
