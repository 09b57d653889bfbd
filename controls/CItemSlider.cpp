// Map of this file: the notify scope; the thumb module (drags); the position
// animation; the slider (composition, layout, value <-> thumb mappings,
// position setters, presses, wheel, drawing).
#include "controls/CItemSlider.h"

#include "core/CItemRegistryWatch.h"
#include "host/CMouseState.h"
#include "modules/CIIButton.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRRect.h"

#include <algorithm>
#include <climits>

namespace {

// Each expiry works the value out from the elapsed time, so a late timer skips values instead of
// lengthening the animation.
constexpr DWORD kAnimationStepMs = 10;

// The widest range, INT_MIN to INT_MAX, spans 4294967295 and comes back as INT_MAX instead of
// wrapping to a negative number.
int SaturateToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// ---- notify scope ------------------------------------------------------------------

CItemSlider::CNotifyScope::CNotifyScope(CItemSlider* slider, bool byUser)
    : m_slider(slider), m_byUser(byUser), m_startPos(slider->m_pos) {
    ++m_slider->m_notifyDepth;
}

// Scopes nest, and the outermost one reports, with its own byUser flag. A drag opens three (mouse
// move, the thumb's rectangle change, SetPosCore), yet one report goes out and it says true. A
// position that moved and came back before the outermost scope closes reports nothing. The
// callback is the last step because application code runs in it.
CItemSlider::CNotifyScope::~CNotifyScope() {
    if (--m_slider->m_notifyDepth > 0 || m_slider->m_pos == m_startPos) return;
    m_slider->OnSliderPositionChanged(m_byUser);
}

// ---- thumb -------------------------------------------------------------------------

CItemSlider::CIIThumb::CIIThumb(CItem* item) : CItemHookModule(item) {
    // With the capture, a drag goes on while the pointer is off the thumb.
    item->SetLButtonDownMouseCapture(true);
}

// Null when the thumb's parent is not a slider; the handlers check for this before they use the
// result.
CItemSlider* CItemSlider::CIIThumb::GetSlider() const {
    return dynamic_cast<CItemSlider*>(GetItem()->GetParentItem());
}

// The grab point is kept in the thumb's own coordinates, so later moves can hold the same spot of
// the thumb under the pointer.
void CItemSlider::CIIThumb::OnLButtonDown(UINT, CPoint point) {
    m_grab = point;
}

void CItemSlider::CIIThumb::OnMouseMove(UINT, CPoint point, CItem*) {
    CItemSlider* slider = GetSlider();
    if (!slider || !IsDragging()) return;
    CNotifyScope scope(slider, true);
    const CRect thumb = GetItem()->GetRect();
    CRect placed;
    // The point is relative to the thumb, so its distance from the grab point is how far the thumb
    // must go: left 40, grabbed at x 5, pointer now at x 12 gives left 47. The returned position
    // is dropped here.
    slider->ThumbPoint2RectAndPos(CPoint(thumb.left + point.x - m_grab.x, thumb.top + point.y - m_grab.y), placed);
    // The thumb's OnChangedRect turns the new place into the position, inside
    // this scope, so the report says "by the user".
    GetItem()->SetRect(placed);
}

void CItemSlider::CIIThumb::OnChangedRect() {
    CItemSlider* slider = GetSlider();
    // Places set by RefreshItems must not be read back as positions, because pixels are coarser
    // than a wide range. With a range of 0 to 1000 and 180 pixels of travel, position 7 is placed
    // at pixel 1, which reads back as 5.
    if (!slider || slider->m_refreshing) return;
    CNotifyScope scope(slider, false);
    CRect scratch;
    // The thumb is not placed again: it stays where the user put it, between
    // two positions' places.
    slider->SetPosCore(slider->ThumbPoint2RectAndPos(GetItem()->GetRect().TopLeft(), scratch), false);
}

void CItemSlider::CIIThumb::OnLButtonUp(UINT, CPoint) {
    EndDrag();
}

void CItemSlider::CIIThumb::OnCaptureChanged() {
    EndDrag();
}

// Both the release and the loss of the capture lead here. Whichever comes first clears the grab
// point, so the second finds no drag and the end is reported once.
void CItemSlider::CIIThumb::EndDrag() {
    if (!IsDragging()) return;
    m_grab = CPoint(-1, -1);
    if (CItemSlider* slider = GetSlider()) slider->EndUserOperation();
}

// ---- position animation ------------------------------------------------------------

CItemSlider::CIIPosAnime::CIIPosAnime(CItem* item) : CItemsAttachModule(item) {}

// Also redirects a running animation: it starts again from the position reached so far, with the
// full new duration, so the thumb does not jump.
void CItemSlider::CIIPosAnime::Retarget(int target, int duration) {
    // Only a slider steps: the module put on another item stays idle.
    const auto* slider = dynamic_cast<const CItemSlider*>(GetItem());
    if (!slider) return;
    m_target = target;
    m_duration = std::max(duration, 0);
    m_start = slider->GetPos();
    m_endAfterStep = false;
    m_elapsed.Restart();
    SetTimer(kAnimationStepMs, 0);
}

// Returns false when the module or its slider died during the step; the caller must then touch
// neither. Otherwise `done` tells whether the animation is over.
bool CItemSlider::CIIPosAnime::Step(bool& done) {
    auto* slider = dynamic_cast<CItemSlider*>(GetItem());
    done = true;
    if (!slider) return true;
    // A local copy of the shared flag can still be read after the report has deleted this module,
    // when its members cannot.
    const std::shared_ptr<bool> alive = m_alive;
    const CItemRegistryWatch watch(slider);
    m_inStep = true;
    // SetPosCore begins by calling EndByDirectChange. This flag marks that one call as the
    // animation's own, so the step does not end itself.
    m_ownChangePending = true;
    const DWORD elapsed = m_elapsed.GetPassTime();
    done = static_cast<long long>(elapsed) >= m_duration;
    // The last step takes the target itself, so the end is exact whatever the easing rounds to. A
    // duration of 0 is done at the first step.
    const int value = done ? m_target : CRCommonAPI::GetMiddleNumEase(m_start, m_target, m_duration, elapsed, 1.0);
    slider->SetPosCore(value, true);  // reports to application code
    if (!*alive) return false;
    m_inStep = false;
    m_ownChangePending = false;
    done = done || m_endAfterStep;
    return watch.IsAlive();
}

// Called for each position change, with three outcomes: the step's own change uses up its flag; a
// change made by a handler during the step asks for the end once the step returns, since Step is
// still running on this object; a change from elsewhere deletes the module at once, so the caller
// must not use its pointer afterwards.
void CItemSlider::CIIPosAnime::EndByDirectChange() {
    if (m_ownChangePending) {
        m_ownChangePending = false;
        return;
    }
    if (m_inStep) {
        m_endAfterStep = true;
        return;
    }
    delete this;
}

void CItemSlider::CIIPosAnime::OnTimer() {
    bool done = false;
    // Step comes first in the test: when it returns false, this object may be gone and must not be
    // deleted again.
    if (!Step(done) || !done) return;
    delete this;  // leaves the slider's attach modules; nothing touches it after
}

// ---- slider: composition -----------------------------------------------------------

CItemSlider::CItemSlider() {
    CIIButton::CreateModule(this);
}

CItemSlider::~CItemSlider() {
    // The whole tree goes first, so that no child is deleted while created.
    Destroy();
    delete m_thumb;
    delete m_low;
    delete m_high;
}

// The slider keeps what the three New functions return and deletes it in its destructor. A null
// result is tolerated, but RefreshItems then lays nothing out.
CItem* CItemSlider::NewThumb() {
    return new CItem;
}

CItem* CItemSlider::NewLow() {
    return new CItem;
}

CItem* CItemSlider::NewHigh() {
    return new CItem;
}

// A slider created again after its destruction takes the children it made
// the first time: they were destroyed with it, not deleted.
void CItemSlider::OnCreateEnd() {
    const CItemRegistryWatch watch(this);
    if (!m_low) m_low = NewLow();
    // The low and high parts refuse the mouse, since presses beside the thumb are handled by the
    // slider's own OnLButtonDown.
    if (m_low && m_low->Create(this)) m_low->SetAcceptMouseEvent(false);
    if (!m_high) m_high = NewHigh();
    if (m_high && m_high->Create(this)) m_high->SetAcceptMouseEvent(false);
    if (!m_thumb) m_thumb = NewThumb();
    if (m_thumb) {
        CIIThumb::CreateModule(m_thumb);
        if (m_thumb->Create(this)) m_thumb->SetColorDepth(-1, true);
    }
    // The steps below use the slider's members, so they run only if it survived the creation of
    // its children.
    if (!watch.IsAlive()) return;
    if (CIIButton* button = CIIButton::GetModule(this)) button->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    SetFocusRight(true);
    RefreshItems(true);
}

void CItemSlider::OnChangedRect() {
    CItem::OnChangedRect();
    // A new size moves the thumb to the place of the unchanged position, and no position change is
    // reported.
    RefreshItems(true);
}

// ---- slider: layout ----------------------------------------------------------------

CSize CItemSlider::ClampedThumbSize() const {
    const CSize size = GetSize();
    // Across the slider, a negative or too large request means the full extent. Along it, the
    // thumb gets at least 1 pixel and at most the slider's length. In a vertical slider of 20 by
    // 100, a request of (-1, 300) gives 20 by 100, and (10, 0) gives 10 by 1.
    const auto across = [](LONG requested, LONG extent) { return requested < 0 || requested > extent ? extent : requested; };
    const auto along = [](LONG requested, LONG extent) { return std::clamp<LONG>(requested, 1, std::max<LONG>(extent, 1)); };
    switch (m_mode) {
        case VHMODE_V:
            return CSize(across(m_thumbSize.cx, size.cx), along(m_thumbSize.cy, size.cy));
        case VHMODE_H:
            return CSize(along(m_thumbSize.cx, size.cx), across(m_thumbSize.cy, size.cy));
    }
    return size;
}

// With placeThumb false the thumb keeps its top-left corner and may only change size, which leaves
// a dragged thumb under the pointer. The low and high parts follow the thumb's actual rectangle
// either way.
void CItemSlider::RefreshItems(bool placeThumb) {
    m_refreshing = true;
    if (IsCreated() && m_thumb && m_low && m_high) {
        const CSize size = GetSize();
        // The size is set before the place, because Pos2ThumbRect measures the travel with the
        // thumb's current size.
        m_thumb->SetRect(CRect(m_thumb->GetRect().TopLeft(), ClampedThumbSize()));
        if (placeThumb) m_thumb->SetRect(Pos2ThumbRect(m_pos));
        const CRect thumb = m_thumb->GetRect();
        if (m_mode == VHMODE_V) {
            // The low part runs to the thumb's middle, the high part starts at its far edge: a
            // thumb from 40 to 60 in a length of 100 gives 0 to 50 and 60 to 100.
            m_low->SetRect(CRect(0, 0, size.cx, (thumb.top + thumb.bottom) / 2));
            m_high->SetRect(CRect(0, thumb.bottom, size.cx, size.cy));
        } else if (m_mode == VHMODE_H) {
            m_low->SetRect(CRect(0, 0, (thumb.left + thumb.right) / 2, size.cy));
            m_high->SetRect(CRect(thumb.right, 0, size.cx, size.cy));
        }
        UpdateItemRect(CRect(CPoint(0, 0), size), false);
    }
    m_refreshing = false;
}

long long CItemSlider::GetRangeWide() const {
    // Widened before subtracting, since the difference of two ints may not fit an int.
    return static_cast<long long>(m_rangeMax) - m_rangeMin;
}

int CItemSlider::GetRange() const {
    return SaturateToInt(GetRangeWide());
}

CRect CItemSlider::Pos2ThumbRect(int pos) const {
    const CSize size = GetSize();
    const CSize thumb = m_thumb ? m_thumb->GetSize() : ClampedThumbSize();
    const long long range = GetRangeWide();
    const auto travel = [&](long long extent) {
        // Position 25 of 0 to 100, with a length of 200 and a thumb of 20, lands at 180 * 25 / 100
        // = 45. An empty range would divide by zero, so its thumb stays at the start.
        return range == 0 ? 0 : static_cast<int>(extent * (static_cast<long long>(pos) - m_rangeMin) / range);
    };
    CPoint at(0, 0);
    if (m_mode == VHMODE_V) at = CPoint((size.cx - thumb.cx) / 2, travel(size.cy - thumb.cy));
    if (m_mode == VHMODE_H) at = CPoint(travel(size.cx - thumb.cx), (size.cy - thumb.cy) / 2);
    return CRect(at, thumb);
}

// The inverse of Pos2ThumbRect, for any wanted top-left corner. The corner is first moved inside
// the slider and centred across it, so sideways pointer movement has no effect. `placed` keeps the
// exact pixel, while the position is rounded down: with 180 pixels of travel over 0 to 100, pixels
// 45 and 46 both give 25.
int CItemSlider::ThumbPoint2RectAndPos(const CPoint& point, CRect& placed) const {
    const CSize size = GetSize();
    const CSize thumb = m_thumb ? m_thumb->GetSize() : ClampedThumbSize();
    CRect candidate(point, thumb);
    CRRect::MoveIntoFence(CRect(CPoint(0, 0), size), candidate);
    CPoint at = candidate.TopLeft();
    if (m_mode == VHMODE_V) at.x = (size.cx - thumb.cx) / 2;
    if (m_mode == VHMODE_H) at.y = (size.cy - thumb.cy) / 2;
    placed = CRect(at, thumb);
    const long long range = GetRangeWide();
    const long long travel = m_mode == VHMODE_V ? size.cy - thumb.cy : m_mode == VHMODE_H ? size.cx - thumb.cx : 0;
    // With an empty range or a thumb that fills the slider there is nothing to divide by, so the
    // minimum stands.
    if (range == 0 || travel <= 0) return m_rangeMin;
    const long long offset = m_mode == VHMODE_V ? placed.top : placed.left;
    return PosRangeCheck(m_rangeMin + range * offset / travel);
}

// ---- slider: position --------------------------------------------------------------

int CItemSlider::PosRangeCheck(long long pos) const {
    // Callers add steps in long long, so a sum beyond the int limits is clamped here instead of
    // wrapping. The clamp needs the minimum not to exceed the maximum, which SetRange ensures.
    return static_cast<int>(std::clamp<long long>(pos, m_rangeMin, m_rangeMax));
}

// Drags, clicks, the wheel, animation steps and SetPos without a time all end here. A running
// animation is told first, even if the position turns out unchanged, so a direct set to the
// current value also stops it.
bool CItemSlider::SetPosCore(long long pos, bool placeThumb) {
    if (CIIPosAnime* anime = CIIPosAnime::GetModule(this)) anime->EndByDirectChange();
    CNotifyScope scope(this, false);
    const int clamped = PosRangeCheck(pos);
    if (clamped == m_pos) return true;
    m_pos = clamped;
    RefreshItems(placeThumb);
    return true;
}

bool CItemSlider::SetRange(int min, int max) {
    if (min > max) return false;
    CNotifyScope scope(this, false);
    if (min == m_rangeMin && max == m_rangeMax) return true;
    m_rangeMin = min;
    m_rangeMax = max;
    // The check is on where the position is heading, not where it is now. An animation whose
    // target still fits goes on; otherwise SetPosCore stops it and clamps. Narrowing 0 to 100 down
    // to 0 to 50 at a resting position of 80 gives 50.
    const int target = GetPosResult();
    if (PosRangeCheck(target) != target) SetPosCore(target, false);
    // Needed even when the position stays, because the same position has another place in the new
    // range.
    RefreshItems(true);
    return true;
}

int CItemSlider::GetPosResult() const {
    const CIIPosAnime* anime = CIIPosAnime::GetModule(this);
    return anime ? anime->GetTarget() : m_pos;
}

bool CItemSlider::SetPos(int pos, int time) {
    if (time <= 0) return SetPosCore(pos, true);
    // With animation disabled the module is still used, with a duration of 0, so its first step
    // goes straight to the target.
    if (!IsAnimationEnable()) time = 0;
    const bool running = CIIPosAnime::GetModule(this) != nullptr;
    CIIPosAnime* anime = CIIPosAnime::CreateModule(this);
    anime->Retarget(PosRangeCheck(pos), time);
    if (!running) anime->StepNow();  // a running one steps toward the new target at its next expiry
    return true;
}

void CItemSlider::SetMode(VHMODE mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    RefreshItems(true);
}

void CItemSlider::SetThumbSize(const CSize& size) {
    // The request is stored as given and clamped at each layout, so a thumb squeezed by a small
    // slider regains its size when the slider grows. GetThumbSize returns the clamped size once
    // the thumb exists.
    m_thumbSize = size;
    RefreshItems(true);
}

CSize CItemSlider::GetThumbSize() const {
    return m_thumb ? m_thumb->GetSize() : m_thumbSize;
}

void CItemSlider::SetMouseWheelMoveVal(int value) {
    // Negative values are ignored. With 0 the wheel moves nothing, though it still counts as
    // handled.
    if (value >= 0) m_wheelMoveValue = value;
}

bool CItemSlider::IsOperating() const {
    const CIIThumb* thumb = m_thumb ? CIIThumb::GetModule(m_thumb) : nullptr;
    return m_operating || (thumb && thumb->IsDragging());
}

void CItemSlider::EndUserOperation() {
    // Cleared before the callback, so that a handler asking IsOperating is not told of the press
    // that has just ended.
    m_operating = false;
    OnSliderUserOperationEnd();
}

// ---- slider: presses and wheel -----------------------------------------------------

void CItemSlider::GetClickArea(CRect& after, CRect& before) const {
    // Measured from the place that belongs to the position, not from the thumb's rectangle, which
    // a drag may have left between two places.
    const CRect thumb = Pos2ThumbRect(m_pos);
    const CSize size = GetSize();
    if (m_mode == VHMODE_V) {
        before.SetRect(0, 0, thumb.right, thumb.top);
        after.SetRect(thumb.left, thumb.bottom, size.cx, size.cy);
    } else if (m_mode == VHMODE_H) {
        before.SetRect(0, 0, thumb.left, thumb.bottom);
        after.SetRect(thumb.right, thumb.top, size.cx, size.cy);
    }
}

void CItemSlider::ClickScroll(const CPoint& point) {
    // A negative step means jump mode, which OnLButtonDown handles itself. Otherwise a press
    // beyond the thumb adds the step and one before it subtracts it. A point level with the thumb
    // is in neither area, so repeated calls for a held button stop once the thumb reaches the
    // pointer.
    if (m_moveValue < 0) return;
    CRect after, before;
    GetClickArea(after, before);
    if (after.PtInRect(point))
        SetPosCore(static_cast<long long>(m_pos) + m_moveValue, true);
    else if (before.PtInRect(point))
        SetPosCore(static_cast<long long>(m_pos) - m_moveValue, true);
}

void CItemSlider::OnLButtonDown(UINT nFlags, CPoint point) {
    CItem::OnLButtonDown(nFlags, point);
    const CItemRegistryWatch watch(this);
    if (!watch.IsAlive()) return;
    CNotifyScope scope(this, true);
    m_operating = true;
    if (m_moveValue >= 0) {
        ClickScroll(point);
        // The operation stays open here: OnLButtonPeriodic repeats the step until OnLButtonUp ends
        // it.
        return;
    }
    // Jump mode: the thumb is centred on the press.
    const CSize thumb = GetThumbSize();
    CRect scratch;
    // A press at 100 with a thumb 20 long asks for 90. The thumb then goes to the exact place of
    // the resulting position, not to the raw pixel as in a drag.
    SetPosCore(ThumbPoint2RectAndPos(CPoint(point.x - thumb.cx / 2, point.y - thumb.cy / 2), scratch), true);
    EndUserOperation();  // before the scope's report, as a press-and-release
}

void CItemSlider::OnLButtonPeriodic() {
    CItem::OnLButtonPeriodic();
    const CItemRegistryWatch watch(this);
    // A jump has already ended its operation, so a button held after it does not repeat.
    if (!watch.IsAlive() || !m_operating) return;
    CNotifyScope scope(this, true);
    // The pointer is read afresh and turned into slider coordinates, so a held press follows the
    // pointer instead of repeating at the original point.
    ClickScroll(GetNowCMouseState().m_point - GetPositionBaseScale());
}

void CItemSlider::OnLButtonUp(UINT nFlags, CPoint point) {
    CItem::OnLButtonUp(nFlags, point);
    const CItemRegistryWatch watch(this);
    if (watch.IsAlive() && m_operating) EndUserOperation();
}

bool CItemSlider::OnMouseWheel(UINT, short delta, CPoint) {
    // A wheel at the end of the range still counts as handled, although nothing moves; one over an
    // empty range does not. The sign of the delta picks the direction and its size is ignored, so
    // each call moves one step.
    const bool handled = delta != 0 && m_rangeMax != m_rangeMin;
    CNotifyScope scope(this, true);
    if (delta < 0) SetPosCore(static_cast<long long>(m_pos) + m_wheelMoveValue, true);
    if (delta > 0) SetPosCore(static_cast<long long>(m_pos) - m_wheelMoveValue, true);
    return handled;
}

// ---- slider: drawing ---------------------------------------------------------------

CRect CItemSlider::GetLowArea() const {
    return m_low ? m_low->GetRect() : CRect(0, 0, 0, 0);
}

void CItemSlider::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    CItem::OnDraw(dib, itemRect, clip);
    CRect localClip = clip;
    // The clip is moved into the slider's coordinates, in which the low area is given: with the
    // item at 100, a clip starting at 110 becomes 10.
    localClip.OffsetRect(-itemRect.TopLeft());
    OnDrawLowArea(dib, itemRect.TopLeft(), localClip, GetLowArea());
}

// Draws nothing by default. An override gets the slider's origin in the bitmap, while the clip and
// the low area are relative to that origin.
void CItemSlider::OnDrawLowArea(CRDib*, const CPoint&, const CRect&, const CRect&) {}
