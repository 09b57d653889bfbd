/*
 * Turns a LOGFONTW and a scale into a sized face with pixel metrics, and that face into shaped
 * glyph runs and coverage bitmaps. Match asks fontconfig for a file, Realize opens it with
 * FreeType and HarfBuzz, and the resulting FontRealization then serves Shape and Glyph from its
 * own caches. Realizations are shared between fonts through the engine's maps and each font's own
 * slots. Match, Realize, Shape and Glyph change this shared state without taking the engine lock,
 * so callers have to hold Lock() around them.
 */
#include "internal/FontEngine.h"

#include "internal/GdiObjects.h"
#include "text/WideUtf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>

namespace winapi::internal {

// ShapeUncached hands wchar_t text to HarfBuzz as uint32_t without converting it, which needs
// equal sizes.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wchar_t strings are UTF-32 here");

namespace {

// The family Match tries second, when the requested one yields no file.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// Glyph bitmaps kept per realization before its cache starts afresh.
constexpr size_t kMaxGlyphBytesPerRealization = size_t{4} << 20;
// Shaped texts kept per realization: short texts (labels, cells, menu
// entries) are the ones drawn over and over; long ones are shaped each time.
constexpr size_t kMaxShapeBytesPerRealization = size_t{8} << 20;
// Counted in wchar_t units; a text of exactly 256 is still cached.
constexpr size_t kMaxCachedShapeLength = 256;
constexpr size_t kShapeEntryOverhead = 96;  // the map node, key and vector headers
// On reaching this or the next limit a whole map is emptied, not trimmed entry by entry.
// Realizations that a font still holds live on through their shared pointers.
constexpr size_t kMaxLogfontEntries = 512;
constexpr size_t kMaxRealizations = 128;
// In whole pixels; Realize multiplies it by 64 to compare with FreeType's 26.6 sizes.
constexpr long kMaxEmPixels = 1024;

std::string Utf8FromWide(const wchar_t* text, size_t maxLength) {
    size_t length = 0;  // a face name fills its array without an ending NUL
    while (length < maxLength && text[length] != 0) ++length;
    return wintext::WideToUtf8(text, length);
}

// Compares without regard to case, byte by byte. The sizes are compared first because this form of
// std::equal reads b for as long as a lasts.
bool SameFamily(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters for UTF-8 bytes above 127: tolower is undefined for negative
               // values other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Zero or negative weights count as 400 and those above 1000 as 1000. Match and the key in Realize
// both use this value, so equivalent requests share cache entries.
int RequestedWeight(const LOGFONTW& lf) {
    return lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
}

// What a face file says about its vertical metrics, in font units.
struct FaceInfo {
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int lineGap = 0;
    int hheaAscent = 0;
    int hheaDescent = 0;  // positive
    int avgCharWidth = 0;
    int glyphBoxWidth = 0;  // of the box that holds every glyph
    int underlinePosition = 0;
    int underlineThickness = 0;
    int strikeoutPosition = 0;
    int strikeoutSize = 0;
    bool fixedPitch = false;
};

// Starts from the values FreeType offers for any face, then overrides them with table values where
// those are usable. The order matters: the win and strikeout fields need defaults for faces
// without an OS/2 table.
FaceInfo ReadFaceInfo(FT_Face face) {
    FaceInfo info;
    // The fallback also keeps later divisions by unitsPerEm away from zero.
    info.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    info.hheaAscent = face->ascender;
    // FreeType gives the descender as negative below the baseline, so -400 is stored as 400.
    info.hheaDescent = -face->descender;
    // What the line height leaves beyond ascent and descent: a height of 2400 with ascender 1900
    // and descender -400 gives 100.
    info.lineGap = std::max(0, face->height - (face->ascender - face->descender));
    info.glyphBoxWidth = static_cast<int>(face->bbox.xMax - face->bbox.xMin);
    info.underlinePosition = face->underline_position;
    info.underlineThickness = face->underline_thickness;
    info.fixedPitch = FT_IS_FIXED_WIDTH(face);
    info.winAscent = info.hheaAscent;
    info.winDescent = info.hheaDescent;
    // Without table values the strikeout sits at 26% of the em above the baseline, for example 532
    // of 2048 units.
    info.strikeoutPosition = info.unitsPerEm * 26 / 100;
    info.strikeoutSize = info.underlineThickness;
    info.avgCharWidth = face->max_advance_width / 2;
    // The table belongs to the face and is null when the font has none, so its values are copied
    // while the face is open.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr) {
        // Windows measures cells with the OS/2 "win" metrics.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            info.winAscent = os2->usWinAscent;
            info.winDescent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) info.avgCharWidth = os2->xAvgCharWidth;
        // Position and size are taken together; a size of zero leaves both defaults in place.
        if (os2->yStrikeoutSize > 0) {
            info.strikeoutPosition = os2->yStrikeoutPosition;
            info.strikeoutSize = os2->yStrikeoutSize;
        }
    }
    // The table's own gap takes precedence over the one derived from the line height, and a
    // negative gap counts as none.
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)); hhea != nullptr)
        info.lineGap = std::max<int>(0, hhea->Line_Gap);
    return info;
}

