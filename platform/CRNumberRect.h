// CRNumberRect: a range of numbers shown along a scale, from its lower bound
// at one end to its upper bound at the other. Unlike a CRRange of indices,
// the upper bound may lie below the lower one: the numbers then fall along
// the scale (a backward scale).
#pragma once

#include "platform/CRRange.h"

class CRNumberRect : public CRRange<int> {
public:
    CRNumberRect() = default;
    CRNumberRect(int lower, int upper) : CRRange<int>(lower, upper) {}

    bool IsForward() const { return GetLength() >= 0; }
    // |upper - lower|, without overflow.
    long long GetSpan() const { return IsForward() ? GetLength() : -GetLength(); }
};
