// CItemCheckBox: a check button (an 18 by 18 box at the left, centred
// vertically) and a label to its right. Clicking the button, or pressing
// the label, reports OnCheckBoxClick and toggles the check. With a
// CIIGroupElement on the check box it is a radio button: the check follows
// the element's selection, and a selected element cannot be unchecked
// directly.
//
// The check box owns its two children: they are made on the first
// creation, kept (destroyed, not deleted) when the check box is destroyed,
// created again with it, and deleted with it.
#pragma once

#include "controls/CItemTextBox.h"
#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"

class CItemCheckBox : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemCheckBox, CItem)
public:
    // Draws the mark on the check-button item and turns its clicks into
    // the check box's.
    class CIICheckButton : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIICheckButton)
    public:
        explicit CIICheckButton(CItem* item) : CItemHookModule(item) {}

        void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
        void OnClick(UINT nFlags, CPoint point) override;

    private:
        CItemCheckBox* GetCheckBox() const;
    };

    // The label: it reacts on press already (the button on click).
    class CText : public CItemTextBox {
        ITEMS_ITEM_CLASS_NAMES(CText, CItemTextBox)
    public:
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    };

    CItemCheckBox() = default;
    ~CItemCheckBox() override;

    bool GetCheck() const { return m_check; }
    // Returns the state from before the call.
    bool SetCheck(bool check);
    // As a user click: OnCheckBoxClick, then the toggle when IsCheckSetOnClick.
    void SetCheckInquire();
    CItem* GetCheckButton() const { return m_checkButton; }
    CItemTextBox* GetItemTextBox() { return m_text; }

    void OnCreateEnd() override;
    void OnClick(UINT nFlags, CPoint point) override;
    void OnChangedRect() override;
    void OnGroupElementSelectChanged(bool byUser) override;

    // Virtual operations that CItemCheckBox adds, in slot order. The areas
    // are in the check box's coordinates.
    virtual bool GetCheckButtonArea(CRect& rect);
    virtual bool GetTextBoxArea(CRect& rect);
    // False keeps the state under the derived class's control; the click is
    // still reported.
    virtual bool IsCheckSetOnClick() const { return true; }
    virtual CItem* NewCheckButton();
    virtual CItemTextBox* NewText();

private:
    void RefreshItems();
    void UpdateWhole();

    CItem* m_checkButton = nullptr;
    CItemTextBox* m_text = nullptr;
    bool m_check = false;
};