// Plain text on Windows places each glyph by its own advance: no pair kerning
// and no ligatures. Shaping stays on for what a text needs to show at all
// (composed marks, glyph substitutions that are not optional).
const std::array<hb_feature_t, 5>& PlainTextFeatures() {
    // Built once, on first use. The value 0 switches a feature off, and the global start and end
    // apply that to the whole buffer.
    static const std::array<hb_feature_t, 5> features = [] {
        std::array<hb_feature_t, 5> off{};
        const char* tags[] = {"kern", "liga", "clig", "calt", "dlig"};
        for (size_t i = 0; i < off.size(); ++i)
            off[i] = hb_feature_t{hb_tag_from_string(tags[i], 4), 0, HB_FEATURE_GLOBAL_START,
                                  HB_FEATURE_GLOBAL_END};
        return off;
    }();
    return features;
}

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int RoundPixels(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// Holds the caches in the order Realize consults them on a miss: a request leads to a match, the
// match to a face's font-unit metrics, and these to a sized realization.
struct FontEngine::Library {
    FT_Library freetype = nullptr;
    std::unordered_map<std::string, FontMatch> matches;
    // Keyed by file and face index, so that the tables of a face are read once whatever sizes are
    // asked for.
    std::unordered_map<std::string, FaceInfo> faceInfos;
    // A shortcut from the request to its realization. Several requests may share one: with a
    // 2048-unit em and win metrics totalling 2560, heights -16 and 20 both mean a 16-pixel em.
    std::unordered_map<std::string, std::shared_ptr<FontRealization>> byLogfont;
    std::unordered_map<std::string, std::shared_ptr<FontRealization>> realizations;
};

struct FontRealization::Handles {
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    // Reused by each ShapeUncached call on this realization, so two calls must not overlap.
    hb_buffer_t* buffer = nullptr;
    // Given to HarfBuzz as well as used by Glyph, so that advances are measured with the same
    // hinting as the drawn glyphs.
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;

    // Copes with a partly filled object, as is left when Realize cannot open the face. The
    // FreeType library must still be open here.
    ~Handles() {
        if (buffer != nullptr) hb_buffer_destroy(buffer);
        if (hbFont != nullptr) hb_font_destroy(hbFont);  // releases its reference to the face
        if (face != nullptr) FT_Done_Face(face);
    }
};

FontRealization::~FontRealization() = default;

// Dropping the last reference closes an FT_Face, which alters the shared FT_Library. The slots are
// therefore emptied inside the body, while the lock is held; members are destroyed only after it
// is released.
FontObject::~FontObject() {
    auto lock = FontEngine::Instance().Lock();
    for (bool scaled : {false, true}) RealizationSlot(scaled).realization.reset();
}

FontEngine& FontEngine::Instance() {
    // Never destroyed: fonts may be used from static destructors of other
    // modules, and FreeType must outlive every face.
    static FontEngine* engine = new FontEngine();
    return *engine;
}

FontEngine::FontEngine() : m_library(std::make_unique<Library>()) {
    FT_Init_FreeType(&m_library->freetype);
    FcInit();
    // fontconfig keeps its configuration until FcFini; releasing it at exit
    // keeps leak checkers quiet. The match cache holds no fontconfig objects,
    // and a match after this point would simply load the configuration again.
    std::atexit([] {
        auto lock = FontEngine::Instance().Lock();
        FcFini();
    });
}

FontEngine::~FontEngine() {
    // Both maps hold references to the same realizations, so both must let go before FreeType is
    // closed, as closing a face needs the library.
    m_library->byLogfont.clear();
    m_library->realizations.clear();
    if (m_library->freetype != nullptr) FT_Done_FreeType(m_library->freetype);
}

// Finds the file and face index for a request and decides which styles must be synthesized. The
// outcome is cached even when no file was found, so a failed lookup is not repeated.
FontMatch FontEngine::Match(const LOGFONTW& logfont) {
    std::string family = Utf8FromWide(logfont.lfFaceName, LF_FACESIZE);
    if (family.empty()) family = Utf8FromWide(DefaultGuiFontLogfont().lfFaceName, LF_FACESIZE);
    const int weight = RequestedWeight(logfont);
    const bool italic = logfont.lfItalic != 0;
    const std::string key = family + '\n' + std::to_string(weight) + (italic ? "i" : "r");
    if (auto it = m_library->matches.find(key); it != m_library->matches.end()) return it->second;

    FontMatch result;
    // The first round insists on the requested family; the second asks for the fallback family and
    // accepts whatever face fontconfig returns.
    for (int attempt = 0; attempt < 2 && result.file.empty(); ++attempt) {
        const std::string wanted = attempt == 0 ? family : std::string(kFallbackFamily);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Configuration rules and defaults must both be applied before FcFontMatch, which expects
        // a completed pattern.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &status);
        FcPatternDestroy(pattern);
        if (match == nullptr) continue;
        // fontconfig always finds something; a face name that is not
        // installed falls back to the one family we know is there.
        bool familyFound = false;
        FcChar8* name = nullptr;
        // A face may carry several family names, and any of them may match. A substitute that
        // fontconfig picked through an alias carries another name and so counts as not found.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (SameFamily(reinterpret_cast<const char*>(name), wanted)) familyFound = true;
        }
        FcChar8* file = nullptr;
        if ((familyFound || attempt == 1) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // Copied into the result, because the strings fontconfig returns belong to the pattern
            // destroyed below.
            result.file = reinterpret_cast<const char*>(file);
            int index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            result.faceIndex = index;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
                result.family = reinterpret_cast<const char*>(name);
            int matchedWeight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
            int matchedSlant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
            // fontconfig's own synthesis rules rewrite the weight and slant of
            // a face that lacks the style and mark it with FC_EMBOLDEN or an
            // oblique FC_MATRIX; either way the style is then ours to make.
            FcBool embolden = FcFalse;
            FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
            FcMatrix* matrix = nullptr;
            const bool obliqueMatrix = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                                       matrix != nullptr && matrix->xy != 0;
            // Asking for 700 and getting a 400 face sets this; asking for 500 never does, since
            // 500 is below FW_SEMIBOLD (600).
            result.syntheticBold = weight >= FW_SEMIBOLD &&
                                   (embolden == FcTrue || FcWeightToOpenType(matchedWeight) < FW_SEMIBOLD);
            // A face that is already italic or oblique is not slanted again unless its slant came
            // from a matrix.
            result.syntheticItalic = italic && (obliqueMatrix || matchedSlant == FC_SLANT_ROMAN);
        }
        FcPatternDestroy(match);
    }
    m_library->matches.emplace(key, result);
    return result;
}

