/*
 * Changes the size of a pixel buffer while keeping the overlapping top-left part of the image;
 * negative sizes count as zero.
 */
#include "internal/Surface.h"

#include <algorithm>

namespace winapi::internal {

void Surface::Resize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    // Pixels outside the kept overlap start as 0x00FFFFFF.
    std::vector<uint32_t> resized(static_cast<size_t>(w) * h, 0x00FFFFFFu);
    const int keepW = std::min(w, width);
    const int keepH = std::min(h, height);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(Row(y), keepW, resized.data() + static_cast<size_t>(y) * w);
    pixels.swap(resized);
    width = w;
    height = h;
}

}  // namespace winapi::internal
