#include "platform/PngFile.h"

// The stb image libraries, compiled here for PNG only. Files are opened by
// our streams, so that paths beyond ASCII work on every system.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_STATIC
#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <new>

namespace {

void AppendToStream(void* context, void* data, int size) {
    static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

bool WriteRgb(const std::vector<BYTE>& rgb, int width, int height, const std::filesystem::path& path) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) return false;
    const int written = stbi_write_png_to_func(AppendToStream, &stream, width, height, 3, rgb.data(), width * 3);
    stream.close();
    return written != 0 && stream.good();
}

bool IsWritableSize(int width, int height) {
    // PNG limits a dimension to 2^31 - 1; the buffer must also fit.
    return width > 0 && height > 0 && static_cast<std::uint64_t>(width) * height <= (std::uint64_t{1} << 30);
}

// Writes three bytes, R, G, B, at rgb; the caller moves the pointer on. At 24 and 32 bits the
// source order is B, G, R.
void AppendDibPixel(const BYTE* pixel, int bitsPixel, BYTE* rgb) {
    if (bitsPixel == 16) {
        const int packed = pixel[0] | (pixel[1] << 8);
        // Repeating the top bits at the bottom spreads 0..31 over the full 0..255: 31 becomes 248
        // | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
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
            // The line address is asked for on each row, so padding at the end of a bitmap row
            // does not get into the packed buffer.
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
    // A folder opens as a stream on Linux, and then throws on reading.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return false;
    try {
        const std::vector<char> file{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        if (stream.bad() || file.empty() || file.size() > 0x7FFFFFFF) return false;
        int width = 0, height = 0, channels = 0;
        const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), static_cast<int>(file.size()),
                                  &width, &height, &channels, 3),
            stbi_image_free);
        if (!rgb || !IsWritableSize(width, height)) return false;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        const stbi_uc* in = rgb.get();
        for (std::size_t i = 0; i < pixels.size(); ++i, in += 3)
            pixels[i] = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        image.width = width;
        image.height = height;
        image.pixels = std::move(pixels);
        return true;
    } catch (const std::exception&) {  // out of memory, or a read that failed half way
        return false;
    }
}
