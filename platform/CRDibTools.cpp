#include "platform/CRDibTools.h"

#include "platform/CRThreadSlot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// The row stores are inlined into their loops, where the pieces a row
// takes are worked out once for all its rows.
#if defined(__GNUC__)
#define ITEMS_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define ITEMS_ALWAYS_INLINE inline
#endif

namespace {

BYTE RedOf(COLORREF colour) {
    return static_cast<BYTE>(colour & 0xFF);
}
BYTE GreenOf(COLORREF colour) {
    return static_cast<BYTE>((colour >> 8) & 0xFF);
}
BYTE BlueOf(COLORREF colour) {
    return static_cast<BYTE>((colour >> 16) & 0xFF);
}

int To5Bits(int channel) {
    return (channel * 31 + 127) / 255;
}
int From5Bits(int value) {
    return (value << 3) | (value >> 2);
}

// The colour as a bitmap of the depth stores one pixel of it, its bytes in
// memory order from the lowest (a little-endian machine's word).
ITEMS_ALWAYS_INLINE uint32_t StoredPixel(COLORREF colour, int bitsPixel) {
    static_assert(std::endian::native == std::endian::little);
    if (bitsPixel == 16)
        return static_cast<uint32_t>((To5Bits(RedOf(colour)) << 10) | (To5Bits(GreenOf(colour)) << 5) |
                                     To5Bits(BlueOf(colour)));
    return uint32_t{BlueOf(colour)} | uint32_t{GreenOf(colour)} << 8 | uint32_t{RedOf(colour)} << 16 |
           uint32_t{CRDib::GetAlphaValue(colour)} << 24;
}

// Copies a row of `bytes` bytes in pieces of sixteen, eight, four, two or
// one, the last piece reaching back over bytes already copied: a few stores
// where a copy of variable length would cost a call.
ITEMS_ALWAYS_INLINE void CopyShortRow(BYTE* __restrict to, const BYTE* __restrict from, std::size_t bytes) {
    if (bytes >= 16) {
        std::size_t done = 0;
        for (; done + 16 <= bytes; done += 16) std::memcpy(to + done, from + done, 16);
        if (done < bytes) std::memcpy(to + bytes - 16, from + bytes - 16, 16);
    } else if (bytes >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + bytes - 8, from + bytes - 8, 8);
    } else if (bytes >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + bytes - 4, from + bytes - 4, 4);
    } else if (bytes >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + bytes - 2, from + bytes - 2, 2);
    } else if (bytes == 1) {
        to[0] = from[0];
    }
}

// Both channels lie in 0..255 and the opacity in 0..1, so the mix does too:
// rounding by truncation of mix + 0.5 is exact, and the blend tables' loops
// compile to vector instructions instead of a floor call per entry.
BYTE BlendChannel(int src, int dst, double opacity) {
    const double mixed = src * opacity + dst * (1.0 - opacity);
    return static_cast<BYTE>(static_cast<int>(mixed + 0.5));
}

// The tables of one stored byte value blended at one opacity, made recently
// on this thread. Translucent fills of many small items (a fade of a
// thousand leaves) need a few hundred distinct tables per frame, each far
// dearer to make than the item's pixels are to blend; a direct-mapped set
// of them is looked up instead.
class CBlendTableCache {
public:
    using CTable = std::array<BYTE, 256>;

    const CTable& Get(BYTE src, float opacity) {
        uint32_t bits = 0;
        std::memcpy(&bits, &opacity, sizeof(bits));
        const uint64_t key = (uint64_t(bits) << 8) | src;
        CSlot& slot = m_slots[(bits * 2654435761u ^ src * 40503u) % kSlots];
        if (!slot.filled || slot.key != key) {
            for (int value = 0; value < 256; ++value) slot.table[value] = BlendChannel(src, value, opacity);
            slot.key = key;
            slot.filled = true;
        }
        return slot.table;
    }

    static CBlendTableCache* OfThisThread() {
        static CRThreadLocal<CBlendTableCache> caches;
        return caches.Get();
    }

private:
    static constexpr uint32_t kSlots = 256;
    struct CSlot {
        uint64_t key = 0;
        bool filled = false;
        CTable table;
    };
    std::array<CSlot, kSlots> m_slots;
};

