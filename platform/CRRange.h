// CRRange<T>: a half-open range [lower, upper) of numbers.
//
// The bounds are stored as given by the constructor and SetRange; only
// SetUpperBound takes an inclusive value (it stores n + 1), the way callers
// think of "the last index". All arithmetic that could leave T is done in a
// wider type and saturated at T's limits:
//   - SetUpperBound(max) stores max: the range then reaches the top of T and
//     only the value max itself is outside it (there is no max + 1).
//   - InflateRect clamps both bounds at T's limits.
//   - MoveIntoRange on a range whose upper bound is T's minimum returns it.
// Only CRRange<int> is used; the wide type is long long.
#pragma once

#include <algorithm>
#include <limits>
#include <type_traits>

template <class T>
class CRRange {
    static_assert(std::is_integral_v<T> && sizeof(T) < sizeof(long long), "CRRange needs a narrow integer");

public:
    CRRange() = default;
    CRRange(T lower, T upper) : m_lower(lower), m_upper(upper) {}

    T GetLowerBound() const { return m_lower; }
    T GetUpperBound() const { return m_upper; }
    void SetLowerBound(T lower) { m_lower = lower; }
    void SetUpperBound(T last) { m_upper = Saturate(Wide(last) + 1); }
    void SetRange(T lower, T upper) {
        m_lower = lower;
        m_upper = upper;
    }

    // Number of values in the range; negative when the bounds are crossed.
    long long GetLength() const { return Wide(m_upper) - m_lower; }
    T GetCenter() const { return T(m_lower + (Wide(m_upper) - m_lower) / 2); }
    bool IsNull() const { return m_lower == 0 && m_upper == 0; }
    bool IsEmpty() const { return m_upper <= m_lower; }
    bool IsInRange(T value) const { return m_lower <= value && value < m_upper; }

    void InflateRect(T lowerBy, T upperBy) {
        m_lower = Saturate(Wide(m_lower) - lowerBy);
        m_upper = Saturate(Wide(m_upper) + upperBy);
    }

    // Raised to the lower bound first, then lowered to upper - 1, so with
    // crossed bounds the upper one wins.
    T MoveIntoRange(T value) const {
        Wide moved = std::max<Wide>(value, m_lower);
        moved = std::min<Wide>(moved, Wide(m_upper) - 1);
        return Saturate(moved);
    }

    bool operator==(const CRRange& other) const {
        return m_lower == other.m_lower && m_upper == other.m_upper;
    }
    bool operator!=(const CRRange& other) const { return !(*this == other); }

    static CRRange UnionRect(const CRRange& a, const CRRange& b) {
        return CRRange(std::min(a.m_lower, b.m_lower), std::max(a.m_upper, b.m_upper));
    }
    // The common part; empty (upper <= lower) when the ranges do not overlap.
    static CRRange IntersectRect(const CRRange& a, const CRRange& b) {
        return CRRange(std::max(a.m_lower, b.m_lower), std::min(a.m_upper, b.m_upper));
    }

private:
    using Wide = long long;
    static T Saturate(Wide value) {
        return T(std::clamp<Wide>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }

    T m_lower = 0;
    T m_upper = 0;
};
