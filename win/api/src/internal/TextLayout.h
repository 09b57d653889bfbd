// Text layout for DrawTextW and the other text functions, in logical units.
//
// The flow of one DrawTextW:
//   1. PrepareDisplayText: prefix characters ('&') are removed and the
//      characters they mark recorded for underlining ("&&" is one '&').
//   2. LayoutText: the text is cut into paragraphs at line breaks (unless
//      DT_SINGLELINE), each paragraph shaped once with the logical font,
//      wrapped at spaces inside the rectangle (DT_WORDBREAK; a word longer
//      than the width stays whole, as Windows does) and the last line given
//      an ellipsis when it does not fit (DT_END_ELLIPSIS).
//   3. The caller places the lines (alignment) and, unless DT_CALCRECT, shapes
//      each line again at the device size and draws it (TextApi.cpp).
#pragma once

#include "internal/FontEngine.h"

#include <string>
#include <vector>

namespace winapi::internal {

// Text ready for shaping: characters that have no glyph of their own
// (controls, tabs) replaced, with per-character advances once shaped.
struct ShapedText {
    std::wstring text;  // as displayed (tabs kept, for placement)
    std::vector<ShapedGlyph> glyphs;
    std::vector<int32_t> advances;  // per character, 1/64 pixel (0 inside a cluster)
};

// Shapes `text` with `font`; tabs take the width of a space here and are
// expanded at placement.
void ShapeText(FontRealization& font, const std::wstring& text, ShapedText& shaped);

// Pen positions in 1/64 pixel: `clusterPen[i]` before character i (size
// text + 1, the last being the width), and each glyph's x.
struct PlacedText {
    std::vector<int32_t> clusterPen;
    std::vector<int32_t> glyphX;
};
// `tabWidth` in 1/64 pixel; 0 leaves tabs at the width of a space.
void PlaceText(const ShapedText& shaped, int32_t tabWidth, PlacedText& placed);
// The pen after characters [begin, end), counted from `begin`.
int32_t PenWidth(const ShapedText& shaped, size_t begin, size_t end, int32_t tabWidth);

inline int PixelsFrom26_6(int32_t v) {
    return (v + 32) >> 6;
}

struct DisplayText {
    std::wstring text;
    std::vector<size_t> underlined;  // indices into text
};
DisplayText PrepareDisplayText(const wchar_t* text, size_t length, bool processPrefixes);

struct LaidOutLine {
    std::wstring text;
    std::vector<size_t> underlined;  // indices into text
    int width = 0;                   // logical pixels
    // The line shaped with the logical font when layout already did it
    // (a line that is a whole paragraph, or one cut by the ellipsis).
    bool hasShaped = false;
    ShapedText shaped;
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    int lineHeight = 0;
    int width = 0;  // of the widest line
    int height = 0;
};

struct LayoutOptions {
    int maxWidth = 0;  // the rectangle's width
    bool singleLine = false;
    bool wordBreak = false;
    bool endEllipsis = false;
    bool expandTabs = false;
    bool externalLeading = false;
};

TextLayout LayoutText(FontRealization& font, const DisplayText& display, const LayoutOptions& options);

// Tab stops of DT_EXPANDTABS: every eight average character widths.
int32_t TabWidthOf(const FontMetrics& metrics);

}  // namespace winapi::internal
