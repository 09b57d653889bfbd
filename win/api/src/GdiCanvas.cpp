/*
 * Converts pixels between the storage formats of a canvas or source image and one working form,
 * 0x00RRGGBB, and does the rectangle arithmetic that clipping is built on. ReadSourceRow and
 * StoreRow hold the format knowledge; the single-pixel helpers go through them, while fills and
 * coverage blends have direct paths for 32 and 24 bits and fall back to them otherwise. Reading
 * covers 1, 4, 8, 16, 24 and 32 bits, writing only 16, 24 and 32. The pixel functions do not clip,
 * so callers must first cut their areas to the canvas, usually with the clip list functions at the
 * end.
 */
#include "internal/GdiCanvas.h"

#include <algorithm>
#include <cstring>

namespace winapi::internal {

namespace {

// An index beyond the colour table reads as black instead of running past the table.
uint32_t PaletteRgb(const SourceImage& image, unsigned index) {
    if (index >= static_cast<unsigned>(image.colorCount)) return 0;
    const RGBQUAD& q = image.colors[index];
    return (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

// 5-5-5 to 8-8-8 by replicating the high bits, so that 31 becomes 255.
uint32_t RgbFrom555(uint16_t v) {
    // The top bit of the 16 is ignored. A channel of 16 becomes 128 | 4 = 132.
    const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

// Keeps the top five bits of each channel, which undoes RgbFrom555 exactly: 132 >> 3 is 16 again.
uint16_t Rgb555From(uint32_t rgb) {
    return static_cast<uint16_t>((((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31));
}

// dst + (src - dst) * alpha / 255 for all three channels at once: red and
// blue share one multiplication, green takes another. Alpha is stretched to
// 0..256 so that 255 gives the source exactly.
inline uint32_t BlendRgb(uint32_t dst, uint32_t src, uint32_t alpha) {
    // Adds one from 128 upwards: 127 stays 127, 128 becomes 129 and 255 becomes 256, which leaves
    // a weight of 0 for dst.
    const uint32_t a = alpha + (alpha >> 7);
    const uint32_t ia = 256 - a;
    // The weights add up to 256, so a channel sum is at most 255 * 256 and fits in 16 bits; red
    // and blue cannot run into each other. The mask removes the fraction bits of red. For 255 over
    // 0 at alpha 128, 255 * 129 >> 8 gives 128.
    const uint32_t rb = (((src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia) >> 8) & 0x00FF00FFu;
    const uint32_t g = (((src & 0x0000FF00u) * a + (dst & 0x0000FF00u) * ia) >> 8) & 0x0000FF00u;
    return rb | g;
}

}  // namespace

SourceImage SourceOf(const Canvas& canvas) {
    SourceImage image;
    image.origin = canvas.origin;
    image.stride = canvas.stride;
    image.width = canvas.width;
    image.height = canvas.height;
    image.bitsPerPixel = canvas.bitsPerPixel;
    return image;
}

// Row y and columns x to x + count - 1 must lie inside the image, and out must have room for count
// values; nothing is checked here.
void ReadSourceRow(const SourceImage& image, int y, int x, int count, uint32_t* out) {
    const uint8_t* row = image.Row(y);
    switch (image.bitsPerPixel) {
        case 32: {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            for (int i = 0; i < count; ++i, p += 4) {
                uint32_t v;
                // Copying bytes puts no alignment demand on the source row; the mask then drops
                // the unused top byte.
                std::memcpy(&v, p, 4);
                out[i] = v & 0x00FFFFFFu;
            }
            return;
        }
        case 24: {
            const uint8_t* p = row + static_cast<size_t>(x) * 3;
            for (int i = 0; i < count; ++i, p += 3)
                out[i] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            return;
        }
        case 16: {
            const uint8_t* p = row + static_cast<size_t>(x) * 2;
            for (int i = 0; i < count; ++i, p += 2)
                out[i] = RgbFrom555(static_cast<uint16_t>(p[0] | (p[1] << 8)));
            return;
        }
        case 8:
            for (int i = 0; i < count; ++i) out[i] = PaletteRgb(image, row[x + i]);
            return;
        case 4:
            for (int i = 0; i < count; ++i) {
                const int c = x + i;
                const uint8_t byte = row[c / 2];
                // The high half of a byte is the left pixel: column 3 is the low half of byte 1.
                out[i] = PaletteRgb(image, (c & 1) ? (byte & 15) : (byte >> 4));
            }
            return;
        case 1:
            for (int i = 0; i < count; ++i) {
                const int c = x + i;
                // The highest bit is the leftmost pixel: column 10 is byte 1 shifted right by 5.
                out[i] = PaletteRgb(image, (row[c / 8] >> (7 - c % 8)) & 1);
            }
            return;
        default:
            // An unknown depth reads as black, so out is filled on every path.
            std::fill_n(out, count, 0u);
    }
}

uint32_t LoadPixel(const Canvas& canvas, int x, int y) {
    uint32_t rgb = 0;
    ReadSourceRow(SourceOf(canvas), y, x, 1, &rgb);
    return rgb;
}

void StorePixel(const Canvas& canvas, int x, int y, uint32_t rgb) {
    StoreRow(canvas, x, y, &rgb, 1);
}

// Takes the same unclipped coordinates as ReadSourceRow, with x before y.
void StoreRow(const Canvas& canvas, int x, int y, const uint32_t* rgb, int count) {
    uint8_t* row = canvas.Row(y);
    switch (canvas.bitsPerPixel) {
        case 32: {
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            for (int i = 0; i < count; ++i, p += 4) {
                const uint32_t v = rgb[i] & 0x00FFFFFFu;
                std::memcpy(p, &v, 4);
            }
            return;
        }
        case 24: {
            uint8_t* p = row + static_cast<size_t>(x) * 3;
            for (int i = 0; i < count; ++i, p += 3) {
                p[0] = static_cast<uint8_t>(rgb[i]);
                p[1] = static_cast<uint8_t>(rgb[i] >> 8);
                p[2] = static_cast<uint8_t>(rgb[i] >> 16);
            }
            return;
        }
        case 16: {
            uint8_t* p = row + static_cast<size_t>(x) * 2;
            for (int i = 0; i < count; ++i, p += 2) {
                const uint16_t v = Rgb555From(rgb[i]);
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
            }
            return;
        }
        // Depths of 8 bits and less are not written; the canvas stays as it was.
        default:
            return;
    }
}

// An empty rectangle is ignored, but one that reaches outside the canvas is not cut. PatternBlt
// passes pieces from DeviceClipWithin for this reason.
void FillCanvasRect(const Canvas& canvas, const RECT& rect, uint32_t rgb) {
    if (IsRectEmptyOf(rect) || !canvas.IsDrawable()) return;
    const int width = rect.right - rect.left;
    if (canvas.bitsPerPixel == 32) {
        const uint32_t v = rgb & 0x00FFFFFFu;
        for (int y = rect.top; y < rect.bottom; ++y) {
            uint32_t* p = reinterpret_cast<uint32_t*>(canvas.Row(y)) + rect.left;
            std::fill_n(p, width, v);
        }
        return;
    }
    if (canvas.bitsPerPixel == 24) {
        const uint8_t b = static_cast<uint8_t>(rgb), g = static_cast<uint8_t>(rgb >> 8),
                      r = static_cast<uint8_t>(rgb >> 16);
        for (int y = rect.top; y < rect.bottom; ++y) {
            uint8_t* p = canvas.Row(y) + static_cast<size_t>(rect.left) * 3;
            for (int i = 0; i < width; ++i, p += 3) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        }
        return;
    }
    // One prepared row serves every line; StoreRow does the conversion to the canvas format.
    std::vector<uint32_t> span(static_cast<size_t>(width), rgb);
    for (int y = rect.top; y < rect.bottom; ++y) StoreRow(canvas, rect.left, y, span.data(), width);
}

// Applying the same value twice brings the colour back. With 0x00FFFFFF a 16-bit channel of 1
// expands to 8, turns into 247 and is stored as 30, its exact inverse.
void XorCanvasPixel(const Canvas& canvas, int x, int y, uint32_t rgb) {
    StorePixel(canvas, x, y, LoadPixel(canvas, x, y) ^ rgb);
}

// Coverage 0 leaves a pixel alone and 255 stores the colour without blending. The colour should
// come with a clear top byte, since the 32-bit path stores it unmasked.
void BlendCoverageRow(const Canvas& canvas, int x, int y, const uint8_t* coverage, int count, uint32_t rgb) {
    if (canvas.bitsPerPixel == 32) {
        uint32_t* p = reinterpret_cast<uint32_t*>(canvas.Row(y)) + x;
        for (int i = 0; i < count; ++i) {
            const uint32_t a = coverage[i];
            if (a == 0) continue;
            p[i] = a == 255 ? rgb : BlendRgb(p[i] & 0x00FFFFFFu, rgb, a);
        }
        return;
    }
    if (canvas.bitsPerPixel == 24) {
        uint8_t* p = canvas.Row(y) + static_cast<size_t>(x) * 3;
        for (int i = 0; i < count; ++i, p += 3) {
            const uint32_t a = coverage[i];
            if (a == 0) continue;
            const uint32_t dst = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            const uint32_t out = a == 255 ? rgb : BlendRgb(dst, rgb, a);
            p[0] = static_cast<uint8_t>(out);
            p[1] = static_cast<uint8_t>(out >> 8);
            p[2] = static_cast<uint8_t>(out >> 16);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t a = coverage[i];
        if (a == 0) continue;
        // Blending happens at eight bits per channel; a 16-bit canvas loses the low bits only when
        // the result is stored.
        const uint32_t out = a == 255 ? rgb : BlendRgb(LoadPixel(canvas, x + i, y), rgb, a);
        StorePixel(canvas, x + i, y, out);
    }
}

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Right and bottom edges are exclusive, so 0 to 10 and 10 to 20 do not overlap. All empty
    // results become the same zero rectangle.
    if (IsRectEmptyOf(r)) return RECT{0, 0, 0, 0};
    return r;
}

RECT NormalizedRect(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Empty pieces are left out, so an empty list means that nothing is visible.
ClipRects IntersectClip(const ClipRects& clip, const RECT& rect) {
    ClipRects result;
    result.reserve(clip.size());
    for (const RECT& r : clip) {
        const RECT piece = IntersectRects(r, rect);
        if (!IsRectEmptyOf(piece)) result.push_back(piece);
    }
    return result;
}

// Intersects each pair, so two lists of two rectangles can give up to four pieces. If neither list
// overlaps itself, the result does not either, which matters to InvertArea: a pixel inverted twice
// would look unchanged.
ClipRects IntersectClips(const ClipRects& a, const ClipRects& b) {
    ClipRects result;
    for (const RECT& r : a) {
        for (const RECT& s : b) {
            const RECT piece = IntersectRects(r, s);
            if (!IsRectEmptyOf(piece)) result.push_back(piece);
        }
    }
    return result;
}

RECT ClipBounds(const ClipRects& clip) {
    if (clip.empty()) return RECT{0, 0, 0, 0};
    // Starts from a real rectangle; starting from zeros would stretch the bounds to the origin.
    RECT bounds = clip.front();
    for (const RECT& r : clip) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

}  // namespace winapi::internal
