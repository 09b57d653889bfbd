#include "internal/GdiStretch.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace winapi::internal {

namespace {

constexpr int kWeightBits = 14;
constexpr uint32_t kWeightOne = 1u << kWeightBits;

enum class Filter { Nearest, Box, And, Or };

Filter FilterFor(int mode) {
    switch (mode) {
        case HALFTONE:
            return Filter::Box;
        case BLACKONWHITE:
            return Filter::And;
        case WHITEONBLACK:
            return Filter::Or;
        default:
            return Filter::Nearest;
    }
}

// For each destination index of one axis: the source indices it takes and
// their weights (summing to kWeightOne); no entries when its source lies
// outside the image.
struct AxisTable {
    int begin = 0;
    std::vector<uint32_t> offset;  // per destination index, into index/weight; size + 1 entries
    std::vector<int> index;
    std::vector<uint32_t> weight;
    bool allSingle = true;
    int minSource = INT_MAX;
    int maxSource = -1;
    std::vector<std::pair<int, int64_t>> scratch;  // reused while building

    uint32_t CountAt(int i) const { return offset[i - begin + 1] - offset[i - begin]; }
    const int* IndicesAt(int i) const { return index.data() + offset[i - begin]; }
    const uint32_t* WeightsAt(int i) const { return weight.data() + offset[i - begin]; }
};

void AddContribution(AxisTable& table, int source, uint32_t w) {
    table.index.push_back(source);
    table.weight.push_back(w);
    table.minSource = std::min(table.minSource, source);
    table.maxSource = std::max(table.maxSource, source);
}

// Box weights of destination index k over the source, whose pixel j covers
// [j * destLength, (j + 1) * destLength) in units of 1/destLength source
// pixel. Parts of the area outside the image count for its edge pixels, so
// a destination pixel never takes more contributions than the image has.
void AddBoxContributions(AxisTable& table, int64_t k, int sourceStart, int sourceLength, int destLength,
                         int sourceLimit) {
    const int64_t lo = k * sourceLength;
    const int64_t hi = lo + sourceLength;
    const int64_t firstInside = -int64_t{sourceStart};             // j of source pixel 0
    const int64_t endInside = int64_t{sourceLimit} - sourceStart;  // j past the last pixel
    std::vector<std::pair<int, int64_t>>& parts = table.scratch;
    parts.clear();
    auto add = [&parts](int source, int64_t overlap) {
        if (overlap <= 0) return;
        if (!parts.empty() && parts.back().first == source) {
            parts.back().second += overlap;
        } else {
            parts.emplace_back(source, overlap);
        }
    };
    add(0, std::min(hi, firstInside * destLength) - lo);
    const int64_t firstJ = std::max(lo / destLength, firstInside);
    const int64_t endJ = std::min((hi + destLength - 1) / destLength, endInside);
    for (int64_t j = firstJ; j < endJ; ++j)
        add(static_cast<int>(sourceStart + j),
            std::min(hi, (j + 1) * destLength) - std::max(lo, j * destLength));
    add(sourceLimit - 1, hi - std::max(lo, endInside * destLength));

    const size_t start = table.weight.size();
    uint32_t sum = 0;
    size_t largest = start;
    for (const auto& [source, overlap] : parts) {
        const uint32_t w = static_cast<uint32_t>((overlap * kWeightOne + sourceLength / 2) / sourceLength);
        AddContribution(table, source, w);
        if (table.weight.back() > table.weight[largest]) largest = table.weight.size() - 1;
        sum += w;
    }
    // Rounding must not change the brightness of a flat area.
    if (table.weight.size() > start) table.weight[largest] += kWeightOne - sum;
}

AxisTable BuildAxis(int sourceStart, int sourceLength, int destLength, bool mirror, Filter filter, int begin,
                    int end, int sourceLimit) {
    AxisTable table;
    table.begin = begin;
    table.offset.reserve(static_cast<size_t>(end - begin) + 1);
    table.offset.push_back(0);
    for (int i = begin; i < end; ++i) {
        const int64_t k = mirror ? int64_t{destLength} - 1 - i : i;
        const int64_t nearest = sourceStart + ((2 * k + 1) * sourceLength) / (2 * int64_t{destLength});
        if (nearest >= 0 && nearest < sourceLimit) {
            if (filter == Filter::Nearest) {
                AddContribution(table, static_cast<int>(nearest), kWeightOne);
            } else {
                AddBoxContributions(table, k, sourceStart, sourceLength, destLength, sourceLimit);
            }
        }
        table.offset.push_back(static_cast<uint32_t>(table.index.size()));
        const uint32_t count = table.offset.back() - table.offset[table.offset.size() - 2];
        if (count > 1) table.allSingle = false;
    }
    return table;
}

// A destination area (one clip piece) and the tables of its two axes, with
// coordinates relative to the destination rectangle.
struct Piece {
    RECT area;           // device coordinates
    int x0, x1, y0, y1;  // relative to destRect
};

// Runs of consecutive valid destination columns, stored as they come.
template <class PixelAt>
void StoreValidRuns(const Canvas& canvas, const Piece& piece, int y, const AxisTable& cols, uint32_t* out,
                    PixelAt pixelAt) {
    int runStart = -1;
    for (int i = piece.x0; i <= piece.x1; ++i) {
        const bool valid = i < piece.x1 && cols.CountAt(i) > 0;
        if (valid) {
            if (runStart < 0) runStart = i;
            out[i - piece.x0] = pixelAt(i);
            continue;
        }
        if (runStart >= 0) {
            StoreRow(canvas, piece.area.left + (runStart - piece.x0), y, out + (runStart - piece.x0),
                     i - runStart);
            runStart = -1;
        }
    }
}

// Widens 24-bit pixels to 32 bits sixteen at a time where the processor
// shuffles bytes (SSSE3): one shuffle turns four three-byte pixels into four
// words. Returns how many pixels it did; the caller does the rest. It reads
// at most the row's own bytes: each load of sixteen bytes uses twelve, so it
// stops while at least two more pixels follow.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("ssse3"))) int WidenPixelsSsse3(const uint8_t* in, uint8_t* out, int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    for (; i + 16 + 2 <= count; i += 16, in += 48, out += 64) {
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * k), _mm_shuffle_epi8(bytes, spread));
        }
    }
    return i;
}

