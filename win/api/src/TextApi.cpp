// Text output and measurement through a device context: DrawTextW,
// TextOutW, ExtTextOutW, GetTextExtentPoint32W and GetTextMetricsW.
//
// Layout happens in logical units with the font at scale 1 (so measurements
// and DT_CALCRECT do not depend on the transform); each line is then shaped
// again with the font realised at the device scale and placed so that its
// alignment point maps through the transform. Text under a scale of 2 is
// therefore rendered at twice the size, not pixel-doubled. All of it runs
// under the font engine's lock.
#include "internal/FontEngine.h"
#include "internal/GdiDC.h"
#include "internal/TextCache.h"
#include "internal/TextLayout.h"

#include <algorithm>
#include <cwchar>

using namespace winapi::internal;

namespace {

// Turns strings into pixels or sizes for the GDI text calls. The drawing calls take the engine
// lock, realise a logical and a device font, measure with the first, shape with the second, and
// hand a positioned DeviceLine to DrawDeviceLine, which cuts all output to the clip in TextTarget.
// DrawTextW keeps its layout and device glyphs in a shared TextCache entry, while ExtTextOutW
// shapes its single line on every call. The measuring calls stop after the logical font. The lock
// must be held from realising the fonts until the last glyph is drawn.
enum class Align { Left, Center, Right };

// Where one call's pixels go.
struct TextTarget {
    Canvas canvas;
    ClipRects clip;
    uint32_t color = 0;
};

// Clips the rectangle against each clip piece in turn, so an empty clip paints nothing.
void FillDevice(const TextTarget& target, const RECT& rect, uint32_t rgb) {
    if (IsRectEmptyOf(rect)) return;
    for (const RECT& piece : IntersectClip(target.clip, rect)) FillCanvasRect(target.canvas, piece, rgb);
}

// Blends once per clip rectangle, so the rectangles must not overlap: a pixel in two of them would
// get its coverage applied twice.
void BlendGlyph(const TextTarget& target, const GlyphBitmap& glyph, int x, int y) {
    if (glyph.width <= 0 || glyph.height <= 0) return;
    const RECT box{x, y, x + glyph.width, y + glyph.height};
    for (const RECT& clip : target.clip) {
        const RECT area = IntersectRects(box, clip);
        if (IsRectEmptyOf(area)) continue;
        for (int row = area.top; row < area.bottom; ++row) {
            // Coverage rows are glyph.width bytes apart with no padding. For a glyph 8 wide,
            // clipped by 2 rows at the top and 3 columns at the left, reading starts at byte 2 * 8
            // + 3 = 19.
            const uint8_t* coverage = glyph.coverage.data() +
                                      static_cast<size_t>(row - box.top) * glyph.width +
                                      (area.left - box.left);
            BlendCoverageRow(target.canvas, area.left, row, coverage, area.right - area.left, target.color);
        }
    }
}

void DrawGlyphs(FontRealization& font, const ShapedText& shaped, const PlacedText& placed, int originX,
                int baselineY, const TextTarget& target) {
    for (size_t g = 0; g < shaped.glyphs.size(); ++g) {
        const ShapedGlyph& shapedGlyph = shaped.glyphs[g];
        // Placements are in 26.6 fixed point, 64 units to a pixel, and are rounded here for each
        // glyph rather than summed as whole pixels.
        const int penX = originX + PixelsFrom26_6(placed.glyphX[g]);
        // Font offsets grow upwards and device y grows downwards, hence the subtraction here and
        // for glyph.top below.
        const int penY = baselineY - PixelsFrom26_6(shapedGlyph.yOffset);
        // The reference is only valid until the next Glyph call.
        const GlyphBitmap& glyph = font.Glyph(shapedGlyph);
        BlendGlyph(target, glyph, penX + glyph.left, penY - glyph.top);
    }
}

// The same, for glyphs whose boxes are known: one wholly outside the clip
// is not even looked up.
void DrawCachedGlyphs(FontRealization& font, const std::vector<CachedGlyph>& glyphs, int originX, int baselineY,
                      const TextTarget& target) {
    // One bounding box serves as a cheap first test; BlendGlyph still clips against the individual
    // rectangles.
    const RECT bounds = ClipBounds(target.clip);
    for (const CachedGlyph& cached : glyphs) {
        const RECT& box = cached.box;
        // The first test drops glyphs without pixels, whose box CachedGlyphs leaves empty. Right
        // and bottom edges are exclusive, so touching counts as outside: with originX 100,
        // box.right 8 and bounds.left 108, the last column is 107 and the glyph is skipped.
        if (box.left >= box.right || originX + box.right <= bounds.left || originX + box.left >= bounds.right ||
            baselineY + box.bottom <= bounds.top || baselineY + box.top >= bounds.bottom)
            continue;
        BlendGlyph(target, font.Glyph(cached.glyph), originX + box.left, baselineY + box.top);
    }
}

// One line in device space, ready to draw.
struct DeviceLine {
    FontRealization* font = nullptr;
    // Needed only when glyphs is null. DrawTextW leaves it null and supplies glyphs instead.
    const ShapedText* shaped = nullptr;
    // Also read for prefix underlines, so it must be set whenever those are given, even if glyphs
    // is set.
    const PlacedText* placed = nullptr;
    const std::vector<CachedGlyph>* glyphs = nullptr;  // with their boxes, when known
    int left = 0;  // device x of the pen origin
    int top = 0;   // device y of the line's cell
    int height = 0;
    int baseline = 0;
    // Device width of the shaped text. It must be set before PositionDeviceLine runs, which uses
    // it to correct the alignment.
    int width = 0;
};

struct Decorations {
    bool underline = false;
    bool strikeOut = false;
    // Indices into the line's text of the characters to underline, or null for none. The vector is
    // borrowed and must outlive the drawing.
    const std::vector<size_t>* prefixUnderlines = nullptr;
};

void DrawDeviceLine(const DeviceLine& line, const Decorations& decorations, const DeviceContext& dc,
                    const TextTarget& target) {
    const DeviceContext::State& state = dc.Current();
    // The background goes first because it would cover the glyphs otherwise. It spans the line's
    // cell, not the caller's rectangle.
    if (state.bkMode == OPAQUE)
        FillDevice(target, RECT{line.left, line.top, line.left + line.width, line.top + line.height},
                   RgbFromColorref(state.bkColor));
    if (line.glyphs != nullptr) {
        DrawCachedGlyphs(*line.font, *line.glyphs, line.left, line.baseline, target);
    } else {
        DrawGlyphs(*line.font, *line.shaped, *line.placed, line.left, line.baseline, target);
    }
    const FontMetrics& m = line.font->Metrics();
    if (decorations.underline) {
        // The underline offset counts down from the baseline, while the strikeout offset below
        // counts up from it.
        const int y = line.baseline + m.underlineOffset;
        FillDevice(target, RECT{line.left, y, line.left + line.width, y + m.underlineThickness},
                   target.color);
    }
    if (decorations.strikeOut) {
        const int y = line.baseline - m.strikeoutOffset;
        FillDevice(target, RECT{line.left, y, line.left + line.width, y + m.strikeoutThickness},
                   target.color);
    }
    if (decorations.prefixUnderlines == nullptr) return;
    for (size_t i : *decorations.prefixUnderlines) {
        // A character's underline runs from its own pen position to the next, so an index without
        // a successor is skipped. With clusterPen {0, 640, 1216}, index 1 is underlined from pixel
        // 10 to 19 and index 2 is ignored.
        if (i + 1 >= line.placed->clusterPen.size()) continue;
        const int x0 = line.left + PixelsFrom26_6(line.placed->clusterPen[i]);
        const int x1 = line.left + PixelsFrom26_6(line.placed->clusterPen[i + 1]);
        const int y = line.baseline + m.underlineOffset;
        FillDevice(target, RECT{x0, y, x1, y + m.underlineThickness}, target.color);
    }
}

// Where a line shaped at the device size goes: its cell starts at (x, top)
// with the given logical width and height.
void PositionDeviceLine(const DeviceContext& dc, FontRealization& deviceFont, int logicalWidth, int x, int top,
                        int lineHeight, Align align, DeviceLine& out) {
    out.font = &deviceFont;
    // Alignment keeps its anchor: the device width may differ a little from
    // the scaled logical width (hinting at the device size).
    const double scaledWidth = logicalWidth * dc.ScaleX();
    // Moves the line by the difference between the scaled and the real device width. A logical
    // width of 50 at scale 2 gives 100; if the device text is 96 wide, centred text moves right by
    // 2 and right-aligned text by 4, so the centre or the right edge stays where the layout put
    // it.
    int adjust = 0;
    if (align == Align::Center) adjust = RoundToPixel((scaledWidth - out.width) / 2.0);
    if (align == Align::Right) adjust = RoundToPixel(scaledWidth - out.width);
    out.left = RoundToPixel(dc.DeviceX(x)) + adjust;
    out.top = RoundToPixel(dc.DeviceY(top));
    out.height = RoundToPixel(lineHeight * dc.ScaleY());
    const FontMetrics& m = deviceFont.Metrics();
    // Centres the device font's own height in the scaled cell, as the two may differ by rounding.
    // With a cell of 40, a font height of 38 and an ascent of 30, the baseline is at top + 1 + 30.
    out.baseline = out.top + (out.height - m.height) / 2 + m.ascent;
}

// The device shaping (reusing the logical one when the fonts are one) and
// placement of a logical line.
void ShapeDeviceLine(const DeviceContext& dc, FontRealization& logicalFont, FontRealization& deviceFont,
                     const LaidOutLine& line, int32_t logicalTabWidth, ShapedText& storage, PlacedText& placed,
                     const ShapedText*& shaped) {
    // Comparing addresses is enough because RealizeFonts shares one realisation when there is no
    // scale.
    const bool sameFont = &logicalFont == &deviceFont;
    if (sameFont && line.hasShaped) {
        // From here shaped points either into the line or into storage, so both must stay alive
        // and unchanged while it is in use.
        shaped = &line.shaped;
    } else {
        ShapeText(deviceFont, line.text, storage);
        shaped = &storage;
    }
    // Tab stops are measured with the logical font, so they are scaled to line up with the device
    // text.
    const int32_t tabWidth = static_cast<int32_t>(logicalTabWidth * dc.ScaleX());
    PlaceText(*shaped, tabWidth, placed);
}

// The device font, shaping and position of a logical line whose cell starts
// at (x, top) with the given logical width and height.
void PlaceDeviceLine(const DeviceContext& dc, FontRealization& logicalFont, FontRealization& deviceFont,
                     const LaidOutLine& line, ShapedText& storage, PlacedText& placed, int32_t logicalTabWidth,
                     int x, int top, int lineHeight, Align align, DeviceLine& out) {
    // The order matters: shaping fills placed, whose last pen position gives the width, and
    // positioning then reads that width.
    ShapeDeviceLine(dc, logicalFont, deviceFont, line, logicalTabWidth, storage, placed, out.shaped);
    out.placed = &placed;
    out.width = PixelsFrom26_6(placed.clusterPen.back());
    PositionDeviceLine(dc, deviceFont, line.width, x, top, lineHeight, align, out);
}

// The line's glyphs with where each one's pixels lie from the pen origin
// and the baseline, as DrawGlyphs places them.
std::vector<CachedGlyph> CachedGlyphs(FontRealization& font, const ShapedText& shaped, const PlacedText& placed) {
    // One entry per shaped glyph, including those without pixels, which keep an empty box and are
    // skipped when drawing.
    std::vector<CachedGlyph> glyphs(shaped.glyphs.size());
    for (size_t g = 0; g < glyphs.size(); ++g) {
        glyphs[g].glyph = shaped.glyphs[g];
        const GlyphBitmap& bitmap = font.Glyph(shaped.glyphs[g]);
        if (bitmap.width <= 0 || bitmap.height <= 0) continue;
        const int x = PixelsFrom26_6(placed.glyphX[g]) + bitmap.left;
        // Relative to the baseline, so pixels above it have negative y: a bitmap with top 12,
        // height 12 and no offset covers -12 to 0.
        const int y = -PixelsFrom26_6(shaped.glyphs[g].yOffset) - bitmap.top;
        glyphs[g].box = RECT{x, y, x + bitmap.width, y + bitmap.height};
    }
    return glyphs;
}

// Both members point to the same realisation when the context has no scale or only measurements
// are wanted.
struct DcFonts {
    std::shared_ptr<FontRealization> logical;
    std::shared_ptr<FontRealization> device;
};

// Needs the engine lock.
bool RealizeFonts(const DeviceContext& dc, bool withDevice, DcFonts& fonts) {
    const auto& font = dc.Current().font;
    // A context without a selected font makes every caller fail before it touches its output.
    if (!font) return false;
    FontEngine& engine = FontEngine::Instance();
    // Scale 1 whatever the context's transform, which keeps measurements in logical units.
    fonts.logical = engine.Realize(*font, 1.0, 1.0);
    if (!fonts.logical) return false;
    fonts.device = fonts.logical;
    // Measuring callers pass false and so avoid realising a second font they would not use.
    if (withDevice && (dc.ScaleX() != 1.0 || dc.ScaleY() != 1.0)) {
        fonts.device = engine.Realize(*font, dc.ScaleX(), dc.ScaleY());
        if (!fonts.device) return false;
    }
    return true;
}

size_t LengthOf(LPCWSTR text, int count) {
    // Any negative count means null-terminated text, not just -1.
    if (count < 0) return text == nullptr ? 0 : std::wcslen(text);
    return static_cast<size_t>(count);
}

// Rectangles may span the whole int range (2e9 wide and more): their sizes
// and the places derived from them are computed in 64 bits and held in int.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// An inverted pair gives a negative span. From -2000000000 to 2000000000 the true span of
// 4000000000 is held at INT_MAX.
int SpanOf(int from, int to) {
    return ClampToInt(static_cast<long long>(to) - from);
}

// DT_CENTER wins when both flags are set; DT_LEFT is zero and so is simply the fallback.
Align HorizontalAlign(UINT format) {
    if (format & DT_CENTER) return Align::Center;
    if (format & DT_RIGHT) return Align::Right;
    return Align::Left;
}

// The layout of a text for DrawTextW, from the cache when it holds it.
// Needs the engine lock.
std::shared_ptr<CachedText> LaidOutText(const DeviceContext& dc, const DcFonts& fonts, std::wstring_view text,
                                        bool prefixes, const LayoutOptions& options) {
    TextCacheKey key;
    // The key identifies fonts by address. That works because the entry shares ownership of both
    // realisations, so an address cannot be reused for another font while the entry exists.
    key.logical = fonts.logical.get();
    // At a scale other than 1 a DT_CALCRECT call has the logical font here and a drawing call the
    // scaled one, so they get separate entries. Without this field, drawing could pick up an entry
    // whose device font has the wrong size.
    key.device = fonts.device.get();
    key.scaleX = dc.ScaleX();
    key.scaleY = dc.ScaleY();
    // The options include the available width, so the same text in a wider rectangle is laid out
    // anew.
    key.options = options;
    key.prefixes = prefixes;
    key.text = text;
    TextCache& cache = TextCache::Instance();
    // Longer text is laid out on each call and lives only as long as the returned pointer.
    const bool cacheable = text.size() <= TextCache::kMaxTextLength;
    if (cacheable) {
        if (std::shared_ptr<CachedText> found = cache.Find(key)) return found;
    }
    auto entry = std::make_shared<CachedText>();
    entry->logical = fonts.logical;
    entry->device = fonts.device;
    entry->SetText(text);
    const DisplayText display = PrepareDisplayText(text.data(), text.size(), prefixes);
    entry->layout = LayoutText(*fonts.logical, display, options);
    // The entry is stored without device lines; MakeDeviceLines adds them to the same shared
    // object when it is first drawn.
    if (cacheable) cache.Store(key, entry);
    return entry;
}

// Shapes and places every line of a cached text at the device size, once
// per entry. Needs the engine lock.
void MakeDeviceLines(const DeviceContext& dc, CachedText& text, const LayoutOptions& options) {
    // The scale and both fonts are part of the cache key, so lines made once stay right for every
    // later hit.
    if (text.deviceReady) return;
    // Zero stands for tabs that are not expanded.
    const int32_t tabWidth = options.expandTabs ? TabWidthOf(text.logical->Metrics()) : 0;
    text.lines.resize(text.layout.lines.size());
    // Reused for all lines: each pass turns the shaped text into glyphs before the next one
    // overwrites it.
    ShapedText storage;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const LaidOutLine& line = text.layout.lines[i];
        CachedDeviceLine& device = text.lines[i];
        const ShapedText* shaped = nullptr;
        ShapeDeviceLine(dc, *text.logical, *text.device, line, tabWidth, storage, device.placed, shaped);
        device.logicalWidth = line.width;
        device.width = PixelsFrom26_6(device.placed.clusterPen.back());
        device.glyphs = CachedGlyphs(*text.device, *shaped, device.placed);
    }
    // Set only after every line is filled, so an entry left half done would be built again.
    text.deviceReady = true;
    // Reported after the lines are in place, so the cache can take account of what was added to
    // the entry.
    TextCache::Instance().Grew(text);
}

}  // namespace