// Keeps one slot for the unscaled font and one for the last other scale, so alternating between
// the two does not rebuild the keys below. A null result is stored but is not a hit, so the next
// call tries again.
std::shared_ptr<FontRealization> FontEngine::Realize(const FontObject& font, double scaleX, double scaleY) {
    const bool scaled = scaleX != 1.0 || scaleY != 1.0;
    FontObject::CachedRealization& slot = font.RealizationSlot(scaled);
    if (slot.realization && slot.scaleX == scaleX && slot.scaleY == scaleY) return slot.realization;
    slot.realization = Realize(font.Logfont(), scaleX, scaleY);
    slot.scaleX = scaleX;
    slot.scaleY = scaleY;
    return slot.realization;
}

// Looks the request up first by its LOGFONTW fields and then, once the file and exact size are
// known, by what it resolves to. Only a miss on both opens a new sized face. Returns null when
// there is no matching file or FreeType cannot open it.
std::shared_ptr<FontRealization> FontEngine::Realize(const LOGFONTW& lf, double scaleX, double scaleY) {
    const bool monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;
    std::string logfontKey = Utf8FromWide(lf.lfFaceName, LF_FACESIZE);
    logfontKey += '\n' + std::to_string(lf.lfHeight) + ',' + std::to_string(RequestedWeight(lf)) + ',' +
                  std::to_string(lf.lfItalic != 0) + ',' + std::to_string(monochrome) + ',' +
                  std::to_string(scaleX) + ',' + std::to_string(scaleY);
    if (auto it = m_library->byLogfont.find(logfontKey); it != m_library->byLogfont.end()) return it->second;

    const FontMatch match = Match(lf);
    if (match.file.empty()) return nullptr;
    const std::string faceKey = match.file + '#' + std::to_string(match.faceIndex);

    auto info = m_library->faceInfos.find(faceKey);
    if (info == m_library->faceInfos.end()) {
        // Opened just to read the tables, and closed again at once; the sized face is opened
        // separately below.
        FT_Face probe = nullptr;
        if (FT_New_Face(m_library->freetype, match.file.c_str(), match.faceIndex, &probe) != 0)
            return nullptr;
        info = m_library->faceInfos.emplace(faceKey, ReadFaceInfo(probe)).first;
        FT_Done_Face(probe);
    }
    const FaceInfo& face = info->second;

    // A height of 0 takes the default GUI font's size. A negative height is the em itself, while a
    // positive one is the cell height: 20 with 2048 units per em and win metrics totalling 2560
    // gives 20 * 2048 / 2560 = 16 pixels.
    double em = DefaultGuiFontLogfont().lfHeight < 0 ? -DefaultGuiFontLogfont().lfHeight : 12.0;
    if (lf.lfHeight < 0) em = -static_cast<double>(lf.lfHeight);
    if (lf.lfHeight > 0)
        em = static_cast<double>(lf.lfHeight) * face.unitsPerEm /
             std::max(1, face.winAscent + face.winDescent);
    // 1/64 pixel, as FreeType takes sizes; between one pixel and a size no
    // screen needs, so absurd heights cannot make absurd glyph bitmaps.
    const long emX = std::clamp(std::lround(em * scaleX * 64.0), 64L, kMaxEmPixels * 64L);
    const long emY = std::clamp(std::lround(em * scaleY * 64.0), 64L, kMaxEmPixels * 64L);

    // Everything that affects the glyphs goes into this key: face, both clamped sizes, rendering
    // mode and synthesized styles. A setting added to the realization later must be added here
    // too.
    const std::string realizationKey = faceKey + '@' + std::to_string(emX) + 'x' + std::to_string(emY) +
                                       (monochrome ? "m" : "g") + (match.syntheticBold ? "b" : "") +
                                       (match.syntheticItalic ? "i" : "");
    if (auto it = m_library->realizations.find(realizationKey); it != m_library->realizations.end()) {
        if (m_library->byLogfont.size() >= kMaxLogfontEntries) m_library->byLogfont.clear();
        m_library->byLogfont.emplace(logfontKey, it->second);
        return it->second;
    }

    std::shared_ptr<FontRealization> realization(new FontRealization());
    realization->m_match = match;
    realization->m_monochrome = monochrome;
    realization->m_handles = std::make_unique<FontRealization::Handles>();
    FontRealization::Handles& handles = *realization->m_handles;
    if (FT_New_Face(m_library->freetype, match.file.c_str(), match.faceIndex, &handles.face) != 0)
        return nullptr;
    // At 72 dpi a point is a pixel, so the 1/64-point sizes act as 1/64 pixels.
    FT_Set_Char_Size(handles.face, emX, emY, 72, 72);
    // Embedded bitmaps are skipped because slanting in Glyph works on outlines.
    handles.loadFlags = FT_LOAD_NO_BITMAP | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT);
    handles.renderMode = monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    // Takes its own reference to the face, so the font and Handles each release one.
    handles.hbFont = hb_ft_font_create_referenced(handles.face);
    hb_ft_font_set_load_flags(handles.hbFont, handles.loadFlags);
    handles.buffer = hb_buffer_create();

    // Pixels per font unit: a 16-pixel em of 2048 units gives 1/128, which turns a win ascent of
    // 1900 into 14.8, rounded to 15.
    const double sx = emX / 64.0 / face.unitsPerEm;
    const double sy = emY / 64.0 / face.unitsPerEm;
    FontMetrics& m = realization->m_metrics;
    m.ascent = RoundPixels(face.winAscent * sy);
    m.descent = RoundPixels(face.winDescent * sy);
    // Summed from the rounded parts, so that ascent and descent add up to the height exactly.
    m.height = m.ascent + m.descent;
    // The part of the cell beyond the em, such as 20 - 16 = 4 pixels.
    m.internalLeading = std::max(0, m.height - RoundPixels(emY / 64.0));
    // Windows' external leading: the line gap that the win metrics do not
    // already cover.
    const int coveredGap = (face.winAscent + face.winDescent) - (face.hheaAscent + face.hheaDescent);
    // With a gap of 67, win metrics totalling 2200 and hhea metrics totalling 2150, 50 units are
    // already covered and 17 remain to be scaled.
    m.externalLeading = std::max(0, RoundPixels((face.lineGap - coveredGap) * sy));
    m.aveCharWidth = std::max(1, RoundPixels(face.avgCharWidth * sx));
    // Windows reports the widest character as the width of the face's glyph
    // box, not its widest advance.
    m.maxCharWidth = std::max(1, RoundPixels(face.glyphBoxWidth * sx));
    m.underlineThickness = std::max(1, RoundPixels(face.underlineThickness * sy));
    // FreeType gives the centre of the line, negative below the baseline; this yields its top edge
    // as a positive distance down. A centre 3 pixels below and a thickness of 2 give 2.
    m.underlineOffset = std::max(1, RoundPixels(-face.underlinePosition * sy - m.underlineThickness / 2.0));
    m.strikeoutThickness = std::max(1, RoundPixels(face.strikeoutSize * sy));
    m.strikeoutOffset = std::max(1, RoundPixels(face.strikeoutPosition * sy));
    m.fixedPitch = face.fixedPitch;
    if (match.syntheticBold) {
        // As FT_GlyphSlot_Embolden widens each glyph, rounded to pixels so
        // that hinted positions stay whole.
        const long strength = FT_MulFix(face.unitsPerEm, handles.face->size->metrics.y_scale) / 24;
        // Rounds to the nearest whole pixel in 1/64 units, with one pixel as the minimum. An em of
        // 16 pixels gives 1024 / 24 = 42, which becomes 64; an em of 48 gives 128, which stays
        // 128.
        realization->m_boldAdvance = static_cast<int32_t>(std::max(64L, (strength + 32) & ~63L));
        m.aveCharWidth += realization->m_boldAdvance / 64;
        m.maxCharWidth += realization->m_boldAdvance / 64;
    }

    // Both maps are emptied together, since byLogfont would otherwise keep the old realizations
    // alive.
    if (m_library->realizations.size() >= kMaxRealizations) {
        m_library->realizations.clear();
        m_library->byLogfont.clear();
    }
    if (m_library->byLogfont.size() >= kMaxLogfontEntries) m_library->byLogfont.clear();
    m_library->realizations.emplace(realizationKey, realization);
    m_library->byLogfont.emplace(logfontKey, realization);
    return realization;
}

