/*
 * Keeps a DIB section selected into a memory DC and gives access to its pixels by line, by
 * position or through GDI. Create builds header, section and DC in that order, and Destroy undoes
 * whatever part of that exists, which is also how Create backs out of a late failure. A non-null
 * m_pBits marks the bitmap as created, and the size and depth queries fall back to fixed values
 * without it. Drawing cuts the source to the bitmap, scales the destination to match and ends in
 * the virtual StretchDIBits.
 */
#include "platform/CRDib.h"

#include <afxwin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The largest pixel buffer Create accepts: far above any window, far below
// what would make row arithmetic in int overflow.
constexpr std::int64_t kMaxImageBytes = std::int64_t{1} << 30;

bool IsSupportedDepth(int bitsPixel) {
    return bitsPixel == 16 || bitsPixel == 24 || bitsPixel == 32;
}

std::int64_t CalcLineBytes64(std::int64_t width, int bitsPixel) {
    // Rounds the row's bits up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 units, so 16 bytes with one of padding.
    return (bitsPixel * width + 31) / 32 * 4;
}

bool IsAcceptableSize(const CSize& size, int bitsPixel) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    const std::int64_t lineBytes = CalcLineBytes64(size.cx, bitsPixel);
    // Testing the row alone first keeps the product below within 64 bits; extreme widths and
    // heights together could exceed them.
    if (lineBytes > kMaxImageBytes) return false;
    return lineBytes * size.cy <= kMaxImageBytes;
}

// Maps an offset inside the source run onto the destination run of another
// length, in 64 bits so that large coordinates cannot overflow.
LONG ScaleOffset(LONG offset, LONG destLength, LONG srcLength) {
    return static_cast<LONG>(static_cast<std::int64_t>(offset) * destLength / srcLength);
}

}  // namespace

CRDib::CRDib() = default;

CRDib::~CRDib() {
    // In a destructor the virtual call reaches this class's Destroy, not an override, so a derived
    // class must release its own resources itself.
    Destroy();
}

void CRDib::Destroy() {
    // The member itself is passed by reference. When there is an image, this call already releases
    // the DC, and the next one finds nothing left to do.
    DeleteImage(m_pBits);
    ReleaseDeviceContext();
    m_pBitmapInfo.reset();
}

void CRDib::DeleteImage(BYTE*& image) {
    if (image == nullptr || image != m_pBits) return;
    // A bitmap still selected into a DC cannot be deleted (as on Windows).
    ReleaseDeviceContext();
    // Deleting a DIB section also frees its pixel memory, so m_pBits needs no release of its own.
    // The caller's pointer may be a copy of the member, hence both are nulled.
    if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    image = nullptr;
}

int CRDib::StretchDIBits(HDC hdc, const CRect& dest, const CRect& src) const {
    if (!IsCreated()) return 0;
    // The rows are stored bottom-up, so the source y is counted from the bottom.
    const int height = GetSize().cy;
    return ::StretchDIBits(hdc, dest.left, dest.top, dest.Width(), dest.Height(), src.left,
                           height - src.bottom, src.Width(), src.Height(), m_pBits, m_pBitmapInfo.get(),
                           DIB_RGB_COLORS, SRCCOPY);
}

bool CRDib::Create(const CSize& size, int bitsPixel) {
    Destroy();
    if (!IsSupportedDepth(bitsPixel) || !IsAcceptableSize(size, bitsPixel)) return false;
    try {
        auto info = std::make_unique<BITMAPINFO>();
        std::memset(info.get(), 0, sizeof(BITMAPINFO));
        BITMAPINFOHEADER& header = info->bmiHeader;
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = size.cx;
        header.biHeight = size.cy;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitsPixel);
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(CalcLineBytes64(size.cx, bitsPixel) * size.cy);

        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap == nullptr) return false;
        if (bits == nullptr) {
            ::DeleteObject(bitmap);
            return false;
        }
        // The members take over once both the handle and the pixel pointer are known to be good;
        // from here on Destroy can undo everything.
        m_hBitmap = bitmap;
        m_pBits = static_cast<BYTE*>(bits);
        m_pBitmapInfo = std::move(info);
        // The header reference is still valid after the move, because moving the unique_ptr leaves
        // the BITMAPINFO where it is on the heap.
        std::memset(m_pBits, 0, header.biSizeImage);
        if (!CreateDeviceContext()) {
            Destroy();
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        // The CDC allocation can throw after the section and the memory DC exist, so this has to
        // release them too.
        Destroy();
        return false;
    }
}

bool CRDib::CreateDeviceContext() {
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc == nullptr) return false;
    // Stored before the selection is tried, so that the caller's Destroy can delete the DC if that
    // fails.
    m_hMemoryDC = dc;
    m_hPreviousBitmap = ::SelectObject(dc, m_hBitmap);
    if (m_hPreviousBitmap == nullptr) return false;
    m_pDC = std::make_unique<CDC>();
    m_pDC->Attach(dc);
    return true;
}

