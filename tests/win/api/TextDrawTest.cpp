// DrawTextW and the other text output functions, checked on the pixels they
// produce: alignment, vertical centring, ellipsis, word breaks, DT_CALCRECT
// against the ink of a real draw, prefixes, rendering modes, clipping, the
// world transform, background modes and threads.
#include "support/GdiTestSupport.h"

#include <string>
#include <thread>

using namespace gditest;

namespace {

// Ground colour of the draws. Pixel loops further down count a pixel as ink when it differs from
// this exact value, so a blended edge counts as ink too.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Fixture with one canvas and one font that stay selected for a whole test. A test typically draws
// through Ink() or Draw(), then reads more from m_canvas, which still holds the last picture.
// Colours, modes and transforms set on the DC stay in force for later helper calls in the same
// test; gtest builds a new fixture for the next one.
class TextTest : public ::testing::Test {
protected:
    // Also the row length of a snapshot: the pixel at (x, y) is element y * kWidth + x.
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 60;

    TextTest() : m_canvas(kWidth, kHeight) { Prepare(m_canvas); }

    // A transparent background leaves the canvas as it was between the glyphs, so the ink bounds
    // are those of the letters and not of the whole text cell.
    static void Prepare(DibCanvas& canvas) {
        SetBkMode(canvas.Dc(), TRANSPARENT);
        SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    }

