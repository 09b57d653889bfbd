/*
 * Writes pixel data as PNG files and, where libpng is present, reads PNG files back. Both SavePng
 * forms first turn their source into one packed buffer of R, G, B bytes, then share WriteRgb,
 * which compresses the rows, builds the whole file in memory and writes it in one go. LoadPng lets
 * libpng decode to the same packed layout and then joins the bytes into 32-bit pixels.
 * IsWritableSize bounds the image size in both directions, and running out of memory becomes a
 * false return.
 */
#include "platform/PngFile.h"

#ifdef ITEMS_HAVE_LIBPNG
#include <png.h>
#endif
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace {

// The files are written here on zlib, so that the Windows build, which has
// no libpng, writes them too: 8-bit RGB, every scanline unfiltered, all in
// one IDAT chunk. Reading is libpng's.
void AppendBigEndian(std::vector<BYTE>& out, std::uint32_t value) {
    // The cast keeps the low 8 bits of each shift: 300 (0x12C) is appended as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(value >> shift));
}

// A chunk is the data length, four type letters, the data and a CRC. The type parameter is an
// array of five so that a four-letter literal fits with its terminator, which is not written.
void AppendChunk(std::vector<BYTE>& file, const char (&type)[5], const std::vector<BYTE>& data) {
    AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    // Taken after the length has been appended, because the CRC covers the type and the data but
    // not the length.
    const std::size_t typeStart = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, file.data() + typeStart, static_cast<uInt>(file.size() - typeStart));
    AppendBigEndian(file, static_cast<std::uint32_t>(crc));
}

std::vector<BYTE> HeaderData(int width, int height) {
    std::vector<BYTE> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filtering, no interlace
    return header;
}

// Each scanline after its filter byte (0: none), deflated.
bool CompressedScanlines(const std::vector<BYTE>& rgb, int width, int height, std::vector<BYTE>& out) {
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<BYTE> raw;
    // One extra byte per row for the filter type: a 2 by 2 image has a stride of 6 and 14 raw
    // bytes.
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y * stride),
                   rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    // IsWritableSize alone does not ensure this: 30000 by 30000 is 900 million pixels and passes
    // there, but needs about 2.7 billion bytes here.
    if (raw.size() > 0x7FFFFFFF) return false;  // zlib's one-call sizes are 32 bits on Windows
    // The bound is the worst case for this input, so the buffer cannot be too small. compress2
    // then puts the real length into size, and the second resize cuts the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    out.resize(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(size);
    return true;
}

bool WriteRgb(const std::vector<BYTE>& rgb, int width, int height, const std::filesystem::path& path) {
    static const BYTE kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> pixels;
    // Compression comes before the file is opened, since opening truncates: a failure here leaves
    // an existing file as it was.
    if (!CompressedScanlines(rgb, width, height, pixels)) return false;
    std::vector<BYTE> file(std::begin(kSignature), std::end(kSignature));
    AppendChunk(file, "IHDR", HeaderData(width, height));
    AppendChunk(file, "IDAT", pixels);
    // An empty chunk still gets its length of 0 and a CRC, taken over the four type letters.
    AppendChunk(file, "IEND", {});
    // If the path cannot be opened the stream is in a failed state, write does nothing and good()
    // returns false.
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return stream.good();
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
            // The cast drops the higher bits: 0x00FF8040 gives FF, 80, 40.
            rgb[i * 3] = static_cast<BYTE>(pixels[i] >> 16);
            rgb[i * 3 + 1] = static_cast<BYTE>(pixels[i] >> 8);
            rgb[i * 3 + 2] = static_cast<BYTE>(pixels[i]);
        }
        return WriteRgb(rgb, width, height, path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

#ifdef ITEMS_HAVE_LIBPNG

bool LoadPng(const std::filesystem::path& path, PngImage& image) {
    png_image png;
    // libpng's simplified interface expects a zeroed structure with the version set before the
    // first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.string().c_str()) == 0) {
        png_image_free(&png);
        return false;
    }
    // Set between the two read calls: it tells libpng what to convert to, and PNG_IMAGE_SIZE below
    // computes three bytes per pixel from it.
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
        // The caller's image is changed only after the whole file has been decoded, so a failed
        // load leaves it untouched.
        image.width = width;
        image.height = height;
        image.pixels = std::move(pixels);
        return true;
    } catch (const std::bad_alloc&) {
        // The allocation may have failed before png_image_finish_read, which releases the read
        // state itself, so it is released here.
        png_image_free(&png);
        return false;
    }
}

#else

// Without libpng (the Windows build) files are written but not read.
bool LoadPng(const std::filesystem::path&, PngImage&) {
    return false;
}

#endif
