#include "modules/CIISyncRectDangle.h"

#include "core/CItem.h"

CIISyncRectDangle::CUpdateSuspend::CUpdateSuspend(CIISyncRectDangle* module) : m_module(module) {
    if (!m_module->m_pendingUpdate) m_module->m_pendingUpdate = this;
}

CIISyncRectDangle::CUpdateSuspend::~CUpdateSuspend() {
    if (m_module->m_pendingUpdate != this) return;
    m_module->m_pendingUpdate = nullptr;
    m_module->UpdateRect();
}

// ---- host --------------------------------------------------------------------------

CIISyncRectDangle::CIIHost::CIIHost(CItem* item) : CItemHookModule(item) {
    for (CItem* at = item; at; at = at->GetParentItem()) at->SetNotifyOnChangeParentRect(true);
}

CIISyncRectDangle::CIIHost::~CIIHost() {
    *m_alive = false;
    while (m_followers.GetSize() > 0) {
        CIISyncRectDangle* follower = m_followers[m_followers.GetSize() - 1];
        m_followers.RemoveAt(m_followers.GetSize() - 1);
        follower->m_host = nullptr;
    }
}

void CIISyncRectDangle::CIIHost::RemoveFollower(CIISyncRectDangle* follower) {
    for (INT_PTR i = m_followers.GetSize(); i-- > 0;) {
        if (m_followers[i] != follower) continue;
        m_followers.RemoveAt(i);
        return;
    }
}

void CIISyncRectDangle::CIIHost::UpdateFollowers() {
    // A copy: a follower's move may detach followers (or delete this host's item).
    CTypedPtrArray<CPtrArray, CIISyncRectDangle*> followers;
    followers.Copy(m_followers);
    for (INT_PTR i = followers.GetSize(); i-- > 0;) {
        CIISyncRectDangle* follower = followers[i];
        bool stillFollows = false;
        for (INT_PTR j = 0; j < m_followers.GetSize() && !stillFollows; ++j) stillFollows = m_followers[j] == follower;
        if (!stillFollows) continue;
        const std::shared_ptr<bool> alive = m_alive;
        follower->UpdateRect();
        if (!*alive) return;
    }
}

void CIISyncRectDangle::CIIHost::OnChangedRect() {
    UpdateFollowers();
}

void CIISyncRectDangle::CIIHost::OnChangedParentRect(bool) {
    UpdateFollowers();
}

// ---- follower ----------------------------------------------------------------------

CIISyncRectDangle::~CIISyncRectDangle() {
    Detach();
}

void CIISyncRectDangle::Detach() {
    if (!m_host) return;
    if (CIIHost* host = CIIHost::GetModule(m_host)) host->RemoveFollower(this);
    m_host = nullptr;
}

void CIISyncRectDangle::SetSyncHostItem(CItem* host, bool update) {
    if (host == m_host) return;
    Detach();
    if (!host) return;
    // Following an ancestor or a descendant would move the host again.
    if (host->IsChildCItem(GetItem(), true) || GetItem()->IsChildCItem(host, false)) return;
    m_host = host;
    CIIHost::CreateModule(host)->AddFollower(this);
    if (update) UpdateRect();
}

bool CIISyncRectDangle::GetUpdateRect(CRect& rect, const CItem* host) const {
    const CItem* parent = GetItem()->GetParentItem();
    if (!host || !parent) return false;
    rect = host->GetRectBaseScale();
    rect.OffsetRect(-parent->GetPositionBaseScale());
    return true;
}

// An update scope opened and closed at once.
void CIISyncRectDangle::UpdateRect() {
    if (m_pendingUpdate) return;
    CRect rect;
    if (GetUpdateRect(rect)) GetItem()->SetRect(rect);
}
