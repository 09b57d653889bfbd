// DIB sections and DIB transfers: CreateDIBSection, GetDIBits,
// SetDIBitsToDevice and StretchDIBits.
#include "internal/DibFormat.h"
#include "internal/GdiDC.h"
#include "internal/GdiStretch.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace winapi::internal;

namespace {

// Writes `count` pixels of 0x00RRGGBB as a DIB row of `bits` per pixel.
void WriteDibRow(uint8_t* row, int bits, const uint32_t* rgb, int count) {
    Canvas line;
    line.origin = row;
    line.stride = 0;
    line.width = count;
    line.height = 1;
    line.bitsPerPixel = bits;
    StoreRow(line, 0, 0, rgb, count);
}

// The top-down row of a bitmap that scan line `scan` of a DIB of the given
// orientation addresses (scan 0 is the bottom row of a bottom-up DIB).
int RowOfScan(int scan, int height, bool topDown) {
    return topDown ? scan : height - 1 - scan;
}

void FillHeaderFromBitmap(const BitmapObject& bitmap, BITMAPINFO& info, bool withColors) {
    BITMAPINFOHEADER& h = info.bmiHeader;
    h = bitmap.Header();
    h.biSize = sizeof(BITMAPINFOHEADER);
    if (withColors && bitmap.BitsPerPixel() <= 8)
        std::copy(bitmap.Colors().begin(), bitmap.Colors().end(), info.bmiColors);
}

}  // namespace

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD offset) {
    if (ppvBits != nullptr) *ppvBits = nullptr;
    (void)offset;
    if (hdc != nullptr && !FindDc(hdc)) return nullptr;
    // File-mapping sections and palette-index colour tables are not part of
    // this subset.
    if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr) return nullptr;
    DibLayout layout;
    if (!DescribeDib(pbmi->bmiHeader, layout)) return nullptr;
    std::shared_ptr<BitmapObject> bitmap;
    try {
        bitmap = std::make_shared<BitmapObject>(pbmi->bmiHeader, pbmi->bmiColors, layout.colorCount, true);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    HGDIOBJ handle = GdiHandleTable::Instance().Insert(bitmap);
    if (ppvBits != nullptr) *ppvBits = bitmap->Bits();
    return static_cast<HBITMAP>(handle);
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                     UINT usage) {
    if (!FindDc(hdc) || lpbmi == nullptr || usage != DIB_RGB_COLORS) return 0;
    std::shared_ptr<BitmapObject> bitmap = FindBitmap(hbm);
    if (!bitmap) return 0;
    BITMAPINFOHEADER& requested = lpbmi->bmiHeader;
    if (requested.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (lpvBits == nullptr) {
        // Only the format: the bitmap's own when biBitCount is 0, otherwise
        // the image size of the requested one.
        if (requested.biBitCount == 0) {
            FillHeaderFromBitmap(*bitmap, *lpbmi, true);
            return bitmap->Height();
        }
        DibLayout layout;
        if (!DescribeDib(requested, layout)) return 0;
        requested.biSizeImage = static_cast<DWORD>(layout.imageSize);
        return bitmap->Height();
    }
    DibLayout out;
    if (!DescribeDib(requested, out)) return 0;
    const bool rawCopy = out.bitsPerPixel == bitmap->BitsPerPixel();
    // Fewer than 16 bits would need colour matching; only a copy of the
    // bitmap's own format is offered then.
    if (out.bitsPerPixel < 16 && !rawCopy) return 0;
    const int height = bitmap->Height();
    if (start >= static_cast<UINT>(height)) return 0;
    const int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(height) - start));
    const int width = std::min(out.width, bitmap->Width());
    const SourceImage source = bitmap->GetSource();
    std::vector<uint32_t> rgb(static_cast<size_t>(width));
    uint8_t* dest = static_cast<uint8_t*>(lpvBits);
    for (int i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start) + i;
        const int sourceRow = RowOfScan(scan, height, out.topDown);
        uint8_t* outRow = dest + static_cast<size_t>(i) * out.stride;
        if (rawCopy) {
            std::memcpy(outRow, source.Row(sourceRow),
                        static_cast<size_t>(std::min(out.stride, bitmap->Stride())));
            continue;
        }
        ReadSourceRow(source, sourceRow, 0, width, rgb.data());
        WriteDibRow(outRow, out.bitsPerPixel, rgb.data(), width);
    }
    if (out.bitsPerPixel <= 8) std::copy(bitmap->Colors().begin(), bitmap->Colors().end(), lpbmi->bmiColors);
    requested.biSizeImage = static_cast<DWORD>(out.imageSize);
    return lines;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                             UINT ColorUse) {
    auto dc = FindDc(hdc);
    if (!dc || lpvBits == nullptr || lpbmi == nullptr || ColorUse != DIB_RGB_COLORS) return 0;
    DibLayout layout;
    if (!DescribeDib(lpbmi->bmiHeader, layout)) return 0;
    if (StartScan >= static_cast<UINT>(layout.height) || cLines == 0) return 0;
    const int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(layout.height) - StartScan));
    const int width = static_cast<int>(std::min<DWORD>(w, 1u << 15));
    const int height = static_cast<int>(std::min<DWORD>(h, 1u << 15));
    // The bits hold scan lines StartScan .. StartScan + lines - 1 only: a
    // band of the whole DIB. Source coordinates count from the bottom of a
    // bottom-up DIB, as scan lines do.
    DibLayout band = layout;
    band.height = lines;
    const SourceImage bandImage = DibSource(*lpbmi, band, lpvBits);
    const int bandTop =
        layout.topDown ? static_cast<int>(StartScan) : layout.height - static_cast<int>(StartScan) - lines;
    const int sourceTop = layout.topDown ? ySrc : layout.height - ySrc - height;
    StretchRequest request;
    request.source = bandImage;
    request.sourceRect = RECT{xSrc, sourceTop - bandTop, xSrc + width, sourceTop - bandTop + height};
    // A device-level copy: placed through the transform, never scaled.
    const POINT origin = dc->ToDevice(xDest, yDest);
    request.destRect = RECT{origin.x, origin.y, origin.x + width, origin.y + height};
    request.mode = COLORONCOLOR;
    StretchImage(dc->GetCanvas(), dc->DeviceClip(), request);
    return lines;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                         UINT iUsage, DWORD rop) {
    auto dc = FindDc(hdc);
    if (!dc || lpBits == nullptr || lpbmi == nullptr || iUsage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    DibLayout layout;
    if (!DescribeDib(lpbmi->bmiHeader, layout)) return 0;
    if (SrcWidth == 0 || SrcHeight == 0 || DestWidth == 0 || DestHeight == 0) return 0;
    StretchRequest request;
    request.source = DibSource(*lpbmi, layout, lpBits);
    // Source y counts from the bottom row of a bottom-up DIB and from the top
    // row of a top-down one.
    const int srcLeft = std::min(xSrc, xSrc + SrcWidth);
    const int srcLow = std::min(ySrc, ySrc + SrcHeight);
    const int srcW = std::abs(SrcWidth);
    const int srcH = std::abs(SrcHeight);
    const int srcTop = layout.topDown ? srcLow : layout.height - srcLow - srcH;
    request.sourceRect = RECT{srcLeft, srcTop, srcLeft + srcW, srcTop + srcH};
    const POINT a = dc->ToDevice(xDest, yDest);
    const POINT b = dc->ToDevice(xDest + DestWidth, yDest + DestHeight);
    request.destRect = NormalizedRect(RECT{a.x, a.y, b.x, b.y});
    // Opposite signs of the source and destination extents mirror.
    request.mirrorX = (b.x < a.x) != (SrcWidth < 0);
    request.mirrorY = (b.y < a.y) != (SrcHeight < 0);
    request.mode = dc->Current().stretchMode;
    StretchImage(dc->GetCanvas(), dc->DeviceClip(), request);
    return srcH;
}
