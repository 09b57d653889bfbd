// The queued messages of one item (CItem::GetItemsMsgQueAll).
#pragma once

#include "messaging/CItemsMsgQue.h"

#include <afxtempl.h>

class CItemsMsgQueArray : public CArray<CItemsMsgQue, CItemsMsgQue> {
public:
    CItemsMsgQueArray() = default;
    virtual ~CItemsMsgQueArray() = default;
};