// Each byte through the table of its position in the pixel. The tables are
// read through restrict pointers: without them every store into the bitmap
// (bytes may alias anything) forces the next table read to wait for it.
template <int BytesPixel>
void BlendBytes(BYTE* __restrict pixel, int count, const std::array<std::array<BYTE, 256>, 4>& blend) {
    const BYTE* __restrict table0 = blend[0].data();
    const BYTE* __restrict table1 = blend[1].data();
    const BYTE* __restrict table2 = blend[2].data();
    const BYTE* __restrict table3 = blend[3].data();
    for (int i = 0; i < count; ++i, pixel += BytesPixel) {
        const BYTE b0 = table0[pixel[0]];
        const BYTE b1 = table1[pixel[1]];
        const BYTE b2 = table2[pixel[2]];
        if constexpr (BytesPixel == 4) {
            const BYTE b3 = table3[pixel[3]];
            pixel[3] = b3;
        }
        pixel[0] = b0;
        pixel[1] = b1;
        pixel[2] = b2;
    }
}

}  // namespace

float CRDibTools::ClampOpacity(float opacity) {
    if (!(opacity > 0.0f)) return 0.0f;  // NaN lands here too
    return std::min(opacity, 1.0f);
}

void CRDibTools::DrawBoxFill(CRDib* dib, const CRect& rect, COLORREF colour, float opacity,
                             const CRect& clip) {
    CColorWriter writer(dib, colour, opacity, clip);
    writer.FillRect(rect);
}

void CRDibTools::DrawBoxFillFrame(CRDib* dib, const CRect& rect, COLORREF fill, float fillOpacity, COLORREF frame,
                                  float frameOpacity, const CRect& clip) {
    CColorWriter writer(dib, fill, fillOpacity, clip);
    if (ClampOpacity(frameOpacity) >= 1.0f && writer.FillFramedRect(rect, frame)) return;
    writer.FillRect(rect);
    CColorWriter(dib, frame, frameOpacity, clip).FrameRect(rect);
}

CRDibTools::CColorWriter::CColorWriter(CRDib* dib, COLORREF colour, float opacity, const CRect& clip)
    : m_opacity(ClampOpacity(opacity)), m_colour(colour) {
    if (dib == nullptr || !dib->IsCreated() || m_opacity <= 0.0f) return;
    // The header read once: a writer is made for every small item drawn.
    const BITMAPINFOHEADER& header = dib->GetpBitmapInfo()->bmiHeader;
    const int bitsPixel = header.biBitCount;
    if (bitsPixel != 16 && bitsPixel != 24 && bitsPixel != 32) return;
    const LONG width = header.biWidth;
    const LONG height = std::abs(header.biHeight);
    // The clip cut to the bitmap, kept in registers until stored.
    const LONG clipLeft = std::max<LONG>(clip.left, 0), clipTop = std::max<LONG>(clip.top, 0);
    const LONG clipRight = std::min<LONG>(clip.right, width), clipBottom = std::min<LONG>(clip.bottom, height);
    if (clipLeft >= clipRight || clipTop >= clipBottom) return;
    m_clip.left = clipLeft;
    m_clip.top = clipTop;
    m_clip.right = clipRight;
    m_clip.bottom = clipBottom;

    m_bytesPixel = bitsPixel / 8;
    m_lineBytes = (bitsPixel * width + 31) / 32 * 4;  // CRDib::CalcLineBytes, without its call
    m_height = height;
    // The pixel's bytes in memory order, kept in a register for the pattern.
    const uint32_t pixel = StoredPixel(colour, bitsPixel);
    std::memcpy(m_pixel.data(), &pixel, sizeof pixel);
    PreparePattern(m_pattern, pixel, m_bytesPixel);
    // Windows batches GDI drawing per thread; text drawn through the bitmap's
    // DC must have landed before its pixels are blended. Our GDI draws at
    // once and has no batch to flush.
#ifdef _WIN32
    ::GdiFlush();
#endif
    m_pBits = dib->GetpBits();
}

BYTE* CRDibTools::CColorWriter::GetpPixel(int x, int y) const {
    const std::size_t row = static_cast<std::size_t>(m_height - 1 - y);
    return m_pBits + row * m_lineBytes + static_cast<std::size_t>(x) * m_bytesPixel;
}

