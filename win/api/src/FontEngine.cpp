/*
 * Finds a font file for a requested LOGFONT, opens it at a pixel size, shapes text into positioned
 * glyphs and renders those glyphs to coverage bitmaps. A request passes through fontconfig's
 * match, the face's metrics and the opened face, with a cache at each stage. The realization that
 * results then shapes and draws, taking characters its face lacks from fallback faces it opens on
 * demand. A shaped glyph's font number counts in that realization alone, so the same object must
 * render what it shaped. These caches and the FreeType library are shared, and the lookups take no
 * lock themselves.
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

// ShapeRun hands wchar_t text to HarfBuzz as UTF-32, and ShapeUncached takes each wchar_t for a
// whole character. With 16-bit units both would break on surrogate pairs.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wchar_t strings are UTF-32 here");

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";
// Glyph bitmaps kept per realization before its cache starts afresh.
constexpr size_t kMaxGlyphBytesPerRealization = size_t{4} << 20;
// Shaped texts kept per realization: short texts (labels, cells, menu
// entries) are the ones drawn over and over; long ones are shaped each time.
constexpr size_t kMaxShapeBytesPerRealization = size_t{8} << 20;
constexpr size_t kMaxCachedShapeLength = 256;
constexpr size_t kShapeEntryOverhead = 96;  // the map node, key and vector headers
// Bounds the byLogfont and fallbacks maps. A full map is emptied as a whole, with no record of
// which entries were used last.
constexpr size_t kMaxLogfontEntries = 512;
// Emptying the cache drops the map's references only; a realization still held by a FontObject
// lives on.
constexpr size_t kMaxRealizations = 128;
constexpr long kMaxEmPixels = 1024;

std::string Utf8FromWide(const wchar_t* text, size_t maxLength) {
    size_t length = 0;  // a face name fills its array without an ending NUL
    while (length < maxLength && text[length] != 0) ++length;
    return wintext::WideToUtf8(text, length);
}

// Used to tell whether fontconfig found the family asked for. The casts are needed because tolower
// is undefined for negative values, which the bytes of non-ASCII UTF-8 can be as plain char.
bool SameFamily(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int RequestedWeight(const LOGFONTW& lf) {
    // A weight of 0 means the caller does not care and becomes 400. Values over 1000 are cut to
    // 1000.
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

FaceInfo ReadFaceInfo(FT_Face face) {
    FaceInfo info;
    // A face without outlines may report 0, which would become a division by zero when the scale
    // is worked out.
    info.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    info.hheaAscent = face->ascender;
    // FreeType gives the descender as a negative number below the baseline; here it is kept as a
    // positive depth.
    info.hheaDescent = -face->descender;
    // The height is the distance between baselines. With ascender 1900, descender -500 and height
    // 2500, 100 is left as the gap.
    info.lineGap = std::max(0, face->height - (face->ascender - face->descender));
    info.glyphBoxWidth = static_cast<int>(face->bbox.xMax - face->bbox.xMin);
    info.underlinePosition = face->underline_position;
    info.underlineThickness = face->underline_thickness;
    info.fixedPitch = FT_IS_FIXED_WIDTH(face);
    // These and the next few values stand in for a face without an OS/2 table; the table's figures
    // replace them below where it has usable ones.
    info.winAscent = info.hheaAscent;
    info.winDescent = info.hheaDescent;
    info.strikeoutPosition = info.unitsPerEm * 26 / 100;
    info.strikeoutSize = info.underlineThickness;
    info.avgCharWidth = face->max_advance_width / 2;
    // The table belongs to the face, so its numbers are copied; FaceInfoOf closes the face right
    // after this function.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr) {
        // Windows measures cells with the OS/2 "win" metrics.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            info.winAscent = os2->usWinAscent;
            info.winDescent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) info.avgCharWidth = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) {
            info.strikeoutPosition = os2->yStrikeoutPosition;
            info.strikeoutSize = os2->yStrikeoutSize;
        }
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)); hhea != nullptr)
        info.lineGap = std::max<int>(0, hhea->Line_Gap);
    return info;
}

// Plain text on Windows places each glyph by its own advance: no pair kerning
// and no ligatures. Shaping stays on for what a text needs to show at all
// (composed marks, glyph substitutions that are not optional).
const std::array<hb_feature_t, 5>& PlainTextFeatures() {
    static const std::array<hb_feature_t, 5> features = [] {
        std::array<hb_feature_t, 5> off{};
        const char* tags[] = {"kern", "liga", "clig", "calt", "dlig"};
        // A value of 0 over the global range turns the feature off for the whole text, also where
        // the font has it on by default.
        for (size_t i = 0; i < off.size(); ++i)
            off[i] = hb_feature_t{hb_tag_from_string(tags[i], 4), 0, HB_FEATURE_GLOBAL_START,
                                  HB_FEATURE_GLOBAL_END};
        return off;
    }();
    return features;
}

int RoundPixels(double v) {
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::lround(v));
}

// Font numbers are uint16_t and 0 stands for the realization's own face. The last allowed index,
// 0xFFFD, becomes number 0xFFFE and still fits.
constexpr size_t kMaxFallbackFonts = 0xFFFE;  // numbered 1.. in a ShapedGlyph
constexpr size_t kMaxFontForCharEntries = 4096;

FontRequest RequestOf(const LOGFONTW& logfont) {
    FontRequest request;
    request.family = Utf8FromWide(logfont.lfFaceName, LF_FACESIZE);
    // An empty face name asks for the default GUI font's family, so such requests share that
    // family's cache entries.
    if (request.family.empty()) request.family = Utf8FromWide(DefaultGuiFontLogfont().lfFaceName, LF_FACESIZE);
    request.weight = RequestedWeight(logfont);
    request.italic = logfont.lfItalic != 0;
    return request;
}

// The pattern fontconfig matches and sorts for: a family, a weight, a
// slant, outlines only, with the configuration's substitutions applied.
FcPattern* RequestPattern(const std::string& family, int weight, bool italic) {
    // The caller owns the pattern and has to destroy it.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // fontconfig has a weight scale of its own, on which 400 is 80 and 700 is 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's rules are applied before the defaults fill what is still open;
    // fontconfig expects both before a match or a sort.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

bool HasFamily(FcPattern* font, const std::string& wanted) {
    FcChar8* name = nullptr;
    // A font may list several family names, for instance in different languages, so each is
    // compared until the pattern has no more.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameFamily(reinterpret_cast<const char*>(name), wanted)) return true;
    }
    return false;
}

// The face of a font fontconfig prepared for a request, and the styles we
// must synthesise for it; no file when it has none.
FontMatch MatchOf(FcPattern* font, int weight, bool italic) {
    FontMatch result;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return result;
    // The string belongs to the pattern, which the callers destroy soon after, so it is copied.
    result.file = reinterpret_cast<const char*>(file);
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    result.faceIndex = index;
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch)
        result.family = reinterpret_cast<const char*>(name);
    int matchedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &matchedWeight);
    int matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &matchedSlant);
    // fontconfig's own synthesis rules rewrite the weight and slant of a face
    // that lacks the style and mark it with FC_EMBOLDEN or an oblique
    // FC_MATRIX; either way the style is then ours to make.
    FcBool embolden = FcFalse;
    FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    const bool obliqueMatrix =
        FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr && matrix->xy != 0;
    // A request for 700 answered by a face of weight 400 is emboldened here. A request below 600
    // never is, whatever face was found.
    result.syntheticBold =
        weight >= FW_SEMIBOLD && (embolden == FcTrue || FcWeightToOpenType(matchedWeight) < FW_SEMIBOLD);
    // A face that is already oblique or italic is not slanted a second time, unless fontconfig
    // added a matrix to slant it.
    result.syntheticItalic = italic && (obliqueMatrix || matchedSlant == FC_SLANT_ROMAN);
    return result;
}

// A copy of a character set, so that no fontconfig object outlives the call
// (the configuration is released at exit).
std::vector<std::pair<uint32_t, std::array<uint32_t, 8>>> PagesOf(const FcCharSet* charset) {
    std::vector<std::pair<uint32_t, std::array<uint32_t, 8>>> pages;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(charset, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(charset, map, &next)) {
        // A page covers 256 characters as eight words of 32 bits.
        std::array<uint32_t, 8> bits{};
        std::copy(std::begin(map), std::end(map), bits.begin());
        // fontconfig walks the pages in ascending order, and the binary search in
        // FallbackFont::Has depends on it.
        pages.emplace_back(base >> 8, bits);
    }
    return pages;
}

// Combining marks and joiners belong with the character before them, so
// that they are shaped in its face.
bool JoinsThePrevious(char32_t c) {
    // The joiners are listed by value because Unicode counts them as format characters, not as
    // marks, and the category test below would miss them.
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

}  // namespace

namespace {

// What the face file says, read once per face.
const FaceInfo* FaceInfoOf(FT_Library freetype, std::unordered_map<std::string, FaceInfo>& infos,
                           const FontMatch& match) {
    // One file may hold several faces, so the index is part of the key.
    const std::string faceKey = match.file + '#' + std::to_string(match.faceIndex);
    auto info = infos.find(faceKey);
    if (info != infos.end()) return &info->second;
    FT_Face probe = nullptr;
    // A file that does not open leaves no entry and is tried again at the next request.
    if (FT_New_Face(freetype, match.file.c_str(), match.faceIndex, &probe) != 0) return nullptr;
    info = infos.emplace(faceKey, ReadFaceInfo(probe)).first;
    FT_Done_Face(probe);
    // Entries of an unordered_map keep their address when the map grows, so the pointer outlasts
    // later insertions.
    return &info->second;
}

}  // namespace

bool FallbackFont::Has(char32_t c) const {
    // For U+0451 the page is 4 and the low byte 0x51 is 81: word 2, bit 17. A page that is not
    // listed holds no character of the font.
    const uint32_t page = static_cast<uint32_t>(c) >> 8;
    const auto it = std::lower_bound(pages.begin(), pages.end(), page,
                                     [](const auto& entry, uint32_t value) { return entry.first < value; });
    if (it == pages.end() || it->first != page) return false;
    return (it->second[(c & 0xFF) >> 5] >> (c & 31)) & 1;
}

// Two maps lead to a realization: byLogfont by what was asked for, and realizations by the face,
// size and style that came of it. Different requests can thus end at one object.
struct FontEngine::Library {
    FT_Library freetype = nullptr;
    std::unordered_map<std::string, FontMatch> matches;
    std::unordered_map<std::string, std::shared_ptr<const FallbackFonts>> fallbacks;
    std::unordered_map<std::string, FaceInfo> faceInfos;
    std::unordered_map<std::string, std::shared_ptr<FontRealization>> byLogfont;
    std::unordered_map<std::string, std::shared_ptr<FontRealization>> realizations;
};

struct FontRealization::Handles {
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    hb_buffer_t* buffer = nullptr;
    // The same flags go to HarfBuzz and to FT_Load_Glyph, so that advances and bitmaps come from
    // the same hinting.
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;

    ~Handles() {
        if (buffer != nullptr) hb_buffer_destroy(buffer);
        if (hbFont != nullptr) hb_font_destroy(hbFont);  // releases its reference to the face
        if (face != nullptr) FT_Done_Face(face);
    }
};

// Defined here because destroying the Handles member needs its complete type, which is known only
// in this file.
FontRealization::~FontRealization() = default;

FontObject::~FontObject() {
    // Dropping the last reference closes a FreeType face, which changes the shared library object,
    // so the engine's lock is held for it.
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
    // The faces have to be closed first: FT_Done_FreeType destroys those still open, and Handles
    // would then close them again.
    m_library->byLogfont.clear();
    m_library->realizations.clear();
    if (m_library->freetype != nullptr) FT_Done_FreeType(m_library->freetype);
}

FontMatch FontEngine::Match(const LOGFONTW& logfont) {
    const FontRequest request = RequestOf(logfont);
    const std::string key = request.Key();
    // The request carries family, weight and slant but no height, so one match serves all sizes.
    if (auto it = m_library->matches.find(key); it != m_library->matches.end()) return it->second;

    FontMatch result;
    // The first round asks for the wanted family, the second for kFallbackFamily. The second runs
    // only when the first gave no file.
    for (int attempt = 0; attempt < 2 && result.file.empty(); ++attempt) {
        const std::string wanted = attempt == 0 ? request.family : std::string(kFallbackFamily);
        FcPattern* pattern = RequestPattern(wanted, request.weight, request.italic);
        FcResult status = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &status);
        FcPatternDestroy(pattern);
        if (match == nullptr) continue;
        // fontconfig always finds something; a face name that is not
        // installed falls back to the one family we know is there.
        if (attempt == 1 || HasFamily(match, wanted)) result = MatchOf(match, request.weight, request.italic);
        FcPatternDestroy(match);
    }
    // A failed match is stored too, with an empty file name, so fontconfig is not searched again
    // for it.
    m_library->matches.emplace(key, result);
    return result;
}

std::shared_ptr<const FallbackFonts> FontEngine::Fallbacks(const FontRequest& request) {
    const std::string key = request.Key();
    if (auto it = m_library->fallbacks.find(key); it != m_library->fallbacks.end()) return it->second;

    // Shared, because realizations hold on to the list after the cache below has been emptied.
    auto fonts = std::make_shared<FallbackFonts>();
    FcPattern* pattern = RequestPattern(request.family, request.weight, request.italic);
    FcResult status = FcResultNoMatch;
    // Trimmed: a font that adds no character to those before it is left out.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &status);
    for (int i = 0; sorted != nullptr && i < sorted->nfont && fonts->size() < kMaxFallbackFonts; ++i) {
        FcPattern* candidate = sorted->fonts[i];
        FcBool scalable = FcFalse;
        FcCharSet* charset = nullptr;
        // The pattern's wish for outlines influences the order but does not exclude bitmap fonts,
        // so they are left out here.
        if (FcPatternGetBool(candidate, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable != FcTrue) continue;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        // Merges the request with the candidate and applies the font rules; MatchOf reads the
        // emboldening and slant that result.
        FcPattern* prepared = FcFontRenderPrepare(nullptr, pattern, candidate);
        if (prepared == nullptr) continue;
        FallbackFont font{MatchOf(prepared, request.weight, request.italic), {}};
        FcPatternDestroy(prepared);
        if (font.match.file.empty()) continue;
        // The character set belongs to the sorted set, so it is copied before that is destroyed
        // below.
        font.pages = PagesOf(charset);
        fonts->push_back(std::move(font));
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    if (m_library->fallbacks.size() >= kMaxLogfontEntries) m_library->fallbacks.clear();
    m_library->fallbacks.emplace(key, fonts);
    return fonts;
}

std::shared_ptr<FontRealization> FontEngine::Realize(const FontObject& font, double scaleX, double scaleY) {
    const bool scaled = scaleX != 1.0 || scaleY != 1.0;
    // Scaled and unscaled drawing have a slot each, so switching between the two does not push
    // either out.
    FontObject::CachedRealization& slot = font.RealizationSlot(scaled);
    // The slot remembers one pair of scales. A null realization does not count as remembered, so a
    // failure is tried again.
    if (slot.realization && slot.scaleX == scaleX && slot.scaleY == scaleY) return slot.realization;
    slot.realization = Realize(font.Logfont(), scaleX, scaleY);
    slot.scaleX = scaleX;
    slot.scaleY = scaleY;
    return slot.realization;
}

std::shared_ptr<FontRealization> FontEngine::Realize(const LOGFONTW& lf, double scaleX, double scaleY) {
    const bool monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;
    std::string logfontKey = Utf8FromWide(lf.lfFaceName, LF_FACESIZE);
    // Holds just the fields that influence the result. std::to_string writes six decimals, so
    // scales that differ by less share an entry.
    logfontKey += '\n' + std::to_string(lf.lfHeight) + ',' + std::to_string(RequestedWeight(lf)) + ',' +
                  std::to_string(lf.lfItalic != 0) + ',' + std::to_string(monochrome) + ',' +
                  std::to_string(scaleX) + ',' + std::to_string(scaleY);
    if (auto it = m_library->byLogfont.find(logfontKey); it != m_library->byLogfont.end()) return it->second;

    const FontMatch match = Match(lf);
    // Callers have to expect null: there may be no usable font file, or the file may not open.
    if (match.file.empty()) return nullptr;
    const std::string faceKey = match.file + '#' + std::to_string(match.faceIndex);

    const FaceInfo* face = FaceInfoOf(m_library->freetype, m_library->faceInfos, match);
    if (face == nullptr) return nullptr;

    // The size for a height of 0, taken from the default GUI font, or 12 pixels where that has no
    // negative height.
    double em = DefaultGuiFontLogfont().lfHeight < 0 ? -DefaultGuiFontLogfont().lfHeight : 12.0;
    // A negative height gives the em size directly, a positive one the height of the cell. For 20
    // with 2048 units per em and 2400 for ascent plus descent, the em is 20 * 2048 / 2400, about
    // 17.07 pixels.
    if (lf.lfHeight < 0) em = -static_cast<double>(lf.lfHeight);
    if (lf.lfHeight > 0)
        em = static_cast<double>(lf.lfHeight) * face->unitsPerEm / std::max(1, face->winAscent + face->winDescent);
    // 1/64 pixel, as FreeType takes sizes; between one pixel and a size no
    // screen needs, so absurd heights cannot make absurd glyph bitmaps.
    const long emX = std::clamp(std::lround(em * scaleX * 64.0), 64L, kMaxEmPixels * 64L);
    const long emY = std::clamp(std::lround(em * scaleY * 64.0), 64L, kMaxEmPixels * 64L);

    // Built from the outcome of the match, so two names that resolve to the same face and size
    // share one realization.
    const std::string realizationKey = faceKey + '@' + std::to_string(emX) + 'x' + std::to_string(emY) +
                                       (monochrome ? "m" : "g") + (match.syntheticBold ? "b" : "") +
                                       (match.syntheticItalic ? "i" : "");
    if (auto it = m_library->realizations.find(realizationKey); it != m_library->realizations.end()) {
        // The realization exists already under another request; this one gets its own short way to
        // it.
        if (m_library->byLogfont.size() >= kMaxLogfontEntries) m_library->byLogfont.clear();
        m_library->byLogfont.emplace(logfontKey, it->second);
        return it->second;
    }

    std::shared_ptr<FontRealization> realization = RealizeFace(match, emX, emY, monochrome);
    if (!realization) return nullptr;
    // The fallbacks follow the face found, whatever name asked for it: the
    // realization is shared by every name that resolves to this face.
    realization->m_request = FontRequest{match.family, RequestedWeight(lf), lf.lfItalic != 0};
    if (m_library->realizations.size() >= kMaxRealizations) {
        m_library->realizations.clear();
        // byLogfont holds references as well. Left filled, it would keep the dropped realizations
        // alive and go on handing them out beyond the limit.
        m_library->byLogfont.clear();
    }
    if (m_library->byLogfont.size() >= kMaxLogfontEntries) m_library->byLogfont.clear();
    m_library->realizations.emplace(realizationKey, realization);
    m_library->byLogfont.emplace(logfontKey, realization);
    return realization;
}

std::unique_ptr<FontRealization> FontEngine::RealizeFace(const FontMatch& match, long emX, long emY,
                                                         bool monochrome) {
    // Serves fallback faces as well, which come with their match already made and take the size of
    // the realization they help out. The sizes are in 1/64 pixel.
    const FaceInfo* info = FaceInfoOf(m_library->freetype, m_library->faceInfos, match);
    if (info == nullptr) return nullptr;
    const FaceInfo& face = *info;
    std::unique_ptr<FontRealization> realization(new FontRealization());
    realization->m_match = match;
    realization->m_monochrome = monochrome;
    realization->m_emX = emX;
    realization->m_emY = emY;
    realization->m_handles = std::make_unique<FontRealization::Handles>();
    FontRealization::Handles& handles = *realization->m_handles;
    // On an early return the Handles destructor runs with the members set so far, which is why it
    // tests each for null.
    if (FT_New_Face(m_library->freetype, match.file.c_str(), match.faceIndex, &handles.face) != 0)
        return nullptr;
    // At 72 dots per inch a point is a pixel, so the sizes count as 1/64 pixel.
    FT_Set_Char_Size(handles.face, emX, emY, 72, 72);
    // Bitmaps embedded in the font are passed over: the synthetic styles work on outlines.
    handles.loadFlags = FT_LOAD_NO_BITMAP | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT);
    handles.renderMode = monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    handles.hbFont = hb_ft_font_create_referenced(handles.face);
    hb_ft_font_set_load_flags(handles.hbFont, handles.loadFlags);
    handles.buffer = hb_buffer_create();
    // Pixels per font unit. At 16 pixels and 2048 units it is 0.0078125: an ascent of 1901 becomes
    // 15, a descent of 483 becomes 4, the height is 19 and the internal leading 3.
    const double sx = emX / 64.0 / face.unitsPerEm;
    const double sy = emY / 64.0 / face.unitsPerEm;
    FontMetrics& m = realization->m_metrics;
    m.ascent = RoundPixels(face.winAscent * sy);
    m.descent = RoundPixels(face.winDescent * sy);
    // Adds the rounded parts instead of rounding the sum, so that ascent and descent always make
    // up the height exactly.
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - RoundPixels(emY / 64.0));
    // Windows' external leading: the line gap that the win metrics do not
    // already cover.
    const int coveredGap = (face.winAscent + face.winDescent) - (face.hheaAscent + face.hheaDescent);
    // With a line gap of 200, win metrics of 2500 in total and hhea metrics of 2400, 100 units are
    // covered and 100 remain, which at 0.0078125 is 1 pixel.
    m.externalLeading = std::max(0, RoundPixels((face.lineGap - coveredGap) * sy));
    m.aveCharWidth = std::max(1, RoundPixels(face.avgCharWidth * sx));
    // Windows reports the widest character as the width of the face's glyph
    // box, not its widest advance.
    m.maxCharWidth = std::max(1, RoundPixels(face.glyphBoxWidth * sx));
    m.underlineThickness = std::max(1, RoundPixels(face.underlineThickness * sy));
    // FreeType gives the middle of the line, negative below the baseline; half the thickness is
    // taken off to get its top. A position of -200 at 0.0078125 with 1 pixel of thickness gives
    // 1.06, so 1.
    m.underlineOffset = std::max(1, RoundPixels(-face.underlinePosition * sy - m.underlineThickness / 2.0));
    m.strikeoutThickness = std::max(1, RoundPixels(face.strikeoutSize * sy));
    m.strikeoutOffset = std::max(1, RoundPixels(face.strikeoutPosition * sy));
    m.fixedPitch = face.fixedPitch;
    if (match.syntheticBold) {
        // As FT_GlyphSlot_Embolden widens each glyph, rounded to pixels so
        // that hinted positions stay whole.
        const long strength = FT_MulFix(face.unitsPerEm, handles.face->size->metrics.y_scale) / 24;
        // Rounds to whole pixels of 64 units, at least one. At 16 pixels the strength is 1024 / 24
        // = 42 and becomes 64; at 48 pixels it is 128 and stays 128, two pixels.
        realization->m_boldAdvance = static_cast<int32_t>(std::max(64L, (strength + 32) & ~63L));
        // Emboldened glyphs are wider by this much, and ShapeRun adds the same amount to their
        // advances.
        m.aveCharWidth += realization->m_boldAdvance / 64;
        m.maxCharWidth += realization->m_boldAdvance / 64;
    }

    return realization;
}

void FontRealization::Shape(const wchar_t* text, size_t length, std::vector<ShapedGlyph>& glyphs) {
    // An empty text has nothing worth keeping, and a long one would fill the cache with little
    // chance of being asked for again.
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
    // Tested before the new entry is added, so the total may pass the limit by one entry until the
    // next text that is not cached.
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
    // Most texts are in this face alone: one run, and nothing more to find.
    size_t missing = 0;
    while (missing < length && FT_Get_Char_Index(m_handles->face, static_cast<FT_ULong>(text[missing])) != 0)
        ++missing;
    // Glyph index 0 means the face lacks the character. The loop stops at the first such one, and
    // fallbacks are looked for from there on.
    if (missing == length) {
        ShapeRun(text, length, 0, 0, glyphs);
        return;
    }
    // Runs of characters that come from one face each.
    std::vector<uint16_t> fonts(length, 0);
    for (size_t i = missing; i < length; ++i) {
        const char32_t c = static_cast<char32_t>(text[i]);
        // A mark takes the font of the character before it, even where this face has the mark. The
        // test for i > 0 covers a text that begins with one.
        fonts[i] = i > 0 && JoinsThePrevious(c) ? fonts[i - 1] : FontFor(c);
    }
    for (size_t start = 0; start < length;) {
        size_t end = start + 1;
        while (end < length && fonts[end] == fonts[start]) ++end;
        // The start is passed as cluster base, so clusters count from the beginning of the whole
        // text. If the middle one of three characters comes from font 2, the fonts are 0, 2, 0 and
        // three runs are shaped.
        FaceOf(fonts[start]).ShapeRun(text + start, end - start, static_cast<uint32_t>(start), fonts[start], glyphs);
        start = end;
    }
}

void FontRealization::ShapeRun(const wchar_t* text, size_t length, uint32_t clusterBase, uint16_t font,
                               std::vector<ShapedGlyph>& glyphs) {
    hb_buffer_t* buffer = m_handles->buffer;
    // The buffer is reused for each run of this face, so the previous run's content has to go
    // first.
    hb_buffer_clear_contents(buffer);
    // Keeps a separate cluster for each character where it can, marks included, instead of merging
    // a mark into its base.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text), static_cast<int>(length), 0,
                        static_cast<int>(length));
    // Sets script and direction from the characters, so it has to follow the adding of the text
    // and precede the shaping.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_handles->hbFont, buffer, PlainTextFeatures().data(), static_cast<unsigned int>(PlainTextFeatures().size()));
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const size_t first = glyphs.size();
    // Appends, since ShapeUncached collects several runs in one list.
    glyphs.resize(first + count);
    for (unsigned int i = 0; i < count; ++i) {
        ShapedGlyph& g = glyphs[first + i];
        // After shaping, codepoint holds the glyph's index in the face and no longer the
        // character.
        g.glyph = infos[i].codepoint;
        g.font = font;
        g.cluster = clusterBase + infos[i].cluster;
        // Glyphs without an advance, such as combining marks, stay at 0; widening them would push
        // the next character away from its base.
        g.xAdvance = positions[i].x_advance + (positions[i].x_advance != 0 ? m_boldAdvance : 0);
        g.xOffset = positions[i].x_offset;
        g.yOffset = positions[i].y_offset;
    }
}

uint16_t FontRealization::FontFor(char32_t c) {
    if (FT_Get_Char_Index(m_handles->face, static_cast<FT_ULong>(c)) != 0) return 0;
    if (const auto it = m_fontForChar.find(c); it != m_fontForChar.end()) return it->second;
    if (!m_fallbackFonts) {
        // Fetched at the first character this face lacks, since sorting all fonts is costly and
        // many texts never need it.
        m_fallbackFonts = FontEngine::Instance().Fallbacks(m_request);
        // One place for each fallback font, empty until FallbackFace opens it.
        m_fallbackFaces.resize(m_fallbackFonts->size());
    }
    // The first font of the sorted set that has the character; none: this
    // face's own missing-glyph box.
    uint16_t font = 0;
    for (size_t i = 0; i < m_fallbackFonts->size(); ++i) {
        const FallbackFont& candidate = (*m_fallbackFonts)[i];
        if (!candidate.Has(c)) continue;
        if (candidate.match.file == m_match.file && candidate.match.faceIndex == m_match.faceIndex) break;
        // A font whose file does not open is passed over for the next one that has the character.
        if (FallbackFace(i) == nullptr) continue;
        font = static_cast<uint16_t>(i + 1);
        break;
    }
    if (m_fontForChar.size() >= kMaxFontForCharEntries) m_fontForChar.clear();
    // The answer 0 is kept as well, so a character found nowhere does not start the search anew
    // each time.
    m_fontForChar.emplace(c, font);
    return font;
}

FontRealization* FontRealization::FallbackFace(size_t index) {
    std::unique_ptr<FontRealization>& face = m_fallbackFaces[index];
    // Opened with this realization's size and rendering mode, so that fallback glyphs match their
    // neighbours. When opening fails the place stays null.
    if (!face) face = FontEngine::Instance().RealizeFace((*m_fallbackFonts)[index].match, m_emX, m_emY, m_monochrome);
    return face.get();
}

FontRealization& FontRealization::FaceOf(uint16_t font) {
    // FontFor opened the face before it gave out the number. A number without an open face leads
    // back to this one.
    if (font == 0 || font > m_fallbackFaces.size() || !m_fallbackFaces[font - 1]) return *this;
    return *m_fallbackFaces[font - 1];
}

const GlyphBitmap& FontRealization::Glyph(const ShapedGlyph& glyph) {
    // The index means something only in the face that shaped the glyph, so that face renders it.
    return FaceOf(glyph.font).FaceGlyph(glyph.glyph);
}

const GlyphBitmap& FontRealization::FaceGlyph(uint32_t glyph) {
    if (auto it = m_glyphs.find(glyph); it != m_glyphs.end()) return it->second;
    if (m_glyphBytes > kMaxGlyphBytesPerRealization) {
        // Ends the life of bitmaps handed out earlier, so a reference from Glyph should not be
        // kept across the request for another glyph.
        m_glyphs.clear();
        m_glyphBytes = 0;
    }
    // The entry is made before loading, so a glyph that cannot be loaded or rendered stays in the
    // cache and is not tried again.
    GlyphBitmap& out = m_glyphs[glyph];
    FT_Face face = m_handles->face;
    if (FT_Load_Glyph(face, glyph, m_handles->loadFlags) != 0) return out;
    // Both styles reshape the outline, so they have to come before the rendering.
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
        // The pitch may exceed the width through padding and may be negative, so the offset is
        // worked out as a signed number.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* dest = out.coverage.data() + static_cast<size_t>(y) * out.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels to a byte, the leftmost in the highest bit: pixel 10 is in byte 1,
            // shifted down by 5.
            for (int x = 0; x < out.width; ++x) dest[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
            std::memcpy(dest, row, static_cast<size_t>(out.width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Stretches fewer grey levels to 0..255: with 5 levels, a value of 2 becomes 2 * 255 /
            // 4 = 127.
            for (int x = 0; x < out.width; ++x)
                dest[x] = static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
        }
    }
    m_glyphBytes += out.coverage.size() + sizeof(GlyphBitmap);
    return out;
}

}  // namespace winapi::internal
