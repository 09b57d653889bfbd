// Laid-out texts of DrawTextW, kept between calls: the same labels are drawn
// frame after frame, and each one's layout, device shaping and placement
// cost far more than finding them again.
//
// An entry is found by everything its result depends on: the logical and
// device realizations (held by the entry, so their addresses stay unique
// while it lives), the device scale, the layout options, whether prefixes
// are processed, and the text. Each line of it keeps, once drawn, its glyphs
// with the box of each one's pixels from the pen origin and the baseline
// (glyphs land on whole pixels from the origin, so the boxes hold wherever
// the line is drawn): a glyph outside the clip is passed over unseen, and a
// label cut by a small item blends only the few glyphs it shows.
//
// What a repeated call reads is kept close together (a grid of ten thousand
// labels finds each of them in memory the caches no longer hold): the text
// of a short label lives in its entry, and each line's glyphs in one array.
//
// The cache is bounded by an estimate of its bytes; the entries used longest
// ago go first. Every use happens under the font engine's lock.
#pragma once

#include "internal/FontEngine.h"
#include "internal/TextLayout.h"

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace winapi::internal {

// One glyph of a line at the device size, and where its pixels lie.
struct CachedGlyph {
    RECT box{};  // from the pen origin and the baseline; empty for a glyph without pixels
    ShapedGlyph glyph;
};

// One line at the device size, ready to position.
struct CachedDeviceLine {
    int logicalWidth = 0;  // the laid-out line's
    int width = 0;         // device pixels
    PlacedText placed;
    std::vector<CachedGlyph> glyphs;
};

struct CachedText {
    std::shared_ptr<FontRealization> logical;
    std::shared_ptr<FontRealization> device;
    TextLayout layout;
    bool deviceReady = false;  // `lines` made (drawing calls only)
    std::vector<CachedDeviceLine> lines;
    // What the cache keeps for it while it holds it.
    bool stored = false;
    size_t countedBytes = 0;
    uint64_t lastUse = 0;

    void SetText(std::wstring_view text);
    std::wstring_view Text() const {
        return m_length <= m_shortText.size() ? std::wstring_view(m_shortText.data(), m_length)
                                              : std::wstring_view(m_longText);
    }

private:
    size_t m_length = 0;
    std::array<wchar_t, 16> m_shortText{};
    std::wstring m_longText;
};

struct TextCacheKey {
    const FontRealization* logical = nullptr;
    const FontRealization* device = nullptr;
    double scaleX = 1.0;
    double scaleY = 1.0;
    LayoutOptions options;
    bool prefixes = false;
    std::wstring_view text;

    bool operator==(const TextCacheKey& other) const;
};

struct TextCacheKeyHash {
    size_t operator()(const TextCacheKey& key) const;
};

class TextCache {
public:
    static TextCache& Instance();

    // Texts longer than this are laid out for each call.
    static constexpr size_t kMaxTextLength = 512;
    // What the entries may hold together, estimated.
    static constexpr size_t kBudgetBytes = size_t{24} << 20;

    // The entry for the key, or null.
    std::shared_ptr<CachedText> Find(const TextCacheKey& key);
    // Keeps a filled entry under its key (whose text becomes the entry's
    // own), letting the oldest entries go while the cache is over its budget.
    void Store(const TextCacheKey& key, std::shared_ptr<CachedText> entry);
    // The entry grew (its device lines were made): counted again.
    void Grew(CachedText& entry);

    void Clear();
    size_t Bytes() const { return m_bytes; }
    size_t Count() const { return m_entries.size(); }

private:
    TextCache() = default;
    void Trim();

    std::unordered_map<TextCacheKey, std::shared_ptr<CachedText>, TextCacheKeyHash> m_entries;
    size_t m_bytes = 0;
    uint64_t m_clock = 0;
};

// An estimate of what an entry holds, in bytes.
size_t CachedTextBytes(const CachedText& text);

}  // namespace winapi::internal
