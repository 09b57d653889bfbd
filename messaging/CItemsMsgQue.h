// One queued item message as reported to callers: its queue id and a copy
// of the message.
#pragma once

#include "messaging/CItemsMsg.h"

class CItemsMsgQue {
public:
    CItemsMsgQue() = default;
    CItemsMsgQue(int queueId, const CItemsMsg& msg) : m_queueId(queueId), m_msg(msg) {}
    CItemsMsgQue(const CItemsMsgQue&) = default;
    CItemsMsgQue& operator=(const CItemsMsgQue&) = default;

    int GetQueID() const { return m_queueId; }
    const CItemsMsg& GetMessageW() const { return m_msg; }

private:
    int m_queueId = -1;  // not set by the default constructor
    CItemsMsg m_msg;
};
