/*
 * Validates an uncompressed DIB header and describes its pixels so that other code can read rows
 * in top-down order. DescribeDib must succeed first, because DibSource does no checks of its own
 * and computes addresses straight from the layout it is given.
 */
#include "internal/DibFormat.h"

#include <cstdint>

namespace winapi::internal {

namespace {
// Keeps every size computation far from overflow; a 32768 x 32768 DIB of
// 32 bits is already 4 GB.
constexpr int64_t kMaxDimension = 1 << 15;
// The tighter limit for wide images: at 32768 pixels of 32 bits a row takes 131072 bytes, so 8192
// rows are the most accepted.
constexpr int64_t kMaxImageBytes = int64_t{1} << 30;

bool IsSupportedDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
}  // namespace

bool DescribeDib(const BITMAPINFOHEADER& header, DibLayout& layout) {
    if (header.biSize < sizeof(BITMAPINFOHEADER)) return false;
    if (header.biCompression != BI_RGB) return false;
    if (!IsSupportedDepth(header.biBitCount)) return false;
    const int64_t width = header.biWidth;
    // Widened before negation, since the most negative LONG has no positive counterpart in 32
    // bits.
    const int64_t height = header.biHeight < 0 ? -int64_t{header.biHeight} : int64_t{header.biHeight};
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return false;
    const int stride = DibStride(static_cast<int>(width), header.biBitCount);
    if (int64_t{stride} * height > kMaxImageBytes) return false;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.topDown = header.biHeight < 0;
    layout.bitsPerPixel = header.biBitCount;
    layout.stride = stride;
    layout.imageSize = static_cast<size_t>(stride) * static_cast<size_t>(height);
    layout.colorCount = 0;
    if (header.biBitCount <= 8) {
        const int maxColors = 1 << header.biBitCount;
        // Zero means a full table and larger counts are cut to it: at 4 bits, 0 and 20 both give
        // 16, while 5 stays 5.
        layout.colorCount = header.biClrUsed == 0 || header.biClrUsed > static_cast<DWORD>(maxColors)
                                ? maxColors
                                : static_cast<int>(header.biClrUsed);
    }
    return true;
}

SourceImage DibSource(const BITMAPINFO& info, const DibLayout& layout, const void* bits) {
    SourceImage image;
    const uint8_t* base = static_cast<const uint8_t*>(bits);
    image.width = layout.width;
    image.height = layout.height;
    image.bitsPerPixel = layout.bitsPerPixel;
    if (layout.topDown) {
        image.origin = base;
        image.stride = layout.stride;
    } else {
        // The last row in memory is the top of the picture, so reading starts there and steps
        // backwards. With stride 8 and height 3 the rows lie at offsets 16, 8 and 0.
        image.origin = base + static_cast<ptrdiff_t>(layout.stride) * (layout.height - 1);
        image.stride = -static_cast<ptrdiff_t>(layout.stride);
    }
    // Points into the caller's BITMAPINFO, which must therefore outlive the returned image.
    image.colors = layout.colorCount > 0 ? info.bmiColors : nullptr;
    image.colorCount = layout.colorCount;
    return image;
}

}  // namespace winapi::internal
