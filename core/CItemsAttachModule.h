// Base of the attach modules: small helpers an item keeps by class name (font,
// colours, size limits, timers, animations). They receive no events; their
// users look them up and call them directly. The item owns them.
#pragma once

class CItem;

class CItemsAttachModule {
    friend class CItem;  // deletes its modules

public:
    CItemsAttachModule(const CItemsAttachModule&) = delete;
    CItemsAttachModule& operator=(const CItemsAttachModule&) = delete;

    CItem* GetItem() const { return m_item; }

protected:
    explicit CItemsAttachModule(CItem* item);
    virtual ~CItemsAttachModule();

private:
    CItem* const m_item;
};
