// The one image copy behind StretchDIBits, SetDIBitsToDevice and BitBlt.
//
// A source rectangle of an image is mapped onto a destination rectangle of a
// canvas, inside a clip. Each axis is resolved once into a table that gives,
// for every destination column (row), the source columns (rows) it takes and
// their weights, so the per-pixel work is integer arithmetic only:
// - COLORONCOLOR: the source pixel under the centre of the destination pixel;
// - HALFTONE: the average of the source area the destination pixel covers
//   (a box filter, separable, weights in 1/16384); at integer scale-ups every
//   destination pixel lies inside one source pixel and the result is that
//   of COLORONCOLOR;
// - BLACKONWHITE / WHITEONBLACK: the AND / OR of the source pixels the
//   destination pixel covers, which keeps black (white) details when
//   shrinking and equals COLORONCOLOR when growing.
// Destination pixels whose source lies outside the image are left alone.
#pragma once

#include "internal/GdiCanvas.h"

namespace winapi::internal {

struct StretchRequest {
    SourceImage source;
    // Source area in top-down image coordinates (may reach outside the
    // image), and the destination area in device coordinates; both
    // normalised, mirroring given by the flags.
    RECT sourceRect{};
    RECT destRect{};
    bool mirrorX = false;
    bool mirrorY = false;
    int mode = 3;  // COLORONCOLOR
};

void StretchImage(const Canvas& canvas, const ClipRects& clip, const StretchRequest& request);

}  // namespace winapi::internal
