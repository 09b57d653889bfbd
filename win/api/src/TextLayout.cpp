#include "internal/TextLayout.h"

#include <algorithm>

namespace winapi::internal {

namespace {

constexpr wchar_t kEllipsis[] = L"...";
// Shaped as nothing: HarfBuzz hides default-ignorable characters.
constexpr wchar_t kInvisible = 0x200B;

bool IsLineBreak(wchar_t c) {
    return c == L'\n' || c == L'\r';
}

// Tabs are left out because they take up room, as a space or up to a tab stop.
bool IsInvisibleControl(wchar_t c) {
    return (c < 0x20 && c != L'\t') || c == 0x7F;
}

// Each character is replaced by exactly one other, so the cluster numbers of the shaped glyphs
// still index the original text.
std::wstring ShapingTextOf(const std::wstring& text) {
    std::wstring shaping = text;
    for (wchar_t& c : shaping) {
        if (c == L'\t') {
            c = L' ';
        } else if (IsInvisibleControl(c)) {
            c = kInvisible;
        }
    }
    return shaping;
}

// The result has at least one entry, even for empty text. "a\n" gives (0,1) and (2,2), so a final
// break adds an empty line. In single-line mode breaks stay in the text and are hidden during
// shaping.
std::vector<std::pair<size_t, size_t>> SplitParagraphs(const std::wstring& text, bool singleLine) {
    std::vector<std::pair<size_t, size_t>> paragraphs;
    if (singleLine) {
        paragraphs.emplace_back(0, text.size());
        return paragraphs;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) continue;
        paragraphs.emplace_back(start, i);
        // "\r\n" is one break.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    paragraphs.emplace_back(start, text.size());
    return paragraphs;
}

// The pen after the characters [from, to), starting at `pen` (a tab stop
// depends on where the pen stands): every measure of a line is carried on
// from the last one, so that laying out stays linear in the text.
int32_t AdvancePen(const ShapedText& shaped, int32_t pen, size_t from, size_t to, int32_t tabWidth) {
    for (size_t i = from; i < to; ++i) {
        if (tabWidth > 0 && shaped.text[i] == L'\t') {
            pen = (pen / tabWidth + 1) * tabWidth;
        } else {
            pen += shaped.advances[i];
        }
    }
    return pen;
}

// Lines of one paragraph as [begin, end) ranges: greedy, breaking after a
// run of spaces; the spaces at a break belong to neither line.
std::vector<std::pair<size_t, size_t>> WrapParagraph(const ShapedText& shaped, int32_t maxWidth,
                                                     int32_t tabWidth) {
    std::vector<std::pair<size_t, size_t>> lines;
    const std::wstring& text = shaped.text;
    const size_t n = text.size();
    size_t start = 0;
    while (true) {
        size_t end = start;
        size_t next = n;
        size_t pos = start;
        bool any = false;
        int32_t penAtPos = 0;  // the line's pen at `pos`
        while (pos < n) {
            size_t wordEnd = pos;
            while (wordEnd < n && text[wordEnd] != L' ') ++wordEnd;
            size_t spaceEnd = wordEnd;
            while (spaceEnd < n && text[spaceEnd] == L' ') ++spaceEnd;
            const int32_t penAtWordEnd = AdvancePen(shaped, penAtPos, pos, wordEnd, tabWidth);
            if (any && penAtWordEnd > maxWidth) break;
            end = wordEnd;
            next = spaceEnd;
            any = true;
            penAtPos = AdvancePen(shaped, penAtWordEnd, wordEnd, spaceEnd, tabWidth);
            pos = spaceEnd;
        }
        lines.emplace_back(start, end);
        if (next >= n) break;
        start = next;
    }
    return lines;
}

// Cuts characters from the end until the line and the ellipsis fit.
void AddEllipsis(FontRealization& font, const ShapedText& shaped, size_t begin, size_t end, int32_t maxWidth,
                 int32_t tabWidth, LaidOutLine& line) {
    ShapedText dots;
    ShapeText(font, kEllipsis, dots);
    const int32_t dotsWidth = PenWidth(dots, 0, dots.text.size(), 0);
    // The pen before each character, measured once.
    std::vector<int32_t> penBefore(end - begin + 1, 0);
    for (size_t i = begin; i < end; ++i)
        penBefore[i - begin + 1] = AdvancePen(shaped, penBefore[i - begin], i, i + 1, tabWidth);
    size_t keep = end;
    while (keep > begin) {
        // Only at cluster starts, so a ligature or a mark stays whole.
        if (keep == end || shaped.advances[keep] != 0 || keep == begin) {
            if (penBefore[keep - begin] + dotsWidth <= maxWidth) break;
        }
        --keep;
    }
    line.text = shaped.text.substr(begin, keep - begin) + kEllipsis;
    std::erase_if(line.underlined, [&](size_t i) { return i >= keep - begin; });
}

}  // namespace

void ShapeText(FontRealization& font, const std::wstring& text, ShapedText& shaped) {
    shaped.text = text;
    const std::wstring shaping = ShapingTextOf(text);
    font.Shape(shaping.data(), shaping.size(), shaped.glyphs);
    // The advances of all glyphs in a cluster are summed on the character the cluster names, and
    // its other characters stay at zero. A ligature of two characters thus gives its full width
    // and then 0.
    shaped.advances.assign(text.size(), 0);
    for (const ShapedGlyph& g : shaped.glyphs)
        if (g.cluster < shaped.advances.size()) shaped.advances[g.cluster] += g.xAdvance;
}

int32_t PenWidth(const ShapedText& shaped, size_t begin, size_t end, int32_t tabWidth) {
    return AdvancePen(shaped, 0, begin, end, tabWidth);
}

void PlaceText(const ShapedText& shaped, int32_t tabWidth, PlacedText& placed) {
    const size_t n = shaped.text.size();
    // The extra entry holds the end of the text, so the width of any character is the difference
    // of two neighbours.
    placed.clusterPen.assign(n + 1, 0);
    int32_t pen = 0;
    for (size_t i = 0; i < n; ++i) {
        placed.clusterPen[i] = pen;
        if (tabWidth > 0 && shaped.text[i] == L'\t') {
            pen = (pen / tabWidth + 1) * tabWidth;
        } else {
            pen += shaped.advances[i];
        }
    }
    placed.clusterPen[n] = pen;
    placed.glyphX.resize(shaped.glyphs.size());
    uint32_t cluster = UINT32_MAX;
    int32_t withinCluster = 0;
    for (size_t g = 0; g < shaped.glyphs.size(); ++g) {
        const ShapedGlyph& glyph = shaped.glyphs[g];
        if (glyph.cluster != cluster) {
            cluster = glyph.cluster;
            withinCluster = 0;
        }
        // Glyphs of one cluster must be adjacent, since the sum restarts when the cluster changes.
        // A cluster number beyond the text is placed at the end of the line. xOffset shifts a
        // single glyph without moving the ones after it.
        const int32_t base = cluster < n ? placed.clusterPen[cluster] : pen;
        placed.glyphX[g] = base + withinCluster + glyph.xOffset;
        withinCluster += glyph.xAdvance;
    }
}

// "A&&B &C" becomes "A&B C" with the underline index 4, the position of the C.
DisplayText PrepareDisplayText(const wchar_t* text, size_t length, bool processPrefixes) {
    DisplayText display;
    display.text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (!processPrefixes || c != L'&') {
            display.text += c;
            continue;
        }
        if (i + 1 >= length) break;  // a lone '&' at the end shows nothing
        if (text[i + 1] == L'&') {
            display.text += L'&';
            ++i;
            continue;
        }
        // The marked character has not been added yet, so the current length is the index it will
        // get.
        display.underlined.push_back(display.text.size());
    }
    return display;
}

