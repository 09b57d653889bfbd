/*
 * Checks the string class against the formatting, clamping and return value rules of MFC on
 * Windows. Three tables drive the broad cases: formatting, extracting parts, and modifying in
 * place. Each row holds a small function that a parameterised test runs and compares with the
 * expected text, and for modifications also with the returned number. Separate tests cover what a
 * table shows badly, such as buffer access, tokenizing with a running position, ordering, and
 * operations whose argument is the string's own text. Limits matter throughout: a refused format
 * gives no partial text, and an index that cannot be clamped throws.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Gives gtest a printable form of a token. Characters from 128 upwards become '?', so two
// different non-ASCII strings of equal length may compare equal here.
std::string Narrow(const CString& s) {
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) {
        const wchar_t ch = s[i];
        out += ch < 128 ? static_cast<char>(ch) : '?';
    }
    return out;
}

// Compares contents, not pointers. The comparison ends at the first null character, so tests that
// care about the length check GetLength as well.
#define EXPECT_CSTR(expected, actual) EXPECT_STREQ(expected, static_cast<LPCWSTR>(actual))

struct FormatCase {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. The formatting
    // therefore runs inside the test and not while the table is built.
    std::wstring (*run)();
    const wchar_t* expected;
};

template <class... Args>
std::wstring Fmt(const wchar_t* format, Args... args) {
    CString s;
    s.Format(format, args...);
    // Built with the explicit length so that an embedded null or a wrong length would show up in
    // the comparison. When Format fails, the text is empty, which is what the L"" rows expect.
    return std::wstring(static_cast<LPCWSTR>(s), s.GetLength());
}

// The size rows show truncation: 70000 as a short is 70000 - 65536 = 4464, and 300 as a char is
// 300 - 256 = 44. String fields may be 16777216 wide, so substr(16777210) leaves their last six
// characters; a number's field or precision stops at 4096. The width 4294967297 is 2^32 + 1 and
// would wrap to 1 in 32-bit arithmetic, so it has to be refused while it is being parsed. A star
// width of INT_MIN fails because its left-aligning sign cannot be negated in an int.
const FormatCase kFormatCases[] = {
    {"plain", [] { return Fmt(L"abc"); }, L"abc"},
    {"percent", [] { return Fmt(L"100%%"); }, L"100%"},
    {"int", [] { return Fmt(L"%d|%i", -42, 7); }, L"-42|7"},
    {"width and flags", [] { return Fmt(L"[%5d][%-5d][%05d][%+d][% d]", 42, 42, 42, 42, 42); },
     L"[   42][42   ][00042][+42][ 42]"},
    {"star width and precision", [] { return Fmt(L"[%*d][%.*f]", 4, 7, 2, 3.14159); }, L"[   7][3.14]"},
    {"negative star width left-aligns", [] { return Fmt(L"[%*d]", -4, 7); }, L"[7   ]"},
    {"unsigned", [] { return Fmt(L"%u", 4294967295u); }, L"4294967295"},
    {"hex", [] { return Fmt(L"%x %X %#x %08X", 255u, 255u, 255u, 0xBEEFu); }, L"ff FF 0xff 0000BEEF"},
    {"octal", [] { return Fmt(L"%o", 8u); }, L"10"},
    {"long is 32-bit", [] { return Fmt(L"%ld %lu %lx", -1, 4294967295u, 0xFFFFFFFFu); },
     L"-1 4294967295 ffffffff"},
    {"64-bit", [] { return Fmt(L"%I64d %lld %I64u", LLONG_MIN, 1234567890123LL, ULLONG_MAX); },
     L"-9223372036854775808 1234567890123 18446744073709551615"},
    {"pointer-sized", [] { return Fmt(L"%Id %Iu %zu", (INT_PTR)-5, (UINT_PTR)5, (size_t)6); }, L"-5 5 6"},
    {"short and char sizes", [] { return Fmt(L"%hd %hu %hhd", 70000, 70000, 300); }, L"4464 4464 44"},
    {"float", [] { return Fmt(L"%f %.2f %8.3f %-8.1f|", 1.5, 2.345, -3.14159, 2.0); },
     L"1.500000 2.35   -3.142 2.0     |"},
    {"general and exponent", [] { return Fmt(L"%g %g %e %E", 0.0001, 1e20, 12345.678, 0.5); },
     L"0.0001 1e+20 1.234568e+04 5.000000E-01"},
    {"%s is wide", [] { return Fmt(L"<%s>", L"wide"); }, L"<wide>"},
    {"%S is narrow", [] { return Fmt(L"<%S>", "narrow"); }, L"<narrow>"},
    {"%hs is narrow, %ls and %ws wide", [] { return Fmt(L"%hs %ls %ws", "a", L"b", L"c"); }, L"a b c"},
    {"narrow UTF-8 converts", [] { return Fmt(L"%S", "\xC3\xA9t\xC3\xA9"); }, L"\u00E9t\u00E9"},
    {"string width and precision",
     [] { return Fmt(L"[%6s][%-6s][%.2s][%6.2s]", L"abc", L"abc", L"abc", L"abc"); },
     L"[   abc][abc   ][ab][    ab]"},
    {"null strings", [] { return Fmt(L"%s %S", (const wchar_t*)nullptr, (const char*)nullptr); },
     L"(null) (null)"},
    {"%c is wide, %C narrow", [] { return Fmt(L"%c%C%lc%hc", L'\u00E9', 'x', L'y', 'z'); }, L"\u00E9xyz"},
    {"char width", [] { return Fmt(L"[%3c][%-3c]", L'a', L'b'); }, L"[  a][b  ]"},
    {"pointer", [] { return Fmt(L"%p", reinterpret_cast<void*>(0xABCDEF)); },
     sizeof(void*) == 8 ? L"0000000000ABCDEF" : L"00ABCDEF"},
    {"unknown conversion passes through", [] { return Fmt(L"%q%d", 3); }, L"%q3"},
    {"trailing percent", [] { return Fmt(L"50%"); }, L"50%"},
    {"a field at the limit is made", [] { return Fmt(L"%16777216s", L"1").substr(16777210); }, L"     1"},
    {"a width past the int range fails", [] { return Fmt(L"a%4294967297db", 1); }, L""},
    {"a huge width fails without building it", [] { return Fmt(L"%99999999999d", 1); }, L""},
    {"a precision past the limit fails", [] { return Fmt(L"%.16777217f", 1.0); }, L""},
    {"a number's field stops at 4096", [] { return Fmt(L"%4096d|%4097d", 1, 2); }, L""},
    {"a number's field of 4096 is made", [] { return Fmt(L"%4096d", 1).substr(4090); }, L"     1"},
    {"a number's precision past 4096 fails", [] { return Fmt(L"%.4097f", 1.0); }, L""},
    {"a star width of INT_MIN fails", [] { return Fmt(L"%*d", INT_MIN, 1); }, L""},
    {"a star precision past the limit fails", [] { return Fmt(L"%.*s", INT_MAX, L"x"); }, L""},
};

class CStringFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(CStringFormatTest, FollowsWindowsRules) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(std::wstring(c.expected), c.run()) << c.what;
}

TEST(CStringFormatFailureTest, AppendFormatLeavesTheStringAsItWas) {
    CString s(L"kept");
    // The width is past the limit, so nothing may be appended, not even a part of the field.
    s.AppendFormat(L"%99999999999d", 1);
    EXPECT_CSTR(L"kept", s);
    // A normal append afterwards shows that the failure left the string usable.
    s.AppendFormat(L"+%d", 2);
    EXPECT_CSTR(L"kept+2", s);
}

INSTANTIATE_TEST_SUITE_P(Cases, CStringFormatTest, testing::ValuesIn(kFormatCases));

TEST(CStringFormat, AppendFormatAndSelfReference) {
    CString s(L"x=");
    s.AppendFormat(L"%d", 5);
    s.AppendFormat(L",%s", L"y");
    EXPECT_CSTR(L"x=5,y", s);
    // The string's own text may be an argument.
    s.Format(L"[%s][%s]", static_cast<LPCWSTR>(s), static_cast<LPCWSTR>(s));
    // Both arguments point into the buffer of s, so the result must be complete before the old
    // text is overwritten or freed.
    EXPECT_CSTR(L"[x=5,y][x=5,y]", s);
    CString big;
    big.Format(L"%s%0500d", L"z", 1);
    // One character for "z" plus a number zero-padded to 500 makes 501.
    EXPECT_EQ(501, big.GetLength());
}

TEST(CStringScan, SwscanfReadsTheBuffer) {
    const CString s(L"12,-34,ff,2.5");
    int a = 0, b = 0;
    unsigned x = 0;
    float f = 0;
    // The string is passed where a wide C string is expected, so the implicit conversion is tested
    // too. %x accepts "ff" without a 0x prefix.
    ASSERT_EQ(4, swscanf(s, L"%d,%d,%x,%f", &a, &b, &x, &f));
    EXPECT_EQ(12, a);
    EXPECT_EQ(-34, b);
    EXPECT_EQ(0xFFu, x);
    EXPECT_FLOAT_EQ(2.5f, f);
    int l = 0, t = 0, r = 0, bottom = 0;
    double rate = 0;
    CString move;
    move.Format(L"%d,%d,%d,%d,%f", 1, 2, 3, 4, 0.25);
    // Scanning a double needs %lf, whereas Format writes one with %f; %f in a scan would store a
    // float.
    ASSERT_EQ(5, swscanf(move, L"%d,%d,%d,%d,%lf", &l, &t, &r, &bottom, &rate));
    EXPECT_EQ(4, bottom);
    EXPECT_DOUBLE_EQ(0.25, rate);
}

TEST(CStringConstruct, NarrowIsUtf8AndNullIsEmpty) {
    EXPECT_CSTR(L"abc", CString("abc"));
    // The input is a two-byte sequence followed by a three-byte one, and gives two characters.
    EXPECT_CSTR(L"\u00FC\u20AC", CString("\xC3\xBC\xE2\x82\xAC"));
    // The literal is split because 'a' is a hex digit and would otherwise join the \xFF escape.
    // The bad byte becomes one U+FFFD and decoding resumes at the next byte.
    EXPECT_CSTR(L"\uFFFDa", CString("\xFF"
                                    "a"));  // malformed byte
    EXPECT_CSTR(L"ab", CString("abc", 2));
    // The casts choose between the wide and the narrow constructor, which a bare nullptr would
    // leave ambiguous.
    EXPECT_TRUE(CString(static_cast<LPCWSTR>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_CSTR(L"xxx", CString(L'x', 3));
    EXPECT_TRUE(CString(L'x', 0).IsEmpty());
    EXPECT_CSTR(L"ab", CString(L"abcdef", 2));
    CString s;
    // Assigning and appending narrow text decode UTF-8 just as the constructor does, and can be
    // mixed with wide text.
    s = "\xC3\xA4";
    EXPECT_CSTR(L"\u00E4", s);
    s += "b";
    s += L'c';
    s += L"d";
    EXPECT_CSTR(L"\u00E4bcd", s);
    // The length counts wchar_t units, so this four-byte sequence is 1 long where wchar_t has 32
    // bits and 2 long where it has 16.
    if (sizeof(wchar_t) == 4) {
        EXPECT_EQ(1, CString("\xF0\x9F\x98\x80").GetLength());  // one code point
    } else {
        EXPECT_EQ(2, CString("\xF0\x9F\x98\x80").GetLength());  // a surrogate pair
    }
}

TEST(CStringAccess, GetAtAndSetAtCheckTheRange) {
    CString s(L"abc");
    EXPECT_EQ(L'a', s.GetAt(0));
    EXPECT_EQ(L'c', s[2]);
    EXPECT_EQ(L'\0', s.GetAt(3));  // the terminator may be read
    // MFC throws exceptions by pointer, so the expected type is a pointer; catching by value or
    // reference would not match.
    EXPECT_THROW(s.GetAt(4), CInvalidArgException*);
    EXPECT_THROW(s.GetAt(-1), CInvalidArgException*);
    s.SetAt(1, L'X');
    EXPECT_CSTR(L"aXc", s);
    // Writing has a tighter range than reading: index 3 is the terminator, which GetAt may return
    // but SetAt must not overwrite.
    EXPECT_THROW(s.SetAt(3, L'x'), CInvalidArgException*);
    EXPECT_THROW(s.SetAt(-1, L'x'), CInvalidArgException*);
}

TEST(CStringAccess, Buffers) {
    CString s(L"abc");
    // Asks for room for at least 10 characters. Until ReleaseBuffer is called, the recorded length
    // does not follow what is written.
    LPWSTR buffer = s.GetBuffer(10);
    wcscpy(buffer, L"hello");
    // Without an argument the new length is found by searching for the terminator, so the text
    // written must be terminated.
    s.ReleaseBuffer();
    EXPECT_CSTR(L"hello", s);
    EXPECT_EQ(5, s.GetLength());
    buffer = s.GetBuffer(2);  // never shrinks
    EXPECT_EQ(L'h', buffer[0]);
    // With an explicit length the text is cut there, turning "hello" into "hel".
    s.ReleaseBuffer(3);
    EXPECT_CSTR(L"hel", s);
    // Sets the length to 5 straight away. The text has three characters so far, so indexes 3 and 4
    // must be filled before the string is used.
    buffer = s.GetBufferSetLength(5);
    buffer[3] = L'p';
    buffer[4] = L'!';
    s.ReleaseBuffer(5);
    EXPECT_CSTR(L"help!", s);
    // The buffer call is made inside the argument list, and swprintf writes the terminator that
    // ReleaseBuffer then relies on.
    swprintf(s.GetBuffer(32), 32, L"%d", 1234);
    s.ReleaseBuffer();
    EXPECT_CSTR(L"1234", s);
    s.Truncate(2);
    EXPECT_CSTR(L"12", s);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_CSTR(L"", s);
}

// One call on a constant string, with the text it must return. The input is the same for each row
// and is supplied by the test.
struct ExtractCase {
    const char* what;
    CString (*run)(const CString&);
    const wchar_t* expected;
};

// The rows act on "abcdefg", length 7. Out-of-range values are clamped, not refused: Mid(-3, 2)
// moves the start to 0 and keeps the count of 2, giving "ab" and not an empty string. A negative
// count gives an empty result. The Span functions treat their argument as a set, so "cba" matches
// the run "abc".
const ExtractCase kExtractCases[] = {
    {"Mid", [](const CString& s) { return s.Mid(2, 3); }, L"cde"},
    {"Mid to end", [](const CString& s) { return s.Mid(4); }, L"efg"},
    {"Mid negative first clamps", [](const CString& s) { return s.Mid(-3, 2); }, L"ab"},
    {"Mid count past end clamps", [](const CString& s) { return s.Mid(5, 100); }, L"fg"},
    {"Mid first past end", [](const CString& s) { return s.Mid(7, 1); }, L""},
    {"Mid first far past end", [](const CString& s) { return s.Mid(100); }, L""},
    {"Mid negative count", [](const CString& s) { return s.Mid(1, -1); }, L""},
    {"Mid negative first to end", [](const CString& s) { return s.Mid(-2); }, L"abcdefg"},
    {"Left", [](const CString& s) { return s.Left(3); }, L"abc"},
    {"Left too many", [](const CString& s) { return s.Left(30); }, L"abcdefg"},
    {"Left negative", [](const CString& s) { return s.Left(-1); }, L""},
    {"Right", [](const CString& s) { return s.Right(2); }, L"fg"},
    {"Right too many", [](const CString& s) { return s.Right(99); }, L"abcdefg"},
    {"Right negative", [](const CString& s) { return s.Right(-5); }, L""},
    {"SpanIncluding", [](const CString& s) { return s.SpanIncluding(L"cba"); }, L"abc"},
    {"SpanIncluding none", [](const CString& s) { return s.SpanIncluding(L"x"); }, L""},
    {"SpanExcluding", [](const CString& s) { return s.SpanExcluding(L"ed"); }, L"abc"},
    {"SpanExcluding all", [](const CString& s) { return s.SpanExcluding(L"xyz"); }, L"abcdefg"},
};

class CStringExtractTest : public testing::TestWithParam<ExtractCase> {};

TEST_P(CStringExtractTest, ClampsAsMfc) {
    const ExtractCase& c = GetParam();
    EXPECT_CSTR(c.expected, c.run(CString(L"abcdefg"))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CStringExtractTest, testing::ValuesIn(kExtractCases));

TEST(CStringSearch, Find) {
    const CString s(L"abcabc");
    struct Case {
        // Filled while the table below is built, so a failing case is known by its index alone.
        int result;
        int expected;
    };
    // The start index is not clamped here: -1 or a value past the end gives -1. A start equal to
    // the length is valid but finds no character, though an empty search text is found there, so
    // Find(L"", 6) is 6. Find(L"b", 2)-style searches return positions from the start of the
    // string, not from the start index.
    const Case cases[] = {
        {s.Find(L'b'), 1},         {s.Find(L'b', 2), 4},       {s.Find(L'b', 5), -1},
        {s.Find(L'b', -1), -1},    {s.Find(L'a', 6), -1},      {s.Find(L'z'), -1},
        {s.Find(L"bc"), 1},        {s.Find(L"bc", 2), 4},      {s.Find(L"bc", 5), -1},
        {s.Find(L"bc", 60), -1},   {s.Find(L"bc", -1), -1},    {s.Find(L""), 0},
        {s.Find(L"", 6), 6},       {s.Find(L"abcabcd"), -1},   {s.ReverseFind(L'a'), 3},
        {s.ReverseFind(L'z'), -1}, {s.FindOneOf(L"xc"), 2},    {s.FindOneOf(L"xyz"), -1},
        {s.FindOneOf(L""), -1},    {CString().Find(L'a'), -1}, {CString().Find(L""), 0},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].expected, cases[i].result) << i;
}

struct ModifyCase {
    const char* what;
    const wchar_t* input;
    // Changes the string in place and returns a number to check. The trimming and case functions
    // return the string itself, so their rows return its length instead.
    int (*run)(CString&);
    int result;
    const wchar_t* expected;
};

// Replace and Remove return how many matches they handled; Insert and Delete return the new
// length. Replaced text is not searched again, so "aa" with a replaced by aa ends as "aaaa" after
// 2 replacements. Delete(-1, 2) moves the index to 0 and still removes two characters, leaving
// "cdef". Insert clamps its index to either end, while a Delete that starts past the end changes
// nothing.
const ModifyCase kModifyCases[] = {
    {"Replace string", L"a.b.c", [](CString& s) { return s.Replace(L".", L"--"); }, 2, L"a--b--c"},
    {"Replace by empty", L"a.b.c", [](CString& s) { return s.Replace(L".", L""); }, 2, L"abc"},
    {"Replace by null", L"a.b.c", [](CString& s) { return s.Replace(L".", nullptr); }, 2, L"abc"},
    {"Replace empty old", L"abc", [](CString& s) { return s.Replace(L"", L"x"); }, 0, L"abc"},
    {"Replace no match", L"abc", [](CString& s) { return s.Replace(L"z", L"x"); }, 0, L"abc"},
    {"Replace non-overlapping", L"aaaa", [](CString& s) { return s.Replace(L"aa", L"b"); }, 2, L"bb"},
    {"Replace growing", L"aa", [](CString& s) { return s.Replace(L"a", L"aa"); }, 2, L"aaaa"},
    {"Replace char", L"a-b-c", [](CString& s) { return s.Replace(L'-', L'+'); }, 2, L"a+b+c"},
    {"Remove", L"banana", [](CString& s) { return s.Remove(L'a'); }, 3, L"bnn"},
    {"Insert char", L"abc", [](CString& s) { return s.Insert(1, L'X'); }, 4, L"aXbc"},
    {"Insert past end appends", L"abc", [](CString& s) { return s.Insert(10, L"XY"); }, 5, L"abcXY"},
    {"Insert negative prepends", L"abc", [](CString& s) { return s.Insert(-4, L"XY"); }, 5, L"XYabc"},
    {"Delete", L"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, L"adef"},
    {"Delete default count", L"abcdef", [](CString& s) { return s.Delete(0); }, 5, L"bcdef"},
    {"Delete past end clamps", L"abcdef", [](CString& s) { return s.Delete(4, 10); }, 4, L"abcd"},
    {"Delete start past end", L"abcdef", [](CString& s) { return s.Delete(8, 1); }, 6, L"abcdef"},
    {"Delete negative index", L"abcdef", [](CString& s) { return s.Delete(-1, 2); }, 4, L"cdef"},
    {"Delete negative count", L"abcdef", [](CString& s) { return s.Delete(1, -2); }, 6, L"abcdef"},
    {"Trim", L" \t a b \r\n", [](CString& s) { return s.Trim().GetLength(); }, 3, L"a b"},
    {"TrimLeft", L"  ab  ", [](CString& s) { return s.TrimLeft().GetLength(); }, 4, L"ab  "},
    {"TrimRight", L"  ab  ", [](CString& s) { return s.TrimRight().GetLength(); }, 4, L"  ab"},
    {"Trim char", L"xxabxx", [](CString& s) { return s.Trim(L'x').GetLength(); }, 2, L"ab"},
    {"Trim set", L"xyaby", [](CString& s) { return s.Trim(L"yx").GetLength(); }, 2, L"ab"},
    {"TrimLeft set", L"xyaby", [](CString& s) { return s.TrimLeft(L"yx").GetLength(); }, 3, L"aby"},
    {"TrimRight char", L"xyaby", [](CString& s) { return s.TrimRight(L'y').GetLength(); }, 4, L"xyab"},
    {"Trim all", L"   ", [](CString& s) { return s.Trim().GetLength(); }, 0, L""},
    {"MakeUpper", L"abC1", [](CString& s) { return s.MakeUpper().GetLength(); }, 4, L"ABC1"},
    {"MakeLower", L"AbC1", [](CString& s) { return s.MakeLower().GetLength(); }, 4, L"abc1"},
    {"MakeReverse", L"abc", [](CString& s) { return s.MakeReverse().GetLength(); }, 3, L"cba"},
};

class CStringModifyTest : public testing::TestWithParam<ModifyCase> {};

TEST_P(CStringModifyTest, ReturnsAndModifiesAsMfc) {
    const ModifyCase& c = GetParam();
    CString s(c.input);
    // The call has to come first, since the next check looks at the string it changed.
    EXPECT_EQ(c.result, c.run(s)) << c.what;
    EXPECT_CSTR(c.expected, s) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CStringModifyTest, testing::ValuesIn(kModifyCases));

TEST(CStringTokenize, SplitsOnAnyDelimiter) {
    const CString s(L",,a,bc;;d,");
    int pos = 0;
    std::vector<std::string> tokens;
    // Tokenize moves pos past each token and sets it to -1 when none is left, so the loop tests
    // pos and not the token. Runs of delimiters are skipped: ",,a,bc;;d," gives a, bc and d, with
    // no empty tokens at the start, the middle or the end.
    for (CString token = s.Tokenize(L",;", pos); pos != -1; token = s.Tokenize(L",;", pos))
        tokens.push_back(Narrow(token));
    EXPECT_EQ((std::vector<std::string>{"a", "bc", "d"}), tokens);
    pos = 0;
    // A string of nothing but delimiters ends on the first call.
    EXPECT_TRUE(CString(L",,,").Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(-1, pos);
    // The final -1 is not a valid start, so a caller must reset pos before scanning again.
    pos = -1;
    EXPECT_THROW(s.Tokenize(L",", pos), CInvalidArgException*);
}

TEST(CStringCompare, OrdinalAndCaseless) {
    const CString abc(L"abc");
    EXPECT_EQ(0, abc.Compare(L"abc"));
    // Only the sign of the result is checked, because its size carries no meaning.
    EXPECT_LT(abc.Compare(L"abd"), 0);
    EXPECT_GT(abc.Compare(L"ab"), 0);
    EXPECT_LT(abc.Compare(L"abcd"), 0);
    EXPECT_GT(abc.Compare(L"ABC"), 0);  // ordinal: lower case sorts after upper
    EXPECT_EQ(0, abc.CompareNoCase(L"AbC"));
    // Folding case must leave the order of different letters intact: c still sorts before D.
    EXPECT_LT(abc.CompareNoCase(L"ABD"), 0);
    EXPECT_GT(CString(L"b").CompareNoCase(L"A"), 0);
    EXPECT_TRUE(abc == L"abc");
    // With the literal on the left, a member operator of the string cannot be used, so this form
    // needs its own overload.
    EXPECT_TRUE(L"abc" == abc);
    EXPECT_TRUE(abc == CString(L"abc"));
    EXPECT_TRUE(abc != L"abd");
    EXPECT_TRUE(abc < L"abd");
    EXPECT_TRUE(L"abb" < abc);
    EXPECT_TRUE(abc <= CString(L"abc"));
    EXPECT_TRUE(abc >= L"abc");
    EXPECT_TRUE(CString(L"b") > abc);
    EXPECT_TRUE(CString() == L"");
}

TEST(CStringConcat, OperatorsWithStringsAndCharacters) {
    const CString a(L"a");
    EXPECT_CSTR(L"ab", a + L"b");
    EXPECT_CSTR(L"ba", L"b" + a);
    EXPECT_CSTR(L"aa", a + a);
    EXPECT_CSTR(L"ac", a + L'c');
    EXPECT_CSTR(L"ca", L'c' + a);
    CString s = a;
    // The source grows together with the target here, so the length to append must be fixed before
    // copying starts.
    s += s;
    EXPECT_CSTR(L"aa", s);
    // The argument points into the string's own buffer, which may move when it grows; the text
    // must still be read correctly, doubling "aa" to "aaaa".
    s += static_cast<LPCWSTR>(s);
    EXPECT_CSTR(L"aaaa", s);
    s.Append(L"xyz", 2);
    EXPECT_CSTR(L"aaaaxy", s);
    s.AppendChar(L'!');
    EXPECT_CSTR(L"aaaaxy!", s);
    // The source is the tail of the string itself. Skipping four characters of "aaaaxy!" leaves
    // "xy!", and the copy overlaps its own target.
    s.SetString(static_cast<LPCWSTR>(s) + 4);
    EXPECT_CSTR(L"xy!", s);
}

// A load that fails must return FALSE and keep the old text, so callers can set a default
// beforehand.
TEST(CStringResource, LoadStringIsUnavailable) {
    CString s(L"kept");
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_CSTR(L"kept", s);
}

}  // namespace
