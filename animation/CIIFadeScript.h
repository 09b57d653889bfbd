// CIIFadeScript: a script of fade-ins and fade-outs. Fade() replaces the
// item's fade script with the steps and runs it, or, with animation switched
// off for the item, shows the end state at once (the last step decides).
// A step travels as the text "kind,time" (kind 0 in, 1 out).
//
//   CArray<CIIFadeScript::CFade, CIIFadeScript::CFade> steps;
//   steps.Add(CIIFadeScript::CFade(0, 1, 200));      // fade out now over 200 ms
//   steps.Add(CIIFadeScript::CFade(1000, 0, 200));   // back in a second later
//   CIIFadeScript::Fade(item, steps);
#pragma once

#include "animation/CIIScriptItemsMsg.h"

#include <afxtempl.h>

class CIIFadeScript : public CIIScriptItemsMsg {
    ITEMS_HOOK_MODULE_STATICS(CIIFadeScript)
public:
    static const int MSGID_FADESCRIPT;
    enum { FADE_IN = 0, FADE_OUT = 1 };

    class CFade {
    public:
        CFade() = default;
        CFade(int delay, int kind, int time) : nDelay(delay), nKind(kind), nTime(time) {}

        int nDelay = 0;  // ms after the previous step
        int nKind = FADE_IN;
        int nTime = 0;   // of the fade
    };
    using CFades = CArray<CFade, CFade>;

    explicit CIIFadeScript(CItem* item) : CIIScriptItemsMsg(item) {}

    static void Fade(CItem* item, const CFade& step);
    static void Fade(CItem* item, const CFades& steps);

    // The step text, and its reading (false for a text that is not two
    // integers).
    static CString FormatStep(int kind, int time);
    static bool ParseStep(const CString& text, int& kind, int& time);

    // Visible or hidden once the script has run: the last fade step decides.
    bool GetVisibleResult(bool& visible) const override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
};
