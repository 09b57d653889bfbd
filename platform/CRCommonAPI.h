// CRCommonAPI: process-wide ids, free map keys and interpolation.
//
// Unique ids. GetUniqueString() returns a string that no earlier call in the
// process returned; GetUniqueID(name) returns the id registered for that name,
// registering it on first use. Ids are positive and ascending from 1, and two
// different names never share one, so GetUniqueID(GetUniqueString()) is a
// fresh id; the same name always gives the same id, like a registered window
// message. Both are thread-safe and usable from static initialisers of any
// library (their state lives in function-local statics and is never torn
// down, so calls during static destruction are safe too).
//
// Free keys. GetNotuseKey(map) returns the smallest 16-bit key that the map
// does not hold, or NOTUSE_KEY_FULL (-1) when all 65,536 keys are in use.
//
// Interpolation. GetMiddleNum(from, to, total, part, rounding) is the value
// that lies part/total of the way from `from` to `to`:
//   - total <= 0 gives `to`; part is clamped to [0, total];
//   - part 0 gives exactly `from`, part == total exactly `to`;
//   - rounding 0 cuts the fraction toward `from` (the value reaches an
//     integer only once the share has fully passed it); any other value
//     rounds to the nearest integer, halves away from `from`;
//   - the arithmetic is exact (128-bit intermediates) for every int from/to
//     and every total, so int extremes and tick-count totals do not overflow.
// GetMiddleNumEase(from, to, total, part, ease) follows the ease-out power
// curve 1 - (1 - t)^ease of the share t = part/total: ease 1 is linear,
// ease > 1 starts fast and slows toward `to`, 0 < ease < 1 starts slowly. An
// ease that is not finite or not positive acts as 1. The result is cut
// toward `from` like GetMiddleNum with rounding 0 (ease 1 gives exactly
// GetMiddleNum(from, to, total, part, 0)), and the ends are exact.
// CEaseAt(total, part, ease) is that moment computed once for several values
// moving together (the edges of a rectangle): Between(from, to) answers what
// GetMiddleNumEase(from, to, total, part, ease) answers.
#pragma once

#include <afx.h>
#include <afxcoll.h>

class CRCommonAPI {
public:
    enum { NOTUSE_KEY_FULL = -1 };

    static CString GetUniqueString();
    static int GetUniqueID(const CString& name);

    static int GetNotuseKey(const CMapWordToPtr& map);

    static int GetMiddleNum(int from, int to, LONGLONG total, LONGLONG part, int rounding);
    static int GetMiddleNumEase(int from, int to, LONGLONG total, LONGLONG part, double ease);

    class CEaseAt {
    public:
        CEaseAt(LONGLONG total, LONGLONG part, double ease);
        int Between(int from, int to) const;

    private:
        enum class CKind { kFrom, kTo, kLinear, kEased };
        CKind m_kind;
        LONGLONG m_total;
        LONGLONG m_part;
        double m_eased = 0.0;  // the eased share, for kEased
    };
};
