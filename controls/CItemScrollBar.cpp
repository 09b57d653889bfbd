/*
 * Builds a scroll bar out of two button items and a slider, lays them out and reports changes of
 * the position. Range, page, position and wheel step live in the slider and are read back from it,
 * so their getters answer 0 until OnCreateEnd has made it; layout, mode and button step are the
 * bar's own and may be set earlier. A press on a button reaches SetScrollPos through the module on
 * that button, and the slider's reports return through the module on the slider. Both ways share
 * m_notifyDepth, which lets the outermost scope alone report.
 */
#include "controls/CItemScrollBar.h"

#include "core/CItemRegistryWatch.h"
#include "modules/CIIButton.h"
#include "platform/CRCommonAPI.h"

#include <algorithm>

namespace {

// Obtained once when the library is loaded.
const int g_msgIdOnPositionChanged = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

}  // namespace

// ---- layout record -----------------------------------------------------------------

void CItemScrollBar::CLayout::SetDefault() {
    // The fields have no initializers and the constructor does nothing but call this, so a field
    // added to the record needs its default here or it starts with an indeterminate value.
    nRightButtonWidth = 18;
    nBottomButtonHeight = 18;
    nLeftButtonWidth = 18;
    nTopButtonHeight = 18;
    nMinThumbWidth = 8;
    nMinThumbHeight = 8;
}

bool CItemScrollBar::CLayout::operator==(const CLayout& other) const {
    // SetLayout drops a layout that compares equal, so a field left out here could not be changed
    // on its own.
    return nRightButtonWidth == other.nRightButtonWidth && nBottomButtonHeight == other.nBottomButtonHeight &&
           nLeftButtonWidth == other.nLeftButtonWidth && nTopButtonHeight == other.nTopButtonHeight &&
           nMinThumbWidth == other.nMinThumbWidth && nMinThumbHeight == other.nMinThumbHeight;
}

// ---- notify scope ------------------------------------------------------------------

CItemScrollBar::CNotifyScope::CNotifyScope(CItemScrollBar* bar, bool byUser)
    : m_bar(bar), m_byUser(byUser), m_startPos(bar->GetScrollPos()) {
    // The start position was read in the initializer list; a nested scope takes its own, but the
    // outermost one decides the report.
    ++m_bar->m_notifyDepth;
}

CItemScrollBar::CNotifyScope::~CNotifyScope() {
    // The count falls first, because NotifyPositionChanged returns while it is above 0. In SetPnSr
    // the inner setters go from 1 to 2 and back without a report, then the outer scope reaches 0
    // and compares. A position that went from 5 to 8 and back to 5 inside the scope reports
    // nothing.
    if (--m_bar->m_notifyDepth > 0 || m_bar->GetScrollPos() == m_startPos) return;
    m_bar->NotifyPositionChanged(m_byUser);
}

void CItemScrollBar::NotifyPositionChanged(bool byUser) {
    if (m_notifyDepth > 0) return;  // the enclosing scope reports
    // The callback may delete the bar, so the watch is asked before any member is used again for
    // the message.
    const CItemRegistryWatch watch(this);
    OnScrollBarPositionChanged(byUser);
    if (!watch.IsAlive()) return;
    CItemsMsg msg;
    msg.nMsgID = GetMsgID_OnPositionChanged();
    msg.pParam1 = reinterpret_cast<UINT_PTR>(this);
    NotifyItem(msg);
}

int CItemScrollBar::GetMsgID_OnPositionChanged() {
    return g_msgIdOnPositionChanged;
}

// ---- modules -----------------------------------------------------------------------

CItemScrollBar::CIIScrollButton::CIIScrollButton(CItem* item) : CItemHookModule(item) {
    CIIButton::CreateModule(item)->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    // Ahead of the button module, which gives up the capture on the release
    // that this module reports as the end of the operation.
    OrderToFirst();
}

// OnCreateEnd creates the buttons with the bar as parent, which is how the module finds it. A
// button under another kind of parent yields null, and the callers then do nothing.
CItemScrollBar* CItemScrollBar::CIIScrollButton::GetScrollBar(const CItem* button) {
    return button ? dynamic_cast<CItemScrollBar*>(button->GetParentItem()) : nullptr;
}

void CItemScrollBar::CIIScrollButton::Step() {
    CItemScrollBar* bar = GetScrollBar(GetItem());
    if (!bar) return;
    // Whatever is not the bar's down button steps as the up button.
    const bool down = bar->GetScrollButton(SCROLLBUTTONKIND_DOWN) == GetItem();
    const long long step = down ? bar->m_moveValue : -static_cast<long long>(bar->m_moveValue);
    // Being the outermost scope, this one reports "by the user"; the scope that SetScrollPos opens
    // with false stays silent.
    CNotifyScope scope(bar, true);
    // Summed in 64 bits: position 2147483600 plus step 100 gives 2147483700, which is cut to
    // INT_MAX instead of wrapping to a negative position.
    bar->SetScrollPos(static_cast<int>(std::clamp<long long>(bar->GetScrollPos() + step, INT_MIN, INT_MAX)), 0);
}

