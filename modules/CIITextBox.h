// CIITextBox: the hook module that gives an item one text, draws it with the
// item's font settings when default drawing is on, and tells the item when
// the text changed (OnTextBoxChangeText).
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"

class CIITextBox : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIITextBox)
public:
    // Made on the stack around a change of the text. Only the outermost one
    // acts: when it ends it clears the mark and, if the text differs from
    // the one it saw first, repaints the item and notifies it once.
    class CAfterNotify {
    public:
        explicit CAfterNotify(CIITextBox* owner);
        CAfterNotify(const CAfterNotify&) = delete;
        CAfterNotify& operator=(const CAfterNotify&) = delete;
        virtual ~CAfterNotify();

    private:
        CIITextBox* m_owner;
        CString m_oldText;
    };

    explicit CIITextBox(CItem* item) : CItemHookModule(item) {}

    const CString& GetText() const { return m_text; }
    // Compared case-sensitively: the same text again changes nothing.
    void SetText(const CString& text);

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnChangedFont() override;

private:
    CString m_text;
    CAfterNotify* m_pendingNotifier = nullptr;
};
