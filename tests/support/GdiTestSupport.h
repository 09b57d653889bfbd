// Pixel-test helpers for the GDI tests: a DIB section selected into a memory
// DC, so drawing can be checked without any window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace gditest {

// Builds bitmaps whose bits the tests read and write directly, and answers questions about the
// pixels, such as where something was drawn or how many match. DibPixel and DibCanvas::SetPixel
// rely on one layout: uncompressed rows padded to four bytes, bottom row first unless the height
// is negative. DibCanvas and SelectedFont each select their object into a DC when constructed and
// put the previous one back when destroyed, so a font selected into a canvas's DC must go before
// the canvas does.
inline BITMAPINFO MakeDibInfo(int width, int height, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    // At 16 bits BI_RGB means five bits a channel, which is what the shifts in DibPixel and
    // SetPixel assume.
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 is 4
// words, so 16 bytes.
inline int StrideOf(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// Reads pixel (x, y) (y counted from the top of the picture) of DIB bits.
inline COLORREF DibPixel(const uint8_t* bits, int width, int height, int bitCount, int x, int y) {
    const bool topDown = height < 0;
    const int rows = topDown ? -height : height;
    // With a height of 3 the top line, y = 0, is row 2 in memory; with -3 it is row 0.
    const int row = topDown ? y : rows - 1 - y;
    const uint8_t* p = bits + static_cast<size_t>(row) * StrideOf(width, bitCount) + x * (bitCount / 8);
    if (bitCount == 16) {
        const int v = p[0] | (p[1] << 8);
        // Copies the top bits into the low ones so the full range is reached: 31 becomes 255 and
        // 16 becomes 132.
        auto expand = [](int c) { return (c << 3) | (c >> 2); };
        return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
    }
    // Serves 24 and 32 bits alike: bytes lie as blue, green, red, and a fourth byte is ignored.
    return RGB(p[2], p[1], p[0]);
}

// A DIB section of width x height pixels selected into its own memory DC.
class DibCanvas {
public:
    explicit DibCanvas(int width, int height, int bits = 32, bool topDown = true,
                       COLORREF fill = RGB(255, 255, 255))
        : m_width(width), m_height(height), m_bitCount(bits), m_topDown(topDown) {
        m_dc = CreateCompatibleDC(nullptr);
        const BITMAPINFO info = MakeDibInfo(width, topDown ? -height : height, bits);
        void* pixels = nullptr;
        // The pixel memory belongs to the bitmap, so m_bits is valid only until the bitmap is
        // deleted.
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        m_bits = static_cast<uint8_t*>(pixels);
        m_previous = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~DibCanvas() {
        // The bitmap has to leave the DC first, since GDI does not delete one properly while it is
        // selected.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would release the same handles a second time.
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    uint8_t* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return StrideOf(m_width, m_bitCount); }

    COLORREF Pixel(int x, int y) const {
        return DibPixel(m_bits, m_width, m_topDown ? -m_height : m_height, m_bitCount, x, y);
    }
    void SetPixel(int x, int y, COLORREF c) const {
        const int row = m_topDown ? y : m_height - 1 - y;
        uint8_t* p = m_bits + static_cast<size_t>(row) * Stride() + x * (m_bitCount / 8);
        if (m_bitCount == 16) {
            // The low three bits of each channel are lost, so a red of 200 is stored as 25 and
            // Pixel reads it back as 206.
            const int v = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
            return;
        }
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    }
    void Fill(COLORREF c) const {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) SetPixel(x, y, c);
    }

    // Bounding box of the pixels that differ from `background`; empty when
    // nothing was drawn.
    RECT InkBounds(COLORREF background = RGB(255, 255, 255)) const {
        // Starts inside out so the first differing pixel sets all four edges. Right and bottom are
        // exclusive: a lone pixel at (3, 2) gives (3, 2, 4, 3).
        RECT r{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                // The match is exact, so on a 16-bit canvas the background must be a colour that
                // Pixel can return, as white is.
                if (Pixel(x, y) == background) continue;
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
        }
        if (r.right <= r.left) return RECT{0, 0, 0, 0};
        return r;
    }
    int CountPixels(const std::function<bool(COLORREF)>& predicate) const {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) n += predicate(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    // Pixel (x, y) lands at index y * width + x whichever way the rows are stored, so canvases of
    // both orientations compare directly.
    std::vector<COLORREF> Snapshot() const {
        std::vector<COLORREF> all;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) all.push_back(Pixel(x, y));
        return all;
    }

private:
    int m_width;
    int m_height;
    int m_bitCount;
    bool m_topDown;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    uint8_t* m_bits = nullptr;
};

// A font selected into a DC for the lifetime of the object.
class SelectedFont {
public:
    SelectedFont(HDC dc, const wchar_t* face, LONG height, LONG weight = FW_NORMAL,
                 BYTE quality = DEFAULT_QUALITY, BYTE italic = 0, BYTE underline = 0, BYTE strikeOut = 0)
        : m_dc(dc) {
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfQuality = quality;
        lf.lfItalic = italic;
        lf.lfUnderline = underline;
        lf.lfStrikeOut = strikeOut;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Copies at most 31 characters; the zeroed structure supplies the terminator when a longer
        // name is cut.
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        m_font = CreateFontIndirectW(&lf);
        m_previous = SelectObject(dc, m_font);
    }
    ~SelectedFont() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    HFONT Font() const { return m_font; }

private:
    HDC m_dc;
    HFONT m_font = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// Four 32-bit values of up to 11 characters and 8 of punctuation make 52, so the 64-character
// buffer holds any rectangle.
inline std::string RectText(const RECT& r) {
    char text[64];
    // LONG is long on Windows and a 32-bit int on our layer.
    std::snprintf(text, sizeof(text), "(%ld, %ld, %ld, %ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

}  // namespace gditest
