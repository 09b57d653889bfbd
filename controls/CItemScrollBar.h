// CItemScrollBar: a slider between two step buttons. The scroll range is the
// slider's range, the page is the slider's move value (one press beside the
// thumb), and the thumb's length is to the track as the page is to range +
// page. The buttons step by the move value, repeating while held.
//
// Position changes are reported once per operation, as
// OnScrollBarPositionChanged(byUser) on the scroll bar and then, at once, as
// an item message with GetMsgID_OnPositionChanged() to every item registered
// through AddNotifyItem (pParam1 carries the scroll bar). Every public setter
// opens a notify scope, so what the slider reports inside it is swallowed and
// the setter reports once, "by the program"; a drag or a press on the bar
// reports "by the user".
//
// Children, made on the first creation and kept when the bar is destroyed
// (so that it can be created again): the up button, the down button and the
// slider, which lies above them.
#pragma once

#include "controls/CItemSlider.h"
#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsItemNotify.h"

class CItemScrollBar : public CItem, public CItemsItemNotify {
    ITEMS_ITEM_CLASS_NAMES(CItemScrollBar, CItem)
public:
    enum VHMODE : int {  // any int is a value: an unknown mode is answered, not undefined
        VHMODE_V = CItemSlider::VHMODE_V,
        VHMODE_H = CItemSlider::VHMODE_H,
    };
    // A fixed underlying type: a kind that is neither of these is a value the
    // type can hold, answered by no button rather than undefined.
    enum ESCROLLBUTTONKIND : int {
        SCROLLBUTTONKIND_DOWN = 0,  // bottom or right: increases the position
        SCROLLBUTTONKIND_UP = 1,    // top or left: decreases it
    };

    class CLayout {
    public:
        CLayout() { SetDefault(); }
        void SetDefault();
        bool operator==(const CLayout& other) const;
        bool operator!=(const CLayout& other) const { return !(*this == other); }

        int nRightButtonWidth;    // the down button of a horizontal bar
        int nBottomButtonHeight;  // the down button of a vertical bar
        int nLeftButtonWidth;     // the up button of a horizontal bar
        int nTopButtonHeight;     // the up button of a vertical bar
        int nMinThumbWidth;       // a horizontal bar's thumb is never shorter
        int nMinThumbHeight;      // a vertical bar's thumb is never shorter
    };

    // On each button item: a press and every auto-repeat step the position.
    // Also puts a CIIButton with left-button auto-repeat on the item.
    class CIIScrollButton : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIScrollButton)
    public:
        explicit CIIScrollButton(CItem* item);

        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonUp(UINT nFlags, CPoint point) override;
        void OnLButtonPeriodic() override;

    private:
        static CItemScrollBar* GetScrollBar(const CItem* button);
        void Step();
    };

    // On the slider: forwards its reports to the scroll bar.
    class CIISlider : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIISlider)
    public:
        explicit CIISlider(CItem* item) : CItemHookModule(item) {}

        void OnSliderPositionChanged(bool byUser) override;
        void OnSliderUserOperationEnd() override;

    private:
        static CItemScrollBar* GetScrollBar(const CItem* slider);
    };

    CItemScrollBar() = default;
    ~CItemScrollBar() override;

    // False when min > max. A range equal to the current one reports nothing.
    bool SetScrollRange(int min, int max);
    void GetScrollRange(int& min, int& max) const;
    // False (nothing changes) for a page below 1.
    bool SetPageNum(int page);
    int GetPageNum() const;
    // Range 0..max(whole - page, 0) and the page, reported once.
    bool SetPnSr(int whole, int page);
    // Clamped into the range; animated over `time` ms when above 0.
    bool SetScrollPos(int pos, int time);
    int GetScrollPos() const;
    // The buttons' step; values below 1 are ignored.
    void SetMoveValue(int value);
    int GetMoveValue() const { return m_moveValue; }
    // The slider's wheel step; negative values are ignored.
    void SetMouseWheelMoveVal(int value);
    int GetMouseWheelMoveVal() const;
    void SetLayout(const CLayout& layout);
    const CLayout& GetLayout() const { return m_layout; }
    void SetMode(VHMODE mode);
    VHMODE GetMode() const { return m_mode; }
    // Null for another kind or before the first creation.
    CItem* GetScrollButton(ESCROLLBUTTONKIND kind) const;
    CItemSlider* GetpSlider() const { return m_slider; }
    // A thumb drag, a press beside the thumb or a held button.
    bool IsOperating() const;
    static int GetMsgID_OnPositionChanged();

    // The buttons' and the slider's rectangles, in the bar's coordinates.
    void GetUpDownButtonRect(CRect& down, CRect& up) const;
    CRect GetSliderRect() const;

    void OnCreateEnd() override;
    void OnChangedRect() override;

    // Virtual operations that CItemScrollBar adds, in slot order.
    virtual CItemSlider* NewSlider();
    virtual CItem* NewScrollButton(ESCROLLBUTTONKIND kind);

private:
    class CNotifyScope {
    public:
        CNotifyScope(CItemScrollBar* bar, bool byUser);
        CNotifyScope(const CNotifyScope&) = delete;
        CNotifyScope& operator=(const CNotifyScope&) = delete;
        ~CNotifyScope();

    private:
        CItemScrollBar* m_bar;
        bool m_byUser;
        int m_startPos;
    };

    void RefreshItems();
    CSize CalcThumbSize(const CRect& track) const;
    // The report of a position change, unless a scope is still open.
    void NotifyPositionChanged(bool byUser);
    CItem* MakeButton(ESCROLLBUTTONKIND kind);

    // Owned items; their CIIScrollButton tells the kind by asking which one
    // it sits on.
    CItem* m_downButton = nullptr;
    CItem* m_upButton = nullptr;
    CItemSlider* m_slider = nullptr;
    CLayout m_layout;
    int m_moveValue = 1;
    int m_notifyDepth = 0;
    VHMODE m_mode = VHMODE_V;  // given to the slider when it is made
};
