// CItemComboBox: the ready-made drop-down selector. A text box shows the
// value, a list button sits at its right, and a list box (CItemListBox)
// drops down in a tool window of its own, so that it may reach beyond the
// host window. The value is the text box's text: one of the rows' strings
// (that row is then selected) or, when the combo box is editable, any text
// typed into the text box's in-place editor (CIIEditBox).
//
// Map of the control:
//   parts ............ OnCreateEnd makes the list button, the text box and
//                      the list box (the base item of the popup window) and
//                      hooks a nested module onto each
//   CAfterNotify ..... the change scope: the outermost one compares the
//                      value, the selected string and the selected index
//                      and reports OnComboBoxSelectChanged once
//   open / close ..... ShowListBox places the popup window over the popup
//                      anchor (a child item with a CIIWindow) and watches the
//                      thread's messages; EndListBox takes the value, if
//                      any, and closes; clicks elsewhere, a lost activation,
//                      the focus going to another thread and system
//                      commands close it too
//   the editor ....... Enter, Escape and the arrows typed into the editor
//                      are handled from the combo box's queue, never inside
//                      the edit control's own procedure
//
// The popup window's native window is made with the control (an item tree
// needs one) and stays hidden while the list is closed.
#pragma once

#include "controls/CItemListBox.h"
#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "host/CItemsWnd.h"
#include "platform/CRLocalMessageHook.h"
#include "platform/CRWindowMessageHook.h"

class CIIEditBox;

class CItemComboBox : public CItem, private CItemsWnd::CItemEventHook, private CRLocalMessageHook {
    ITEMS_ITEM_CLASS_NAMES(CItemComboBox, CItem)
public:
    // The change scope: only the outermost one alive compares and reports.
    class CAfterNotify {
    public:
        CAfterNotify(CItemComboBox* comboBox, bool byUser);
        // A copy is a nested scope of the same combo box.
        CAfterNotify(const CAfterNotify& other);
        CAfterNotify& operator=(const CAfterNotify&) = delete;
        virtual ~CAfterNotify();

    private:
        CItemComboBox* m_comboBox;
        std::shared_ptr<const bool> m_alive;
        bool m_byUser;
        bool m_registered = false;
        CString m_text;
        CString m_selectedString;
        int m_selectedIndex = -1;
    };

    // On the text box: opens the list on a press when not editable, and
    // watches the editor's keys (second base: the edit control's hook).
    class CIIComboBoxTextBox : public CItemHookModule, public CRWindowMessageHook {
        ITEMS_HOOK_MODULE_STATICS(CIIComboBoxTextBox)
    public:
        CIIComboBoxTextBox(CItem* item, CItemComboBox* comboBox);
        explicit CIIComboBoxTextBox(CItem* item) : CIIComboBoxTextBox(item, nullptr) {}
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnToolTipProc(const CPoint& point, CToolTipInfo& info) override;
        void OnEditBoxShowEditBox(bool show) override;
        void OnEditBoxEndEditBox(bool accepted) override;
        void OnEditBoxEndRequest(CEditBoxEndRequest& request) override;
        bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    private:
        CItemComboBox* m_comboBox;
    };

