// CRDibTools: area fills of a CRDib, and the pixel writer that every
// drawing tool of the library (fills, frames, edges, lines) is built on.
//
// The writer's rules are the library's drawing rules:
//   - nothing outside the clip rectangle, nor outside the bitmap, is touched;
//   - empty and inverted rectangles draw nothing (they are never normalised);
//   - the opacity is clamped to [0, 1], NaN counting as 0; at 0 nothing is
//     touched, at 1 the colour is stored, in between every channel becomes
//     round(src * a + dst * (1 - a)) (halves rounded up), so no channel can
//     leave 0..255;
//   - the colour's red, green and blue bytes are drawn; at 32 bits the fourth
//     byte of the pixel takes the colour's alpha byte (CRDib::GetAlphaValue,
//     0 for a plain COLORREF) by the same rule;
//   - 16-bit pixels are blended in 8 bits per channel and stored rounded to
//     5 bits ((c * 31 + 127) / 255), read back as (v << 3) | (v >> 2); the
//     unused top bit is written 0.
#pragma once

#include "platform/CRDib.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CRDibTools {
public:
    // Fills the rectangle with the colour at the opacity, clipped.
    static void DrawBoxFill(CRDib* dib, const CRect& rect, COLORREF colour, float opacity, const CRect& clip);

    // Fills the rectangle with `fill` at `fillOpacity` and draws its 1-pixel
    // outline over the fill with `frame` at `frameOpacity`: the pixels of
    // DrawBoxFill followed by CRDibMonoAPI::DrawBoxFrame, both clipped. Where
    // both are opaque and the rectangle is at most 64 pixels wide, each row
    // is stored once (a grid of small framed cells).
    static void DrawBoxFillFrame(CRDib* dib, const CRect& rect, COLORREF fill, float fillOpacity, COLORREF frame,
                                 float frameOpacity, const CRect& clip);

    // The opacity as drawing uses it: clamped to [0, 1], NaN as 0.
    static float ClampOpacity(float opacity);

    // Writes one colour at one opacity into one bitmap, clipped to a clip
    // rectangle and to the bitmap's bounds. Cheap to make; the blend tables
    // are built on the first blended write.
    class CColorWriter {
    public:
        CColorWriter(CRDib* dib, COLORREF colour, float opacity, const CRect& clip);
        CColorWriter(const CColorWriter&) = delete;
        CColorWriter& operator=(const CColorWriter&) = delete;

        // False when no write can change a pixel (no bitmap, an unsupported
        // depth, opacity 0, or a clip that misses the bitmap).
        bool IsDrawable() const { return m_pBits != nullptr; }
        // The clip rectangle cut to the bitmap's bounds.
        const CRect& GetClip() const { return m_clip; }
        void FillRect(const CRect& rect);
        void FillRect(int left, int top, int right, int bottom);
        // The 1-pixel outline inside `rect`: its top and bottom rows and its
        // left and right columns, each pixel written once.
        void FrameRect(const CRect& rect);
        void SetPixel(int x, int y);
        // FillRect(rect) with FrameRect(rect) of an opaque writer of `frame`
        // over it, each row stored once; false (nothing drawn) when this
        // writer is not opaque or the rectangle is wider than 64 pixels.
        bool FillFramedRect(const CRect& rect, COLORREF frame);

    private:
        // A colour's pixel repeated over 64 bytes (see m_pattern).
        using CPattern = std::array<uint32_t, 16>;
        BYTE* GetpPixel(int x, int y) const;
        // Runs up to this many pixels are stored from the pattern row.
        static constexpr int kDirectRunPixels = 64;
        void StoreShortRuns(BYTE* first, int count, int rows) const;  // `rows` rows from `first` down
        // Stores the first `bytes` bytes of the pattern (at least one pixel's).
        static void StorePattern(BYTE* first, std::size_t bytes, const CPattern& pattern);
        void FrameInside(const CRect& rect) const;
        // The left and right pixels of `rows` rows from `row` down.
        template <int BytesPixel>
        void StoreSidePixels(BYTE* row, std::size_t rightOffset, LONG rows) const;
        void StoreRun(BYTE* first, int count) const;
        void BlendRun(BYTE* first, int count);
        void Blend16Run(BYTE* first, int count) const;
        void PrepareBlendTables();
        // `pixel`'s bytes (first in the lowest) repeated at the depth.
        static void PreparePattern(CPattern& out, uint32_t pixel, int bytesPixel);

        BYTE* m_pBits = nullptr;
        int m_lineBytes = 0;
        int m_height = 0;
        int m_bytesPixel = 0;
        CRect m_clip;
        float m_opacity = 0.0f;
        COLORREF m_colour = 0;
        // The colour as the bitmap stores one pixel of it.
        std::array<BYTE, 4> m_pixel{};
        // The pixel repeated over 64 bytes, repeating every 48 (a whole
        // number of pixels at every depth): a run of any length is stored
        // from it in wide words without reading the bitmap back, the last
        // sixteen bytes from any offset within a period. Filled before every
        // read (no zeroing).
        static constexpr std::size_t kPatternPeriod = 48;
        CPattern m_pattern;
        // Result of blending the colour over each stored value: per byte
        // position at 24 and 32 bits; per channel (blue, green, red) of the
        // 5-bit values at 16 bits.
        // Left uninitialised: filled by PrepareBlendTables before the first
        // read, and zeroing its kilobyte cost more than a small fill itself.
        std::array<std::array<BYTE, 256>, 4> m_blend;
        bool m_blendReady = false;
    };
};
