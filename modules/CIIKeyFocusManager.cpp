// CIIKeyFocusManager: the keys of the key mode, mapped to cursor moves.
#include "modules/CIIKeyFocusManager.h"

CIIKeyFocusManager::CIIKeyFocusManager(CItem* item) : CIIGroupManager(item) {
    SetGroupKeyDownOperation(&m_keyDownOperation);
}

int CIIKeyFocusManager::CKeyDownOperation::CalcNextCursor(UINT nChar, bool, bool shift) {
    const CIIGroupManager* manager = GetGroupManager();
    // -1 is also the result for a key whose mode bit is off. With key mode 3 (Tab and up/down),
    // VK_DOWN gives Next(1, false), while VK_LEFT matches no line and falls through to -1.
    if (!manager || manager->GetElementCount() == 0) return -1;
    // The second argument asks for wrapping, which is why only Tab passes true.
    if ((m_keyMode & KEYMODE_TAB) && nChar == VK_TAB) return shift ? Back(1, true) : Next(1, true);
    if ((m_keyMode & KEYMODE_UPDOWN) && nChar == VK_UP) return Back(1, false);
    if ((m_keyMode & KEYMODE_UPDOWN) && nChar == VK_DOWN) return Next(1, false);
    if ((m_keyMode & KEYMODE_LEFTRIGHT) && nChar == VK_LEFT) return Back(1, false);
    if ((m_keyMode & KEYMODE_LEFTRIGHT) && nChar == VK_RIGHT) return Next(1, false);
    if ((m_keyMode & KEYMODE_HOMEEND) && nChar == VK_HOME) return Home();
    if ((m_keyMode & KEYMODE_HOMEEND) && nChar == VK_END) return End();
    return -1;
}
