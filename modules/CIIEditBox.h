// CIIEditBox: edits an item's text in place with a native control over the
// item: a single-line "Edit", or a drop-down "ComboBox" when the item offers
// string candidates (OnEditBoxGetStringCandidate). The control gets the
// item's font and text and the keyboard focus; editing ends on Enter
// (accept), Escape (cancel), the focus leaving, a mouse button anywhere else
// on the thread, the item being disabled, or EndEditBox. On accept the text
// goes into the item's CIITextBox.
//
// The life of one edit:
//   ShowEditBox ........ the control is made at the item's scaled rectangle,
//                        OnEditBoxShowEditBox(true)
//   the end is asked ... the control's hooks never end anything themselves:
//                        they post the edit-box end message (GetMsgID_EndEditBox,
//                        nParam1 1 = accept, nParam2 = the edit's tag), so the
//                        control is never deleted under its own procedure or
//                        hook. Delivered from the queue, a message of the
//                        current edit asks OnEditBoxEndRequest, which may
//                        refuse (bAccept false) or change the text; a message
//                        of an earlier edit is dropped.
//   ending ............. OnEditBoxShowEditBox(false), the control deleted,
//                        the text stored on accept, the focus handed back to
//                        the host window when the control had it,
//                        OnEditBoxEndEditBox(accepted).
// Every accept goes through OnEditBoxEndRequest (keys, clicks, the focus
// leaving, the combo box closing, EndEditBox(true)); only a disable and
// EndEditBox(false) cancel without asking. With AcceptOnlyNumber a text that
// is not all digits (pasted, or made so by the request) is not stored: Enter
// is refused and editing goes on, any other accept becomes a cancel.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRLocalMessageHook.h"
#include "platform/CRWindowMessageHook.h"

#include <afxwin.h>

#include <memory>

class CIIEditBox : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIEditBox)
public:
    // Why an end was asked for: Enter is refused outright when the text is
    // not a number; the other causes end anyway.
    enum enumENDCAUSE : int { ENDCAUSE_OTHER = 0, ENDCAUSE_KEY = 1 };

    // The native control while editing: its window's hook (first base) and
    // the thread's GetMessage hook (second base).
    class CControl : public CRWindowMessageHook, public CRLocalMessageHook {
    public:
        // Hooks the host window: the control's WM_COMMAND notifications.
        class CHookParent : public CRWindowMessageHook {
        public:
            explicit CHookParent(CControl* owner) : m_owner(owner) {}
            bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;

        private:
            CControl* m_owner;
        };

        CControl(CIIEditBox* module, const CString& initialText, int tag);
        ~CControl() override;

        void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
        void OnGetMsgProc(int code, UINT removed, MSG& msg, bool& callNext) override;
        virtual CString GetText() const;
        virtual void SetLimitText(UINT) {}
        virtual void SetAcceptOnlyNumber(bool) {}
        // Makes the native window over `rect` (host window pixels); false when it could not.
        virtual bool Create(HWND host, const CRect& rect) = 0;

        HWND GetControlWindow() const { return GetHookWindow(); }
        const CString& GetInitialText() const { return m_initialText; }
        int GetTag() const { return m_tag; }
        bool IsEnding() const { return m_ending; }
        void SetEnding() { m_ending = true; }
        // The posted end has arrived: the next ask posts again.
        void EndDelivered() { m_endPending = false; }

    protected:
        // Takes the new window: hook, font, text, and hands it to the item's
        // CIIWindow (the focus comes last, from Create).
        void Attach(HWND hwnd);
        void ReleaseFromItemWindow(HWND hwnd);
        // The windows that belong to the control: a press on any other ends editing.
        virtual bool IsControlWindow(HWND hwnd) const { return hwnd == GetControlWindow(); }
        // The edit-box end message for this edit, to the item.
        void PostEnd(bool accept, enumENDCAUSE cause);
        // What every edit window of a control does after its procedure:
        // dialogs leave Enter and Escape to it, and those keys ask to end.
        void AfterEditProcessed(UINT message, WPARAM wParam, LRESULT& result);

        CIIEditBox* m_module;

    private:
        CString m_initialText;
        int m_tag;
        bool m_ending = false;
        bool m_endPending = false;
        CHookParent m_parentHook;
        bool m_attached = false;
        CFont m_font;
    };

    class CIIEditBoxEdit : public CControl {
    public:
        using CControl::CControl;
        bool Create(HWND host, const CRect& rect) override;
        void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
        void SetLimitText(UINT limit) override;
        void SetAcceptOnlyNumber(bool only) override;
    };

    class CIIEditBoxComboBox : public CControl {
    public:
        // Hooks the combo box's edit child.
        class CHookEdit : public CRWindowMessageHook {
        public:
            explicit CHookEdit(CIIEditBoxComboBox* owner) : m_owner(owner) {}
            void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result) override;

        private:
            CIIEditBoxComboBox* m_owner;
        };

        CIIEditBoxComboBox(CIIEditBox* module, const CString& initialText, int tag,
                           const CStringArray& candidates);
        bool Create(HWND host, const CRect& rect) override;

    protected:
        bool IsControlWindow(HWND hwnd) const override;

    private:
        CStringArray m_candidates;
        CHookEdit m_editHook;
    };

    // Also puts a CIITextBox (the text) and a CIIButton (the click) on the item.
    explicit CIIEditBox(CItem* item);
    ~CIIEditBox() override;

    // The id of the edit-box end message.
    static int GetMsgID_EndEditBox();

    void ShowEditBox();
    // true: accept the control's text (asking OnEditBoxEndRequest first);
    // false: cancel. Nothing without a control or while ending.
    void EndEditBox(bool accept);
    bool IsShowEditBox() const;
    CWnd* GetControl() const;

    void SetLimitText(UINT limit);
    UINT GetLimitText() const { return m_limitText; }
    void SetAcceptOnlyNumber(bool only);
    bool AcceptOnlyNumber() const { return m_acceptOnlyNumber; }
    void EnableClick(bool enable) { m_clickEnabled = enable; }
    void EnableLButtonDblClk(bool enable) { m_dblClkEnabled = enable; }
    void EnableMouseIn(bool enable) { m_mouseInEnabled = enable; }

    void OnDestroy() override;
    void OnChangeEnabledInherit() override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseIn(CPoint point, CItem* captured) override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    void OnClick(UINT nFlags, CPoint point) override;

private:
    bool IsClickEnabled() const { return m_clickEnabled; }
    bool IsLButtonDblClkEnabled() const { return m_dblClkEnabled; }
    bool IsMouseInEnabled() const { return m_mouseInEnabled; }

    // Asks OnEditBoxEndRequest, then ends as it answers.
    void RequestEnd(bool accept, enumENDCAUSE cause);
    void EndEditBox_core(bool accept, const CString& text);
    bool IsAcceptable(const CString& text) const;
    // True while this module and its item both still live.
    class CWatch;

    CControl* m_control = nullptr;
    UINT m_limitText = 0;
    bool m_acceptOnlyNumber = false;
    bool m_clickEnabled = true;
    bool m_dblClkEnabled = false;
    bool m_mouseInEnabled = false;
    int m_nextTag = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
