// The message record that items hand to each other (OnNotifyMessage), either
// directly or through their host window's queue.
#pragma once

#include <afxwin.h>

class CItemsMsg {
public:
    CItemsMsg() = default;
    CItemsMsg(const CItemsMsg&) = default;
    CItemsMsg& operator=(const CItemsMsg&) = default;
    virtual ~CItemsMsg() = default;

    // Takes its argument by value, as callers hand over temporaries.
    void Copy(CItemsMsg msg) { *this = msg; }

    int nMsgID = -1;  // -1: no message
    int nParam1 = 0;
    int nParam2 = 0;
    CString strParam1;
    CString strParam2;
    UINT_PTR pParam1 = 0;
    UINT_PTR pParam2 = 0;
};
