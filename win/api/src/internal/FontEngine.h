// Fonts for GDI text: fontconfig finds the face of a LOGFONTW, FreeType
// loads and renders it, HarfBuzz (through hb-ft) shapes strings with it.
//
// Map of the pieces:
// - FontMatch: the face file fontconfig picked for a face name, weight and
//   slant, and whether bold or italic must be synthesised. Cached per
//   request.
// - FontRealization: one face at one pixel size (x and y, so a scale
//   transform is honoured) in one rendering mode, with its own FT_Face,
//   hb_font, metrics and glyph cache. Shared by every LOGFONTW that resolves
//   to the same face, size and mode.
// - FallbackFonts: the fonts fontconfig sorts for a request (FcFontSort),
//   each with the characters it covers. A character the matched face lacks
//   is drawn from the first of them that has it, at the same size, so that
//   mixed scripts show in one call. Cached per request.
// - FontEngine: the process-wide owner of the caches. FreeType faces are not
//   thread-safe, so every use of a realization happens under the engine's
//   one lock (FontEngine::Lock).
//
// Sizes follow Windows: a negative lfHeight is the em height in pixels, a
// positive one the cell height (ascent + descent of the OS/2 table), 0 the
// size of the default GUI font. lfWidth, lfEscapement and lfOrientation are
// ignored.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace winapi::internal {

class FontObject;

// Metrics of a realization, in its own pixels.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    // Below the baseline (positive downwards), rounded to pixels.
    int underlineOffset = 0;
    int underlineThickness = 1;
    // Above the baseline (positive upwards).
    int strikeoutOffset = 0;
    int strikeoutThickness = 1;
    bool fixedPitch = false;
};

struct GlyphBitmap {
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // 0..255, width * height
};

// One shaped glyph; positions in 1/64 pixel.
struct ShapedGlyph {
    uint32_t glyph = 0;    // in the face given by `font`
    uint16_t font = 0;     // 0: the realization's own face; n: its fallback n - 1
    uint32_t cluster = 0;  // index of the first character it belongs to
    int32_t xAdvance = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

struct FontMatch {
    std::string file;
    int faceIndex = 0;
    std::string family;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// What a LOGFONTW asks fontconfig for.
struct FontRequest {
    std::string family;
    int weight = FW_NORMAL;
    bool italic = false;

    std::string Key() const { return family + '\n' + std::to_string(weight) + (italic ? "i" : "r"); }
};

// One font of a sorted fallback set: its face, and the characters it has as
// 256-character pages of bits, in ascending order.
struct FallbackFont {
    FontMatch match;
    std::vector<std::pair<uint32_t, std::array<uint32_t, 8>>> pages;

    bool Has(char32_t c) const;
};
using FallbackFonts = std::vector<FallbackFont>;

class FontRealization;

class FontEngine {
public:
    static FontEngine& Instance();

    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // Every other call needs this lock held.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The realization of a font at a scale (1.0 for logical measurement);
    // null only when no face at all can be loaded.
    std::shared_ptr<FontRealization> Realize(const FontObject& font, double scaleX, double scaleY);
    std::shared_ptr<FontRealization> Realize(const LOGFONTW& logfont, double scaleX, double scaleY);

    // The match for a LOGFONTW (what fontconfig chose, after fallback).
    FontMatch Match(const LOGFONTW& logfont);
    // The fonts that characters missing from a request's face come from.
    std::shared_ptr<const FallbackFonts> Fallbacks(const FontRequest& request);
    // A new realization of a face at em sizes in 1/64 pixel, not cached
    // (a realization owns the faces it falls back on so); null when the
    // face cannot be loaded.
    std::unique_ptr<FontRealization> RealizeFace(const FontMatch& match, long emX, long emY, bool monochrome);

private:
    FontEngine();
    ~FontEngine();

    struct Library;
    std::mutex m_mutex;
    std::unique_ptr<Library> m_library;
};

class FontRealization {
public:
    ~FontRealization();
    FontRealization(const FontRealization&) = delete;
    FontRealization& operator=(const FontRealization&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    const FontMatch& Match() const { return m_match; }
    bool IsMonochrome() const { return m_monochrome; }

    // Shapes UTF-32 text (control characters must already be replaced),
    // each character in this face or, when it lacks the character, in the
    // first fallback font that has it. Results are kept per text: the same
    // labels are drawn frame after frame.
    void Shape(const wchar_t* text, size_t length, std::vector<ShapedGlyph>& glyphs);
    // The rendered glyph, from the face it was shaped in; cached.
    const GlyphBitmap& Glyph(const ShapedGlyph& glyph);

private:
    friend class FontEngine;
    FontRealization() = default;

    struct Handles;
    std::unique_ptr<Handles> m_handles;
    FontMatch m_match;
    FontMetrics m_metrics;
    bool m_monochrome = false;
    long m_emX = 0;  // 1/64 pixel
    long m_emY = 0;
    // Where missing characters come from: the request, its sorted fonts
    // (read on the first missing character), their faces at this size
    // (loaded on first use; null until then) and the choice per character.
    FontRequest m_request;
    std::shared_ptr<const FallbackFonts> m_fallbackFonts;
    std::vector<std::unique_ptr<FontRealization>> m_fallbackFaces;
    std::unordered_map<char32_t, uint16_t> m_fontForChar;
    int32_t m_boldAdvance = 0;  // extra advance of synthetic bold, 1/64 pixel
    std::unordered_map<uint32_t, GlyphBitmap> m_glyphs;
    size_t m_glyphBytes = 0;
    std::unordered_map<std::wstring, std::vector<ShapedGlyph>> m_shapes;
    size_t m_shapeBytes = 0;

    void ShapeUncached(const wchar_t* text, size_t length, std::vector<ShapedGlyph>& glyphs);
    // Shapes text in this face alone, appending; clusters count from `clusterBase`.
    void ShapeRun(const wchar_t* text, size_t length, uint32_t clusterBase, uint16_t font,
                  std::vector<ShapedGlyph>& glyphs);
    uint16_t FontFor(char32_t c);
    FontRealization* FallbackFace(size_t index);
    FontRealization& FaceOf(uint16_t font);
    const GlyphBitmap& FaceGlyph(uint32_t glyph);
};

}  // namespace winapi::internal
