/*
 * Holds the parts of the font description that need more than an assignment: the zeroed start, the
 * comparison, the summed margins and the face-name copy.
 */
#include "core/CItemsFontInfo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

CItemsFontInfo::CItemsFontInfo() {
    // operator== compares every byte of m_font, so even the unused tail of the face name needs a
    // known value.
    std::memset(&m_font, 0, sizeof(m_font));
}

bool CItemsFontInfo::operator==(const CItemsFontInfo& other) const {
    return std::memcmp(&m_font, &other.m_font, sizeof(m_font)) == 0 &&
           m_textDrawFormat == other.m_textDrawFormat &&
           ::EqualRect(&m_textDrawBlank, &other.m_textDrawBlank) &&
           ::EqualRect(&m_additionalBlank, &other.m_additionalBlank) &&
           m_antiAliasQuality == other.m_antiAliasQuality;
}

CRect CItemsFontInfo::GetTextDrawBlank() const {
    return CRect(m_textDrawBlank.left + m_additionalBlank.left, m_textDrawBlank.top + m_additionalBlank.top,
                 m_textDrawBlank.right + m_additionalBlank.right,
                 m_textDrawBlank.bottom + m_additionalBlank.bottom);
}

void CItemsFontInfo::SetFontFaceName(const CString& faceName) {
    constexpr int capacity = static_cast<int>(std::extent_v<decltype(LOGFONTW::lfFaceName)>);
    // One place is kept for the terminator: lfFaceName holds 32, so a 40-character name is cut to
    // 31.
    const int length = std::min(faceName.GetLength(), capacity - 1);
    std::fill(std::begin(m_font.lfFaceName), std::end(m_font.lfFaceName), L'\0');
    std::copy_n(static_cast<LPCWSTR>(faceName), length, m_font.lfFaceName);
}
