// The attach module that exists exactly while an item is a drop target: the
// state of the drag hovering over it.
#pragma once

#include "core/CItemsAttachModule.h"
#include "platform/CRPassCounter.h"

#include <afxwin.h>

#include <climits>

class CIIDropTarget : public CItemsAttachModule {
public:
    explicit CIIDropTarget(CItem* item) : CItemsAttachModule(item) { m_counter.Restart(); }

    DWORD m_periodicInterval = 200;  // milliseconds between periodic events while a drag rests
    CRPassCounter m_counter;         // restarted at every periodic event
    CPoint m_lastDragPoint{INT_MIN, INT_MIN};
};