void CRDib::ReleaseDeviceContext() {
    // A CDC deletes the handle it still holds when it is destroyed. Detaching first leaves the DC
    // to the single DeleteDC below.
    if (m_pDC) m_pDC->Detach();
    m_pDC.reset();
    if (m_hMemoryDC == nullptr) return;
    // Putting the original bitmap back frees the DIB section from the DC, which DeleteImage needs
    // before it deletes the section.
    if (m_hPreviousBitmap != nullptr) ::SelectObject(m_hMemoryDC, m_hPreviousBitmap);
    m_hPreviousBitmap = nullptr;
    ::DeleteDC(m_hMemoryDC);
    m_hMemoryDC = nullptr;
}

CSize CRDib::GetSize() const {
    if (!IsCreated()) return CSize(0, 0);
    const BITMAPINFOHEADER& header = m_pBitmapInfo->bmiHeader;
    return CSize(header.biWidth, std::abs(header.biHeight));
}

int CRDib::GetBitsPixel() const {
    return IsCreated() ? m_pBitmapInfo->bmiHeader.biBitCount : 8;
}

int CRDib::GetLineBytes() const {
    return IsCreated() ? CalcLineBytes(GetSize().cx, GetBitsPixel()) : 0;
}

int CRDib::CalcLineBytes(int width, int bitsPixel) {
    return static_cast<int>(CalcLineBytes64(width, bitsPixel));
}

CRect CRDib::GetBounds() const {
    const CSize size = GetSize();
    return CRect(0, 0, size.cx, size.cy);
}

const BYTE* CRDib::GetpLine(int y) const {
    const CSize size = GetSize();
    // An empty bitmap has a height of 0, so each y fails here and m_pBits is not used.
    if (y < 0 || y >= size.cy) return nullptr;
    return m_pBits + static_cast<std::size_t>(size.cy - 1 - y) * GetLineBytes();
}

BYTE* CRDib::GetpLine(int y) {
    // Without as_const this would pick the non-const overload, which is this very function, and
    // recurse without end.
    return const_cast<BYTE*>(std::as_const(*this).GetpLine(y));
}

namespace {

template <typename Pixel>
Pixel* PixelAt(BYTE* line, int x, int width, int bitsPixel, int wantedBits) {
    if (line == nullptr || bitsPixel != wantedBits || x < 0 || x >= width) return nullptr;
    // The step comes from the depth and not from sizeof(Pixel), since a 24-bit pixel is addressed
    // as BYTE but takes 3 bytes.
    return reinterpret_cast<Pixel*>(line + static_cast<std::size_t>(x) * (wantedBits / 8));
}

}  // namespace

WORD* CRDib::GetpPixel16(int x, int y) {
    return PixelAt<WORD>(GetpLine(y), x, GetSize().cx, GetBitsPixel(), 16);
}

BYTE* CRDib::GetpPixel24(int x, int y) {
    return PixelAt<BYTE>(GetpLine(y), x, GetSize().cx, GetBitsPixel(), 24);
}

DWORD* CRDib::GetpPixel32(int x, int y) {
    return PixelAt<DWORD>(GetpLine(y), x, GetSize().cx, GetBitsPixel(), 32);
}

const WORD* CRDib::GetpPixel16(int x, int y) const {
    return const_cast<CRDib*>(this)->GetpPixel16(x, y);
}

const BYTE* CRDib::GetpPixel24(int x, int y) const {
    return const_cast<CRDib*>(this)->GetpPixel24(x, y);
}

const DWORD* CRDib::GetpPixel32(int x, int y) const {
    return const_cast<CRDib*>(this)->GetpPixel32(x, y);
}

bool CRDib::DrawToDC(HDC hdc, const CPoint& point, const CSize& size, const CRect& src) const {
    if (!IsCreated() || hdc == nullptr) return false;
    const CRect bounds = GetBounds();
    const CRect source = src.IsRectNull() ? bounds : src;
    if (source.left >= source.right || source.top >= source.bottom) return false;
    // Just 0 x 0 asks for the natural size; with one side 0 the size is taken literally and
    // refused below.
    const bool natural = size.cx == 0 && size.cy == 0;
    const CSize destSize = natural ? CSize(source.Width(), source.Height()) : size;
    if (destSize.cx <= 0 || destSize.cy <= 0) return false;

    // If a source 40 wide starts at -10 and is drawn 80 wide, the visible part starts 10 in, so
    // the destination moves right by 10 * 80 / 40 = 20.
    CRect visible;
    if (!visible.IntersectRect(source, bounds)) return false;
    // The destination keeps the proportions of the source it shows.
    const CRect dest(point.x + ScaleOffset(visible.left - source.left, destSize.cx, source.Width()),
                     point.y + ScaleOffset(visible.top - source.top, destSize.cy, source.Height()),
                     point.x + ScaleOffset(visible.right - source.left, destSize.cx, source.Width()),
                     point.y + ScaleOffset(visible.bottom - source.top, destSize.cy, source.Height()));
    // Scaling down can bring both edges together: one visible pixel of a source 100 wide drawn 10
    // wide gives offsets 0 and 1 * 10 / 100 = 0.
    if (dest.IsRectEmpty()) return false;
    return StretchDIBits(hdc, dest, visible) != 0;
}
