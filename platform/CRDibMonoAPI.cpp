/*
 * Breaks frames, two-ring edges and lines down into rectangle fills or single pixels on a
 * CColorWriter, which clips, blends and stores them. A writer holds one colour, so an edge makes
 * up to four, two per ring. A line walks its longer axis, cuts the step range to the writer's clip
 * first, then carries the other axis as quotient and remainder. No state is kept between calls.
 */
#include "platform/CRDibMonoAPI.h"

#include "platform/CRDibTools.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using CColorWriter = CRDibTools::CColorWriter;

// The colour k quarters of the way towards `target` (0 or 255) per channel;
// the alpha byte is kept.
COLORREF Shade(COLORREF colour, int target, int quarters) {
    COLORREF result = colour & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = static_cast<int>((colour >> shift) & 0xFF);
        // The + 2 rounds the division by 4 to the nearest value: channel 100 three quarters
        // towards 255 gives (100 + 765 + 2) / 4 = 216. With quarters in 0..4 the result stays in
        // 0..255, so it can't spill into the next channel.
        const int shaded = (channel * (4 - quarters) + target * quarters + 2) / 4;
        result |= static_cast<COLORREF>(shaded) << shift;
    }
    return result;
}

COLORREF Lighten(COLORREF colour, int quarters) {
    return Shade(colour, 255, quarters);
}
COLORREF Darken(COLORREF colour, int quarters) {
    return Shade(colour, 0, quarters);
}

bool IsDrawableRect(const CRect& rect) {
    return rect.left < rect.right && rect.top < rect.bottom;
}

// One ring of an edge, split into its two sides; each pixel written once.
void DrawRing(CColorWriter& topLeft, CColorWriter& bottomRight, const CRect& ring) {
    bottomRight.FillRect(ring.left, ring.bottom - 1, ring.right, ring.bottom);
    bottomRight.FillRect(ring.right - 1, ring.top, ring.right, ring.bottom - 1);
    // In a ring one pixel high the bottom row has already covered this row; filling it again would
    // blend it twice.
    if (ring.bottom - 1 > ring.top) topLeft.FillRect(ring.left, ring.top, ring.right - 1, ring.top + 1);
    if (ring.right - 1 > ring.left) topLeft.FillRect(ring.left, ring.top + 1, ring.left + 1, ring.bottom - 1);
}

// One axis of a line: where it starts and which way it goes.
struct LineAxis {
    std::int64_t start;
    // Must be 1 or -1: StepsInside solves for the step without dividing.
    int step;
};

// The steps i in [0, count) whose coordinate start + step * i lies in
// [low, high).
void StepsInside(const LineAxis& axis, std::int64_t count, std::int64_t low, std::int64_t high,
                 std::int64_t& first, std::int64_t& last) {
    if (axis.step > 0) {
        first = low - axis.start;
        last = high - axis.start;
    } else {
        // Walking down from 10 with the range [0, 8), first is 3 (coordinate 7) and last is 11,
        // one past the step that reaches 0.
        first = axis.start - high + 1;
        last = axis.start - low + 1;
    }
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, count);
}

}  // namespace

void CRDibMonoAPI::DrawBoxFrame(CRDib* dib, CRect rect, COLORREF colour, float opacity, CRect clip) {
    CColorWriter writer(dib, colour, opacity, clip);
    writer.FrameRect(rect);
}

void CRDibMonoAPI::DrawEdge(CRDib* dib, CRect rect, bool raised, COLORREF colour, float opacity, CRect clip) {
    // DrawRing needs a non-empty ring: with left == right it would still fill the column at right
    // - 1.
    if (!IsDrawableRect(rect)) return;
    CColorWriter outerTopLeft(dib, raised ? Lighten(colour, 2) : Darken(colour, 2), opacity, clip);
    // Drawability depends on bitmap, opacity and clip, not on colour, so this one test covers all
    // four writers.
    if (!outerTopLeft.IsDrawable()) return;
    CColorWriter outerBottomRight(dib, raised ? Darken(colour, 3) : Lighten(colour, 3), opacity, clip);
    DrawRing(outerTopLeft, outerBottomRight, rect);

    const CRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    if (!IsDrawableRect(inner)) return;
    CColorWriter innerTopLeft(dib, raised ? Lighten(colour, 3) : Darken(colour, 3), opacity, clip);
    CColorWriter innerBottomRight(dib, raised ? Darken(colour, 2) : Lighten(colour, 2), opacity, clip);
    DrawRing(innerTopLeft, innerBottomRight, inner);
}

void CRDibMonoAPI::DrawLine(CRDib* dib, const CRLine& line, COLORREF colour, float opacity, CRect clip) {
    CColorWriter writer(dib, colour, opacity, clip);
    if (!writer.IsDrawable()) return;
    const CPoint start = line.GetStartPoint();
    const CPoint end = line.GetEndPoint();
    const std::int64_t dx = std::int64_t{end.x} - start.x;
    const std::int64_t dy = std::int64_t{end.y} - start.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t count = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::uint64_t minorLength = static_cast<std::uint64_t>(xMajor ? std::llabs(dy) : std::llabs(dx));
    // The major length is the larger one, so zero means both are zero; this also guards the
    // divisions by n.
    if (count == 0) return;

    const LineAxis major = xMajor ? LineAxis{start.x, dx < 0 ? -1 : 1} : LineAxis{start.y, dy < 0 ? -1 : 1};
    const LineAxis minor = xMajor ? LineAxis{start.y, dy < 0 ? -1 : 1} : LineAxis{start.x, dx < 0 ? -1 : 1};
    const CRect& area = writer.GetClip();
    std::int64_t first = 0;
    std::int64_t last = 0;
    // Only the major axis is cut here; SetPixel drops pixels whose minor coordinate leaves the
    // clip.
    StepsInside(major, count, xMajor ? area.left : area.top, xMajor ? area.right : area.bottom, first, last);
    if (first >= last) return;

    // minor offset of step i = floor((2 * i * minorLength + count) / (2 * count)),
    // kept as whole part and remainder of i * minorLength / count (which fits
    // in 64 bits for any two 32-bit points).
    const std::uint64_t n = static_cast<std::uint64_t>(count);
    // Jumps straight to the first visible step. For a 10 by 3 line entering at step 4, the product
    // 12 gives whole 1, remainder 2; step 5 has remainder 5, which rounds up to offset 2.
    const std::uint64_t product = static_cast<std::uint64_t>(first) * minorLength;
    std::uint64_t whole = product / n;
    std::uint64_t remainder = product % n;
    for (std::int64_t i = first; i < last; ++i) {
        const std::int64_t offset = static_cast<std::int64_t>(whole + (2 * remainder >= n ? 1 : 0));
        const std::int64_t majorAt = major.start + major.step * i;
        const std::int64_t minorAt = minor.start + minor.step * offset;
        const std::int64_t x = xMajor ? majorAt : minorAt;
        const std::int64_t y = xMajor ? minorAt : majorAt;
        writer.SetPixel(static_cast<int>(x), static_cast<int>(y));
        remainder += minorLength;
        // One subtraction is enough, because minorLength never exceeds n.
        if (remainder >= n) {
            remainder -= n;
            ++whole;
        }
    }
}