    // On the list button: a press or a double click opens or closes the list.
    class CIIComboBoxListButton : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIComboBoxListButton)
    public:
        CIIComboBoxListButton(CItem* item, CItemComboBox* comboBox) : CItemHookModule(item), m_comboBox(comboBox) {}
        explicit CIIComboBoxListButton(CItem* item) : CIIComboBoxListButton(item, nullptr) {}
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonDblClk(UINT nFlags, CPoint point) override { OnLButtonDown(nFlags, point); }
        void OnToolTipProc(const CPoint& point, CToolTipInfo& info) override;

    private:
        CItemComboBox* m_comboBox;
    };

    // On the list box: new rows and selection changes.
    class CIIComboBoxListBox : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIComboBoxListBox)
    public:
        CIIComboBoxListBox(CItem* item, CItemComboBox* comboBox) : CItemHookModule(item), m_comboBox(comboBox) {}
        explicit CIIComboBoxListBox(CItem* item) : CIIComboBoxListBox(item, nullptr) {}
        void OnListBoxAddString(int index, const CString& string, const CString& key) override;
        void OnListBoxSelectChanged(bool byUser) override;

    private:
        CItemComboBox* m_comboBox;
    };

    // On every row: a release on the row chooses it.
    class CIIComboBoxListBoxElement : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIComboBoxListBoxElement)
    public:
        CIIComboBoxListBoxElement(CItem* item, CItemComboBox* comboBox)
            : CItemHookModule(item), m_comboBox(comboBox) {}
        explicit CIIComboBoxListBoxElement(CItem* item) : CIIComboBoxListBoxElement(item, nullptr) {}
        void OnLButtonUp(UINT nFlags, CPoint point) override;

    private:
        CItemComboBox* m_comboBox;
    };

    // On the list view: no element animations in the drop-down, for the
    // module's lifetime.
    class CIIComboBoxListView : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIComboBoxListView)
    public:
        explicit CIIComboBoxListView(CItem* item);

    private:
        std::unique_ptr<CItemListViewBase::CRegulateElementAnime> m_noAnimation;
    };

    // On the map of the list view's scroll view: a press in an empty list closes it.
    class CIIComboBoxListViewMap : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIComboBoxListViewMap)
    public:
        CIIComboBoxListViewMap(CItem* item, CItemComboBox* comboBox) : CItemHookModule(item), m_comboBox(comboBox) {}
        explicit CIIComboBoxListViewMap(CItem* item) : CIIComboBoxListViewMap(item, nullptr) {}
        void OnLButtonDown(UINT nFlags, CPoint point) override;

    private:
        CItemComboBox* m_comboBox;
    };

    CItemComboBox() = default;
    ~CItemComboBox() override;

    // The new row's index (-1 when none could be made); OnComboBoxAddString.
    int AddString(const CString& string, const CString& key);
    // False for an index outside the rows. Deleting the selected row empties
    // the value without a report.
    bool DeleteString(int index);
    void DeleteStringAll();
    int GetStringNumber() const;
    CString GetString(int index, CString& key) const;
    void String2Index(const CString& string, CUIntArray& indices) const;
    void Key2Index(const CString& key, CUIntArray& indices) const;
    // The last selected row, -1 when none.
    int GetSelectedIndex() const;
    // `selected` = the selected row's string (empty when none); returns the value.
    const CString& GetSelectedString(CString& selected) const;
    bool SelectString(int index);
    // A key no row has selects no row and empties the value (a row whose
    // string is empty would be selected instead).
    void SelectKey(const CString& key);
    void SetEditable(bool editable);
    bool IsEditable() const;
    void SetListButtonWidth(int width);
    int GetListButtonWidth() const { return m_listButtonWidth; }
    bool SetListBoxWidth(int width);
    // The stored width when above 0, else the combo box's width.
    int GetListBoxWidth() const;
    // False (unchanged) below 1.
    bool SetListBoxHeightMax(int height);
    int GetListBoxHeightMax() const { return m_listBoxHeightMax; }
    bool SetListBoxOffset(const CPoint& offset);
    const CPoint& GetListBoxOffset() const { return m_listBoxOffset; }
    // true: the list opens above the combo box.
    void SetListBoxDirection(bool above);
    bool GetListBoxDirection() const { return m_listBoxDirection; }
    bool IsListBoxOpened() const { return m_popupAnchor != nullptr; }
    CItemListBox* GetListBox() const { return m_listBox; }
    CItem* GetListButton() const { return m_listButton; }
    CItem* GetTextBox() const { return m_textBox; }
    // The window the list drops down in.
    CItemsWnd& GetPopupWnd() { return m_popupWnd; }

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangeEnabledInherit() override;
    void OnChangedRect() override;
    bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnNotifyMessage(const CItemsMsg& msg) override;

    // ---- operations added, in slot order -----------------------------------
    virtual CItem* NewListButton() const { return new CItem; }
    virtual CItem* NewTextBox() const { return new CItem; }
    virtual CItemListBox* NewListBox() const { return new CItemListBox; }

private:
    // The keys typed into the editor, handled from the queue.
    enum enumEDITKEY : int { EDITKEY_RETURN = 1, EDITKEY_ESCAPE = 2 };
    static int GetMsgID_EditKey();

    // CItemEventHook
    void OnHookTouchIn(CItem* item) override;
    // CRLocalMessageHook
    void OnGetMsgProc(int code, UINT removed, MSG& msg, bool& callNext) override;
    void OnCallWndProc(int code, UINT sentByThisThread, CWPSTRUCT& cwp, bool& callNext) override;
    void OnCallWndRetProc(int code, UINT sentByThisThread, CWPRETSTRUCT& cwpRet) override;

    void SetValue(int index, const CString& text);
    void ShowListBox();
    void EndListBox(bool bOK, int index, const CString& text);
    void RefreshListBox();
    void RefreshItems();
    void RefreshEventHook();
    bool MakePopupWindow();

    CIIEditBox* GetEditBox() const;
    // The editor's native control, null while not editing.
    HWND GetEditControl() const;
    const CString& GetValue() const;
    // Accepts the editor's text (when editing) and closes the list with the
    // value the text box then shows: how outside events close the list.
    void AcceptAndClose();
    // Ends the editor accepting its text, with the request let through even
    // while the list is open.
    void AcceptEditor();
    bool IsPartOf(const CItem* item) const;
    void ScrollSelectedIntoMiddle(int row);

    CAfterNotify* m_activeNotify = nullptr;
    CItem* m_listButton = nullptr;
    CItem* m_textBox = nullptr;
    CItemsWnd m_popupWnd;
    CItemListBox* m_listBox = nullptr;
    CItem* m_popupAnchor = nullptr;
    bool m_listBoxDirection = false;
    int m_listBoxHeightMax = 100;
    int m_listBoxWidth = -1;
    int m_listButtonWidth = 18;
    CPoint m_listBoxOffset{0, 0};
    CAfterNotify* m_pendingEditNotify = nullptr;
    bool m_acceptingEditor = false;
    CIIGroupManager::CLife m_life;
};
