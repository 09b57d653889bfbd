/*
 * Packs rectangle moves into item messages and plays them through the inherited script module. A
 * due message returns through OnNotifyMessage, which parses the rectangle and ease and starts the
 * move on the item. The queued entries also tell where the item will end up, which Move uses
 * directly when animation is off.
 */
#include "animation/CIIMoveScript.h"

#include "core/CItem.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRString.h"

const int CIIMoveScript::MSGID_MOVESCRIPT = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

void CIIMoveScript::Move(CItem* item, const CMove& step) {
    CMoves steps;
    steps.Add(step);
    Move(item, steps);
}

void CIIMoveScript::Move(CItem* item, const CMoves& steps) {
    CIIMoveScript* script = CreateModule(item);
    if (!script) return;
    std::vector<CItemsMsg> messages;
    for (INT_PTR i = 0; i < steps.GetSize(); ++i) {
        CItemsMsg& msg = messages.emplace_back();
        msg.nMsgID = MSGID_MOVESCRIPT;
        msg.nParam1 = steps[i].nDelay;
        // The move's length goes beside the text, because Play already takes nParam1 as the delay.
        msg.nParam2 = steps[i].nTime;
        msg.strParam1 = FormatStep(steps[i].rc, double(steps[i].fEase));
    }
    if (script->Play(messages)) return;
    // Animation is off: the item goes to the last step at once; the module stays.
    CRect rect;
    // Read before Clear empties the list; without a readable step the item stays where it is.
    const bool decided = script->GetRectResult(rect);
    script->Clear();
    if (decided) item->SetRect(rect);
}

CString CIIMoveScript::FormatStep(const CRect& rect, double ease) {
    // Edges 10, 20, 110, 70 with ease 1 become "10,20,110,70,1.000000".
    const int fields[] = {rect.left, rect.top, rect.right, rect.bottom};
    return CRString::FormatNumberFields(fields, 4, &ease);
}

bool CIIMoveScript::ParseStep(const CString& text, CRect& rect, double& ease) {
    int fields[4];
    if (CRString::ParseNumberFields(text, fields, 4, &ease) != CRString::PARSE_OK) return false;
    rect.SetRect(fields[0], fields[1], fields[2], fields[3]);
    return true;
}

bool CIIMoveScript::GetRectResult(CRect& rect) const {
    CRect found;
    double ease = 1.0;
    // Entries that are foreign or do not parse are passed over, so an earlier valid step can
    // decide.
    const CMsg* last = FindLast([&](const CMsg& entry) {
        const CItemsMsg& msg = entry.GetMessageW();
        return msg.nMsgID == MSGID_MOVESCRIPT && ParseStep(msg.strParam1, found, ease);
    });
    if (!last) return false;
    rect = found;
    return true;
}

void CIIMoveScript::OnNotifyMessage(const CItemsMsg& msg) {
    CRect rect;
    double ease = 1.0;
    if (msg.nMsgID != MSGID_MOVESCRIPT || !ParseStep(msg.strParam1, rect, ease)) {
        CIIScriptItemsMsg::OnNotifyMessage(msg);
        return;
    }
    GetItem()->Move(msg.nParam2, rect, ease);
}
