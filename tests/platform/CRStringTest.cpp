// CRString: formatting, replacement and the stored CSV line format.
#include "platform/CRString.h"

#include "support/TesselTestPrint.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::wstring>;

// The length is passed along with the pointer, so the text isn't measured by its terminator. The
// array is emptied first and returned by reference, which lets Join fill it and pass it on in one
// expression.
CStringArray& Fill(CStringArray& array, const Fields& fields) {
    array.RemoveAll();
    for (const std::wstring& field : fields) array.Add(CString(field.c_str(), int(field.size())));
    return array;
}

Fields ToFields(const CStringArray& array) {
    Fields fields;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        fields.emplace_back(array[i].GetString(), size_t(array[i].GetLength()));
    }
    return fields;
}

std::wstring Join(const Fields& fields) {
    CStringArray array;
    const CString csv = CRString::StrArray2Csv(Fill(array, fields));
    return std::wstring(csv.GetString(), size_t(csv.GetLength()));
}

Fields Split(const std::wstring& csv, bool* wellFormed = nullptr) {
    CStringArray array;
    // A stale element that must be gone afterwards: if Csv2StrArray appended to the array instead
    // of replacing its contents, each comparison made through Split would fail.
    array.Add(L"left over from before");
    const bool ok = CRString::Csv2StrArray(CString(csv.c_str(), int(csv.size())), array);
    if (wellFormed) *wellFormed = ok;
    return ToFields(array);
}

// The line read a field at a time as views, as Csv2StrArray reads it;
// `inLine` counts the fields that were views into the line itself.
Fields SplitViews(const std::wstring& csv, bool* wellFormed, size_t* inLine = nullptr) {
    Fields fields;
    bool ok = true;
    const std::wstring_view line(csv);
    std::wstring storage;
    // ReadCsvField has to leave pos on the comma that ended the field, or at the end of the line,
    // and ++pos steps over it. The bound is <= because a trailing comma still owes an empty field:
    // for "a," the second round starts at pos 2, equal to the size. An empty line has no fields,
    // so the loop is skipped for it.
    for (size_t pos = 0; !line.empty() && pos <= line.size(); ++pos) {
        std::wstring_view field;
        // The call stands to the left of && so that it still runs, and moves pos on, after an
        // earlier field was malformed.
        ok = CRString::ReadCsvField(line, pos, field, storage) && ok;
        // The end of the line is included, as an empty last field may point just past the last
        // character. A field put together in storage lies outside this span.
        const bool viewOfLine = field.data() >= line.data() && field.data() <= line.data() + line.size();
        if (inLine && viewOfLine) ++*inLine;
        // Copied at once, because a view into storage lasts only until a later field reuses it.
        fields.emplace_back(field);
    }
    *wellFormed = ok;
    return fields;
}

std::string Show(const std::wstring& text) {
    std::string shown;
    for (wchar_t c : text) {
        if (c == L'\r')
            shown += "\\r";
        else if (c == L'\n')
            shown += "\\n";
        else if (c < 0x80)
            shown += char(c);
        else
            shown += "\\u{" + std::to_string(unsigned(c)) + "}";
    }
    return shown;
}

// The frozen format: applications store these lines, so each must keep
// reading back and being written exactly like this.
struct CGolden {
    const char* what;
    Fields fields;
    std::wstring csv;
};

// A field is quoted if it holds a comma, a quote or a line break, or starts or ends with white
// space; a space inside needs no quotes. Quotes within a quoted field are doubled, so a single
// quote is written as four. An empty field is written as nothing, except when it is the whole
// list: then it becomes a pair of quotes, since an empty line already means a list of none. Nested
// records follow the same rules, their own quotes doubled again.
const CGolden kGolden[] = {
    {"empty list", {}, L""},
    {"one empty string", {L""}, L"\"\""},
    {"two empty strings", {L"", L""}, L","},
    {"three empty strings", {L"", L"", L""}, L",,"},
    {"one plain field", {L"name"}, L"name"},
    {"plain fields", {L"a", L"b", L"c"}, L"a,b,c"},
    {"empty fields around", {L"", L"x", L""}, L",x,"},
    {"comma", {L"a,b", L"c"}, L"\"a,b\",c"},
    {"quotes", {L"say \"hi\""}, L"\"say \"\"hi\"\"\""},
    {"only a quote", {L"\""}, L"\"\"\"\""},
    {"leading space", {L" lead"}, L"\" lead\""},
    {"trailing space", {L"trail "}, L"\"trail \""},
    {"inner space", {L"in side"}, L"in side"},
    {"tab at the end", {L"tab\t"}, L"\"tab\t\""},
    {"only a space", {L" "}, L"\" \""},
    {"CR LF", {L"line\r\nbreak", L"x"}, L"\"line\r\nbreak\",x"},
    {"lone LF", {L"a\nb"}, L"\"a\nb\""},
    {"non-ASCII", {L"\u65e5\u672c", L"\u00e9t\u00e9"}, L"\u65e5\u672c,\u00e9t\u00e9"},
    {"column record", {L"name", L"Name", L"64", L"37"}, L"name,Name,64,37"},
    {"column header of two records",
     {L"name,Name,64,37", L"size,Size,ffffffff,1"},
     L"\"name,Name,64,37\",\"size,Size,ffffffff,1\""},
    {"record with a quoted title nested",
     {L"name,\"Full, name\",64,37"},
     L"\"name,\"\"Full, name\"\",64,37\""},
};

