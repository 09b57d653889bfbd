// CRString: string services of the base library.
//
//   SFormat       printf-style formatting into a new CString.
//   Replace       every occurrence of a text replaced, with a count.
//   StrArray2Csv  a list of strings joined into one CSV line.
//   Csv2StrArray  such a line split back into the list.
//
// The CSV line is a persistent format: applications store it (a column
// header's saved state holds the CSV of the CSVs of its columns). It must not
// change. The rules:
//
// Writing (StrArray2Csv). Fields are joined with ','. A field is written
// quoted - wrapped in '"' with each '"' inside doubled - when it
//   - contains ',', '"', CR or LF, or
//   - begins or ends with a space or a tab, or
//   - is empty and is the only field of the list;
// every other field is written as it is. The empty list is the empty string;
// the list of one empty string is "\"\"". A field that holds the CSV of
// another list is just a field, so lists nest to any depth (each level
// doubles the quotes of the levels inside it).
//
// Reading (Csv2StrArray). The empty string is the empty list. Any other
// string holds one field more than it has commas outside quotes. Nothing is
// trimmed. A field that begins with '"' is quoted: it runs to the next '"'
// that is not doubled, "" standing for one '"'; commas, CR and LF inside are
// text. A field that does not begin with '"' is taken literally up to the next
// comma. The result is true when the line is well-formed - every line that
// StrArray2Csv writes is - and false otherwise, with these defined results:
//   - text after a closing quote (`"ab"cd,e`): the text up to the next comma
//     is appended literally to the field (-> `abcd`, `e`);
//   - a quote that is never closed (`"ab`): the field takes the rest of the
//     line (-> `ab`);
//   - a '"' inside an unquoted field (`a"b`): it is kept literally.
// Both directions run in time linear in the length of the text.
//
// Number fields (FormatNumberFields, ParseNumberFields): a line of
// comma-separated numbers, as message scripts carry their steps ("1,250",
// "10,20,110,70,1.500000"): integers, then optionally one real number above 0
// written with six decimals. Both directions ignore the process's locale.
// Reading is strict: exactly the fields asked for; an integer is an optional
// '-' and decimal digits within the range of int; the real number is decimal
// digits with an optional '.' and more digits, finite and above 0 (no sign,
// exponent, hexadecimal, inf or nan); no blanks, no '+', nothing after the
// last field. A failure says which rule the line broke.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include <string>
#include <string_view>

class CRString {
public:
    // The Windows printf rules of CString::Format (%s takes a wide string);
    // a null format gives the empty string.
    static CString SFormat(LPCTSTR format, ...);

    // Every occurrence of `from` in `source`, scanning left to right without
    // overlaps, replaced by `to`. An empty `from` matches nothing: the source
    // comes back unchanged. `count`, when given, receives the number of
    // replacements.
    static CString Replace(const CString& source, const CString& from, const CString& to, int* count = NULL);

    static CString StrArray2Csv(const CStringArray& fields);
    // Empties `fields` and fills it from the line; see above.
    static bool Csv2StrArray(const CString& csv, CStringArray& fields);
    // The same line a field at a time, for code that writes or reads one
    // without a list of strings (the two above are made of these).
    // AppendCsvField appends one field as the rules write it; the caller
    // writes the ',' between fields, and `onlyField` says that the list has
    // this one field. ReadCsvField reads the field that starts at `pos` and
    // leaves `pos` on the ',' after it or at the end of the line; false when
    // the field is malformed (with the results above).
    static void AppendCsvField(std::wstring& line, std::wstring_view field, bool onlyField);
    // True when AppendCsvField writes the field as it is, in a list of more
    // than one field (no quotes added, none doubled).
    static bool IsPlainCsvField(std::wstring_view field);
    static bool ReadCsvField(std::wstring_view line, size_t& pos, std::wstring& field);
    // The same, the field a view: into the line, or into `storage` for a
    // field that holds doubled quotes or is malformed.
    static bool ReadCsvField(std::wstring_view line, size_t& pos, std::wstring_view& field, std::wstring& storage);

    enum enumPARSE {
        PARSE_OK = 0,
        PARSE_FIELD_COUNT,    // fewer or more fields than asked for
        PARSE_NOT_A_NUMBER,   // a field that is empty or holds another character
        PARSE_OUT_OF_RANGE,   // an integer beyond int, or a real number beyond double
        PARSE_NOT_POSITIVE,   // a real number of 0
    };
    // `real` null: only integers.
    static CString FormatNumberFields(const int* ints, int intCount, const double* real);
    static enumPARSE ParseNumberFields(const CString& text, int* ints, int intCount, double* real);
};