int32_t TabWidthOf(const FontMetrics& metrics) {
    // Eight average characters in 26.6 units: an average width of 7 pixels gives 8 * 7 * 64 =
    // 3584.
    return 8 * metrics.aveCharWidth * 64;
}

TextLayout LayoutText(FontRealization& font, const DisplayText& display, const LayoutOptions& options) {
    TextLayout layout;
    const FontMetrics& metrics = font.Metrics();
    layout.lineHeight = metrics.height + (options.externalLeading ? metrics.externalLeading : 0);
    const int32_t tabWidth = options.expandTabs ? TabWidthOf(metrics) : 0;
    // In 26.6 units; a width past what they hold lays out as unlimited.
    const int32_t maxWidth =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{options.maxWidth} * 64, INT32_MIN, INT32_MAX));
    const auto paragraphs = SplitParagraphs(display.text, options.singleLine);
    ShapedText shaped;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const auto [paraBegin, paraEnd] = paragraphs[p];
        ShapeText(font, display.text.substr(paraBegin, paraEnd - paraBegin), shaped);
        std::vector<std::pair<size_t, size_t>> ranges;
        if (options.wordBreak && !options.singleLine) {
            ranges = WrapParagraph(shaped, maxWidth, tabWidth);
        } else {
            ranges.emplace_back(0, shaped.text.size());
        }
        for (size_t r = 0; r < ranges.size(); ++r) {
            const auto [begin, end] = ranges[r];
            LaidOutLine line;
            line.text = shaped.text.substr(begin, end - begin);
            // The underlined places are in text order: each line looks up its own.
            for (auto u = std::lower_bound(display.underlined.begin(), display.underlined.end(), paraBegin + begin);
                 u != display.underlined.end() && *u < paraBegin + end; ++u)
                line.underlined.push_back(*u - paraBegin - begin);
            int32_t width = PenWidth(shaped, begin, end, tabWidth);
            // Windows puts the ellipsis only at the end of the whole text; a
            // long word inside it is cut by the clip.
            const bool lastLine = p + 1 == paragraphs.size() && r + 1 == ranges.size();
            if (options.endEllipsis && lastLine && width > maxWidth) {
                AddEllipsis(font, shaped, begin, end, maxWidth, tabWidth, line);
                ShapeText(font, line.text, line.shaped);
                line.hasShaped = true;
                width = PenWidth(line.shaped, 0, line.shaped.text.size(), tabWidth);
            } else if (begin == 0 && end == shaped.text.size()) {
                line.shaped = std::move(shaped);
                line.hasShaped = true;
            }
            line.width = PixelsFrom26_6(width);
            layout.width = std::max(layout.width, line.width);
            layout.lines.push_back(std::move(line));
        }
    }
    layout.height = layout.lineHeight * static_cast<int>(layout.lines.size());
    return layout;
}

}  // namespace winapi::internal
