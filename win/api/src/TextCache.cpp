/*
 * Keeps finished text layouts for reuse, keyed by text, fonts, scale and layout options, and holds
 * their estimated memory near a budget. A lookup goes through Find; on a miss the caller hands its
 * new entry to Store, and reports later growth through Grew. Store and Grew both finish in Trim,
 * which evicts the least recently used entries. Throughout, m_bytes is the sum of countedBytes
 * over the entries in the map, and an entry's stored flag says whether it is part of that sum.
 */
#include "internal/TextCache.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace winapi::internal {

namespace {

// Capacity, not size, since the reserved buffer is what occupies memory.
size_t ShapedBytes(const ShapedText& shaped) {
    return shaped.text.capacity() * sizeof(wchar_t) + shaped.glyphs.capacity() * sizeof(ShapedGlyph) +
           shaped.advances.capacity() * sizeof(int32_t);
}

size_t PlacedBytes(const PlacedText& placed) {
    return (placed.clusterPen.capacity() + placed.glyphX.capacity()) * sizeof(int32_t);
}

}  // namespace

void CachedText::SetText(std::wstring_view text) {
    m_length = text.size();
    m_longText.clear();
    // A text that exactly fills the short buffer still fits, because the length is kept separately
    // and no terminator is written.
    if (text.size() <= m_shortText.size()) {
        std::copy(text.begin(), text.end(), m_shortText.begin());
    } else {
        m_longText.assign(text);
    }
}

bool TextCacheKey::operator==(const TextCacheKey& other) const {
    const LayoutOptions& a = options;
    const LayoutOptions& b = other.options;
    return logical == other.logical && device == other.device && scaleX == other.scaleX &&
           scaleY == other.scaleY && a.maxWidth == b.maxWidth && a.singleLine == b.singleLine &&
           a.wordBreak == b.wordBreak && a.endEllipsis == b.endEllipsis && a.expandTabs == b.expandTabs &&
           a.externalLeading == b.externalLeading && prefixes == other.prefixes && text == other.text;
}

// Hashes the same fields that operator== compares; a field hashed but not compared would let equal
// keys land in different buckets.
size_t TextCacheKeyHash::operator()(const TextCacheKey& key) const {
    const LayoutOptions& o = key.options;
    size_t hash = std::hash<std::wstring_view>{}(key.text);
    const auto mix = [&hash](size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(std::hash<const void*>{}(key.logical));
    mix(std::hash<const void*>{}(key.device));
    mix(std::hash<double>{}(key.scaleX));
    mix(std::hash<double>{}(key.scaleY));
    mix(static_cast<size_t>(o.maxWidth));
    // One bit per flag keeps combinations distinct: singleLine with endEllipsis gives 1 | 4 = 5.
    mix(size_t{o.singleLine} | size_t{o.wordBreak} << 1 | size_t{o.endEllipsis} << 2 | size_t{o.expandTabs} << 3 |
        size_t{o.externalLeading} << 4 | size_t{key.prefixes} << 5);
    return hash;
}

size_t CachedTextBytes(const CachedText& text) {
    // The map's node and the entry's control block come with the entry.
    size_t bytes = sizeof(CachedText) + 96 + (text.Text().size() > 16 ? text.Text().size() * sizeof(wchar_t) : 0);
    for (const LaidOutLine& line : text.layout.lines)
        bytes += sizeof(LaidOutLine) + line.text.capacity() * sizeof(wchar_t) +
                 line.underlined.capacity() * sizeof(size_t) + ShapedBytes(line.shaped);
    for (const CachedDeviceLine& line : text.lines)
        bytes += sizeof(CachedDeviceLine) + PlacedBytes(line.placed) + line.glyphs.capacity() * sizeof(CachedGlyph);
    return bytes;
}

TextCache& TextCache::Instance() {
    // Never destroyed: drawing at exit may still reach it.
    static TextCache* cache = new TextCache;
    return *cache;
}

std::shared_ptr<CachedText> TextCache::Find(const TextCacheKey& key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return nullptr;
    // Each stamp is a new clock value, so no two entries tie when Trim sorts by age.
    found->second->lastUse = ++m_clock;
    return found->second;
}

void TextCache::Store(const TextCacheKey& key, std::shared_ptr<CachedText> entry) {
    // The first entry for a key wins; a duplicate is not marked stored here and adds nothing to
    // the total.
    if (m_entries.count(key) != 0) return;
    TextCacheKey own = key;
    own.text = entry->Text();
    entry->stored = true;
    entry->lastUse = ++m_clock;
    entry->countedBytes = CachedTextBytes(*entry);
    m_bytes += entry->countedBytes;
    m_entries.emplace(own, std::move(entry));
    Trim();
}

void TextCache::Grew(CachedText& entry) {
    // A caller can still hold an evicted entry, whose bytes have already been subtracted.
    if (!entry.stored) return;
    const size_t bytes = CachedTextBytes(entry);
    m_bytes = m_bytes - entry.countedBytes + bytes;
    entry.countedBytes = bytes;
    Trim();
}

void TextCache::Trim() {
    if (m_bytes <= kBudgetBytes) return;
    // Down to three quarters at once, the oldest first, so that trimming
    // stays rare; the newest entry stays whatever its size (it is being drawn).
    std::vector<std::pair<uint64_t, const TextCacheKey*>> ages;
    ages.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries) ages.emplace_back(entry->lastUse, &key);
    std::sort(ages.begin(), ages.end());
    // Takes the newest entry off the eviction list; a total above the budget means the list is not
    // empty.
    ages.pop_back();
    for (const auto& [age, key] : ages) {
        if (m_bytes <= kBudgetBytes / 4 * 3) break;
        const auto found = m_entries.find(*key);
        m_bytes -= found->second->countedBytes;
        found->second->stored = false;
        // Erasing destroys the key that the loop's pointer refers to, so this comes last.
        m_entries.erase(found);
    }
}

void TextCache::Clear() {
    for (auto& [key, entry] : m_entries) entry->stored = false;
    m_entries.clear();
    m_bytes = 0;
}

}  // namespace winapi::internal
