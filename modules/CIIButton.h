// CIIButton: the hook module that makes any item a push button. A press
// captures the item; the release is a click only while the pointer is still
// over the item (and no drag of it runs). The pushed, hot and disabled looks
// follow from the item state, so the module re-evaluates and redraws at
// every change that may alter it.
//
// Auto-repeat: with a periodic event set for the left button, a press held
// for its begin time (500 ms) raises OnLButtonPeriodicBegin and
// OnLButtonPeriodic, then OnLButtonPeriodic every period (50 ms) until the
// release, the capture's loss or a disable. The title is the text of the
// item's CIITextBox.
#pragma once

#include "core/CItemHookModule.h"
#include "core/CItemsLife.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsPeriodicEvent.h"

#include <array>
#include <memory>

class CIIButton : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIButton)
public:
    enum EBUTTONKIND : int {
        BUTTONKIND_LBUTTON = 0,  // the only kind the module's own handlers start and stop
        BUTTONKIND_SECOND = 1,   // kept and stopped with the others, started by nobody
    };

    // The auto-repeat event of one button kind.
    class CPeriodic : public CItemsPeriodicEvent {
    public:
        CPeriodic(CItem* item, bool clickAfterRepeat)
            : CItemsPeriodicEvent(item), m_clickAfterRepeat(clickAfterRepeat) {}

        void OnPeriodicBegin() override;
        void OnPeriodic() override;
        // When false, a release after the repeats began is no click.
        bool IsClickAfterRepeat() const { return m_clickAfterRepeat; }

    private:
        // False (and the event stopped for good) once the item left its
        // window or lost its enabled state: a destroyed or disabled button
        // never repeats.
        bool IsItemStillPressable();

        bool m_clickAfterRepeat;
    };

    // Also makes the item capture the mouse on a left-button press (the flag
    // stays after the module goes).
    explicit CIIButton(CItem* item);
    ~CIIButton() override;
    bool HearsRectChanges() const override { return !IsOfExactClass<CIIButton>(); }

    void SetOnClickEnabled(bool enabled) { m_clickEnabled = enabled; }
    bool IsOnClickEnabled() const { return m_clickEnabled; }
    // The text of the item's CIITextBox; empty without one.
    const CString& GetButtonTitle() const;
    // Creates the item's CIITextBox when missing.
    void SetButtonTitle(const CString& title);
    // Replaces the kind's event with an idle one; kinds outside the enum are ignored.
    void SetPeriodic(EBUTTONKIND kind, bool clickAfterRepeat);
    void ReleasePeriodic(EBUTTONKIND kind);
    // While a press on the item is being tracked (the item holds the capture).
    bool IsOperating() const;
    // Set by a press on the item, cleared when the item loses the capture.
    bool IsPushed() const { return m_pushed; }

    void OnChangeEnabledInherit() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseIn(CPoint point, CItem* captured) override;
    void OnMouseOut(CItem* captured) override;
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnCaptureChanged() override;
    bool OnGetItemStateText(CString& text) override;

private:
    static constexpr int kKindCount = 2;
    // A kind may arrive as any number cast to the enum.
    static bool IsKnownKind(EBUTTONKIND kind) {
        return static_cast<int>(kind) >= 0 && static_cast<int>(kind) < kKindCount;
    }

    // Watches the module and its item across a call to application code:
    // false once the module is deleted, or once the item, created when the
    // watch began, left its window's registry (pointer and serial).
    class CWatch {
    public:
        explicit CWatch(const CIIButton* button);
        bool IsAlive() const;

    private:
        std::shared_ptr<const bool> m_module;
        CItemsWnd* m_itemsWnd;
        const CItem* m_item;
        WORD m_serial;
    };

    CPeriodic* GetpCPeriodic(EBUTTONKIND kind) const;
    void PeriodicStopAll();
    bool IsClickRelease() const;
    void MoveFocusOnPress();
    // OnChangeState on the item, then the item marked for repainting.
    void NotifyStateChanged();

    // The auto-repeat events, made with the first: most buttons (a list's
    // elements) never repeat.
    using CPeriodics = std::array<std::unique_ptr<CPeriodic>, kKindCount>;
    std::unique_ptr<CPeriodics> m_periodics;
    bool m_pushed = false;
    bool m_clickEnabled = true;
    // Most buttons (a list's elements) are never watched. Declared last: the
    // flag turns false before the other members go.
    CItemsLife m_life;
};
