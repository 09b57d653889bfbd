#include "platform/PngFile.h"

#include <png.h>

#include <cstring>
#include <new>

namespace {

// libpng's simplified interface reports errors through its return value
// (it keeps its setjmp inside), which suits code with destructors.
bool WriteRgb(const std::vector<BYTE>& rgb, int width, int height, const std::filesystem::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, path.string().c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool IsWritableSize(int width, int height) {
    // libpng limits a dimension to 2^31 - 1; the buffer must also fit.
    return width > 0 && height > 0 && static_cast<std::uint64_t>(width) * height <= (std::uint64_t{1} << 30);
}

void AppendDibPixel(const BYTE* pixel, int bitsPixel, BYTE* rgb) {
    if (bitsPixel == 16) {
        const int packed = pixel[0] | (pixel[1] << 8);
        const auto expand = [](int value) { return static_cast<BYTE>((value << 3) | (value >> 2)); };
        rgb[0] = expand((packed >> 10) & 0x1F);
        rgb[1] = expand((packed >> 5) & 0x1F);
        rgb[2] = expand(packed & 0x1F);
        return;
    }
    rgb[0] = pixel[2];
    rgb[1] = pixel[1];
    rgb[2] = pixel[0];
}

}  // namespace

bool SavePng(const CRDib& dib, const std::filesystem::path& path) {
    const CSize size = dib.GetSize();
    const int bitsPixel = dib.GetBitsPixel();
    if (!dib.IsCreated() || (bitsPixel != 16 && bitsPixel != 24 && bitsPixel != 32)) return false;
    if (!IsWritableSize(size.cx, size.cy)) return false;
#ifdef _WIN32
    ::GdiFlush();  // drawing batched by GDI must reach the pixels first
#endif
    try {
        std::vector<BYTE> rgb(static_cast<std::size_t>(size.cx) * size.cy * 3);
        const int bytesPixel = bitsPixel / 8;
        BYTE* out = rgb.data();
        for (int y = 0; y < size.cy; ++y) {
            const BYTE* line = dib.GetpLine(y);
            for (int x = 0; x < size.cx; ++x, out += 3) AppendDibPixel(line + x * bytesPixel, bitsPixel, out);
        }
        return WriteRgb(rgb, size.cx, size.cy, path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SavePng(const std::uint32_t* pixels, int width, int height, const std::filesystem::path& path) {
    if (pixels == nullptr || !IsWritableSize(width, height)) return false;
    try {
        const std::size_t count = static_cast<std::size_t>(width) * height;
        std::vector<BYTE> rgb(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            rgb[i * 3] = static_cast<BYTE>(pixels[i] >> 16);
            rgb[i * 3 + 1] = static_cast<BYTE>(pixels[i] >> 8);
            rgb[i * 3 + 2] = static_cast<BYTE>(pixels[i]);
        }
        return WriteRgb(rgb, width, height, path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool LoadPng(const std::filesystem::path& path, PngImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.string().c_str()) == 0) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    if (!IsWritableSize(width, height)) {
        png_image_free(&png);
        return false;
    }
    try {
        std::vector<BYTE> rgb(PNG_IMAGE_SIZE(png));
        if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
            png_image_free(&png);
            return false;
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] =
                (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
        image.width = width;
        image.height = height;
        image.pixels = std::move(pixels);
        return true;
    } catch (const std::bad_alloc&) {
        png_image_free(&png);
        return false;
    }
}
