// The drop source that CItem::DoDragDrop hands to OnDragDrop. A modal drag
// loop does not see what its application is told, so the source watches the
// top-level owner of the item's host window: WM_CANCELMODE there (a dialog
// or a system menu taking over) cancels the drag, as it ends any other mode.
#pragma once

#include "core/CItem.h"
#include "platform/CRWindowMessageHook.h"

#include <afxole.h>

class CItem::CDefaultOleDropSource : public COleDropSource, public CRWindowMessageHook {
public:
    explicit CDefaultOleDropSource(CItem* item);
    ~CDefaultOleDropSource() override;

    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    // Never consumes the message.
    bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsCancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};