int WidenPixelsFast(const uint8_t* in, uint8_t* out, int count) {
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles ? WidenPixelsSsse3(in, out, count) : 0;
}
#else
int WidenPixelsFast(const uint8_t*, uint8_t*, int) {
    return 0;
}
#endif

// Converts `count` source pixels (24 or 32 bits) to 32-bit canvas pixels.
void WidenRow(const uint8_t* in, int inBytes, uint8_t* out, int count) {
    if (inBytes == 4) {
        for (int i = 0; i < count; ++i, in += 4, out += 4) {
            uint32_t v;
            std::memcpy(&v, in, 4);
            v &= 0x00FFFFFFu;
            std::memcpy(out, &v, 4);
        }
        return;
    }
    int i = WidenPixelsFast(in, out, count);
    in += static_cast<size_t>(i) * 3;
    out += static_cast<size_t>(i) * 4;
    // Four pixels at a time: three words in, four out, split in registers.
    for (; i + 4 <= count; i += 4, in += 12, out += 16) {
        uint32_t w[3];
        std::memcpy(w, in, 12);
        const uint32_t pixels[4] = {w[0] & 0x00FFFFFFu, (w[0] >> 24 | w[1] << 8) & 0x00FFFFFFu,
                                    (w[1] >> 16 | w[2] << 16) & 0x00FFFFFFu, w[2] >> 8};
        std::memcpy(out, pixels, 16);
    }
    // Then four bytes read per three-byte pixel, but not past the row's last one.
    for (; i + 1 < count; ++i, in += 3, out += 4) {
        uint32_t v;
        std::memcpy(&v, in, 4);
        v &= 0x00FFFFFFu;
        std::memcpy(out, &v, 4);
    }
    if (i < count) {
        const uint32_t v = (uint32_t{in[2]} << 16) | (uint32_t{in[1]} << 8) | in[0];
        std::memcpy(out, &v, 4);
    }
}

// Whether rows of the source go straight to the canvas: the usual formats
// (24 or 32 bits onto 32), without the 0x00RRGGBB staging row.
bool CopiesDirectly(const Canvas& canvas, const SourceImage& source) {
    return (source.bitsPerPixel == 24 || source.bitsPerPixel == 32) && canvas.bitsPerPixel == 32;
}

// Whether two byte ranges share memory; such a copy needs the staging row,
// which keeps a copy onto itself correct.
bool Overlaps(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
    return a < b + bLength && b < a + aLength;
}