// Lays out the text in logical units, then either writes the size back for DT_CALCRECT or draws
// line by line. Returns the text height, and 0 when the context, the rectangle or the font is
// missing.
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    auto dc = FindDc(hdc);
    if (!dc || lprc == nullptr || (lpchText == nullptr && cchText != 0)) return 0;
    const size_t length = LengthOf(lpchText, cchText);
    const bool calcRect = (format & DT_CALCRECT) != 0;
    const bool singleLine = (format & DT_SINGLELINE) != 0;

    // Held until return, since the fonts, the cache entry and the glyph bitmaps are all used
    // below.
    auto lock = FontEngine::Instance().Lock();
    DcFonts fonts;
    if (!RealizeFonts(*dc, !calcRect, fonts)) return 0;

    LayoutOptions options;
    options.maxWidth = SpanOf(lprc->left, lprc->right);
    options.singleLine = singleLine;
    options.wordBreak = (format & DT_WORDBREAK) != 0;
    options.endEllipsis = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
    options.expandTabs = (format & DT_EXPANDTABS) != 0;
    options.externalLeading = (format & DT_EXTERNALLEADING) != 0;
    const std::shared_ptr<CachedText> text =
        LaidOutText(*dc, fonts, std::wstring_view(lpchText == nullptr ? L"" : lpchText, length),
                    (format & DT_NOPREFIX) == 0, options);
    const TextLayout& layout = text->layout;

    // Returns before a canvas is needed. Left and top stay fixed and only right and bottom move,
    // even where that makes the rectangle larger.
    if (calcRect) {
        lprc->right = ClampToInt(static_cast<long long>(lprc->left) + layout.width);
        lprc->bottom = ClampToInt(static_cast<long long>(lprc->top) + layout.height);
        return layout.height;
    }

    // Vertical placement; DT_VCENTER and DT_BOTTOM apply to single lines only.
    int top = lprc->top;
    int result = layout.height;
    // The result becomes the distance from the rectangle's top to the text's bottom. For a
    // rectangle from 10 to 50 and a height of 20, DT_VCENTER puts the text at 20 and returns 30,
    // while DT_BOTTOM puts it at 30 and returns 40.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) {
        const long long rectHeight = SpanOf(lprc->top, lprc->bottom);
        top = ClampToInt((format & DT_VCENTER) ? lprc->top + (rectHeight - layout.height) / 2
                                               : static_cast<long long>(lprc->bottom) - layout.height);
        result = ClampToInt(static_cast<long long>(top) + layout.height - lprc->top);
    }

    TextTarget target;
    target.canvas = dc->GetCanvas();
    // With nowhere to draw, or nothing visible below, the call still returns the height as if it
    // had drawn.
    if (!target.canvas.IsDrawable()) return result;
    target.clip = (format & DT_NOCLIP) ? dc->DeviceClip() : dc->DeviceClipWithin(dc->ToDevice(*lprc));
    target.color = RgbFromColorref(dc->Current().textColor);
    if (target.clip.empty()) return result;

    // Done only after the clip check, so text that is wholly clipped costs no device shaping or
    // glyph rendering.
    MakeDeviceLines(*dc, *text, options);
    const LOGFONTW& lf = dc->Current().font->Logfont();
    const Align align = HorizontalAlign(format);
    // Kept in 64 bits so that subtracting a line width from a clamped span cannot overflow.
    const long long rectWidth = SpanOf(lprc->left, lprc->right);
    DeviceLine deviceLine;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const CachedDeviceLine& device = text->lines[i];
        int x = lprc->left;
        if (align == Align::Center) x = ClampToInt(lprc->left + (rectWidth - device.logicalWidth) / 2);
        if (align == Align::Right) x = ClampToInt(static_cast<long long>(lprc->right) - device.logicalWidth);
        const int lineTop = ClampToInt(top + static_cast<long long>(i) * layout.lineHeight);
        deviceLine.placed = &device.placed;
        deviceLine.glyphs = &device.glyphs;
        // Must precede PositionDeviceLine, as deviceLine still holds the previous line's width.
        deviceLine.width = device.width;
        PositionDeviceLine(*dc, *fonts.device, device.logicalWidth, x, lineTop, layout.lineHeight, align,
                           deviceLine);
        const bool underlined = !layout.lines[i].underlined.empty();
        Decorations decorations{lf.lfUnderline != 0, lf.lfStrikeOut != 0,
                                underlined ? &layout.lines[i].underlined : nullptr};
        DrawDeviceLine(deviceLine, decorations, *dc, target);
    }
    return result;
}

