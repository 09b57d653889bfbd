#include "platform/CPictraTools.h"

#include <afxwin.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// A LOGFONTW as a cache key: the face name is compared up to its terminator
// only, so garbage after it does not make a new font.
struct FontKey {
    LOGFONTW font;

    explicit FontKey(const LOGFONTW& source) {
        std::memset(&font, 0, sizeof(font));
        font.lfHeight = source.lfHeight;
        font.lfWidth = source.lfWidth;
        font.lfEscapement = source.lfEscapement;
        font.lfOrientation = source.lfOrientation;
        font.lfWeight = source.lfWeight;
        font.lfItalic = source.lfItalic;
        font.lfUnderline = source.lfUnderline;
        font.lfStrikeOut = source.lfStrikeOut;
        font.lfCharSet = source.lfCharSet;
        font.lfOutPrecision = source.lfOutPrecision;
        font.lfClipPrecision = source.lfClipPrecision;
        font.lfQuality = source.lfQuality;
        font.lfPitchAndFamily = source.lfPitchAndFamily;
        for (int i = 0; i < LF_FACESIZE - 1 && source.lfFaceName[i] != 0; ++i)
            font.lfFaceName[i] = source.lfFaceName[i];
    }
    std::string_view Bytes() const { return {reinterpret_cast<const char*>(&font), sizeof(font)}; }
    bool operator==(const FontKey& other) const { return Bytes() == other.Bytes(); }
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& key) const { return std::hash<std::string_view>{}(key.Bytes()); }
};

// Fonts made for the descriptions drawn so far, shared by all threads (a
// font handle may be selected on any thread). Items use a handful of fonts,
// so the cache is never trimmed: a font still selected into another thread's
// DC must not be deleted under it.
class FontCache {
public:
    HFONT Get(const LOGFONTW& description) {
        const FontKey key(description);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_fonts.find(key);
        if (found != m_fonts.end()) return found->second;
        HFONT font = ::CreateFontIndirectW(&key.font);
        if (font != nullptr) m_fonts.emplace(key, font);
        return font;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<FontKey, HFONT, FontKeyHash> m_fonts;
};

FontCache& TheFontCache() {
    // Never destroyed: at exit the GDI object table may already be gone, and
    // the fonts live as long as the process anyway.
    static FontCache* cache = new FontCache;
    return *cache;
}

bool IsEmptyRect(const CRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// Formats that would make DrawTextW write into the caller's const string.
UINT SafeFormat(UINT format) {
#ifdef DT_MODIFYSTRING
    format &= ~static_cast<UINT>(DT_MODIFYSTRING);
#endif
    return format;
}

}  // namespace

HFONT CPictraTools::GetFont(const LOGFONTW* font) {
    if (font == nullptr) return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return TheFontCache().Get(*font);
}

int CPictraTools::DrawTextW(CDC* pDC, const CString& text, const CRect& rect, const LOGFONTW* font,
                            COLORREF colour, UINT format, const CRect* clip) {
    if (pDC == nullptr) return 0;
    HDC hdc = pDC->GetSafeHdc();
    if (hdc == nullptr) return 0;
    const bool clipped = clip != nullptr && (format & DT_CALCRECT) == 0;
    if (clipped && IsEmptyRect(*clip)) return 0;

    // The clip region is the one piece of DC state without a cheap "previous
    // value" call, so only a clipped draw pays for SaveDC/RestoreDC; the
    // restore then takes back the font, colour and mode too.
    const int savedState = clipped ? ::SaveDC(hdc) : 0;
    if (clipped && savedState == 0) return 0;
    if (clipped) ::IntersectClipRect(hdc, clip->left, clip->top, clip->right, clip->bottom);

    HGDIOBJ previousFont = nullptr;
    HFONT drawFont = GetFont(font);
    if (drawFont != nullptr) previousFont = ::SelectObject(hdc, drawFont);
    // The top byte of a COLORREF selects palette modes in GDI; items mean RGB.
    const COLORREF previousColour = ::SetTextColor(hdc, colour & 0x00FFFFFFu);
    const int previousMode = ::SetBkMode(hdc, TRANSPARENT);

    RECT area = rect;
    const int result =
        ::DrawTextW(hdc, static_cast<LPCWSTR>(text), text.GetLength(), &area, SafeFormat(format));

    if (clipped) {
        ::RestoreDC(hdc, savedState);
        return result;
    }
    ::SetBkMode(hdc, previousMode);
    ::SetTextColor(hdc, previousColour);
    if (previousFont != nullptr) ::SelectObject(hdc, previousFont);
    return result;
}