void CRDibTools::CColorWriter::FillRect(int left, int top, int right, int bottom) {
    FillRect(CRect(left, top, right, bottom));
}

void CRDibTools::CColorWriter::FillRect(const CRect& rect) {
    if (!IsDrawable()) return;
    // Short runs (frames, small cells) are stored from the pattern: the
    // copies below cost a call each, more than such a run itself. The
    // overlap stays in registers on the way.
    const LONG left = std::max(rect.left, m_clip.left), top = std::max(rect.top, m_clip.top);
    const LONG right = std::min(rect.right, m_clip.right), bottom = std::min(rect.bottom, m_clip.bottom);
    if (left >= right || top >= bottom) return;
    const int count = right - left;
    if (m_opacity >= 1.0f && count <= kDirectRunPixels) {
        StoreShortRuns(GetpPixel(left, top), count, bottom - top);
        return;
    }
    const CRect area(left, top, right, bottom);
    if (m_opacity >= 1.0f) {
        // One run is built in the top row; the other rows copy it, which
        // stores 3-byte pixels about as fast as memset stores bytes.
        BYTE* first = GetpPixel(area.left, area.top);
        StoreRun(first, count);
        const std::size_t runBytes = static_cast<std::size_t>(count) * m_bytesPixel;
        for (LONG y = area.top + 1; y < area.bottom; ++y)
            std::memcpy(GetpPixel(area.left, y), first, runBytes);
        return;
    }
    for (LONG y = area.top; y < area.bottom; ++y) BlendRun(GetpPixel(area.left, y), count);
}

void CRDibTools::CColorWriter::SetPixel(int x, int y) {
    if (!IsDrawable() || x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom) return;
    if (m_opacity >= 1.0f) {
        std::memcpy(GetpPixel(x, y), m_pixel.data(), m_bytesPixel);
        return;
    }
    BlendRun(GetpPixel(x, y), 1);
}

void CRDibTools::CColorWriter::PreparePattern(CPattern& out, uint32_t one, int bytesPixel) {
    // Three words hold four 3-byte pixels; one word two 2-byte pixels.
    const uint32_t three = one & 0x00FFFFFFu;
    const uint32_t two = one & 0xFFFFu;
    uint32_t w0 = one, w1 = one, w2 = one;
    if (bytesPixel == 3) {
        w0 = three | three << 24;
        w1 = three >> 8 | three << 16;
        w2 = three >> 16 | three << 8;
    } else if (bytesPixel == 2) {
        w0 = w1 = w2 = two | two << 16;
    }
    // Stored sixteen bytes at a time, the width the runs read it in: a read
    // that spans two narrower stores just made would wait for both to land.
#if defined(__SSE2__) || defined(_M_X64)
    // One vector is built from the words; the other two rotate it, which
    // costs a shuffle each instead of assembling four words again (a writer
    // is made per item drawn).
    BYTE* pattern = reinterpret_cast<BYTE*>(out.data());
    const __m128i first = _mm_setr_epi32(int(w0), int(w1), int(w2), int(w0));
    const __m128i second = _mm_shuffle_epi32(first, _MM_SHUFFLE(1, 0, 2, 1));  // w1 w2 w0 w1
    const __m128i third = _mm_shuffle_epi32(first, _MM_SHUFFLE(2, 1, 0, 2));   // w2 w0 w1 w2
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pattern), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pattern + 16), second);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pattern + 32), third);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pattern + 48), first);
#else
    out = {w0, w1, w2, w0, w1, w2, w0, w1, w2, w0, w1, w2, w0, w1, w2, w0};
#endif
}