// Fills glyphs with the shaped text, replacing what was there. Empty and long texts bypass the
// cache; others are stored as a copy, so the caller may change its vector freely.
void FontRealization::Shape(const wchar_t* text, size_t length, std::vector<ShapedGlyph>& glyphs) {
    if (length == 0 || length > kMaxCachedShapeLength) {
        ShapeUncached(text, length, glyphs);
        return;
    }
    std::wstring key(text, length);
    if (const auto it = m_shapes.find(key); it != m_shapes.end()) {
        glyphs = it->second;
        return;
    }
    ShapeUncached(text, length, glyphs);
    // Checked before the new entry is added, so the total can pass the limit by one entry before
    // the cache is emptied.
    if (m_shapeBytes > kMaxShapeBytesPerRealization) {
        m_shapes.clear();
        m_shapeBytes = 0;
    }
    m_shapeBytes += sizeof(wchar_t) * length + sizeof(ShapedGlyph) * glyphs.size() + kShapeEntryOverhead;
    m_shapes.emplace(std::move(key), glyphs);
}

void FontRealization::ShapeUncached(const wchar_t* text, size_t length, std::vector<ShapedGlyph>& glyphs) {
    glyphs.clear();
    if (length == 0) return;
    hb_buffer_t* buffer = m_handles->buffer;
    // Also forgets the direction and script of the previous text, which the guess below would
    // otherwise leave as they are.
    hb_buffer_clear_contents(buffer);
    // Keeps separate cluster values for marks and their base characters instead of merging them,
    // so glyphs map back to text positions more finely.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text), static_cast<int>(length), 0,
                        static_cast<int>(length));
    // Derives direction and script from the text. Right-to-left text comes back in visual order,
    // with cluster values running downwards.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_handles->hbFont, buffer, PlainTextFeatures().data(), static_cast<unsigned int>(PlainTextFeatures().size()));
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    glyphs.resize(count);
    for (unsigned int i = 0; i < count; ++i) {
        ShapedGlyph& g = glyphs[i];
        g.glyph = infos[i].codepoint;
        // An index into text, because the whole string was added from offset 0.
        g.cluster = infos[i].cluster;
        // Advances are in 1/64 pixel, as is the bold widening. Glyphs with no advance, such as
        // combining marks, stay at zero so that they do not push the following text along.
        g.xAdvance = positions[i].x_advance + (positions[i].x_advance != 0 ? m_boldAdvance : 0);
        g.xOffset = positions[i].x_offset;
        g.yOffset = positions[i].y_offset;
    }
}

