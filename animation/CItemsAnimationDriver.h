// CItemsAnimationDriver<T>: one timer per thread and per animation class that
// steps every running animation of the class, instead of one native timer per
// animation. A thousand fades then cost one timer call and a walk over an
// array per tick, and animations started together stay in step.
//
//   class CIIFadeAnime : ..., public CItemsAnimationDriver<CIIFadeAnime>::CEntry {
//       static DWORD OnDriverStepBegin();   // before each walk: the step's time
//       void OnDriverTick(DWORD now);       // one step; may delete this or others
//   };
//   CItemsAnimationDriver<CIIFadeAnime>::Join(this, 50);   // stepped from now on
//   CItemsAnimationDriver<CIIFadeAnime>::Leave(this);      // and no more
//
// The walk goes by index over the entries present when it began: an entry
// that leaves meanwhile (deleted, stopped) only empties its slot, one that
// joins meanwhile waits for the next tick. The array is compacted when the
// outermost walk ends, and the timer stops when nothing is left to step.
// Every animation of a walk is stepped to the one time read as it began.
#pragma once

#include "platform/CRThreadSlot.h"
#include "platform/CRTimer.h"

#include <vector>

template <class T>
class CItemsAnimationDriver : public CRTimer {
public:
    // What an animation carries to be stepped: its slot in the driver's array.
    class CEntry {
    public:
        bool IsDriven() const { return m_slot >= 0; }

    private:
        friend class CItemsAnimationDriver;
        int m_slot = -1;
    };

    CItemsAnimationDriver() = default;
    ~CItemsAnimationDriver() override {
        for (T* entry : m_entries) {
            if (entry) Slot(entry) = -1;
        }
    }

    // Starts stepping the animation every `period` ms (the driver's timer runs
    // at the period its first animation asked for).
    static void Join(T* animation, DWORD period) {
        if (Slot(animation) >= 0) return;
        CItemsAnimationDriver* driver = Instance();
        if (!driver) return;
        Slot(animation) = int(driver->m_entries.size());
        driver->m_entries.push_back(animation);
        ++driver->m_live;
        if (!driver->IsTimerRunning()) driver->SetTimer(period, 0);
    }
    static void Leave(T* animation) {
        const int slot = Slot(animation);
        if (slot < 0) return;
        Slot(animation) = -1;
        CItemsAnimationDriver* driver = Instance();
        if (!driver || size_t(slot) >= driver->m_entries.size()) return;
        driver->m_entries[size_t(slot)] = nullptr;
        --driver->m_live;
        // Compacting on every leave would make ending n animations O(n^2).
        if (driver->m_depth == 0 && driver->m_live * 2 <= driver->m_entries.size()) driver->Compact();
    }
    // Steps every animation of the calling thread now and begins the next
    // period of the timer from now.
    static void StepAll() {
        CItemsAnimationDriver* driver = Instance();
        if (!driver) return;
        if (driver->IsTimerRunning()) driver->SetTimer(driver->GetElapse(), 0);
        driver->Step();
    }
    // The animations of the calling thread being stepped.
    static int GetCount() {
        CItemsAnimationDriver* driver = Instance();
        return driver ? int(driver->m_live) : 0;
    }

private:
    static CItemsAnimationDriver* Instance() {
        static CRThreadLocal<CItemsAnimationDriver> drivers;
        return drivers.Get();
    }
    static int& Slot(T* animation) { return static_cast<CEntry*>(animation)->m_slot; }

    void OnTimer() override { Step(); }

    void Step() {
        const DWORD now = T::OnDriverStepBegin();
        ++m_depth;
        const size_t count = m_entries.size();
        for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
            if (T* entry = m_entries[i]) entry->OnDriverTick(now);
        }
        if (--m_depth == 0) Compact();
    }

    void Compact() {
        if (m_live != m_entries.size()) {
            size_t kept = 0;
            for (T* entry : m_entries) {
                if (!entry) continue;
                Slot(entry) = int(kept);
                m_entries[kept++] = entry;
            }
            m_entries.resize(kept);
        }
        if (m_entries.empty() && IsTimerRunning()) SetTimer(0, 0);
    }

    std::vector<T*> m_entries;
    size_t m_live = 0;  // entries that are not empty slots
    int m_depth = 0;  // nested walks (a step that steps again)
};
