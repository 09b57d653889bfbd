/*
 * Routes command messages through message maps and updates the menu items and controls that stand
 * for commands. CCmdUI::DoUpdate sends an update notification to a target's OnCmdMsg, which
 * searches the maps from the object's own class towards its bases and passes the CCmdUI to the
 * handler found. The handler calls back into Enable, SetCheck or SetText, and DoUpdate then
 * settles the enabled state if nobody did.
 */
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryEnd, 0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {

// Both ends of the id range belong to the entry; an entry for one command has nID equal to
// nLastID.
bool MatchesCommand(const AFX_MSGMAP_ENTRY& entry, UINT nMsg, UINT nCode, UINT nID) {
    return entry.nKind == AfxEntryCommand && entry.nMessage == nMsg && entry.nCode == nCode &&
           nID >= entry.nID && nID <= entry.nLastID;
}

}  // namespace

// A control notification may carry its message in the high word of nCode
// (MFC's convention); CN_UPDATE_COMMAND_UI is taken whole.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT code = static_cast<UINT>(nCode);
    UINT nMsg = 0;
    // For example, 0x004E0005 splits into message 0x004E and code 5. With a zero high word, or for
    // an update, the entry is looked up under WM_COMMAND.
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    if (nMsg == 0) nMsg = WM_COMMAND;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nKind != AfxEntryEnd; ++entry) {
            if (!MatchesCommand(*entry, nMsg, code, nID)) continue;
            // With pHandlerInfo the call is only a query: it reports that a handler exists and
            // doesn't run it.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pmf = nullptr;
                return TRUE;
            }
            LRESULT ignored = 0;
            const LPARAM extra = reinterpret_cast<LPARAM>(pExtra);
            if (code != CN_UPDATE_COMMAND_UI) return entry->pfnThunk(this, nID, extra, &ignored);
            // An update handler may pass the command on with ContinueRouting.
            CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
            pCmdUI->m_bContinueRouting = FALSE;
            entry->pfnThunk(this, nID, extra, &ignored);
            const BOOL handled = !pCmdUI->m_bContinueRouting;
            pCmdUI->m_bContinueRouting = FALSE;
            // A handler that asks to continue ends the search here with FALSE; base class maps
            // aren't tried. The flag is cleared so that the next target starts afresh.
            return handled;
        }
    }
    return FALSE;
}

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (m_pSubMenu) return;  // a popup item has no command of its own
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (!m_pMenu || m_pSubMenu) return;
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL bOn) {
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        // ModifyMenu replaces the item's flags as well as its text, so these are read first and
        // passed back.
        const UINT kept = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK;
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & kept;
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and invalid ids
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // No handler chose a state, so enable the item exactly when the target has a handler for the
    // command itself.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