class CsvGolden : public testing::TestWithParam<CGolden> {};

TEST_P(CsvGolden, WritesExactlyThisLine) {
    EXPECT_EQ(Show(Join(GetParam().fields)), Show(GetParam().csv));
}

TEST_P(CsvGolden, ReadsTheLineBackWellFormed) {
    bool wellFormed = false;
    EXPECT_EQ(Split(GetParam().csv, &wellFormed), GetParam().fields);
    EXPECT_TRUE(wellFormed);
}

// Csv2StrArray and the field reader are separate entry points to the same format, so both are held
// to the same table.
TEST_P(CsvGolden, ReadsTheSameAsViews) {
    bool wellFormed = false;
    EXPECT_EQ(SplitViews(GetParam().csv, &wellFormed), GetParam().fields);
    EXPECT_TRUE(wellFormed);
}

INSTANTIATE_TEST_SUITE_P(Tessel, CsvGolden, testing::ValuesIn(kGolden), TESSEL_CASE_NAMES);

TEST(TesselCsv, OnlyFieldsWithDoubledQuotesAreCopied) {
    bool wellFormed = false;
    size_t inLine = 0;
    const std::wstring line = L"plain,\"a,b\",\"say \"\"hi\"\"\",,\"\"";
    EXPECT_EQ(SplitViews(line, &wellFormed, &inLine), (Fields{L"plain", L"a,b", L"say \"hi\"", L"", L""}));
    EXPECT_TRUE(wellFormed);
    // The views into the line are plain, a,b without its quotes, the empty field and the quoted
    // empty one. Only the field with doubled quotes has to be rebuilt, since its text doesn't
    // occur in the line as it stands.
    EXPECT_EQ(inLine, 4u);
}

// Lines no writer of ours produces: each gets a defined result.
struct CMalformed {
    const char* what;
    std::wstring csv;
    Fields fields;
    bool wellFormed;
};

// Malformed lines still give fields; only the flag tells. An unclosed quote runs to the end of the
// line, commas included. After a closing quote the rest up to the comma is added as it is, quotes
// too: "a"b"c" reads as ab"c". A field that doesn't begin with a quote is plain, so the quotes in
// it are kept but flagged. The last rows are well formed although the writer would quote some of
// them, such as those with outer spaces or a bare CR LF.
const CMalformed kMalformed[] = {
    {"unterminated quote", L"\"abc", {L"abc"}, false},
    {"unterminated after a doubled quote", L"\"ab\"\"c", {L"ab\"c"}, false},
    {"a lone quote", L"\"", {L""}, false},
    {"unterminated swallows commas", L"x,\"a,b", {L"x", L"a,b"}, false},
    {"text after the closing quote", L"\"abc\"x,y", {L"abcx", L"y"}, false},
    {"space after the closing quote", L"\"abc\" ,y", {L"abc ", L"y"}, false},
    {"quotes after the closing quote", L"\"a\"b\"c\",d", {L"ab\"c\"", L"d"}, false},
    {"quote inside a plain field", L"a\"b,c", {L"a\"b", L"c"}, false},
    {"space before a quote", L" \"a\"", {L" \"a\""}, false},
    {"a doubled quote closing the line", L"\"a\"\"\"", {L"a\""}, true},
    {"spaces are kept", L" a , b ", {L" a ", L" b "}, true},
    {"trailing comma", L"a,", {L"a", L""}, true},
    {"leading comma", L",a", {L"", L"a"}, true},
    {"quoted empty among others", L"\"\",\"\"", {L"", L""}, true},
    {"CR LF outside quotes are text", L"a\r\nb,c", {L"a\r\nb", L"c"}, true},
};

