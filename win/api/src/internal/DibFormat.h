// Layout of device-independent bitmaps as Windows defines it: rows padded to
// 4 bytes, bottom-up for a positive height and top-down for a negative one,
// bytes blue-green-red, a colour table for 8 bits per pixel and fewer.
#pragma once

#include <windows.h>

#include "internal/GdiCanvas.h"

#include <cstddef>

namespace winapi::internal {

struct DibLayout {
    int width = 0;
    int height = 0;  // absolute
    bool topDown = false;
    int bitsPerPixel = 0;
    int stride = 0;
    int colorCount = 0;
    size_t imageSize = 0;
};

inline int DibStride(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// False for what this layer does not handle: compressed or bit-field DIBs,
// other depths, empty or absurdly large sizes.
bool DescribeDib(const BITMAPINFOHEADER& header, DibLayout& layout);

// The pixels `bits` laid out as `info` says, as a readable image; its colour
// table points into `info`.
SourceImage DibSource(const BITMAPINFO& info, const DibLayout& layout, const void* bits);

}  // namespace winapi::internal
