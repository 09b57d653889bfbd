/*
 * Packs fade steps into item messages as text and plays them through the inherited script module.
 * When a message falls due it arrives at OnNotifyMessage, which parses the text and starts the
 * fade on the item. GetVisibleResult searches the same queued messages for the end state, also
 * when animation is off.
 */
#include "animation/CIIFadeScript.h"

#include "core/CItem.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRString.h"

const int CIIFadeScript::MSGID_FADESCRIPT = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

void CIIFadeScript::Fade(CItem* item, const CFade& step) {
    CFades steps;
    steps.Add(step);
    Fade(item, steps);
}

void CIIFadeScript::Fade(CItem* item, const CFades& steps) {
    CIIFadeScript* script = CreateModule(item);
    if (!script) return;
    std::vector<CItemsMsg> messages;
    for (INT_PTR i = 0; i < steps.GetSize(); ++i) {
        CItemsMsg& msg = messages.emplace_back();
        msg.nMsgID = MSGID_FADESCRIPT;
        // Play reads nParam1 as the entry's delay, so the fade's own length travels in the text.
        msg.nParam1 = steps[i].nDelay;
        msg.strParam1 = FormatStep(steps[i].nKind, steps[i].nTime);
    }
    if (script->Play(messages)) return;
    // Animation is off: the last step decides at once; the module stays.
    bool visible = false;
    // Has to precede Clear, since the answer is read from the entries Play left in the list.
    const bool decided = script->GetVisibleResult(visible);
    script->Clear();
    if (!decided) return;
    if (visible)
        item->FadeIn(0);
    else
        item->FadeOut(0, true);
}

CString CIIFadeScript::FormatStep(int kind, int time) {
    const int fields[] = {kind, time};
    return CRString::FormatNumberFields(fields, 2, nullptr);
}

bool CIIFadeScript::ParseStep(const CString& text, int& kind, int& time) {
    int fields[2];
    if (CRString::ParseNumberFields(text, fields, 2, nullptr) != CRString::PARSE_OK) return false;
    kind = fields[0];
    time = fields[1];
    return true;
}

bool CIIFadeScript::GetVisibleResult(bool& visible) const {
    int kind = 0, time = 0;
    // The search runs backwards and stops at the first match, so kind still holds that entry's
    // value afterwards.
    const CMsg* last = FindLast([&](const CMsg& entry) {
        const CItemsMsg& msg = entry.GetMessageW();
        return msg.nMsgID == MSGID_FADESCRIPT && ParseStep(msg.strParam1, kind, time) &&
               (kind == FADE_IN || kind == FADE_OUT);
    });
    if (!last) return false;
    visible = kind == FADE_IN;
    return true;
}

void CIIFadeScript::OnNotifyMessage(const CItemsMsg& msg) {
    int kind = 0, time = 0;
    if (msg.nMsgID != MSGID_FADESCRIPT || !ParseStep(msg.strParam1, kind, time)) {
        CIIScriptItemsMsg::OnNotifyMessage(msg);
        return;
    }
    CItem* const item = GetItem();
    // A visible item that is not fading out is left alone, so no needless fade-in starts.
    if (kind == FADE_IN && (!item->IsVisible() || item->IsFadingOut()))
        item->FadeIn(time);
    else if (kind == FADE_OUT)
        item->FadeOut(time, false);
}
