// The scripted tour of the gallery: a list of steps, each some injected
// input and a screenshot once the gallery has settled. Pages contribute
// their own steps (CGalleryPage::AddTourSteps); the navigation adds the page
// changes and the scale changes.
//
// The tour runs on the harness's virtual clock: Play() puts every step on
// the harness's script, and whichever message loop waits next (the
// application's, or a modal item's) carries it out. Input is computed when
// the step runs, from the item's place on screen at that moment, so steps
// stay right after a page change or a new scale.
#pragma once

#include "core/CItem.h"

#include <HeadlessHarness.h>

#include <functional>
#include <string>
#include <vector>

class CGalleryTour {
public:
    using Action = std::function<void(CGalleryTour&)>;
    // Gets the file name of each step's screenshot ("003-input-hover.png";
    // three digits, so that the names of a long tour sort in order).
    using Shooter = std::function<void(const std::string& fileName)>;

    // Long enough for the host window's 50 ms timer to deliver delayed
    // item messages twice.
    static constexpr DWORD kSettleMs = 120;

    void AddStep(const std::string& name, Action input, DWORD settleMs = kSettleMs);
    size_t StepCount() const { return m_steps.size(); }
    std::string ShotFileName(size_t index) const;

    // Input for the steps, injected at a point of an item (fractions of its
    // width and height; the centre by default) as it is on screen now.
    void MoveTo(const CItem& item, double fx = 0.5, double fy = 0.5);
    void Click(const CItem& item, double fx = 0.5, double fy = 0.5);
    // A press and release of the right button (a context menu, usually).
    void RightClick(const CItem& item, double fx = 0.5, double fy = 0.5);
    void Press(const CItem& item, double fx = 0.5, double fy = 0.5);
    void Release(const CItem& item, double fx = 0.5, double fy = 0.5);
    // A wheel turn over the item (120 a notch; positive turns away from the user).
    void Wheel(const CItem& item, int delta, double fx = 0.5, double fy = 0.5);
    // Presses at the item's centre, moves by `distance` (base pixels) in
    // `moves` moves and releases there.
    void DragBy(const CItem& item, CSize distance, int moves = 6);
    // The same from a point of the item; without `release` the button stays
    // down for ReleaseBy, which lets it go at that point + distance.
    void DragFrom(const CItem& item, double fx, double fy, CSize distance, int moves = 6, bool release = true);
    void ReleaseBy(const CItem& item, double fx, double fy, CSize distance);
    // A move to that point + distance, the button held or not. Moves
    // injected in one step reach the window as one: a drag that needs
    // several moves spreads them over steps.
    void MoveBy(const CItem& item, double fx, double fy, CSize distance);
    // Wheel notches (WHEEL_DELTA each, negative: toward the user) over the item.
    void Wheel(const CItem& item, int delta, int notches = 1);
    // Keys go to the window that has the focus; a modifier held with
    // KeyDown applies to the mouse and keys that follow until its KeyUp.
    void KeyDown(UINT vk);
    void KeyUp(UINT vk);
    void Key(UINT vk, int times = 1);
    // Characters typed without their keys, as an input method gives them.
    void Type(const std::wstring& text);
    // The input made by `input` with the key (Shift, Ctrl) held down.
    void WithKeyHeld(UINT vk, const std::function<void()>& input);

    // Scripts every step on `harness`, then `finished`; returns at once.
    void Play(winapi::harness::HeadlessHarness& harness, Shooter shoot, std::function<void()> finished);

private:
    struct CStep {
        std::string name;
        Action input;
        DWORD settleMs;
    };

    static POINT ScreenPointOf(const CItem& item, double fx, double fy);
    // The point of the item moved by a share of the distance (base pixels).
    static POINT ScreenPointBy(const CItem& item, double fx, double fy, CSize distance, double share);
    void Inject(winapi::harness::HeadlessHarness::RawKind kind, POINT at, UINT button = 0);

    std::vector<CStep> m_steps;
    winapi::harness::HeadlessHarness* m_harness = nullptr;
};