class CsvMalformed : public testing::TestWithParam<CMalformed> {};

TEST_P(CsvMalformed, GivesTheDefinedResult) {
    // Starts as the opposite of what is expected, so a parser that doesn't set the flag can't pass
    // by luck.
    bool wellFormed = !GetParam().wellFormed;
    EXPECT_EQ(Split(GetParam().csv, &wellFormed), GetParam().fields);
    EXPECT_EQ(wellFormed, GetParam().wellFormed);
}

TEST_P(CsvMalformed, GivesTheSameResultAsViews) {
    bool wellFormed = !GetParam().wellFormed;
    EXPECT_EQ(SplitViews(GetParam().csv, &wellFormed), GetParam().fields);
    EXPECT_EQ(wellFormed, GetParam().wellFormed);
}

INSTANTIATE_TEST_SUITE_P(Tessel, CsvMalformed, testing::ValuesIn(kMalformed), TESSEL_CASE_NAMES);

// Random lists, some of whose fields are the CSV lines of random lists
// themselves, three levels deep; splitting each level gives back exactly the
// list that was joined.
struct CNestedList {
    std::vector<std::wstring> plain;                // the fields as joined
    std::vector<std::unique_ptr<CNestedList>> sub;  // per field: the list it holds, or null
};

// The seed is fixed, so a failing round comes up again on the next run. The distribution's
// algorithm is left to the standard library, so another library may draw different lists from the
// same seed.
class CRandomLists {
public:
    explicit CRandomLists(unsigned seed) : m_random(seed) {}

    std::wstring Text() {
        // Mostly characters that decide about quoting, so that short texts hit separators, quotes
        // and outer white space often.
        static const wchar_t kAlphabet[] = L",\" \r\n\tab\u00e9\u65e5";
        const int length = Pick(0, 8);
        std::wstring text;
        // std::size counts the terminating null as well: 11 here, so the last index drawn is 9.
        // With - 1 instead of - 2 nulls would get into the texts.
        for (int i = 0; i < length; ++i) text += kAlphabet[Pick(0, int(std::size(kAlphabet)) - 2)];
        return text;
    }

    std::unique_ptr<CNestedList> List(int depth) {
        auto list = std::make_unique<CNestedList>();
        const int count = Pick(0, 5);
        for (int i = 0; i < count; ++i) {
            // At depth 0 the test fails before the draw, which ends the recursion. Above that
            // about one field in three is a nested list.
            if (depth > 0 && Pick(0, 2) == 0) {
                auto sub = List(depth - 1);
                // The nested list goes in as its joined line and is also kept as a tree. Both
                // branches push to both vectors, so index i means the same field in each.
                list->plain.push_back(Join(sub->plain));
                list->sub.push_back(std::move(sub));
            } else {
                // Text can come out empty by itself, but empty fields have a rule of their own in
                // the format and are drawn more often this way.
                list->plain.push_back(Pick(0, 4) == 0 ? std::wstring() : Text());
                list->sub.push_back(nullptr);
            }
        }
        return list;
    }

private:
    // Both ends are included, so Pick(0, 2) == 0 holds for one draw in three.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    std::mt19937 m_random;
};

// Joins and splits this level, then goes down into the fields that hold lists. The outer
// comparison alone would show only that a nested line survived as text; splitting that field again
// shows that it still reads as the list it came from. The depth serves the failure message.
void ExpectRoundTrip(const CNestedList& list, int depth) {
    bool wellFormed = false;
    const std::wstring csv = Join(list.plain);
    ASSERT_EQ(Split(csv, &wellFormed), list.plain) << "depth " << depth << ": " << Show(csv);
    ASSERT_TRUE(wellFormed) << Show(csv);
    for (size_t i = 0; i < list.sub.size(); ++i) {
        if (!list.sub[i]) continue;
        ASSERT_EQ(Split(list.plain[i]), list.sub[i]->plain);
        ExpectRoundTrip(*list.sub[i], depth + 1);
    }
}

TEST(TesselCsv, RandomNestedListsRoundTrip) {
    CRandomLists random(20261222);
    for (int round = 0; round < 3000; ++round) {
        const auto list = random.List(3);
        ExpectRoundTrip(*list, 0);
        // An ASSERT leaves only the function it stands in, so a failure inside ExpectRoundTrip has
        // to be looked for here. Without this the remaining rounds would run on and bury the first
        // message.
        if (testing::Test::HasFatalFailure()) return;
    }
}