ITEMS_ALWAYS_INLINE void CRDibTools::CColorWriter::StorePattern(BYTE* first, std::size_t bytes,
                                                               const CPattern& source) {
    // Sixteen bytes at a time, then the rest in halving pieces, each from
    // the pattern at its own offset in the run.
    const BYTE* pattern = reinterpret_cast<const BYTE*>(source.data());
    std::size_t done = 0, from = 0;
    for (; done + 16 <= bytes; done += 16, from = from + 16 == kPatternPeriod ? 0 : from + 16)
        std::memcpy(first + done, pattern + from, 16);
    if (done == bytes) return;
    if (done > 0) {
        // The rest as one store reaching back over bytes already stored,
        // with the same bytes.
        std::memcpy(first + bytes - 16, pattern + (bytes - 16) % kPatternPeriod, 16);
        return;
    }
    const std::size_t rest = bytes - done;
    if (rest & 8) {
        std::memcpy(first + done, pattern + from, 8);
        done += 8;
        from += 8;
    }
    if (rest & 4) {
        std::memcpy(first + done, pattern + from, 4);
        done += 4;
        from += 4;
    }
    if (rest & 2) {
        std::memcpy(first + done, pattern + from, 2);
        done += 2;
        from += 2;
    }
    if (rest & 1) first[done] = pattern[from];
}

void CRDibTools::CColorWriter::StoreShortRuns(BYTE* first, int count, int rows) const {
    // Each row lies one line above the previous in memory (bottom-up bitmap).
    const std::ptrdiff_t down = -static_cast<std::ptrdiff_t>(m_lineBytes);
    const std::size_t bytes = static_cast<std::size_t>(count) * m_bytesPixel;
    for (int r = 0; r < rows; ++r, first += down) StorePattern(first, bytes, m_pattern);
}

void CRDibTools::CColorWriter::FrameRect(const CRect& rect) {
    if (!IsDrawable() || rect.left >= rect.right || rect.top >= rect.bottom) return;
    const bool inside = rect.left >= m_clip.left && rect.top >= m_clip.top && rect.right <= m_clip.right &&
                        rect.bottom <= m_clip.bottom;
    if (inside && m_opacity >= 1.0f) {
        FrameInside(rect);
        return;
    }
    // Clipped or blended: the four sides as runs, none overlapping another.
    FillRect(rect.left, rect.top, rect.right, rect.top + 1);
    if (rect.bottom - 1 > rect.top) FillRect(rect.left, rect.bottom - 1, rect.right, rect.bottom);
    FillRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1);
    if (rect.right - 1 > rect.left) FillRect(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1);
}

bool CRDibTools::CColorWriter::FillFramedRect(const CRect& rect, COLORREF frame) {
    if (!IsDrawable() || m_opacity < 1.0f) return false;
    if (rect.left >= rect.right || rect.top >= rect.bottom) return true;
    if (static_cast<long long>(rect.right) - rect.left > kDirectRunPixels) return false;
    const LONG left = std::max(rect.left, m_clip.left), top = std::max(rect.top, m_clip.top);
    const LONG right = std::min(rect.right, m_clip.right), bottom = std::min(rect.bottom, m_clip.bottom);
    if (left >= right || top >= bottom) return true;
    // The frame's top and bottom rows are stored from its pattern; the rows
    // between (the fill with a frame pixel at each end that lies inside the
    // clip) are copied from one made on the stack. All are cut to the clip.
    const std::size_t bytes = static_cast<std::size_t>(right - left) * m_bytesPixel;
    CPattern framePattern;
    PreparePattern(framePattern, StoredPixel(frame, m_bytesPixel * 8), m_bytesPixel);
    const BYTE* framePixel = reinterpret_cast<const BYTE*>(framePattern.data());
    std::array<BYTE, kDirectRunPixels * 4> middleRow;
    StorePattern(middleRow.data(), bytes, m_pattern);
    if (left == rect.left) std::memcpy(middleRow.data(), framePixel, m_bytesPixel);
    if (right == rect.right) std::memcpy(middleRow.data() + bytes - m_bytesPixel, framePixel, m_bytesPixel);
    // Each row lies one line above the previous in memory (bottom-up bitmap).
    const std::ptrdiff_t down = -static_cast<std::ptrdiff_t>(m_lineBytes);
    BYTE* row = GetpPixel(left, top);
    for (LONG y = top; y < bottom; ++y, row += down) {
        if (y == rect.top || y == rect.bottom - 1)
            StorePattern(row, bytes, framePattern);
        else
            CopyShortRow(row, middleRow.data(), bytes);
    }
    return true;
}

