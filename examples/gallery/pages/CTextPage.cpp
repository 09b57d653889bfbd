/*
 * Lays out a page of text samples: constant tables hold the strings, fonts, colours and DrawText
 * flags, and each builder walks one table and adds labels for its entries. The builders share no
 * state, only the area, which they divide by fixed coordinates: fonts, colours and scripts stack
 * down the left side, formats take the right from x = 420. A longer table or a taller font can
 * therefore run into the block below it.
 */
#include "pages/CTextPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

namespace {

constexpr COLORREF kInk = RGB(30, 30, 40);
// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two stay paired.
constexpr UINT kLine = DT_LEFT | DT_SINGLELINE | DT_VCENTER;

struct FontSample {
    const wchar_t* text;
    const wchar_t* face;
    int height;
    int weight;
    bool italic;
    bool underline;
};
constexpr FontSample kFonts[] = {
    {L"Sans 11: the quick brown fox", L"DejaVu Sans", 11, FW_NORMAL, false, false},
    {L"Serif 16 italic: jumps over", L"DejaVu Serif", 16, FW_NORMAL, true, false},
    {L"Mono 14: int main() { }", L"DejaVu Sans Mono", 14, FW_NORMAL, false, false},
    {L"Sans 22 bold", L"DejaVu Sans", 22, FW_BOLD, false, false},
    {L"Serif 28 underlined", L"DejaVu Serif", 28, FW_NORMAL, false, true},
};

struct ColourSample {
    const wchar_t* text;
    COLORREF colour;
};
constexpr ColourSample kColours[] = {{L"red", RGB(200, 40, 40)},
                                     {L"green", RGB(40, 150, 60)},
                                     {L"blue", RGB(40, 90, 210)},
                                     {L"violet", RGB(140, 60, 190)},
                                     {L"grey", RGB(120, 120, 120)}};

// One line in each script, all in the same face: what the face lacks (the
// ideographs, in DejaVu Sans) comes from a font that has it.
constexpr const wchar_t* kScripts[] = {
    L"Latin: Gr\u00FC\u00DFe, caf\u00E9, \u0153uvre",
    L"Cyrillic: \u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440",
    L"Greek: \u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u03BA\u03CC\u03C3\u03BC\u03B5",
    L"Hebrew: \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
    L"CJK: \u65E5\u672C\u8A9E \u4F60\u597D \u3053\u3093\u306B\u3061\u306F",
};

struct FormatSample {
    const wchar_t* caption;
    const wchar_t* text;
    UINT format;
};
// The wrapped sample leaves out DT_SINGLELINE, which would keep DT_WORDBREAK from breaking the
// line, and with it DT_VCENTER.
constexpr FormatSample kFormats[] = {
    {L"centred", L"In the middle", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    {L"wrapped", L"A longer sentence that does not fit on one line is broken between words.",
     DT_LEFT | DT_WORDBREAK},
    {L"ellipsis", L"A line far too long for its box ends in dots",
     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS},
};

}  // namespace

void CTextPage::Build(CItem& area) {
    BuildFonts(area);
    BuildColours(area);
    BuildFormats(area);
    BuildScripts(area);
}

void CTextPage::BuildFonts(CItem& area) {
    int top = 16;
    for (const FontSample& f : kFonts) {
        // A row is 14 taller than its font and is followed by a gap of 4: the first runs from 16
        // to 41, the second starts at 45. The fifth ends at 193, clear of the colours at 250.
        const int height = f.height + 14;
        Add<CGalleryLabel>(area, CRect(20, top, 380, top + height), f.text,
                           CGalleryLabel::Font(f.face, f.height, f.weight, f.italic, f.underline), kInk,
                           kLine);
        top += height + 4;
    }
}

void CTextPage::BuildColours(CItem& area) {
    int left = 20;
    for (const ColourSample& c : kColours) {
        Add<CGalleryLabel>(area, CRect(left, 250, left + 70, 280), c.text,
                           CGalleryLabel::Font(L"DejaVu Sans", 16, FW_BOLD), c.colour, kLine);
        // Labels 70 wide at a pitch of 72: the five span 20 to 378, short of the formats at 420.
        left += 72;
    }
}

void CTextPage::BuildFormats(CItem& area) {
    const LOGFONTW caption = CGalleryLabel::Font(L"DejaVu Sans", 11);
    const LOGFONTW body = CGalleryLabel::Font(L"DejaVu Sans", 13);
    int top = 16;
    for (const FormatSample& f : kFormats) {
        Add<CGalleryLabel>(area, CRect(420, top, 640, top + 16), f.caption, caption, RGB(100, 100, 110),
                           kLine);
        auto& frame = Add<CGalleryBox>(area, CRect(420, top + 18, 640, top + 78), RGB(250, 250, 235),
                                       RGB(170, 170, 150));
        // Placed relative to the frame, which measures 220 by 60, so the text keeps 6 free at the
        // sides and 4 above and below.
        Add<CGalleryLabel>(frame, CRect(6, 4, 214, 56), f.text, body, kInk, f.format);
        top += 96;
    }
}

void CTextPage::BuildScripts(CItem& area) {
    const LOGFONTW font = CGalleryLabel::Font(L"DejaVu Sans", 13);
    // Starts 12 below the colour row; five lines of 20 end at 392.
    int top = 292;
    for (const wchar_t* line : kScripts) {
        Add<CGalleryLabel>(area, CRect(20, top, 400, top + 20), line, font, kInk, kLine);
        top += 20;
    }
}

void CTextPage::AddTourSteps(CGalleryTour&) {
    // Text does not react to input; the tab's step shows it.
}
