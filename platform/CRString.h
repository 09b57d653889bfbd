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
#pragma once

#include <afx.h>
#include <afxcoll.h>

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
};