void CRDibTools::CColorWriter::FrameInside(const CRect& rect) const {
    // One pass down the rows: the top row, the two side pixels of each row
    // between, the bottom row.
    const std::ptrdiff_t down = -static_cast<std::ptrdiff_t>(m_lineBytes);
    const std::size_t rowBytes = static_cast<std::size_t>(rect.right - rect.left) * m_bytesPixel;
    const std::size_t rightOffset = rowBytes - m_bytesPixel;
    BYTE* row = GetpPixel(rect.left, rect.top);
    StorePattern(row, rowBytes, m_pattern);
    if (rect.bottom - rect.top == 1) return;
    row += down;
    const LONG sideRows = rect.bottom - rect.top - 2;
    switch (m_bytesPixel) {
        case 2:
            StoreSidePixels<2>(row, rightOffset, sideRows);
            break;
        case 3:
            StoreSidePixels<3>(row, rightOffset, sideRows);
            break;
        default:
            StoreSidePixels<4>(row, rightOffset, sideRows);
            break;
    }
    StorePattern(row + sideRows * down, rowBytes, m_pattern);
}

template <int BytesPixel>
void CRDibTools::CColorWriter::StoreSidePixels(BYTE* row, std::size_t rightOffset, LONG rows) const {
    // The pixel's size known here: each side pixel is a store or two.
    const std::ptrdiff_t down = -static_cast<std::ptrdiff_t>(m_lineBytes);
    const BYTE* pixel = reinterpret_cast<const BYTE*>(m_pattern.data());
    for (LONG y = 0; y < rows; ++y, row += down) {
        std::memcpy(row, pixel, BytesPixel);
        std::memcpy(row + rightOffset, pixel, BytesPixel);
    }
}

void CRDibTools::CColorWriter::StoreRun(BYTE* first, int count) const {
    // Doubling copies: one pixel, then two, four, ... of the run itself.
    const std::size_t total = static_cast<std::size_t>(count) * m_bytesPixel;
    std::memcpy(first, m_pixel.data(), m_bytesPixel);
    std::size_t done = m_bytesPixel;
    while (done < total) {
        const std::size_t chunk = std::min(done, total - done);
        std::memcpy(first + done, first, chunk);
        done += chunk;
    }
}

void CRDibTools::CColorWriter::BlendRun(BYTE* first, int count) {
    if (!m_blendReady) PrepareBlendTables();
    switch (m_bytesPixel) {
        case 2:
            Blend16Run(first, count);
            break;
        case 3:
            BlendBytes<3>(first, count, m_blend);
            break;
        case 4:
            BlendBytes<4>(first, count, m_blend);
            break;
        default:
            break;
    }
}

void CRDibTools::CColorWriter::Blend16Run(BYTE* first, int count) const {
    for (int i = 0; i < count; ++i, first += 2) {
        const int packed = first[0] | (first[1] << 8);
        const int red = m_blend[2][(packed >> 10) & 0x1F];
        const int green = m_blend[1][(packed >> 5) & 0x1F];
        const int blue = m_blend[0][packed & 0x1F];
        const int blended = (red << 10) | (green << 5) | blue;
        first[0] = static_cast<BYTE>(blended & 0xFF);
        first[1] = static_cast<BYTE>(blended >> 8);
    }
}

void CRDibTools::CColorWriter::PrepareBlendTables() {
    const double opacity = m_opacity;
    if (m_bytesPixel == 2) {
        const std::array<int, 3> channels = {BlueOf(m_colour), GreenOf(m_colour), RedOf(m_colour)};
        for (int k = 0; k < 3; ++k) {
            for (int value = 0; value < 32; ++value)
                m_blend[k][value] =
                    static_cast<BYTE>(To5Bits(BlendChannel(channels[k], From5Bits(value), opacity)));
        }
    } else if (CBlendTableCache* cache = CBlendTableCache::OfThisThread()) {
        for (int k = 0; k < m_bytesPixel; ++k) m_blend[k] = cache->Get(m_pixel[k], m_opacity);
    } else {
        for (int k = 0; k < m_bytesPixel; ++k) {
            for (int value = 0; value < 256; ++value)
                m_blend[k][value] = BlendChannel(m_pixel[k], value, opacity);
        }
    }
    m_blendReady = true;
}
