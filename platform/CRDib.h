// CRDib: the device-independent bitmap that items draw into.
//
// Memory layout (as Windows lays out a BI_RGB DIB, so that the pixels can be
// handed to StretchDIBits and drawn into through a GDI device context):
//   - a BITMAPINFOHEADER with a positive height: rows are stored bottom-up,
//     pixel (x, y) lives in row height - y - 1;
//   - every row padded to a multiple of 4 bytes: (bits * width + 31) / 32 * 4;
//   - 24 and 32 bits: bytes blue, green, red (and a fourth byte at 32 bits);
//     16 bits: a little-endian WORD of 5-5-5 bits, red in the high bits.
// The pixels belong to a DIB section that stays selected into a memory DC for
// the bitmap's lifetime, so GetpCDC() draws (text, focus rectangles) into the
// very same memory that the drawing tools write directly.
#pragma once

#include <windows.h>
#include <afx.h>
#include <atltypes.h>

#include <memory>

class CDC;

class CRDib {
public:
    CRDib();
    CRDib(const CRDib&) = delete;
    CRDib& operator=(const CRDib&) = delete;

    // Virtual operations, in this order: a derived surface (the host window's
    // off-screen bitmap) overrides StretchDIBits to choose the stretch mode.
    virtual ~CRDib();
    // Releases the pixels, the header and the device context; IsCreated() is
    // false afterwards. Safe to call on an empty bitmap.
    virtual void Destroy();
    // Releases a pixel buffer this bitmap allocated (its DIB section, along
    // with the device context that has it selected) and nulls the pointer.
    // Pointers this bitmap does not own are left alone.
    virtual void DeleteImage(BYTE*& image);
    // Copies the source rectangle (bitmap coordinates, y down) to the
    // destination rectangle of the device context with the DC's current
    // stretch mode. Returns what ::StretchDIBits returns (0 = failure).
    virtual int StretchDIBits(HDC hdc, const CRect& dest, const CRect& src) const;

    // Makes a new bitmap of the size (width and height above 0, at most 1 GiB
    // of pixels) and 16, 24 or 32 bits per pixel, all pixels 0. Any earlier
    // image is destroyed first; on failure the bitmap is left empty and the
    // result is false (never an exception).
    bool Create(const CSize& size, int bitsPixel);
    bool IsCreated() const { return m_pBits != nullptr; }
    // Width and absolute height; 0 x 0 when empty.
    CSize GetSize() const;
    // Bits per pixel of the image; 8 when empty.
    int GetBitsPixel() const;
    // Bytes per stored row, padding included; 0 when empty.
    int GetLineBytes() const;
    // The row bytes of a width at a depth: (bits * width + 31) / 32 * 4.
    static int CalcLineBytes(int width, int bitsPixel);

    BYTE* GetpBits() { return m_pBits; }
    const BYTE* GetpBits() const { return m_pBits; }
    // The header (no colour table at these depths); null when empty.
    const BITMAPINFO* GetpBitmapInfo() const { return m_pBitmapInfo.get(); }
    // The first byte of the row holding line y (y counted from the top);
    // null outside the bitmap.
    BYTE* GetpLine(int y);
    const BYTE* GetpLine(int y) const;

    // The pixel at (x, y); null outside the bitmap or when the bitmap has
    // another depth.
    WORD* GetpPixel16(int x, int y);
    BYTE* GetpPixel24(int x, int y);
    DWORD* GetpPixel32(int x, int y);
    const WORD* GetpPixel16(int x, int y) const;
    const BYTE* GetpPixel24(int x, int y) const;
    const DWORD* GetpPixel32(int x, int y) const;

    // Copies the bitmap to a device context with its top-left corner at
    // `point`. `src` is the part of the bitmap to copy: CRect(0, 0, 0, 0) means
    // the whole bitmap; any other empty or inverted rectangle copies nothing.
    // `size` is the size on the device: CSize(0, 0) means the size of the
    // source (unscaled); a size with a zero or negative side copies nothing.
    // The source is cut to the bitmap's bounds (the destination shrinks in
    // proportion). Every copy, scaled or not, goes through the virtual
    // StretchDIBits, so an override sees the unscaled copies that a world
    // transform on the DC stretches, too. Returns false when nothing was
    // copied.
    bool DrawToDC(HDC hdc, const CPoint& point, const CSize& size, const CRect& src) const;

    // A device context that draws into this bitmap's own pixels; null when
    // the bitmap is empty. Owned by the bitmap, valid until Destroy/Create.
    CDC* GetpCDC() { return m_pDC.get(); }

    // Colours as 32-bit values: red, green, blue from the low byte up, alpha
    // in the top byte. A COLORREF is such a value with alpha 0.
    static constexpr DWORD RGBA(BYTE r, BYTE g, BYTE b, BYTE a) {
        return static_cast<DWORD>(r) | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(b) << 16) |
               (static_cast<DWORD>(a) << 24);
    }
    static constexpr BYTE GetAlphaValue(DWORD colour) { return static_cast<BYTE>(colour >> 24); }

private:
    void ReleaseDeviceContext();
    bool CreateDeviceContext();
    CRect GetBounds() const;

    std::unique_ptr<BITMAPINFO> m_pBitmapInfo;
    BYTE* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hMemoryDC = nullptr;
    HGDIOBJ m_hPreviousBitmap = nullptr;
    std::unique_ptr<CDC> m_pDC;
};
