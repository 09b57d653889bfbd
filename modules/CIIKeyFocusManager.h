// CIIKeyFocusManager: a selection group whose cursor is the keyboard focus.
// The manager's key handling moves the cursor with Tab, the arrows or
// Home/End, as its key mode says; each element's CIIKeyFocusElement then
// gives the new cursor element's item the focus, and takes the cursor along
// when the focus arrives some other way.
#pragma once

#include "modules/CIIGroupManager.h"

class CIIKeyFocusManager : public CIIGroupManager {
    ITEMS_HOOK_MODULE_STATICS(CIIKeyFocusManager)
public:
    // Bits of the key mode: which keys move the cursor.
    enum : int {
        KEYMODE_TAB = 1,        // Tab forward, Shift+Tab backward, always wrapping around
        KEYMODE_UPDOWN = 2,     // Up backward, Down forward
        KEYMODE_LEFTRIGHT = 4,  // Left backward, Right forward
        KEYMODE_HOMEEND = 8,    // Home to the first usable element, End to the last
    };

    class CKeyDownOperation : public CIIGroupKeyDownOperation {
    public:
        void SetKeyMode(int keyMode) { m_keyMode = keyMode; }
        int GetKeyMode() const { return m_keyMode; }

        // Tab wraps and the other keys stop at the ends, whatever the
        // manager's round select says; the setting itself is left alone.
        int CalcNextCursor(UINT nChar, bool ctrl, bool shift) override;

    private:
        int m_keyMode = KEYMODE_TAB;
    };

    explicit CIIKeyFocusManager(CItem* item);

    void SetKeyMode(int keyMode) { m_keyDownOperation.SetKeyMode(keyMode); }
    int GetKeyMode() const { return m_keyDownOperation.GetKeyMode(); }
    // Kept for applications; the library does not act on it.
    void SetParentControl(bool parentControl) { m_parentControl = parentControl; }
    bool IsParentControl() const { return m_parentControl; }

private:
    bool m_parentControl = false;
    CKeyDownOperation m_keyDownOperation;
};
