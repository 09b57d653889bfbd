// CItemsBadge<T>: a key that only T can make. A public member that takes one
// can be called by T alone, so two classes can share a short list of named
// operations instead of all their private members (which friendship would
// open). The badge carries nothing and costs nothing at run time.
#pragma once

template <class T>
class CItemsBadge {
    friend T;
    CItemsBadge() {}

public:
    CItemsBadge(const CItemsBadge&) = default;
    CItemsBadge& operator=(const CItemsBadge&) = default;
};