void CItemScrollBar::CIIScrollButton::OnLButtonDown(UINT, CPoint) {
    Step();
}

void CItemScrollBar::CIIScrollButton::OnLButtonPeriodic() {
    Step();
}

void CItemScrollBar::CIIScrollButton::OnLButtonUp(UINT, CPoint) {
    CItemScrollBar* bar = GetScrollBar(GetItem());
    // A release without the capture does not belong to a press held on this button and ends no
    // operation.
    if (bar && GetItem()->IsCaptured()) bar->OnScrollBarUserOperationEnd();
}

CItemScrollBar* CItemScrollBar::CIISlider::GetScrollBar(const CItem* slider) {
    return slider ? dynamic_cast<CItemScrollBar*>(slider->GetParentItem()) : nullptr;
}

void CItemScrollBar::CIISlider::OnSliderPositionChanged(bool byUser) {
    if (CItemScrollBar* bar = GetScrollBar(GetItem())) bar->NotifyPositionChanged(byUser);
}

void CItemScrollBar::CIISlider::OnSliderUserOperationEnd() {
    if (CItemScrollBar* bar = GetScrollBar(GetItem())) bar->OnScrollBarUserOperationEnd();
}

// ---- composition -------------------------------------------------------------------

CItemScrollBar::~CItemScrollBar() {
    // The whole tree goes first, so that no child is deleted while created.
    Destroy();
    // For a bar that was never created these are null, and deleting null does nothing.
    delete m_upButton;
    delete m_downButton;
    delete m_slider;
}

CItemSlider* CItemScrollBar::NewSlider() {
    return new CItemSlider;
}

// An override may return null: the bar then works without that button, but the layout still keeps
// its room free.
CItem* CItemScrollBar::NewScrollButton(ESCROLLBUTTONKIND) {
    return new CItem;
}

CItem* CItemScrollBar::MakeButton(ESCROLLBUTTONKIND kind) {
    CItem* button = NewScrollButton(kind);
    // Attached here and not in NewScrollButton, so that a button from an override steps the bar as
    // well.
    if (button) CIIScrollButton::CreateModule(button);
    return button;
}

// A bar created again after its destruction takes the children it made the
// first time: they were destroyed with it, not deleted.
void CItemScrollBar::OnCreateEnd() {
    if (!m_upButton) m_upButton = MakeButton(SCROLLBUTTONKIND_UP);
    if (m_upButton) m_upButton->Create(this);
    if (!m_downButton) m_downButton = MakeButton(SCROLLBUTTONKIND_DOWN);
    if (m_downButton) m_downButton->Create(this);
    if (!m_slider) {
        m_slider = NewSlider();
        // A mode set before the first creation could only be stored in m_mode; this hands it on.
        if (m_slider) m_slider->SetMode(static_cast<CItemSlider::VHMODE>(m_mode));
    }
    if (m_slider && m_slider->Create(this)) {
        m_slider->SetFocusRight(false);
        CIISlider::CreateModule(m_slider);
    }
    RefreshItems();
}

void CItemScrollBar::OnChangedRect() {
    CItem::OnChangedRect();
    RefreshItems();
}

// ---- layout ------------------------------------------------------------------------

void CItemScrollBar::GetUpDownButtonRect(CRect& down, CRect& up) const {
    const CSize size = GetSize();
    if (m_mode == VHMODE_V) {
        down.SetRect(0, size.cy - m_layout.nBottomButtonHeight, size.cx, size.cy);
        up.SetRect(0, 0, size.cx, m_layout.nTopButtonHeight);
    } else {
        down.SetRect(size.cx - m_layout.nRightButtonWidth, 0, size.cx, size.cy);
        up.SetRect(0, 0, m_layout.nLeftButtonWidth, size.cy);
    }
}

// The track is what the buttons leave: a vertical bar 200 high with 18 for each button has its
// track from 18 to 182.
CRect CItemScrollBar::GetSliderRect() const {
    CRect down, up;
    GetUpDownButtonRect(down, up);
    CRect track(CPoint(0, 0), GetSize());
    if (m_mode == VHMODE_V) {
        track.top = up.bottom;
        track.bottom = down.top;
    } else {
        track.left = up.right;
        track.right = down.left;
    }
    return track;
}

