// CIIMoveScript: a script of moves. Move() replaces the item's move script
// with the steps and runs it, or, with animation switched off for the item,
// puts the item on the last step's rectangle at once. A step travels as the
// text "left,top,right,bottom,ease" (the ease with six decimals) with the
// move's time in nParam2.
#pragma once

#include "animation/CIIScriptItemsMsg.h"

#include <afxtempl.h>

class CIIMoveScript : public CIIScriptItemsMsg {
    ITEMS_HOOK_MODULE_STATICS(CIIMoveScript)
public:
    static const int MSGID_MOVESCRIPT;

    class CMove {
    public:
        CMove() = default;
        CMove(int delay, const CRect& rect, int time, float ease)
            : nDelay(delay), rc(rect), nTime(time), fEase(ease) {}

        int nDelay = 0;  // ms after the previous step
        CRect rc{0, 0, 0, 0};
        int nTime = 0;   // of the move
        float fEase = 1.0f;
    };
    using CMoves = CArray<CMove, CMove>;

    explicit CIIMoveScript(CItem* item) : CIIScriptItemsMsg(item) {}

    static void Move(CItem* item, const CMove& step);
    static void Move(CItem* item, const CMoves& steps);

    // The step text, and its reading (false unless four integers and an
    // ease above 0).
    static CString FormatStep(const CRect& rect, double ease);
    static bool ParseStep(const CString& text, CRect& rect, double& ease);

    // Where the item ends up: the last move step's rectangle.
    bool GetRectResult(CRect& rect) const override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
};
