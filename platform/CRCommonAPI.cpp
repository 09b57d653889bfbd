#include "platform/CRCommonAPI.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct CUniqueIDRegistry {
    std::mutex lock;
    std::unordered_map<std::wstring, int> idByName;
    int lastID = 0;
};

CUniqueIDRegistry& UniqueIDRegistry() {
    // Deliberately never destroyed: libraries may ask for ids from their own
    // static initialisers and destructors, in any order.
    static CUniqueIDRegistry* registry = new CUniqueIDRegistry;
    return *registry;
}

// The share of a non-negative distance: distance * part / total with
// 0 <= part <= total, total > 0, distance < 2^32.
uint64_t ShareOf(uint64_t distance, uint64_t total, uint64_t part, bool roundNearest) {
    // Animations ask this for every item on every tick, with times of
    // milliseconds: a product that fits 64 bits spares the wide division.
    if (part <= 0xFFFFFFFFull) {
        const uint64_t product = distance * part;
        uint64_t share = product / total;
        if (roundNearest && product % total >= total - product % total) ++share;
        return share;
    }
#ifdef __SIZEOF_INT128__
    const unsigned __int128 product = (unsigned __int128)distance * part;
#else
    // Without 128-bit integers, halve both until the product fits in 64 bits.
    while (total > 0xFFFFFFFFull) {
        total >>= 1;
        part >>= 1;
    }
    const uint64_t product = distance * part;
#endif
    uint64_t share = uint64_t(product / total);
    if (roundNearest && uint64_t(product % total) >= total - uint64_t(product % total)) ++share;
    return share;
}

int Toward(int from, int to, uint64_t share) {
    // The share can be as large as 2^32 - 1, so the sum is taken in 64 bits; the result lies
    // between the two ends and fits an int again.
    return static_cast<int>(from <= to ? int64_t(from) + int64_t(share) : int64_t(from) - int64_t(share));
}

}  // namespace

CString CRCommonAPI::GetUniqueString() {
    static std::atomic<unsigned long long> serial{0};
    CString text;
    text.Format(L"CRCommonAPI::UniqueString %llu", ++serial);
    return text;
}

int CRCommonAPI::GetUniqueID(const CString& name) {
    CUniqueIDRegistry& registry = UniqueIDRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The length is passed along, so characters after an embedded null still tell names apart. The
    // 0 is a placeholder, replaced below before the lock is released.
    auto [entry, added] =
        registry.idByName.try_emplace(std::wstring(static_cast<LPCTSTR>(name), size_t(name.GetLength())), 0);
    if (added) entry->second = ++registry.lastID;
    return entry->second;
}

int CRCommonAPI::GetNotuseKey(const CMapWordToPtr& map) {
    if (map.GetCount() >= 0x10000) return NOTUSE_KEY_FULL;
    std::bitset<0x10000> used;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL) {
        WORD key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        used.set(key);
    }
    for (int key = 0; key < 0x10000; ++key) {
        if (!used.test(key)) return key;
    }
    return NOTUSE_KEY_FULL;
}

int CRCommonAPI::GetMiddleNum(int from, int to, LONGLONG total, LONGLONG part, int rounding) {
    if (total <= 0 || part >= total) return to;
    if (part <= 0) return from;
    const uint64_t distance = from <= to ? uint64_t(int64_t(to) - from) : uint64_t(int64_t(from) - to);
    return Toward(from, to, ShareOf(distance, uint64_t(total), uint64_t(part), rounding != 0));
}

int CRCommonAPI::GetMiddleNumEase(int from, int to, LONGLONG total, LONGLONG part, double ease) {
    return CEaseAt(total, part, ease).Between(from, to);
}

CRCommonAPI::CEaseAt::CEaseAt(LONGLONG total, LONGLONG part, double ease) : m_total(total), m_part(part) {
    if (!std::isfinite(ease) || ease <= 0.0 || ease == 1.0) {
        m_kind = CKind::kLinear;
        return;
    }
    if (total <= 0 || part >= total) {
        m_kind = CKind::kTo;
        return;
    }
    if (part <= 0) {
        m_kind = CKind::kFrom;
        return;
    }
    m_kind = CKind::kEased;
    const double t = double(part) / double(total);
    // The square is the common ease (and pow's exact answer for it), at a
    // fraction of pow's price: moves step every item on every tick.
    const double rest = 1.0 - t;
    m_eased = std::clamp(1.0 - (ease == 2.0 ? rest * rest : std::pow(rest, ease)), 0.0, 1.0);
}

int CRCommonAPI::CEaseAt::Between(int from, int to) const {
    if (m_kind == CKind::kFrom) return from;
    if (m_kind == CKind::kTo) return to;
    if (m_kind == CKind::kLinear) return GetMiddleNum(from, to, m_total, m_part, 0);
    const double distance = from <= to ? double(int64_t(to) - from) : double(int64_t(from) - to);
    // The product is never negative (the eased share lies in [0, 1]), so the
    // conversion's cut toward zero is the floor, and cutting after the
    // bound gives what bounding the floor gives (the distance is whole).
    return Toward(from, to, uint64_t(int64_t(std::min(distance * m_eased, distance))));
}