// Renders a glyph on first use and returns a reference into the cache. A later call may empty the
// cache, so the reference must not be kept across calls.
const GlyphBitmap& FontRealization::Glyph(uint32_t glyph) {
    if (auto it = m_glyphs.find(glyph); it != m_glyphs.end()) return it->second;
    if (m_glyphBytes > kMaxGlyphBytesPerRealization) {
        m_glyphs.clear();
        m_glyphBytes = 0;
    }
    // Inserted before loading, so a glyph that fails to load or render leaves its entry without a
    // bitmap, and later calls return that instead of trying again.
    GlyphBitmap& out = m_glyphs[glyph];
    FT_Face face = m_handles->face;
    if (FT_Load_Glyph(face, glyph, m_handles->loadFlags) != 0) return out;
    // Styles are applied between loading and rendering, while the slot still holds an outline.
    if (m_match.syntheticItalic) FT_GlyphSlot_Oblique(face->glyph);
    if (m_match.syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, m_handles->renderMode) != 0) return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // The pitch is the signed byte distance between rows and may differ from the width,
        // whereas the coverage rows are packed without padding.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* dest = out.coverage.data() + static_cast<size_t>(y) * out.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels per byte, leftmost in the highest bit: x = 10 reads bit 5 of byte 1.
            for (int x = 0; x < out.width; ++x) dest[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
            std::memcpy(dest, row, static_cast<size_t>(out.width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Stretches fewer grey levels to 0..255: with 17 levels, 8 becomes 8 * 255 / 16 = 127
            // and 16 becomes 255.
            for (int x = 0; x < out.width; ++x)
                dest[x] = static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
        }
    }
    m_glyphBytes += out.coverage.size() + sizeof(GlyphBitmap);
    return out;
}

}  // namespace winapi::internal