// The two would both be an empty line if the writer didn't quote a lone empty string, and one of
// them couldn't be read back.
TEST(TesselCsv, EmptyListAndListOfOneEmptyStringDiffer) {
    EXPECT_NE(Join({}), Join({L""}));
    EXPECT_EQ(Split(Join({})).size(), 0u);
    EXPECT_EQ(Split(Join({L""})), Fields{L""});
}

// Each input tempts a parser to search the rest of the line again for every character. The opened
// quote takes all the commas into one field, whereas the bare commas separate 400001 empty ones.
// The run of 400000 quotes is one opening, 199999 doubled pairs and one closing, hence a single
// field. The stray text after a closing quote also stays in its field.
TEST(TesselCsv, LongMalformedInputsAreLinear) {
    // Quadratic parsing of these would take minutes; linear takes moments.
    const std::wstring quotes(400000, L'"');
    const std::wstring commas(400000, L',');
    std::wstring strayText = L"\"a\"";
    strayText.append(400000, L'x');
    EXPECT_EQ(Split(L"\"" + commas).size(), 1u);
    EXPECT_EQ(Split(commas).size(), commas.size() + 1);
    EXPECT_EQ(Split(quotes).size(), 1u);
    EXPECT_EQ(Split(strayText).size(), 1u);
}

TEST(TesselCsv, DeepNestingKeepsEveryLevel) {
    Fields inner = {L"a,\"b\"", L"", L" c "};
    std::vector<Fields> levels = {inner};
    for (int depth = 0; depth < 8; ++depth) {
        // The first field is the whole line of the level before, so its quotes are doubled again
        // at each step. The plain second field makes sure every level has a separator of its own.
        levels.push_back({Join(levels.back()), L"x"});
    }
    // Unwinds from the outermost line inward: the first field of each level, split once more, must
    // give the fields of the level below. Index 0 is the innermost list and has nothing further to
    // unwrap.
    for (size_t depth = levels.size() - 1; depth > 0; --depth) {
        const Fields outer = Split(Join(levels[depth]));
        ASSERT_EQ(outer, levels[depth]);
        ASSERT_EQ(Split(outer[0]), levels[depth - 1]);
    }
}

struct CReplaceCase {
    const wchar_t* source;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* result;
    int count;
};

// Matching runs from left to right without overlaps, and inserted text isn't searched again. So
// "aaaa" with "aa" to "a" gives "aa" after two replacements, "aaa" gives "xa" with one "a" left
// over, and replacing "." by ".." comes to an end. An empty search text matches nothing and
// returns the source.
const CReplaceCase kReplace[] = {
    {L"class CItemButton", L"class ", L"", L"CItemButton", 1},
    {L"aaa", L"a", L"b", L"bbb", 3},
    {L"aaaa", L"aa", L"a", L"aa", 2},
    {L"aaa", L"aa", L"x", L"xa", 1},
    {L"abc", L"", L"x", L"abc", 0},
    {L"", L"", L"x", L"", 0},
    {L"", L"a", L"x", L"", 0},
    {L"abc", L"d", L"x", L"abc", 0},
    {L"abc", L"abc", L"", L"", 1},
    {L"a.b.c", L".", L"..", L"a..b..c", 2},
    {L"xyx", L"x", L"xx", L"xxyxx", 2},
};

class TesselReplace : public testing::TestWithParam<CReplaceCase> {};