// An unscaled row between the usual formats goes straight from the source
// bytes to the canvas bytes, without the 0x00RRGGBB staging row: this is the
// copy of every off-screen bitmap to its window. Refused (false) for other
// formats and when the two rows share memory.
bool CopyRowDirect(const Canvas& canvas, int x, int y, const SourceImage& source, int sourceX, int sourceY,
                   int count) {
    if (!CopiesDirectly(canvas, source)) return false;
    const int inBytes = source.bitsPerPixel / 8;
    const uint8_t* in = source.Row(sourceY) + static_cast<size_t>(sourceX) * inBytes;
    uint8_t* out = canvas.Row(y) + static_cast<size_t>(x) * 4;
    if (Overlaps(in, static_cast<size_t>(count) * inBytes, out, static_cast<size_t>(count) * 4)) return false;
    WidenRow(in, inBytes, out, count);
    return true;
}

void CopyNearest(const Canvas& canvas, const StretchRequest& request, const Piece& piece,
                 const AxisTable& cols, const AxisTable& rows) {
    if (cols.maxSource < 0 || rows.maxSource < 0) return;
    const int width = piece.x1 - piece.x0;
    const int sourceCount = cols.maxSource - cols.minSource + 1;
    std::vector<uint32_t> sourceRow(static_cast<size_t>(sourceCount));
    std::vector<uint32_t> out(static_cast<size_t>(width));
    const size_t bytesPerPixel = static_cast<size_t>(canvas.bitsPerPixel / 8);
    // Unscaled columns: source pixels in order, one for one.
    bool straight = static_cast<int>(cols.index.size()) == width && sourceCount == width;
    for (int i = 0; straight && i < width; ++i)
        straight = cols.index[static_cast<size_t>(i)] == cols.minSource + i;
    int cachedRow = -1;
    int previousY = -1;
    for (int j = piece.y0; j < piece.y1; ++j) {
        if (rows.CountAt(j) == 0) continue;
        const int sourceY = rows.IndicesAt(j)[0];
        const int y = request.destRect.top + j;
        // Rows repeated by a scale-up are copied from the row just written.
        if (sourceY == cachedRow && previousY == y - 1) {
            std::memcpy(canvas.Row(y) + piece.area.left * bytesPerPixel,
                        canvas.Row(previousY) + piece.area.left * bytesPerPixel, width * bytesPerPixel);
            previousY = y;
            continue;
        }
        cachedRow = sourceY;
        previousY = y;
        if (straight) {
            if (CopyRowDirect(canvas, piece.area.left, y, request.source, cols.minSource, sourceY, width))
                continue;
            ReadSourceRow(request.source, sourceY, cols.minSource, width, out.data());
            StoreRow(canvas, piece.area.left, y, out.data(), width);
            continue;
        }
        ReadSourceRow(request.source, sourceY, cols.minSource, sourceCount, sourceRow.data());
        StoreValidRuns(canvas, piece, y, cols, out.data(),
                       [&](int i) { return sourceRow[cols.IndicesAt(i)[0] - cols.minSource]; });
    }
}

// A copy at scale 1, unmirrored: destination pixel i takes source pixel
// start + i, which every filter agrees on, so the axis tables (two
// allocations and a pass per pixel) are not built. This is the copy of every
// off-screen bitmap to its window.
void CopyUnscaled(const Canvas& canvas, const StretchRequest& request, const Piece& piece) {
    const RECT& src = request.sourceRect;
    const SourceImage& source = request.source;
    const int x0 = std::max(piece.x0, -src.left), x1 = std::min(piece.x1, source.width - src.left);
    const int y0 = std::max(piece.y0, -src.top), y1 = std::min(piece.y1, source.height - src.top);
    if (x0 >= x1 || y0 >= y1) return;
    const int width = x1 - x0;
    const int x = request.destRect.left + x0;
    // Small areas (a few changed items) are copied row by row many times a
    // frame: what holds for every row is settled once, for the whole area.
    const int inBytes = source.bitsPerPixel / 8;
    const uint8_t* firstIn = source.Row(src.top + y0) + static_cast<size_t>(src.left + x0) * inBytes;
    const uint8_t* lastIn = source.Row(src.top + y1 - 1) + static_cast<size_t>(src.left + x0) * inBytes;
    uint8_t* firstOut = canvas.Row(request.destRect.top + y0) + static_cast<size_t>(x) * 4;
    uint8_t* lastOut = canvas.Row(request.destRect.top + y1 - 1) + static_cast<size_t>(x) * 4;
    const uint8_t* inLow = std::min(firstIn, lastIn);
    const uint8_t* outLow = std::min(firstOut, lastOut);
    const size_t inSpan = static_cast<size_t>(std::max(firstIn, lastIn) - inLow) + static_cast<size_t>(width) * 4;
    const size_t outSpan = static_cast<size_t>(std::max(firstOut, lastOut) - outLow) + static_cast<size_t>(width) * 4;
    if (CopiesDirectly(canvas, source) && !Overlaps(inLow, inSpan, outLow, outSpan)) {
        for (int j = y0; j < y1; ++j)
            WidenRow(source.Row(src.top + j) + static_cast<size_t>(src.left + x0) * inBytes, inBytes,
                     canvas.Row(request.destRect.top + j) + static_cast<size_t>(x) * 4, width);
        return;
    }
    std::vector<uint32_t> staging(static_cast<size_t>(width));
    for (int j = y0; j < y1; ++j) {
        const int y = request.destRect.top + j;
        if (CopyRowDirect(canvas, x, y, source, src.left + x0, src.top + j, width)) continue;
        ReadSourceRow(source, src.top + j, src.left + x0, width, staging.data());
        StoreRow(canvas, x, y, staging.data(), width);
    }
}