    // Ink of one DrawTextW on a fresh white canvas; `result` gets the return.
    RECT Ink(const std::wstring& text, RECT rect, UINT format, int* result = nullptr) {
        // Without the refill the ink of the previous draw would be merged into the bounds.
        m_canvas.Fill(kWhite);
        // The count of -1 makes DrawTextW stop at the terminating null. `rect` is a by-value copy,
        // so a format that writes to the rectangle leaves the caller's untouched.
        const int r = DrawTextW(m_canvas.Dc(), text.c_str(), -1, &rect, format);
        if (result != nullptr) *result = r;
        return m_canvas.InkBounds();
    }
    // Draws as Ink() does but returns every pixel, so comparing two results catches a difference
    // in shape or colour that equal bounds would hide.
    std::vector<COLORREF> Draw(const std::wstring& text, RECT rect, UINT format) {
        m_canvas.Fill(kWhite);
        DrawTextW(m_canvas.Dc(), text.c_str(), -1, &rect, format);
        return m_canvas.Snapshot();
    }
    // Advance width and height in logical units for the font selected at the time of the call. It
    // knows nothing of prefixes: an '&' is measured as a character, so tests pass the text as it
    // should appear.
    SIZE Extent(const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(m_canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }
    // Read afresh on each call, so the values follow the font selected at that moment. tmHeight is
    // the line height that the DrawTextW results are compared with.
    TEXTMETRICW Metrics() {
        TEXTMETRICW tm{};
        GetTextMetricsW(m_canvas.Dc(), &tm);
        return tm;
    }

    // Must stay declared before m_font: the font is selected into this canvas's DC during
    // construction, and members are destroyed in reverse order, so the DC outlives the selection.
    DibCanvas m_canvas;
    // A negative height asks for a character height of 12 units; a positive one would mean the
    // cell height, which includes the internal leading.
    SelectedFont m_font{m_canvas.Dc(), L"DejaVu Sans", -12};
};

// Horizontal alignment moves the whole line by the free space (or half of
// it), so the ink moves by exactly that much.
struct AlignCase {
    // Becomes the suffix of the gtest test name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    UINT format;
    int shiftNumerator;  // shift = (free space) * numerator / 2
};

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// Rectangles spanning the int range are measured in 64 bits: the text is
// laid out as in a wide rectangle and placed without overflow.
TEST_F(TextTest, RectanglesSpanningTheIntRangeLayOutAndPlaceSafely) {
    const UINT formats[] = {DT_LEFT, DT_CENTER | DT_SINGLELINE | DT_VCENTER, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM,
                            DT_WORDBREAK | DT_END_ELLIPSIS};
    for (const UINT format : formats) {
        SCOPED_TRACE(format);
        // The width here is INT_MAX - INT_MIN = 4294967295, which wraps to -1 in 32 bits and would
        // make the rectangle look empty or inverted.
        RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        EXPECT_GT(DrawTextW(m_canvas.Dc(), L"wide text", -1, &huge, format), 0);
        // Only five units remain before INT_MAX, fewer than the text needs, so left plus the text
        // width would pass the end of the range. The measured right edge has to stop at INT_MAX
        // instead of wrapping to a negative number.
        RECT calc{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
        EXPECT_GT(DrawTextW(m_canvas.Dc(), L"wide text", -1, &calc, format | DT_CALCRECT), 0);
        EXPECT_EQ(calc.right, INT_MAX) << "held at the end of the range";
    }
    // This width fits an int, but twice it does not: 4000000000 is above 2147483647. The ellipsis
    // must not be triggered by such an overflow.
    RECT wide{0, 0, 2000000000, 40};
    int result = 0;
    const RECT ink = Ink(L"abc", wide, DT_LEFT | DT_END_ELLIPSIS, &result);
    EXPECT_GT(result, 0);
    EXPECT_LT(ink.left, 5) << "drawn at the left, uncut";
}

// Both draws use the same text and rectangle, so the side bearing of the first letter cancels out
// and only the shift remains. If the text measured 61 of the 140 units, 79 would be free: Center
// moves the ink by 79 * 1 / 2 = 39 and Right by 79 * 2 / 2 = 79.
TEST_P(TextAlignTest, MovesTheLineByTheFreeSpace) {
    const RECT rect{10, 5, 150, 40};
    const std::wstring text = L"Item 1234";
    const RECT left = Ink(text, rect, DT_SINGLELINE | DT_LEFT);
    const RECT aligned = Ink(text, rect, DT_SINGLELINE | GetParam().format);
    const int freeSpace = (rect.right - rect.left) - Extent(text).cx;
    EXPECT_EQ(aligned.left - left.left, freeSpace * GetParam().shiftNumerator / 2);
    EXPECT_EQ(aligned.top, left.top);
    EXPECT_LE(left.left - rect.left, 2) << "left-aligned ink starts at the rectangle";
}

// Left is the control case: a shift of zero shows that a repeated draw lands on the same pixels.
INSTANTIATE_TEST_SUITE_P(Formats, TextAlignTest,
                         ::testing::Values(AlignCase{"Left", DT_LEFT, 0}, AlignCase{"Center", DT_CENTER, 1},
                                           AlignCase{"Right", DT_RIGHT, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, CentredTextIsCentredInTheRectangle) {
    const RECT rect{0, 0, 160, 60};
    // The sum of the two ink edges is twice the midpoint, 160 for a centre at x = 80. Comparing
    // sums avoids half pixels, and a tolerance of 2 in the sum is one pixel in the position.
    const RECT ink = Ink(L"HHHH", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // 'H' is symmetric, so its ink is centred too (within a pixel of rounding).
    EXPECT_LE(std::abs((ink.left + ink.right) - 160), 2) << RectText(ink);
    const TEXTMETRICW tm = Metrics();
    // For a cell 15 high the top would be (60 - 15) / 2 = 22. The baseline lies tmAscent below
    // that, and as 'H' has no descender, the exclusive bottom of its ink is the baseline itself.
    const int cellTop = (60 - tm.tmHeight) / 2;
    EXPECT_EQ(ink.bottom, cellTop + tm.tmAscent) << "capitals sit on the baseline";
}

// DT_VCENTER and DT_BOTTOM place a single line and change the return value
// to the bottom of the text; without DT_SINGLELINE they do nothing.
struct VerticalCase {
    const char* name;
    UINT format;
    int expectedShift;  // of the ink, in multiples of (free height) / 2
    // When set, the return value is the distance from the top of the rectangle to the bottom of
    // the text; otherwise it is just the line height.
    bool offsetReturned;
};

class TextVerticalTest : public TextTest, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(TextVerticalTest, PlacesTheLine) {
    // The top is deliberately not zero here in effect: a return value counted from the canvas edge
    // instead of from rect.top would be 3 too large and fail.
    const RECT rect{0, 3, 100, 50};
    const TEXTMETRICW tm = Metrics();
    int topResult = 0, result = 0;
    const RECT top = Ink(L"Item", rect, DT_SINGLELINE, &topResult);
    const RECT placed = Ink(L"Item", rect, GetParam().format, &result);
    // The free height may be odd, so the multiplication comes before the halving. With 33 free,
    // VCenter expects 33 / 2 = 16 and Bottom 2 * 33 / 2 = 33, where doubling the rounded half
    // would give 32.
    const int freeHeight = (rect.bottom - rect.top) - tm.tmHeight;
    const int shift =
        GetParam().expectedShift == 1 ? freeHeight / 2 : GetParam().expectedShift * freeHeight / 2;
    EXPECT_EQ(placed.top - top.top, shift);
    EXPECT_EQ(topResult, tm.tmHeight);
    EXPECT_EQ(result, GetParam().offsetReturned ? shift + tm.tmHeight : tm.tmHeight);
}

INSTANTIATE_TEST_SUITE_P(Formats, TextVerticalTest,
                         ::testing::Values(VerticalCase{"Top", DT_SINGLELINE | DT_TOP, 0, false},
                                           VerticalCase{"VCenter", DT_SINGLELINE | DT_VCENTER, 1, true},
                                           VerticalCase{"Bottom", DT_SINGLELINE | DT_BOTTOM, 2, true},
                                           VerticalCase{"VCenterMultiLine", DT_VCENTER, 0, false},
                                           VerticalCase{"BottomMultiLine", DT_BOTTOM, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ellipsis keeps the longest start of the text that fits with "..."
// after it: the picture is that of the shortened string drawn plainly.
TEST_F(TextTest, EndEllipsisShortensTheTextAndEndsItWithDots) {
    const std::wstring text = L"A long text that does not fit";
    const RECT rect{4, 4, 74, 30};
    const int width = rect.right - rect.left;
    // Starts from the whole text and drops one character at a time, so the first length that fits
    // together with the dots is the longest one.
    size_t keep = text.size();
    while (keep > 0 && Extent(text.substr(0, keep)).cx + Extent(L"...").cx > width) --keep;
    // These two guard the premise: some letters must survive and some must go, or the comparison
    // below would prove nothing about shortening.
    ASSERT_GT(keep, 2u);
    ASSERT_LT(keep, text.size());
    const std::wstring shortened = text.substr(0, keep) + L"...";
    const auto withEllipsis = Draw(text, rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    // DT_NOCLIP keeps the reference whole, so the pictures can match only if the shortened text
    // lost no ink to the rectangle's clip.
    const auto expected = Draw(shortened, rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(withEllipsis, expected);
    const RECT ink = Ink(text, rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(ink.right, rect.right) << "the shortened text fits without the clip";
    // Measuring with the ellipsis flag must report the width of the shortened string, not that of
    // the full text nor the 70 units offered.
    RECT calc = rect;
    DrawTextW(m_canvas.Dc(), text.c_str(), -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(calc.right - calc.left, Extent(shortened).cx);
}

TEST_F(TextTest, EllipsisLeavesTextThatFitsAlone) {
    const RECT rect{0, 0, 150, 20};
    // Five letters fit easily in 150 units, so the flag may not change a single pixel.
    EXPECT_EQ(Draw(L"Short", rect, DT_SINGLELINE | DT_END_ELLIPSIS), Draw(L"Short", rect, DT_SINGLELINE));
}

TEST_F(TextTest, EllipsisInARectangleNarrowerThanTheDotsStaysClipped) {
    // Only four units wide, too narrow even for the dots. A blank canvas has bounds of all zeros,
    // so the check on ink.left also demands that something is drawn.
    const RECT rect{10, 0, 14, 20};
    const RECT ink = Ink(L"Something", rect, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 14);
}

TEST_F(TextTest, WordBreakWrapsInsideTheWidth) {
    const std::wstring text = L"one two three four five six seven";
    const RECT rect{5, 0, 65, 60};
    int result = 0;
    // DT_NOCLIP lets a line that is too long show its ink beyond the right edge; with the clip on,
    // the width check would pass whatever the wrapping did.
    const RECT ink = Ink(text, rect, DT_WORDBREAK | DT_NOCLIP, &result);
    const TEXTMETRICW tm = Metrics();
    // The result is the total height, so it must be a whole number of lines: with a line height of
    // 15, a result of 45 means 3 lines.
    const int lines = result / tm.tmHeight;
    EXPECT_EQ(result % tm.tmHeight, 0);
    EXPECT_GE(lines, 3);
    EXPECT_LE(ink.right, rect.right) << "every line fits";
    EXPECT_GE(ink.left, rect.left);
    EXPECT_GT(ink.bottom, tm.tmHeight * (lines - 1)) << "the last line is drawn below the others";
    // Each line holds as many words as fit: the first line plus the next word
    // would not fit.
    const int oneTwo = Extent(L"one two").cx;
    const int oneTwoThree = Extent(L"one two three").cx;
    // The rectangle is 60 units wide (65 - 5). These asserts make sure that, with the font in use,
    // the first break really belongs between "two" and "three".
    ASSERT_LE(oneTwo, 60);
    ASSERT_GT(oneTwoThree, 60);
    RECT first{5, 0, 65, 60};
    const auto firstLine = Draw(L"one two", first, DT_SINGLELINE);
    const auto wrapped = Draw(text, rect, DT_WORDBREAK);
    // Only the rows of the first line are compared, since the single-line reference has nothing
    // below them. The index works because both rectangles start at y = 0.
    for (int y = 0; y < tm.tmHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(wrapped[static_cast<size_t>(y) * kWidth + x],
                      firstLine[static_cast<size_t>(y) * kWidth + x])
                << x << "," << y;
}

TEST_F(TextTest, AWordLongerThanTheWidthIsNotBroken) {
    const RECT rect{0, 0, 30, 60};
    int result = 0;
    const RECT ink = Ink(L"Incomprehensibilities", rect, DT_WORDBREAK | DT_NOCLIP, &result);
    // One line height: the word stays on one line and runs past the edge instead of being split
    // over several.
    EXPECT_EQ(result, Metrics().tmHeight);
    EXPECT_GT(ink.right, 30);
    EXPECT_LE(Ink(L"Incomprehensibilities", rect, DT_WORDBREAK).right, 30) << "clipped without DT_NOCLIP";
}

struct LineBreakCase {
    const char* name;
    const wchar_t* text;
    UINT format;
    int lines;
};

class TextLineBreakTest : public TextTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(TextLineBreakTest, CountsLinesAsWindowsDoes) {
    // Wide enough that none of the short texts would need wrapping, so the height depends on the
    // break characters alone.
    RECT rect{0, 0, 150, 60};
    const int result = DrawTextW(m_canvas.Dc(), GetParam().text, -1, &rect, GetParam().format);
    EXPECT_EQ(result, GetParam().lines * Metrics().tmHeight);
}

// A CR LF pair is one break, and so is a lone CR or LF. The empty line after a trailing break
// counts, so "a\n" is 2 lines, and an empty text still takes one. DT_SINGLELINE ignores the breaks
// altogether.
INSTANTIATE_TEST_SUITE_P(Texts, TextLineBreakTest,
                         ::testing::Values(LineBreakCase{"Lf", L"a\nb", 0, 2},
                                           LineBreakCase{"CrLf", L"a\r\nb", 0, 2},
                                           LineBreakCase{"Cr", L"a\rb", 0, 2},
                                           LineBreakCase{"TwoLf", L"a\n\nb", 0, 3},
                                           LineBreakCase{"TrailingLf", L"a\n", 0, 2},
                                           LineBreakCase{"SingleLine", L"a\nb\r\nc", DT_SINGLELINE, 1},
                                           LineBreakCase{"Empty", L"", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, SingleLineShowsLineBreaksAsNothing) {
    const RECT rect{0, 0, 150, 20};
    EXPECT_EQ(Draw(L"ab\ncd", rect, DT_SINGLELINE), Draw(L"abcd", rect, DT_SINGLELINE));
}

// DT_CALCRECT measures without drawing, and a draw into the measured
// rectangle puts its ink inside it and across most of it.
struct CalcCase {
    const char* name;
    const wchar_t* text;
    UINT format;
    // Width offered to the measurement. It decides the result where the text wraps or is
    // shortened; in the other cases it is just ample room.
    int width;
};

class TextCalcRectTest : public TextTest, public ::testing::WithParamInterface<CalcCase> {};

// Measures first, checks that the canvas is still blank, then draws into the rectangle just
// measured and compares its edges with the ink.
TEST_P(TextCalcRectTest, MatchesTheInkOfARealDraw) {
    const CalcCase& c = GetParam();
    m_canvas.Fill(kWhite);
    // Left and top are not zero, so the checks show that measuring moves only the right and bottom
    // edges.
    RECT calc{8, 6, 8 + c.width, 50};
    const int result = DrawTextW(m_canvas.Dc(), c.text, -1, &calc, c.format | DT_CALCRECT);
    EXPECT_EQ(RectText(m_canvas.InkBounds()), RectText(RECT{0, 0, 0, 0})) << "DT_CALCRECT draws nothing";
    EXPECT_EQ(calc.left, 8);
    EXPECT_EQ(calc.top, 6);
    EXPECT_EQ(result, calc.bottom - calc.top);
    EXPECT_LE(calc.right - calc.left, c.width) << "wrapped text stays inside the given width";
    // The measured rectangle may be narrower than the one offered, yet the text has to wrap or
    // shorten in it exactly as it was measured. Without the clip, ink that does not fit shows
    // outside.
    const RECT ink = Ink(c.text, calc, c.format | DT_NOCLIP);
    EXPECT_GE(ink.left, calc.left - 1) << RectText(ink) << " in " << RectText(calc);
    EXPECT_LE(ink.right, calc.right + 1) << RectText(ink) << " in " << RectText(calc);
    EXPECT_GE(ink.top, calc.top);
    EXPECT_LE(ink.bottom, calc.bottom);
    // Bounds the error from the other side: a measurement that is far too wide would contain the
    // ink and pass the checks above.
    EXPECT_LE((calc.right - calc.left) - (ink.right - ink.left), 3) << "no slack beyond the side bearings";
    // Capitals leave the internal leading blank above them and the descent blank below. Only the
    // first and last lines matter, as the lines between them add no slack at the outer edges; the
    // second descent is tolerance.
    EXPECT_LE((calc.bottom - calc.top) - (ink.bottom - ink.top),
              Metrics().tmInternalLeading + 2 * Metrics().tmDescent);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextCalcRectTest,
                         ::testing::Values(CalcCase{"SingleLine", L"Item 1234", DT_SINGLELINE, 140},
                                           CalcCase{"Wrapped", L"alpha beta gamma delta epsilon",
                                                    DT_WORDBREAK, 70},
                                           CalcCase{"Lines", L"Hg\nHHHHHHHH\nHg", 0, 140},
                                           CalcCase{"Prefix", L"&Open file", DT_SINGLELINE, 140},
                                           CalcCase{"Ellipsis", L"A text too long for its box",
                                                    DT_SINGLELINE | DT_END_ELLIPSIS, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, PrefixUnderlinesTheNextCharacter) {
    const RECT rect{10, 5, 150, 40};
    const RECT plain = Ink(L"File", rect, DT_SINGLELINE);
    const RECT prefixed = Ink(L"&File", rect, DT_SINGLELINE);
    EXPECT_EQ(prefixed.right, plain.right) << "the '&' itself takes no room";
    EXPECT_GT(prefixed.bottom, plain.bottom) << "an underline below the baseline";
    // The underline spans the advance of the 'F' and nothing right of it.
    const int fWidth = Extent(L"F").cx;
    int underlineRows = 0;
    // "File" has no descenders, so ink below plain.bottom can only be the underline. The loop
    // reads the canvas left by the prefixed draw, so no other draw may come between that one and
    // here.
    for (int y = plain.bottom; y < prefixed.bottom; ++y) {
        std::string row;
        // Turning the row into text makes the run easy to search and gives a readable picture in
        // the failure message.
        for (int x = 0; x < kWidth; ++x) row += m_canvas.Pixel(x, y) != kWhite ? '#' : '.';
        // Blank rows between the baseline and the underline are not part of it.
        if (row.find('#') == std::string::npos) continue;
        ++underlineRows;
        // One run from the pen position across the F's advance (kerning
        // with the 'i' may take a pixel off).
        const size_t first = row.find('#');
        // Index of the last inked pixel, inclusive: an 'F' with an advance of 7 may cover x = 10
        // to 16, and 17 is already too far.
        const size_t last = row.rfind('#');
        EXPECT_EQ(first, static_cast<size_t>(rect.left)) << row;
        EXPECT_LT(last, static_cast<size_t>(rect.left + fWidth)) << row;
        EXPECT_GE(last - first + 1, static_cast<size_t>(fWidth - 2)) << row;
        EXPECT_EQ(row.substr(first, last - first + 1), std::string(last - first + 1, '#')) << row;
    }
    // Without this the test would pass if the loop had found no underline at all.
    EXPECT_GE(underlineRows, 1);
}

struct PrefixCase {
    const char* name;
    const wchar_t* text;
    UINT format;
    const wchar_t* sameAs;  // drawn with DT_NOPREFIX
};

class TextPrefixTest : public TextTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(TextPrefixTest, DrawsLikeTheLiteralText) {
    const RECT rect{2, 2, 150, 30};
    EXPECT_EQ(Draw(GetParam().text, rect, DT_SINGLELINE | GetParam().format),
              Draw(GetParam().sameAs, rect, DT_SINGLELINE | DT_NOPREFIX));
}

// "&&" stands for one literal '&' without an underline, and an '&' with nothing after it is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextPrefixTest,
    ::testing::Values(PrefixCase{"DoubleAmpersand", L"Salt && Pepper", 0, L"Salt & Pepper"},
                      PrefixCase{"NoPrefix", L"Salt & Pepper", DT_NOPREFIX, L"Salt & Pepper"},
                      PrefixCase{"TrailingAmpersand", L"Salt&", 0, L"Salt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, NoPrefixDrawsTheAmpersand) {
    const RECT rect{10, 5, 150, 40};
    EXPECT_GT(Ink(L"&File", rect, DT_SINGLELINE | DT_NOPREFIX).right,
              Ink(L"File", rect, DT_SINGLELINE).right);
    // Measuring follows the same rule as drawing: without DT_NOPREFIX the '&' adds no width.
    RECT calc = rect;
    DrawTextW(m_canvas.Dc(), L"&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right - calc.left, Extent(L"File").cx);
}

// NONANTIALIASED_QUALITY gives pixels of the text colour or the background
// only; every other quality blends the edges.
struct QualityCase {
    BYTE quality;
    bool grey;
};

// Does not use the shared fixture, because each case needs a font created with its own quality.
class TextQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(TextQualityTest, MonochromeOrGrey) {
    DibCanvas canvas(100, 24);
    SelectedFont font(canvas.Dc(), L"DejaVu Sans", -13, FW_NORMAL, GetParam().quality);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    RECT rect{0, 0, 100, 24};
    DrawTextW(canvas.Dc(), L"Wave 1234", -1, &rect, DT_SINGLELINE);
    // Pixels are sorted by exact colour into pure text colour, background and everything between;
    // the last group exists only if edges are blended.
    const int black = canvas.CountPixels([](COLORREF c) { return c == RGB(0, 0, 0); });
    const int grey = canvas.CountPixels([](COLORREF c) { return c != RGB(0, 0, 0) && c != kWhite; });
    // Keeps the monochrome case from passing on an empty canvas, where there would be no grey
    // pixels either.
    EXPECT_GT(black, 20);
    EXPECT_EQ(grey > 0, GetParam().grey) << grey;
    if (GetParam().grey) {
        // A few stray grey pixels are not enough: with 80 black ones, more than 20 must be grey.
        EXPECT_GT(grey, black / 4) << "anti-aliased edges";
    }
}

INSTANTIATE_TEST_SUITE_P(Qualities, TextQualityTest,
                         ::testing::Values(QualityCase{NONANTIALIASED_QUALITY, false},
                                           QualityCase{DEFAULT_QUALITY, true},
                                           QualityCase{ANTIALIASED_QUALITY, true},
                                           QualityCase{CLEARTYPE_QUALITY, true},
                                           QualityCase{PROOF_QUALITY, true}));

TEST_F(TextTest, TextIsBlendedWithTheTextColour) {
    SetTextColor(m_canvas.Dc(), RGB(200, 0, 0));
    const RECT rect{0, 0, 150, 30};
    Draw(L"Wave", rect, DT_SINGLELINE);
    // Some pixels must be fully covered and carry the exact text colour, not just a tint of it.
    EXPECT_GT(m_canvas.CountPixels([](COLORREF c) { return c == RGB(200, 0, 0); }), 5);
    // Red is 255 in the background and 200 in the text, so any mix of the two lies between, about
    // 227 at half coverage. A lower value means blending towards some other colour, such as black.
    EXPECT_EQ(m_canvas.CountPixels([](COLORREF c) { return GetRValue(c) < 200; }), 0)
        << "between background and text colour only";
}

// Shaped texts are kept for redraws, and 24-bit surfaces have a blend of
// their own: a text drawn again after others, or on a 24-bit surface, has
// exactly the pixels of its first draw on a 32-bit one.
TEST_F(TextTest, RedrawsAndTwentyFourBitSurfacesGiveTheFirstDrawsPixels) {
    const std::wstring texts[] = {L"Item 1234", L"Wave", L"AV Ta"};
    const RECT rect{0, 0, kWidth, 30};
    SetTextColor(m_canvas.Dc(), RGB(200, 30, 60));
    SetBkColor(m_canvas.Dc(), RGB(10, 120, 240));
    // A second canvas has a DC of its own, so the font and colours set on the fixture's DC have to
    // be set again here; the background mode follows in the loop.
    DibCanvas deep(kWidth, kHeight, 24);
    SelectedFont deepFont(deep.Dc(), L"DejaVu Sans", -12);
    SetTextColor(deep.Dc(), RGB(200, 30, 60));
    SetBkColor(deep.Dc(), RGB(10, 120, 240));
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SetBkMode(m_canvas.Dc(), mode);
        SetBkMode(deep.Dc(), mode);
        // Collected anew for each mode, as the background changes the pixels. All three texts are
        // drawn before any is repeated, so each repeat comes after draws of other texts.
        std::vector<std::vector<COLORREF>> first;
        for (const std::wstring& text : texts) first.push_back(Draw(text, rect, DT_SINGLELINE | DT_CENTER));
        for (size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", text " << i);
            EXPECT_EQ(Draw(texts[i], rect, DT_SINGLELINE | DT_CENTER), first[i]) << "drawn again";
            deep.Fill(kWhite);
            RECT deepRect = rect;
            DrawTextW(deep.Dc(), texts[i].c_str(), -1, &deepRect, DT_SINGLELINE | DT_CENTER);
            // Snapshots hold COLORREF values whatever the surface depth, so the two can be
            // compared directly.
            EXPECT_EQ(deep.Snapshot(), first[i]) << "on 24 bits";
        }
    }
}

TEST_F(TextTest, ClippedToTheRectangleUnlessNoClip) {
    const RECT rect{20, 10, 50, 22};
    const RECT clipped = Ink(L"A much longer text", rect, DT_SINGLELINE);
    EXPECT_GE(clipped.left, rect.left);
    EXPECT_LE(clipped.right, rect.right);
    EXPECT_GE(clipped.top, rect.top);
    EXPECT_LE(clipped.bottom, rect.bottom);
    const RECT unclipped = Ink(L"A much longer text", rect, DT_SINGLELINE | DT_NOCLIP);
    // The margin of 20 makes sure that a good part of the text lies outside, not just a blended
    // edge pixel.
    EXPECT_GT(unclipped.right, rect.right + 20);
}

TEST_F(TextTest, TheDcClipStillAppliesWithNoClip) {
    // The clip region ends at x = 30 while the text rectangle ends at 10. Ink beyond 20 shows that
    // DT_NOCLIP lifted the rectangle's limit, and ink stopping at 30 that the region still holds.
    IntersectClipRect(m_canvas.Dc(), 0, 0, 30, 60);
    const RECT ink = Ink(L"A much longer text", RECT{0, 0, 10, 20}, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LE(ink.right, 30);
    EXPECT_GT(ink.right, 20);
}

TEST_F(TextTest, TextFarOutsideTheCanvasIsHarmless) {
    // The cases lie wholly above and left of the canvas, across its lower right corner, centred on
    // x = 0 in a rectangle two million wide, and far below and right. DT_NOCLIP passes the
    // outlying text on to the drawing instead of cutting it at the rectangle.
    for (const RECT& rect : {RECT{-500, -500, -400, -480}, RECT{150, 50, 400, 90},
                             RECT{-1000000, 0, 1000000, 40}, RECT{100000, 100000, 100010, 100010}}) {
        m_canvas.Fill(kWhite);
        RECT r = rect;
        DrawTextW(m_canvas.Dc(), L"Item 1234\nsecond line", -1, &r, DT_CENTER | DT_NOCLIP);
    }
    // There is nothing to compare: the test passes by getting through the draws.
    SUCCEED();
}

// Under a scale transform the text is rendered at the larger size: twice
// as large at 2.0, but not a pixel-doubled copy of the small rendering.
TEST_F(TextTest, ScaledTextIsRenderedAtTheLargerSize) {
    // Doubled, this rectangle ends at (156, 56), which still fits the 160 x 60 canvas, so the
    // large ink is not cut at the edge.
    const RECT rect{2, 2, 78, 28};
    // Picture, ink and measurement of the small text have to be taken before the transform is set,
    // as every later call on this DC is scaled.
    const std::vector<COLORREF> small = Draw(L"Wave", rect, DT_SINGLELINE);
    const RECT smallInk = m_canvas.InkBounds();
    RECT calcSmall = rect;
    DrawTextW(m_canvas.Dc(), L"Wave", -1, &calcSmall, DT_SINGLELINE | DT_CALCRECT);

    // SetWorldTransform fails in the default graphics mode, so this call has to come first.
    SetGraphicsMode(m_canvas.Dc(), GM_ADVANCED);
    const XFORM xf{2, 0, 0, 2, 0, 0};
    SetWorldTransform(m_canvas.Dc(), &xf);
    int result = 0;
    const RECT bigInk = Ink(L"Wave", rect, DT_SINGLELINE, &result);
    EXPECT_EQ(result, Metrics().tmHeight) << "logical units";
    EXPECT_NEAR(bigInk.right - bigInk.left, 2 * (smallInk.right - smallInk.left), 3);
    EXPECT_NEAR(bigInk.bottom - bigInk.top, 2 * (smallInk.bottom - smallInk.top), 3);
    EXPECT_NEAR(bigInk.left, 2 * smallInk.left, 2);

    // A pixel-doubled copy would consist of uniform 2 x 2 blocks.
    bool finerThanDoubling = false;
    // Maps each device pixel back to its source by halving, so (9, 7) is compared with (4, 3) of
    // the small picture. In a doubled copy every pair would match; one mismatch is enough to end
    // the search.
    for (int y = bigInk.top; y + 1 < bigInk.bottom && !finerThanDoubling; ++y)
        for (int x = bigInk.left; x + 1 < bigInk.right; ++x) {
            const int sx = x / 2, sy = y / 2;
            if (m_canvas.Pixel(x, y) != small[static_cast<size_t>(sy) * kWidth + sx]) {
                finerThanDoubling = true;
                break;
            }
        }
    EXPECT_TRUE(finerThanDoubling);

    RECT calcBig = rect;
    DrawTextW(m_canvas.Dc(), L"Wave", -1, &calcBig, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(RectText(calcBig), RectText(calcSmall)) << "measurement is in logical units";
}

TEST_F(TextTest, ScaledTextKeepsItsAlignmentAnchor) {
    SetGraphicsMode(m_canvas.Dc(), GM_ADVANCED);
    const XFORM xf{1.5f, 0, 0, 1.5f, 0, 0};
    SetWorldTransform(m_canvas.Dc(), &xf);
    const RECT rect{0, 0, 100, 40};  // device (0, 0, 150, 60)
    // The right edge, 100 logical units, is 150 device pixels. The ink may end up to 4 pixels
    // short of it because of the last letter's side bearing, but not beyond it.
    const RECT right = Ink(L"Item", rect, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    EXPECT_LE(right.right, 150);
    EXPECT_GE(right.right, 146);
    EXPECT_LE(right.bottom, 60);
    // The device centre is x = 75, so the two edges should add up to 150.
    const RECT centre = Ink(L"HH", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_LE(std::abs(centre.left + centre.right - 150), 3) << RectText(centre);
}

TEST_F(TextTest, OpaqueModeFillsTheTextCell) {
    SetBkMode(m_canvas.Dc(), OPAQUE);
    SetBkColor(m_canvas.Dc(), RGB(0, 0, 255));
    const RECT rect{10, 10, 150, 50};
    Draw(L"Item", rect, DT_SINGLELINE);
    const SIZE size = Extent(L"Item");
    // The blue fill differs from white and so counts as ink. The bounds must therefore equal the
    // measured cell exactly, not the rectangle and not the letters alone.
    EXPECT_EQ(RectText(m_canvas.InkBounds()), RectText(RECT{10, 10, 10 + size.cx, 10 + size.cy}));
    EXPECT_EQ(m_canvas.Pixel(10, 10), RGB(0, 0, 255));
}

TEST_F(TextTest, UnderlineAndStrikeOutFontsAddLines) {
    const RECT rect{4, 4, 150, 40};
    const RECT plain = Ink(L"mmmm", rect, DT_SINGLELINE);
    {
        // Each font lives in a block of its own, so the underlined one is gone before the struck
        // one is selected.
        SelectedFont underlined(m_canvas.Dc(), L"DejaVu Sans", -12, FW_NORMAL, DEFAULT_QUALITY, 0, 1, 0);
        const RECT ink = Ink(L"mmmm", rect, DT_SINGLELINE);
        EXPECT_GT(ink.bottom, plain.bottom);
        EXPECT_EQ(ink.top, plain.top);
    }
    {
        SelectedFont struck(m_canvas.Dc(), L"DejaVu Sans", -12, FW_NORMAL, DEFAULT_QUALITY, 0, 0, 1);
        const RECT ink = Ink(L"mmmm", rect, DT_SINGLELINE);
        // The strike-out line runs through the letters, so unlike the underline it may not extend
        // the ink downwards.
        EXPECT_EQ(ink.bottom, plain.bottom);
        // Some row is dark across the whole text, gaps between letters
        // included.
        int widest = 0;
        // Counts the inked pixels of each row and keeps the largest count. Letters alone leave
        // gaps in every row, so a count within 2 of the full width shows a continuous line.
        for (int y = plain.top; y < plain.bottom; ++y) {
            int dark = 0;
            for (int x = plain.left; x < plain.right; ++x) dark += m_canvas.Pixel(x, y) != kWhite;
            widest = std::max(widest, dark);
        }
        EXPECT_GE(widest, plain.right - plain.left - 2);
    }
}

TEST_F(TextTest, ExpandTabsMovesToTheNextTabStop) {
    const RECT rect{0, 0, 160, 30};
    const RECT expanded = Ink(L"a\tH", rect, DT_SINGLELINE | DT_EXPANDTABS);
    // The default tab stop is eight average character widths, 56 units if the average is 7. The
    // 'a' is narrower than that, so the 'H' must start at the first stop and end within its own
    // advance of it.
    const int tabStop = 8 * Metrics().tmAveCharWidth;
    EXPECT_GE(expanded.right, tabStop + 1);
    EXPECT_LE(expanded.right, tabStop + Extent(L"H").cx + 1);
    EXPECT_EQ(Draw(L"a\tH", rect, DT_SINGLELINE), Draw(L"a H", rect, DT_SINGLELINE))
        << "without DT_EXPANDTABS a tab is as wide as a space";
}

TEST_F(TextTest, CountLimitsTheText) {
    const RECT rect{0, 0, 150, 30};
    m_canvas.Fill(kWhite);
    RECT r = rect;
    // The count of 4 ends the text after "Item", although the string goes on.
    DrawTextW(m_canvas.Dc(), L"Item 1234", 4, &r, DT_SINGLELINE);
    EXPECT_EQ(m_canvas.Snapshot(), Draw(L"Item", rect, DT_SINGLELINE));
    // A missing rectangle, or missing text with a positive count, draws nothing and returns 0.
    EXPECT_EQ(DrawTextW(m_canvas.Dc(), L"Item", 4, nullptr, 0), 0);
    EXPECT_EQ(DrawTextW(m_canvas.Dc(), nullptr, 3, &r, 0), 0);
}

TEST_F(TextTest, ExtTextOutOpaqueAndClipped) {
    SetBkColor(m_canvas.Dc(), RGB(0, 255, 0));
    const RECT box{10, 10, 40, 30};
    // ETO_OPAQUE fills the box with the background colour even though the DC's background mode is
    // transparent, and ETO_CLIPPED cuts the text at the box. Together they make the ink bounds
    // equal the box exactly.
    EXPECT_TRUE(
        ExtTextOutW(m_canvas.Dc(), 12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, L"A long text", 11, nullptr));
    EXPECT_EQ(RectText(m_canvas.InkBounds()), RectText(box));
    EXPECT_EQ(m_canvas.Pixel(10, 10), RGB(0, 255, 0));
    m_canvas.Fill(kWhite);
    EXPECT_TRUE(ExtTextOutW(m_canvas.Dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr)) << "a fill only";
    EXPECT_EQ(RectText(m_canvas.InkBounds()), RectText(box));
}

struct TextAlignCase {
    const char* name;
    UINT align;
    int dx;  // expected ink shift in multiples of the text width / 2, leftwards
    bool baseline;
};

class TextOutAlignTest : public TextTest, public ::testing::WithParamInterface<TextAlignCase> {};

// Draws the text at (80, 30) with left and top alignment as the reference, then again with the
// alignment under test, and compares the ink. The point is mid-canvas, so a move to the left or
// upwards has room.
TEST_P(TextOutAlignTest, PlacesTheReferencePoint) {
    const std::wstring text = L"Item";
    m_canvas.Fill(kWhite);
    SetTextAlign(m_canvas.Dc(), TA_LEFT | TA_TOP);
    TextOutW(m_canvas.Dc(), 80, 30, text.c_str(), static_cast<int>(text.size()));
    const RECT reference = m_canvas.InkBounds();
    m_canvas.Fill(kWhite);
    SetTextAlign(m_canvas.Dc(), GetParam().align);
    TextOutW(m_canvas.Dc(), 80, 30, text.c_str(), static_cast<int>(text.size()));
    const RECT ink = m_canvas.InkBounds();
    const int width = Extent(text).cx;
    // The alignment decides which part of the text lies on the point. For a width of 25 the ink
    // moves left by 12 when centred and by 25 when right-aligned.
    EXPECT_EQ(reference.left - ink.left, GetParam().dx == 1 ? width / 2 : GetParam().dx * width / 2);
    // With TA_BASELINE the point marks the baseline rather than the cell top, which lifts the ink
    // by the ascent.
    EXPECT_EQ(reference.top - ink.top, GetParam().baseline ? Metrics().tmAscent : 0);
}

INSTANTIATE_TEST_SUITE_P(Aligns, TextOutAlignTest,
                         ::testing::Values(TextAlignCase{"LeftTop", TA_LEFT | TA_TOP, 0, false},
                                           TextAlignCase{"CenterTop", TA_CENTER | TA_TOP, 1, false},
                                           TextAlignCase{"RightTop", TA_RIGHT | TA_TOP, 2, false},
                                           TextAlignCase{"LeftBaseline", TA_LEFT | TA_BASELINE, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, TextOutWithUpdateCpAdvancesTheCurrentPosition) {
    SetTextAlign(m_canvas.Dc(), TA_UPDATECP);
    MoveToEx(m_canvas.Dc(), 5, 5, nullptr);
    // With TA_UPDATECP the coordinates given here are ignored and the text starts at the current
    // position, (5, 5).
    TextOutW(m_canvas.Dc(), 0, 0, L"Item", 4);
    POINT now{};
    // MoveToEx hands back the position it replaces, which is where the text output left it.
    MoveToEx(m_canvas.Dc(), 0, 0, &now);
    EXPECT_EQ(now.x, 5 + Extent(L"Item").cx);
    EXPECT_EQ(now.y, 5);
}

TEST_F(TextTest, ExtTextOutHonoursCallerAdvances) {
    // The letters start at 0, 20 and 40, so the ink spans at least 40 units, far more than three
    // narrow letters take with their own advances.
    const INT dx[] = {20, 20, 20};
    EXPECT_TRUE(ExtTextOutW(m_canvas.Dc(), 0, 0, 0, nullptr, L"iii", 3, dx));
    const RECT ink = m_canvas.InkBounds();
    EXPECT_GE(ink.right - ink.left, 40);
}

// Fonts are shared between threads: the same font drawn concurrently gives
// the same pixels as drawn alone.
TEST(TextThreads, OneFontDrawsTheSameOnEveryThread) {
    LOGFONTW lf{};
    lf.lfHeight = -14;
    std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
    HFONT font = CreateFontIndirectW(&lf);
    // Each call has its own canvas and DC, so the font handle is the only GDI object the threads
    // share.
    auto render = [font](std::vector<COLORREF>& out, int repeats) {
        DibCanvas canvas(90, 20);
        HGDIOBJ previous = SelectObject(canvas.Dc(), font);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        for (int i = 0; i < repeats; ++i) {
            canvas.Fill(kWhite);
            RECT rect{0, 0, 90, 20};
            DrawTextW(canvas.Dc(), L"Threads 42", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        // Copies the picture of the last repeat out before the canvas is destroyed at the end of
        // the call.
        out = canvas.Snapshot();
        // The font has to leave the DC before it is deleted at the end of the test.
        SelectObject(canvas.Dc(), previous);
    };
    std::vector<COLORREF> reference;
    // Rendered once on the main thread before any other starts, so the reference comes from an
    // undisturbed draw.
    render(reference, 1);
    // Sized before the threads start and not changed afterwards, so the references handed to them
    // stay valid and each writes to its own element.
    std::vector<std::vector<COLORREF>> results(4);
    std::vector<std::thread> threads;
    // std::thread copies its arguments; std::ref makes the lambda write into the element itself.
    for (auto& result : results) threads.emplace_back(render, std::ref(result), 50);
    // The results may be read only after the joins, and the font deleted only when no thread still
    // draws with it.
    for (auto& t : threads) t.join();
    for (const auto& result : results) EXPECT_EQ(result, reference);
    EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
