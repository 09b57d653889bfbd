// PNG files of bitmaps and window surfaces, for tests and diagnostics:
// writing a CRDib or a 32-bit pixel buffer, and reading a file back.
// Every call reports failure (a bad path, a broken file, an empty image) by
// returning false; none throws.
#pragma once

#include "platform/CRDib.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// An image as the test harness reads window surfaces back: 32-bit pixels
// 0x00RRGGBB, rows top-down, no padding.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Writes the bitmap (16, 24 or 32 bits) as an 8-bit RGB PNG; at 32 bits the
// fourth byte is not written.
bool SavePng(const CRDib& dib, const std::filesystem::path& path);
// Writes `width` x `height` pixels 0x00RRGGBB, rows top-down and contiguous,
// as an 8-bit RGB PNG; the top byte of each pixel is ignored.
bool SavePng(const std::uint32_t* pixels, int width, int height, const std::filesystem::path& path);
// Reads any PNG into 0x00RRGGBB pixels (alpha dropped, grey and palette
// images expanded, 16-bit channels reduced to 8).
bool LoadPng(const std::filesystem::path& path, PngImage& image);
