// Helpers for the pixel tests of the graphics library: reading pixels of any
// depth back as COLORREF values and drawing small bitmaps as text pictures,
// so that an expectation reads like the picture it describes.
#pragma once

#include "platform/CRDib.h"
#include "platform/CRDibTools.h"

#include <map>
#include <string>
#include <vector>

namespace pictra_test {

// The pixel as a COLORREF (0x00BBGGRR); 16-bit pixels widened to 8 bits per
// channel. 0xFFFFFFFF outside the bitmap.
inline COLORREF PixelAt(const CRDib& dib, int x, int y) {
    switch (dib.GetBitsPixel()) {
        case 16: {
            const WORD* pixel = dib.GetpPixel16(x, y);
            if (pixel == nullptr) return 0xFFFFFFFFu;
            const auto widen = [](int value) { return (value << 3) | (value >> 2); };
            return RGB(widen((*pixel >> 10) & 0x1F), widen((*pixel >> 5) & 0x1F), widen(*pixel & 0x1F));
        }
        case 24: {
            const BYTE* pixel = dib.GetpPixel24(x, y);
            if (pixel == nullptr) return 0xFFFFFFFFu;
            return RGB(pixel[2], pixel[1], pixel[0]);
        }
        case 32: {
            const BYTE* pixel = reinterpret_cast<const BYTE*>(dib.GetpPixel32(x, y));
            if (pixel == nullptr) return 0xFFFFFFFFu;
            return RGB(pixel[2], pixel[1], pixel[0]);
        }
        default:
            return 0xFFFFFFFFu;
    }
}

// A bitmap of the size and depth, filled with one colour.
inline bool MakeFilled(CRDib& dib, int width, int height, int bitsPixel, COLORREF background) {
    if (!dib.Create(CSize(width, height), bitsPixel)) return false;
    CRDibTools::DrawBoxFill(&dib, CRect(0, 0, width, height), background, 1.0f, CRect(0, 0, width, height));
    return true;
}

// One string per row, a character per pixel from the legend; '?' for a
// colour the legend does not name.
inline std::vector<std::string> Picture(const CRDib& dib, const std::map<COLORREF, char>& legend) {
    std::vector<std::string> rows;
    const CSize size = dib.GetSize();
    for (int y = 0; y < size.cy; ++y) {
        std::string row;
        for (int x = 0; x < size.cx; ++x) {
            const auto found = legend.find(PixelAt(dib, x, y));
            row += found == legend.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// The bytes after the last pixel of every row (the row padding).
inline std::vector<BYTE> PaddingBytes(const CRDib& dib) {
    std::vector<BYTE> bytes;
    const int used = dib.GetSize().cx * dib.GetBitsPixel() / 8;
    for (int y = 0; y < dib.GetSize().cy; ++y) {
        const BYTE* line = dib.GetpLine(y);
        for (int i = used; i < dib.GetLineBytes(); ++i) bytes.push_back(line[i]);
    }
    return bytes;
}

inline void FillPadding(CRDib& dib, BYTE value) {
    const int used = dib.GetSize().cx * dib.GetBitsPixel() / 8;
    for (int y = 0; y < dib.GetSize().cy; ++y) {
        BYTE* line = dib.GetpLine(y);
        for (int i = used; i < dib.GetLineBytes(); ++i) line[i] = value;
    }
}

}  // namespace pictra_test
