// CItemsAnimationLife: tells an animation module whether it outlived a call
// into application code. An event handler (OnMoveEnd, OnFadeOutBegin, a
// rectangle or depth handler) may delete the item, and with it the module.
//
//   class CIIMoveAnime : ... {
//       CItemsAnimationLife m_life;   // a member: ends with the module
//   };
//   CItemsAnimationLife::CWatch watch(m_life);
//   GetItem()->OnMoveEnd(false);
//   if (!watch.IsAlive()) return;     // the module is gone: touch nothing
//
// Watches live on the stack of the module's thread, so they end in the
// reverse order of their beginning; they form a chain that the module's end
// walks. Beginning and ending a watch is a few plain stores, cheap enough for
// every item of every tick (a shared flag's copies cost two atomic
// operations each).
#pragma once

class CItemsAnimationLife {
    struct CLink {
        CItemsAnimationLife* m_life;
        CLink* m_outer;
    };

public:
    CItemsAnimationLife() = default;
    CItemsAnimationLife(const CItemsAnimationLife&) = delete;
    CItemsAnimationLife& operator=(const CItemsAnimationLife&) = delete;
    ~CItemsAnimationLife() {
        for (CLink* link = m_innermost; link; link = link->m_outer) link->m_life = nullptr;
    }

    class CWatch {
    public:
        explicit CWatch(CItemsAnimationLife& life) : m_link{&life, life.m_innermost} {
            life.m_innermost = &m_link;
        }
        CWatch(const CWatch&) = delete;
        CWatch& operator=(const CWatch&) = delete;
        ~CWatch() {
            if (m_link.m_life) m_link.m_life->m_innermost = m_link.m_outer;
        }

        bool IsAlive() const { return m_link.m_life != nullptr; }

    private:
        CLink m_link;
    };

private:
    CLink* m_innermost = nullptr;
};