TEST_P(TesselReplace, ReplacesEveryOccurrenceOnce) {
    const CReplaceCase& c = GetParam();
    // -1 can't be a real count, so the rows that expect 0 also prove that the count is written
    // when nothing matches.
    int count = -1;
    EXPECT_STREQ(CRString::Replace(c.source, c.from, c.to, &count).GetString(), c.result);
    EXPECT_EQ(count, c.count);
    EXPECT_STREQ(CRString::Replace(c.source, c.from, c.to).GetString(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselReplace, testing::ValuesIn(kReplace));

TEST(TesselSFormat, FormatsLikePrintf) {
    EXPECT_STREQ(CRString::SFormat(L"%x", 100).GetString(), L"64");
    EXPECT_STREQ(CRString::SFormat(L"%x", -1).GetString(), L"ffffffff");
    EXPECT_STREQ(CRString::SFormat(L"%d,%d", 0, 250).GetString(), L"0,250");
    EXPECT_STREQ(CRString::SFormat(L"%d,%d,%d,%d,%f", 1, 2, 3, 4, 0.5).GetString(), L"1,2,3,4,0.500000");
    // In this wide format %s takes a wide string, not a narrow one.
    EXPECT_STREQ(CRString::SFormat(L"[%s]", L"wide").GetString(), L"[wide]");
    EXPECT_STREQ(CRString::SFormat(L"no arguments").GetString(), L"no arguments");
}

// Far longer than the other results, so a fixed buffer that cuts the text short would show in the
// length.
TEST(TesselSFormat, LongResults) {
    const std::wstring chunk(5000, L'z');
    const CString result = CRString::SFormat(L"%s%s", chunk.c_str(), chunk.c_str());
    EXPECT_EQ(result.GetLength(), 10000);
}

}  // namespace

// The number fields of script steps: read strictly, in no locale.
struct NumberFieldsCase {
    const wchar_t* text;
    bool move;  // four integers and an ease, else two integers
    CRString::enumPARSE expected;
};

// An integer is an optional single minus and ASCII digits, within the range of int. The ease is
// digits, optionally followed by a point and more digits, with no sign, exponent or hexadecimal
// form. Spaces, a leading plus and digits of other scripts are refused.
class NumberFieldsTest : public ::testing::TestWithParam<NumberFieldsCase> {};

TEST_P(NumberFieldsTest, ParsesStrictly) {
    const NumberFieldsCase& c = GetParam();
    // The value 7 marks the outputs as untouched.
    int ints[4] = {7, 7, 7, 7};
    double real = 7.0;
    // A null pointer for the real says that only integers are expected; otherwise the real is one
    // more field after the four.
    const CRString::enumPARSE result =
        CRString::ParseNumberFields(c.text, ints, c.move ? 4 : 2, c.move ? &real : nullptr);
    EXPECT_EQ(result, c.expected) << ::testing::PrintToString(std::wstring(c.text));
    if (result != CRString::PARSE_OK) {
        // The first integer is the telling one: in "1,250x" it parses well before the second
        // fails, so results must be held back until the whole text is accepted.
        EXPECT_EQ(ints[0], 7);  // nothing written on failure
    }
}

// The result names the kind of failure. A comma too many, as in "1,250,", is a wrong field count,
// but an empty text is not a number. "-1.5" as an ease is not a number because the sign is
// refused; only a well-written zero gets PARSE_NOT_POSITIVE. An integer that is written properly
// but too large is out of range, even with more digits than 64 bits hold. A decimal comma splits
// the ease in two and so gives six fields instead of five.
INSTANTIATE_TEST_SUITE_P(
    ScriptSteps, NumberFieldsTest,
    ::testing::Values(NumberFieldsCase{L"1,250", false, CRString::PARSE_OK},
                      NumberFieldsCase{L"-2147483648,2147483647", false, CRString::PARSE_OK},
                      NumberFieldsCase{L"2147483648,0", false, CRString::PARSE_OUT_OF_RANGE},
                      NumberFieldsCase{L"99999999999999999999,0", false, CRString::PARSE_OUT_OF_RANGE},
                      NumberFieldsCase{L"1", false, CRString::PARSE_FIELD_COUNT},
                      NumberFieldsCase{L"1,2,3", false, CRString::PARSE_FIELD_COUNT},
                      NumberFieldsCase{L"1,250,", false, CRString::PARSE_FIELD_COUNT},
                      NumberFieldsCase{L"", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"1,,2", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L" 1,250", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"1,250 ", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"+1,250", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"1,250x", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"0x10,1", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"--1,1", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"1-,1", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"\xFF11,2", false, CRString::PARSE_NOT_A_NUMBER},  // a full-width digit
                      NumberFieldsCase{L"ab,c", false, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,1.500000", true, CRString::PARSE_OK},
                      NumberFieldsCase{L"10,20,110,70,2", true, CRString::PARSE_OK},
                      NumberFieldsCase{L"-10,-20,110,70,0.000001", true, CRString::PARSE_OK},
                      NumberFieldsCase{L"10,20,110,70,0.000000", true, CRString::PARSE_NOT_POSITIVE},
                      NumberFieldsCase{L"10,20,110,70,-1.5", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,nan", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,inf", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,1e5", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,0x1p3", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,.5", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,1.", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,1.5.0", true, CRString::PARSE_NOT_A_NUMBER},
                      NumberFieldsCase{L"10,20,110,70,1,5", true, CRString::PARSE_FIELD_COUNT},  // a decimal comma
                      NumberFieldsCase{L"10,20,110,70", true, CRString::PARSE_FIELD_COUNT},
                      NumberFieldsCase{L"10,20,110,70,1.5 ", true, CRString::PARSE_NOT_A_NUMBER}));
