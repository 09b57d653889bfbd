// A small set of disjoint rectangles: the update region of a window and the
// clip list of its paint DC. Kept disjoint on every change so that painting
// never touches a pixel twice; kept small by merging neighbours and, past a
// fixed count, by falling back to the bounding box.
#pragma once

#include <windows.h>

#include <vector>

namespace winapi::internal {

class RectSet {
public:
    static constexpr size_t kMaxRects = 32;

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;
    void Clear() { m_rects.clear(); }

    void Add(const RECT& rc);
    void Subtract(const RECT& rc);
    void IntersectWith(const RECT& clip);
    void Offset(int dx, int dy);
    bool Intersects(const RECT& rc) const;

private:
    void MergeNeighbours();

    std::vector<RECT> m_rects;
};

bool IsEmptyRect(const RECT& rc);
RECT IntersectionOf(const RECT& a, const RECT& b);
RECT UnionOf(const RECT& a, const RECT& b);

}  // namespace winapi::internal