// Draws one line at a reference point, without wrapping, tabs or prefixes. The rectangle fill, the
// clipping and the text are separate steps, and the fill happens even if realising the font then
// fails.
BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                        const INT* lpDx) {
    auto dc = FindDc(hdc);
    if (!dc || (lpString == nullptr && c != 0)) return FALSE;
    DeviceContext::State& state = dc->Current();
    TextTarget target;
    target.canvas = dc->GetCanvas();
    target.clip = dc->DeviceClip();
    target.color = RgbFromColorref(state.textColor);
    // Runs before the text is considered, so a call with no characters and ETO_OPAQUE works as a
    // plain rectangle fill.
    if (lprect != nullptr && (options & ETO_OPAQUE))
        FillDevice(target, dc->ToDevice(*lprect), RgbFromColorref(state.bkColor));
    // Narrows the context's clip rather than replacing it.
    if (lprect != nullptr && (options & ETO_CLIPPED))
        target.clip = IntersectClip(target.clip, dc->ToDevice(*lprect));
    if (c == 0) return TRUE;

    auto lock = FontEngine::Instance().Lock();
    DcFonts fonts;
    if (!RealizeFonts(*dc, true, fonts)) return FALSE;
    const std::wstring text(lpString, c);
    ShapedText logical;
    ShapeText(*fonts.logical, text, logical);
    int width = PixelsFrom26_6(PenWidth(logical, 0, text.size(), 0));
    // The caller's advances replace the measured width, as {10, 12, 8} gives 30. The array must
    // hold c entries.
    if (lpDx != nullptr) {
        width = 0;
        for (UINT i = 0; i < c; ++i) width += lpDx[i];
    }

    const bool updateCp = (state.textAlign & TA_UPDATECP) != 0;
    // The current position takes the place of the x and y passed in.
    if (updateCp) {
        x = state.currentPosition.x;
        y = state.currentPosition.y;
    }
    const FontMetrics& lm = fonts.logical->Metrics();
    int left = x;
    Align align = Align::Left;
    // TA_CENTER contains the TA_RIGHT bit, so the whole mask has to be compared and tested first;
    // otherwise centred text would be taken as right-aligned. TA_BASELINE and TA_BOTTOM overlap in
    // the same way below.
    if ((state.textAlign & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
        align = Align::Center;
    } else if (state.textAlign & TA_RIGHT) {
        left = x - width;
        align = Align::Right;
    }
    int top = y;
    if ((state.textAlign & TA_BASELINE) == TA_BASELINE) {
        // Turns the reference point into the top of the cell: y 100 with an ascent of 15 gives 85.
        top = y - lm.ascent;
    } else if (state.textAlign & TA_BOTTOM) {
        top = y - lm.height;
    }

    LaidOutLine line;
    line.text = text;
    line.width = width;
    ShapedText storage;
    PlacedText placed;
    DeviceLine deviceLine;
    PlaceDeviceLine(*dc, *fonts.logical, *fonts.device, line, storage, placed, 0, left, top, lm.height, align,
                    deviceLine);
    if (lpDx != nullptr) {
        // Caller-given advances, scaled to the device.
        ShapedText spaced = *deviceLine.shaped;
        int32_t pen = 0;
        for (UINT i = 0; i < c; ++i) {
            // Each advance is the difference of two scaled running totals, so truncation does not
            // pile up. At scale 1.4, advances {1, 1, 1} have totals 89, 179 and 268 and become 89,
            // 90 and 89; scaling each alone would lose a unit, with 267.
            const int32_t next = static_cast<int32_t>((pen + lpDx[i]) * 64.0 * dc->ScaleX());
            spaced.advances[i] = next - static_cast<int32_t>(pen * 64.0 * dc->ScaleX());
            pen += lpDx[i];
        }
        // The advances are changed in a copy because deviceLine.shaped may point at storage
        // itself; only now is it replaced.
        storage = std::move(spaced);
        deviceLine.shaped = &storage;
        // The pen positions from the first placement are out of date once the advances change, so
        // the text is placed again before the width is read.
        PlaceText(storage, 0, placed);
        deviceLine.width = PixelsFrom26_6(placed.clusterPen.back());
    }
    const LOGFONTW& lf = state.font->Logfont();
    if (target.canvas.IsDrawable() && !target.clip.empty())
        DrawDeviceLine(deviceLine, Decorations{lf.lfUnderline != 0, lf.lfStrikeOut != 0, nullptr}, *dc,
                       target);
    // Moves by the logical width, even when nothing was visible, so that the next call continues
    // where this one ended. Centred text leaves the position alone.
    if (updateCp && align == Align::Left) state.currentPosition.x = x + width;
    if (updateCp && align == Align::Right) state.currentPosition.x = x - width;
    return TRUE;
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    // Must come before the cast, which would turn -1 into 4294967295 characters.
    if (c < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

// Measures the string as one line with the logical font only, so the result does not change with
// the context's scale.
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    auto dc = FindDc(hdc);
    if (!dc || psizl == nullptr || c < 0 || (lpString == nullptr && c != 0)) return FALSE;
    auto lock = FontEngine::Instance().Lock();
    DcFonts fonts;
    if (!RealizeFonts(*dc, false, fonts)) return FALSE;
    ShapedText shaped;
    ShapeText(*fonts.logical, std::wstring(lpString, static_cast<size_t>(c)), shaped);
    psizl->cx = PixelsFrom26_6(PenWidth(shaped, 0, shaped.text.size(), 0));
    // The font's height rather than that of the characters, so an empty string still has a height.
    psizl->cy = fonts.logical->Metrics().height;
    return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    auto dc = FindDc(hdc);
    if (!dc || lptm == nullptr) return FALSE;
    auto lock = FontEngine::Instance().Lock();
    DcFonts fonts;
    if (!RealizeFonts(*dc, false, fonts)) return FALSE;
    const FontMetrics& m = fonts.logical->Metrics();
    const LOGFONTW& lf = dc->Current().font->Logfont();
    // Filled locally and copied out at the end, so the caller's structure is untouched when the
    // call fails.
    TEXTMETRICW tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // A weight of zero means no preference in LOGFONTW, but a metrics reader expects a real
    // weight, so 400 is reported.
    tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 255 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 255 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    // TMPF_FIXED_PITCH set means a variable-pitch font, as on Windows.
    const BYTE family = (lf.lfPitchAndFamily & 0xF0) != 0 ? (lf.lfPitchAndFamily & 0xF0) : FF_SWISS;
    // The family sits in the high four bits and the pitch flags in the low ones. A fixed-pitch
    // FF_MODERN font gives 0x30 | 0x02 | 0x04 = 0x36, and a variable-pitch FF_SWISS one gives
    // 0x27.
    tm.tmPitchAndFamily =
        static_cast<BYTE>(family | TMPF_VECTOR | TMPF_TRUETYPE | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    // DEFAULT_CHARSET is only a request, so a concrete character set is reported in its place.
    tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    *lptm = tm;
    return TRUE;
}
