/*
 * Turns a list of named steps into script entries on the headless harness: for every step one
 * entry that runs its input and a later one that takes its screenshot. The input helpers work out
 * a screen point from the item's rectangle in its window and inject mouse or key events there
 * through the harness pointer. That pointer is null until Play() stores it, so input made before
 * then is dropped. Steps have to be added before Play(), which walks the list once and returns
 * while the entries are still waiting.
 */
#include "CGalleryTour.h"

#include "host/CItemsWnd.h"

#include <cmath>
#include <cstdio>

using winapi::harness::HeadlessHarness;
using RawKind = HeadlessHarness::RawKind;

void CGalleryTour::AddStep(const std::string& name, Action input, DWORD settleMs) {
    m_steps.push_back(CStep{name, std::move(input), settleMs});
}

// The index counts from 0 but the file number from 1: index 2 with the name "input-hover" gives
// "003-input-hover.png". The index must be below StepCount(), as the lookup is not range checked.
std::string CGalleryTour::ShotFileName(size_t index) const {
    char number[16];
    std::snprintf(number, sizeof number, "%03zu-", index + 1);
    return number + m_steps[index].name + ".png";
}

POINT CGalleryTour::ScreenPointOf(const CItem& item, double fx, double fy) {
    CItemsWnd* wnd = item.GetItemsWnd();
    // An item that is in no window yields the screen's origin; the callers still inject their
    // input there.
    if (!wnd) return POINT{0, 0};
    // Base coordinates to the client area: the scale rates apply.
    const CRect rect = wnd->CalcScaleRect(item.GetRectWindowScale(), 0);
    // Fractions run from the left and top edges: a rectangle 50 wide at left 100 with fx 0.5 gives
    // x 125. A fraction of 1.0 lands on the right or bottom edge, which is already outside the
    // rectangle.
    POINT pt{rect.left + static_cast<LONG>(std::lround(rect.Width() * fx)),
             rect.top + static_cast<LONG>(std::lround(rect.Height() * fy))};
    ::ClientToScreen(wnd->GetSafeHwnd(), &pt);
    return pt;
}

void CGalleryTour::Inject(RawKind kind, POINT at, UINT button) {
    if (m_harness) m_harness->Inject(kind, at, button);
}

void CGalleryTour::MoveTo(const CItem& item, double fx, double fy) {
    Inject(RawKind::Move, ScreenPointOf(item, fx, fy));
}

void CGalleryTour::Press(const CItem& item, double fx, double fy) {
    const POINT at = ScreenPointOf(item, fx, fy);
    // The move comes first so that the pointer is already at the point when the button goes down.
    Inject(RawKind::Move, at);
    Inject(RawKind::Press, at, VK_LBUTTON);
}

void CGalleryTour::Release(const CItem& item, double fx, double fy) {
    const POINT at = ScreenPointOf(item, fx, fy);
    Inject(RawKind::Move, at);
    Inject(RawKind::Release, at, VK_LBUTTON);
}

void CGalleryTour::Click(const CItem& item, double fx, double fy) {
    Press(item, fx, fy);
    // Press() has already moved the pointer to this point, so the release needs no move of its
    // own.
    Inject(RawKind::Release, ScreenPointOf(item, fx, fy), VK_LBUTTON);
}

void CGalleryTour::RightClick(const CItem& item, double fx, double fy) {
    const POINT at = ScreenPointOf(item, fx, fy);
    Inject(RawKind::Move, at);
    Inject(RawKind::Press, at, VK_RBUTTON);
    Inject(RawKind::Release, at, VK_RBUTTON);
}

void CGalleryTour::Wheel(const CItem& item, int delta, double fx, double fy) {
    const POINT at = ScreenPointOf(item, fx, fy);
    Inject(RawKind::Move, at);
    // Goes to the harness directly because Inject() has no parameter for the wheel's delta; hence
    // the null check of its own.
    if (m_harness) m_harness->Inject(RawKind::Wheel, at, 0, delta);
}

void CGalleryTour::DragBy(const CItem& item, CSize distance, int moves) {
    DragFrom(item, 0.5, 0.5, distance, moves, true);
}

