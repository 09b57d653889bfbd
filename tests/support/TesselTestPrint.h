// Readable gtest output for the MFC value types used by the Tessel tests.
#pragma once

#include <afx.h>

#include <ostream>

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) {
    *os << s.cx << " x " << s.cy;
}

#include <cctype>
#include <string>

// A parameterised test's name from its case description: "out to the
// left" -> "OutToTheLeft".
inline std::string TesselCaseName(const char* what) {
    std::string name;
    bool startWord = true;
    for (const char* c = what; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            startWord = true;
            continue;
        }
        name += startWord ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        startWord = false;
    }
    return name;
}

#define TESSEL_CASE_NAMES [](const auto& info) { return TesselCaseName(info.param.what); }