// Horizontally filtered source rows (three channels, weights still applied)
// kept while the destination rows that need them are produced.
class FilteredRows {
public:
    FilteredRows(const StretchRequest& request, const Piece& piece, const AxisTable& cols, size_t capacity)
        : m_request(request), m_piece(piece), m_cols(cols), m_capacity(std::max<size_t>(capacity, 1)) {
        m_sourceRow.resize(static_cast<size_t>(cols.maxSource - cols.minSource + 1));
    }

    const uint32_t* Row(int sourceY) {
        for (Entry& e : m_entries) {
            if (e.sourceY == sourceY) {
                e.lastUse = ++m_clock;
                return e.values.data();
            }
        }
        Entry* slot = nullptr;
        if (m_entries.size() < m_capacity) {
            m_entries.emplace_back();
            slot = &m_entries.back();
        } else {
            slot = &*std::min_element(m_entries.begin(), m_entries.end(),
                                      [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        }
        slot->sourceY = sourceY;
        slot->lastUse = ++m_clock;
        Filter(sourceY, slot->values);
        return slot->values.data();
    }

private:
    struct Entry {
        int sourceY = -1;
        uint64_t lastUse = 0;
        std::vector<uint32_t> values;
    };

    void Filter(int sourceY, std::vector<uint32_t>& values) {
        const int width = m_piece.x1 - m_piece.x0;
        values.assign(static_cast<size_t>(width) * 3, 0);
        ReadSourceRow(m_request.source, sourceY, m_cols.minSource, static_cast<int>(m_sourceRow.size()),
                      m_sourceRow.data());
        for (int i = m_piece.x0; i < m_piece.x1; ++i) {
            const uint32_t n = m_cols.CountAt(i);
            const int* idx = m_cols.IndicesAt(i);
            const uint32_t* w = m_cols.WeightsAt(i);
            uint32_t r = 0, g = 0, b = 0;
            for (uint32_t t = 0; t < n; ++t) {
                const uint32_t p = m_sourceRow[idx[t] - m_cols.minSource];
                r += ((p >> 16) & 255) * w[t];
                g += ((p >> 8) & 255) * w[t];
                b += (p & 255) * w[t];
            }
            uint32_t* v = values.data() + static_cast<size_t>(i - m_piece.x0) * 3;
            v[0] = r;
            v[1] = g;
            v[2] = b;
        }
    }

    const StretchRequest& m_request;
    const Piece& m_piece;
    const AxisTable& m_cols;
    size_t m_capacity;
    std::vector<uint32_t> m_sourceRow;
    std::vector<Entry> m_entries;
    uint64_t m_clock = 0;
};

void CopyBox(const Canvas& canvas, const StretchRequest& request, const Piece& piece, const AxisTable& cols,
             const AxisTable& rows) {
    if (cols.maxSource < 0 || rows.maxSource < 0) return;
    const int width = piece.x1 - piece.x0;
    uint32_t maxRowCount = 1;
    for (int j = piece.y0; j < piece.y1; ++j) maxRowCount = std::max(maxRowCount, rows.CountAt(j));
    FilteredRows filtered(request, piece, cols, maxRowCount + 1);
    std::vector<uint64_t> sum(static_cast<size_t>(width) * 3);
    std::vector<uint32_t> out(static_cast<size_t>(width));
    constexpr int kShift = 2 * kWeightBits;
    constexpr uint64_t kHalf = uint64_t{1} << (kShift - 1);
    for (int j = piece.y0; j < piece.y1; ++j) {
        const uint32_t n = rows.CountAt(j);
        if (n == 0) continue;
        std::fill(sum.begin(), sum.end(), 0);
        for (uint32_t t = 0; t < n; ++t) {
            const uint32_t* v = filtered.Row(rows.IndicesAt(j)[t]);
            const uint64_t w = rows.WeightsAt(j)[t];
            for (size_t c = 0; c < sum.size(); ++c) sum[c] += v[c] * w;
        }
        const int y = request.destRect.top + j;
        StoreValidRuns(canvas, piece, y, cols, out.data(), [&](int i) {
            const uint64_t* s = sum.data() + static_cast<size_t>(i - piece.x0) * 3;
            return static_cast<uint32_t>(((s[0] + kHalf) >> kShift) << 16 | ((s[1] + kHalf) >> kShift) << 8 |
                                         ((s[2] + kHalf) >> kShift));
        });
    }
}

// AND / OR over at most kMaxCombined pixels per axis: beyond that a shrink
// is so strong that which details survive no longer matters.
constexpr uint32_t kMaxCombined = 32;
uint32_t SampleStep(uint32_t count) {
    return count <= kMaxCombined ? 1 : count / kMaxCombined;
}

void CopyCombined(const Canvas& canvas, const StretchRequest& request, const Piece& piece,
                  const AxisTable& cols, const AxisTable& rows, Filter filter) {
    if (cols.maxSource < 0 || rows.maxSource < 0) return;
    const int width = piece.x1 - piece.x0;
    const int sourceCount = cols.maxSource - cols.minSource + 1;
    std::vector<uint32_t> sourceRow(static_cast<size_t>(sourceCount));
    std::vector<uint32_t> combined(static_cast<size_t>(width));
    std::vector<uint32_t> out(static_cast<size_t>(width));
    const uint32_t start = filter == Filter::And ? 0x00FFFFFFu : 0u;
    for (int j = piece.y0; j < piece.y1; ++j) {
        const uint32_t n = rows.CountAt(j);
        if (n == 0) continue;
        std::fill(combined.begin(), combined.end(), start);
        for (uint32_t t = 0; t < n; t += SampleStep(n)) {
            ReadSourceRow(request.source, rows.IndicesAt(j)[t], cols.minSource, sourceCount,
                          sourceRow.data());
            for (int i = piece.x0; i < piece.x1; ++i) {
                uint32_t& c = combined[static_cast<size_t>(i - piece.x0)];
                const uint32_t m = cols.CountAt(i);
                for (uint32_t u = 0; u < m; u += SampleStep(m)) {
                    const uint32_t p = sourceRow[cols.IndicesAt(i)[u] - cols.minSource];
                    c = filter == Filter::And ? (c & p) : (c | p);
                }
            }
        }
        StoreValidRuns(canvas, piece, request.destRect.top + j, cols, out.data(),
                       [&](int i) { return combined[static_cast<size_t>(i - piece.x0)]; });
    }
}

}  // namespace

void StretchImage(const Canvas& canvas, const ClipRects& clip, const StretchRequest& request) {
    if (!canvas.IsDrawable() || !request.source.IsValid()) return;
    const RECT& dest = request.destRect;
    const RECT& src = request.sourceRect;
    const int destWidth = dest.right - dest.left;
    const int destHeight = dest.bottom - dest.top;
    const int sourceWidth = src.right - src.left;
    const int sourceHeight = src.bottom - src.top;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    Filter filter = FilterFor(request.mode);
    const bool unscaled = destWidth == sourceWidth && destHeight == sourceHeight && !request.mirrorX &&
                          !request.mirrorY;
    for (const RECT& clipRect : clip) {
        const RECT area = IntersectRects(IntersectRects(clipRect, dest), canvas.Bounds());
        if (IsRectEmptyOf(area)) continue;
        const Piece piece{area, area.left - dest.left, area.right - dest.left, area.top - dest.top,
                          area.bottom - dest.top};
        if (unscaled) {
            CopyUnscaled(canvas, request, piece);
            continue;
        }
        const AxisTable cols = BuildAxis(src.left, sourceWidth, destWidth, request.mirrorX, filter, piece.x0,
                                         piece.x1, request.source.width);
        const AxisTable rows = BuildAxis(src.top, sourceHeight, destHeight, request.mirrorY, filter, piece.y0,
                                         piece.y1, request.source.height);
        // Where every destination pixel takes a single source pixel, all the
        // filters agree with the nearest one.
        if (filter == Filter::Nearest || (cols.allSingle && rows.allSingle)) {
            CopyNearest(canvas, request, piece, cols, rows);
        } else if (filter == Filter::Box) {
            CopyBox(canvas, request, piece, cols, rows);
        } else {
            CopyCombined(canvas, request, piece, cols, rows, filter);
        }
    }
}

}  // namespace winapi::internal