POINT CGalleryTour::ScreenPointBy(const CItem& item, double fx, double fy, CSize distance, double share) {
    const POINT from = ScreenPointOf(item, fx, fy);
    const CItemsWnd* wnd = item.GetItemsWnd();
    const double rx = wnd ? wnd->GetScaleRateX() : 1.0;
    const double ry = wnd ? wnd->GetScaleRateY() : 1.0;
    // The distance is in base pixels, so it is multiplied by the window's scale rates before it is
    // added to a screen point. With a distance of 60, a rate of 1.5 and a share of 0.5 the point
    // moves by 45 pixels.
    return POINT{from.x + static_cast<LONG>(std::lround(distance.cx * rx * share)),
                 from.y + static_cast<LONG>(std::lround(distance.cy * ry * share))};
}

void CGalleryTour::DragFrom(const CItem& item, double fx, double fy, CSize distance, int moves, bool release) {
    const POINT from = ScreenPointOf(item, fx, fy);
    Inject(RawKind::Move, from);
    Inject(RawKind::Press, from, VK_LBUTTON);
    POINT at = from;
    // The moves are evenly spaced and the last one has share 1.0, the full distance. At scale 1,
    // six moves over 60 pixels stop at 10, 20 and so on up to 60. With zero moves the button goes
    // down and up at the starting point.
    for (int i = 1; i <= moves; ++i) {
        at = ScreenPointBy(item, fx, fy, distance, static_cast<double>(i) / moves);
        Inject(RawKind::Move, at);
    }
    if (release) Inject(RawKind::Release, at, VK_LBUTTON);
}

void CGalleryTour::ReleaseBy(const CItem& item, double fx, double fy, CSize distance) {
    Inject(RawKind::Release, ScreenPointBy(item, fx, fy, distance, 1.0), VK_LBUTTON);
}

void CGalleryTour::MoveBy(const CItem& item, double fx, double fy, CSize distance) {
    Inject(RawKind::Move, ScreenPointBy(item, fx, fy, distance, 1.0));
}

// An integer third argument selects this overload, a fraction the one above. The delta is for one
// notch: -120 with 3 notches injects three turns of -120 at the same point.
void CGalleryTour::Wheel(const CItem& item, int delta, int notches) {
    const POINT at = ScreenPointOf(item, 0.5, 0.5);
    Inject(RawKind::Move, at);
    for (int i = 0; i < notches; ++i)
        if (m_harness) m_harness->Inject(RawKind::Wheel, at, 0, delta);
}

void CGalleryTour::KeyDown(UINT vk) {
    // The key code travels in the button parameter; a key has no position, so the point is just a
    // filler.
    Inject(RawKind::KeyDown, POINT{0, 0}, vk);
}

void CGalleryTour::KeyUp(UINT vk) {
    Inject(RawKind::KeyUp, POINT{0, 0}, vk);
}

void CGalleryTour::Key(UINT vk, int times) {
    for (int i = 0; i < times; ++i) {
        KeyDown(vk);
        KeyUp(vk);
    }
}

void CGalleryTour::Type(const std::wstring& text) {
    if (!m_harness) return;
    for (wchar_t ch : text) {
        // VK_PACKET is the key code that stands for a character rather than a physical key; the
        // character itself goes in the last argument.
        m_harness->Inject(RawKind::KeyDown, POINT{0, 0}, VK_PACKET, 0, ch);
        m_harness->Inject(RawKind::KeyUp, POINT{0, 0}, VK_PACKET, 0, ch);
    }
}

void CGalleryTour::WithKeyHeld(UINT vk, const std::function<void()>& input) {
    KeyDown(vk);
    // Runs before this method returns, so the function passed in may capture the caller's locals
    // by reference.
    input();
    KeyUp(vk);
}

// The queued entries keep `this` and step numbers, not copies of the steps, so the tour, its list
// and the harness must live until `finished` has run.
void CGalleryTour::Play(HeadlessHarness& harness, Shooter shoot, std::function<void()> finished) {
    m_harness = &harness;
    // Every entry has a delay of its own: entries without one would be
    // carried out together with the one before.
    constexpr DWORD kInputDelayMs = 1;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        harness.ScriptCall(
            [this, i] {
                // A step may have an empty input; it then just waits and takes its picture.
                if (m_steps[i].input) m_steps[i].input(*this);
            },
            kInputDelayMs);
        // `shoot` is captured by value because the parameter is gone by the time the entry runs.
        // The entry's delay is the step's settle time, which lets the input take effect before the
        // picture.
        harness.ScriptCall([this, i, shoot] { shoot(ShotFileName(i)); }, m_steps[i].settleMs);
    }
    harness.ScriptCall(std::move(finished), kInputDelayMs);
}
