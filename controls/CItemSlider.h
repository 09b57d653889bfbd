// CItemSlider: an integer position within a range, shown as a thumb on a
// track. The user drags the thumb, presses beside it (one move value per
// press and per auto-repeat while held; a negative move value jumps to the
// press) or turns the wheel; the program sets range and position, at once
// or animated over a time.
//
// Children, made on the first creation and kept (destroyed, not deleted)
// when the slider is destroyed, so that it can be created again:
//   low   the track from the start up to the thumb's centre (mouse passes through)
//   high  the track after the thumb (mouse passes through)
//   thumb topmost; its CIIThumb turns drags into positions
// The slider carries a CIIButton for its own presses and their auto-repeat.
//
// Changes are reported as OnSliderPositionChanged(byUser) on the slider, once
// per operation: every operation opens a notify scope, and only the
// outermost scope reports, with its own user flag. OnSliderUserOperationEnd
// follows a drag, a press beside the thumb, and a jump.
//
// Range and position arithmetic runs in 64 bits, so ranges up to the whole
// int span neither overflow nor lose the thumb.
#pragma once

#include "core/CItem.h"
#include "core/CItemsAttachModule.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsTimer.h"
#include "platform/CRPassCounter.h"

#include <memory>

class CItemSlider : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemSlider, CItem)
public:
    enum VHMODE : int {  // any int is a value: an unknown mode is answered, not undefined
        VHMODE_V = 0,  // the position runs along y, top = minimum
        VHMODE_H = 1,  // the position runs along x, left = minimum
    };

    // On the thumb item: a press grabs the thumb, moves while the button is
    // held place it (inside the track) and set the position it stands for.
    class CIIThumb : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIThumb)
    public:
        // Also makes the thumb keep the mouse while the button is held.
        explicit CIIThumb(CItem* item);

        bool IsDragging() const { return m_grab.x >= 0 || m_grab.y >= 0; }

        void OnChangedRect() override;
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonUp(UINT nFlags, CPoint point) override;
        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
        void OnCaptureChanged() override;

    private:
        CItemSlider* GetSlider() const;
        void EndDrag();

        CPoint m_grab{-1, -1};  // where in the thumb the button went down
    };

    // The animated position change of SetPos(pos, time): steps every 10 ms
    // on an eased curve from the start to the target, and deletes itself at
    // the first expiry after it reached the target.
    class CIIPosAnime : public CItemsAttachModule, public CItemsTimer {
        ITEMS_ATTACH_MODULE_STATICS(CIIPosAnime)
    public:
        explicit CIIPosAnime(CItem* item);
        ~CIIPosAnime() override { *m_alive = false; }

        int GetTarget() const { return m_target; }
        // Starts over from the slider's current position toward the target.
        void Retarget(int target, int duration);
        // A direct position change that ends the animation: at once, or,
        // asked from application code inside a step, once the step is over.
        // The step's own change is not one.
        void EndByDirectChange();
        // The step made when the animation begins: it stays attached even
        // when the step reaches the target.
        void StepNow() {
            bool done = false;
            Step(done);
        }

        void OnTimer() override;

    private:
        // Applies one step; false when the module (or the slider) died on
        // the way. `done` tells whether the target was reached.
        bool Step(bool& done);

        int m_target = 0;
        int m_duration = 0;
        int m_start = 0;
        CRPassCounter m_elapsed;
        bool m_inStep = false;
        bool m_ownChangePending = false;  // the step's own SetPosCore is under way
        bool m_endAfterStep = false;
        std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    };

    // Puts a CIIButton on the slider.
    CItemSlider();
    ~CItemSlider() override;

    // False (nothing changes) when min > max. A change clamps the position
    // (or a running animation's target) into the new range.
    bool SetRange(int min, int max);
    void GetRange(int& min, int& max) const {
        min = m_rangeMin;
        max = m_rangeMax;
    }
    // maximum - minimum, saturated at the int range.
    int GetRange() const;
    // time <= 0: at once. Otherwise animated over `time` ms (at once when
    // animations are off for the slider); a call during a running
    // animation retargets it, from where the thumb stands, over the new time.
    bool SetPos(int pos, int time);
    int GetPos() const { return m_pos; }
    // The target of a running animation, else the position.
    int GetPosResult() const;
    void SetMode(VHMODE mode);
    VHMODE GetMode() const { return m_mode; }
    // Re-lays out also when equal.
    void SetThumbSize(const CSize& size);
    // The thumb item's size once clamped to the track.
    CSize GetThumbSize() const;
    void SetMoveValue(int value) { m_moveValue = value; }
    int GetMoveValue() const { return m_moveValue; }
    // Negative values are ignored.
    void SetMouseWheelMoveVal(int value);
    int GetMouseWheelMoveVal() const { return m_wheelMoveValue; }
    // A thumb drag or a press beside the thumb is in progress.
    bool IsOperating() const;

    // The thumb's rectangle for a position, and the position (and placed
    // rectangle) of a thumb whose top-left is at the point; slider
    // coordinates.
    CRect Pos2ThumbRect(int pos) const;
    int ThumbPoint2RectAndPos(const CPoint& point, CRect& placed) const;

    void OnCreateEnd() override;
    void OnChangedRect() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnLButtonPeriodic() override;
    bool OnMouseWheel(UINT nFlags, short delta, CPoint point) override;
    using CItem::OnMouseWheel;

    // Virtual operations that CItemSlider adds, in slot order.
    // The area is the low item's rectangle (slider coordinates); the origin
    // is the slider's top-left on the surface.
    virtual void OnDrawLowArea(CRDib* dib, const CPoint& origin, const CRect& clip, const CRect& lowArea);
    virtual CItem* NewThumb();
    virtual CItem* NewLow();
    virtual CItem* NewHigh();

protected:
    CItem* GetThumb() const { return m_thumb; }
    CItem* GetLow() const { return m_low; }
    CItem* GetHigh() const { return m_high; }

private:
    // Opens on entry of every operation that may move the position; the
    // outermost one reports a change when it closes.
    class CNotifyScope {
    public:
        CNotifyScope(CItemSlider* slider, bool byUser);
        CNotifyScope(const CNotifyScope&) = delete;
        CNotifyScope& operator=(const CNotifyScope&) = delete;
        ~CNotifyScope();

    private:
        CItemSlider* m_slider;
        bool m_byUser;
        int m_startPos;
    };

    void RefreshItems(bool placeThumb);
    CSize ClampedThumbSize() const;
    bool SetPosCore(long long pos, bool placeThumb);
    int PosRangeCheck(long long pos) const;
    long long GetRangeWide() const;
    void GetClickArea(CRect& after, CRect& before) const;
    void ClickScroll(const CPoint& point);
    CRect GetLowArea() const;
    void EndUserOperation();

    VHMODE m_mode = VHMODE_V;
    int m_rangeMin = 0;
    int m_rangeMax = 100;
    CItem* m_thumb = nullptr;
    CItem* m_low = nullptr;
    CItem* m_high = nullptr;
    int m_pos = 0;
    int m_moveValue = 10;
    int m_wheelMoveValue = 10;
    bool m_operating = false;
    bool m_refreshing = false;
    int m_notifyDepth = 0;
    CSize m_thumbSize{10, 10};
};