CSize CItemScrollBar::CalcThumbSize(const CRect& track) const {
    int min = 0, max = 0;
    GetScrollRange(min, max);
    const long long range = static_cast<long long>(max) - min;
    // Nothing to scroll, so the thumb fills the track.
    if (range < 1) return track.Size();
    // 64 bits: a track of a few hundred pixels times a page near the int
    // limit, over a range of up to 2^32, would overflow 32.
    const long long page = GetPageNum();
    const auto length = [&](long long extent, int minimum) {
        // The range is at least 1 here, so the divisor is not 0. A track of 164 with range 300 and
        // page 100 gives 164 * 100 / 400 = 41; with range 1000 and page 1 the quotient is 0 and
        // the minimum applies.
        return static_cast<int>(std::max<long long>(extent * page / (range + page), minimum));
    };
    if (m_mode == VHMODE_V) return CSize(track.Width(), length(track.Height(), m_layout.nMinThumbHeight));
    return CSize(length(track.Width(), m_layout.nMinThumbWidth), track.Height());
}

void CItemScrollBar::RefreshItems() {
    // Before creation the setters only store their values; OnCreateEnd lays out with them.
    if (!IsCreated()) return;
    CRect down, up;
    GetUpDownButtonRect(down, up);
    if (m_downButton) m_downButton->SetRect(down);
    if (m_upButton) m_upButton->SetRect(up);
    if (m_slider) {
        const CRect track = GetSliderRect();
        m_slider->SetRect(track);
        m_slider->SetThumbSize(CalcThumbSize(track));
    }
    UpdateItemRect(CRect(CPoint(0, 0), GetSize()), false);
}

// ---- setters -----------------------------------------------------------------------

bool CItemScrollBar::SetScrollRange(int min, int max) {
    if (!m_slider || min > max) return false;
    CNotifyScope scope(this, false);
    int oldMin = 0, oldMax = 0;
    GetScrollRange(oldMin, oldMax);
    if (min == oldMin && max == oldMax) return true;
    m_slider->SetRange(min, max);
    // The thumb's length depends on the range, so the layout has to follow.
    RefreshItems();
    return true;
}

void CItemScrollBar::GetScrollRange(int& min, int& max) const {
    min = max = 0;
    if (m_slider) m_slider->GetRange(min, max);
}

bool CItemScrollBar::SetPageNum(int page) {
    if (!m_slider || page < 1) return false;
    CNotifyScope scope(this, false);
    if (page == m_slider->GetMoveValue()) return true;
    m_slider->SetMoveValue(page);
    RefreshItems();
    return true;
}

int CItemScrollBar::GetPageNum() const {
    return m_slider ? m_slider->GetMoveValue() : 0;
}

bool CItemScrollBar::SetPnSr(int whole, int page) {
    if (!m_slider) return false;
    CNotifyScope scope(this, false);
    // Whole 1000 and page 300 give the range 0..700, whose last position shows 700 to 1000. A
    // whole smaller than the page gives 0..0. With a page below 1 the range is still set, while
    // the page stays and the answer is false.
    SetScrollRange(0, static_cast<int>(std::max<long long>(static_cast<long long>(whole) - page, 0)));
    return SetPageNum(page);
}

bool CItemScrollBar::SetScrollPos(int pos, int time) {
    if (!m_slider) return false;
    CNotifyScope scope(this, false);
    return m_slider->SetPos(pos, time);
}

int CItemScrollBar::GetScrollPos() const {
    return m_slider ? m_slider->GetPos() : 0;
}

void CItemScrollBar::SetMoveValue(int value) {
    if (value >= 1) m_moveValue = value;
}

void CItemScrollBar::SetMouseWheelMoveVal(int value) {
    if (m_slider) m_slider->SetMouseWheelMoveVal(value);
}

int CItemScrollBar::GetMouseWheelMoveVal() const {
    return m_slider ? m_slider->GetMouseWheelMoveVal() : 0;
}

void CItemScrollBar::SetLayout(const CLayout& layout) {
    if (layout == m_layout) return;
    m_layout = layout;
    RefreshItems();
}

void CItemScrollBar::SetMode(VHMODE mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    // The cast keeps the meaning because both modes are defined from the slider's own values.
    if (m_slider) m_slider->SetMode(static_cast<CItemSlider::VHMODE>(mode));
    RefreshItems();
}

CItem* CItemScrollBar::GetScrollButton(ESCROLLBUTTONKIND kind) const {
    if (kind == SCROLLBUTTONKIND_DOWN) return m_downButton;
    if (kind == SCROLLBUTTONKIND_UP) return m_upButton;
    return nullptr;
}

bool CItemScrollBar::IsOperating() const {
    // The children outlive the bar's destruction, so their pointers alone do not show that it is
    // in use.
    if (!IsCreated()) return false;
    if (m_slider && m_slider->IsOperating()) return true;
    return (m_downButton && m_downButton->IsCaptured()) || (m_upButton && m_upButton->IsCaptured());
}
