// CItem diagnostics: the names items go by in the trace, and the dump of an
// item subtree (class names, rectangles, flags, modules) for tests and for
// a debugger: `call ItemsDumpTree(item)` prints it to stderr.
#include "core/CItem.h"

#include "core/CItemsTypeName.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Gives the two corners, not a width and height: left 10, top 20, right 110, bottom 50 becomes
// "(10,20)-(110,50)". Four 32-bit values of up to 11 characters plus the punctuation stay well
// inside the buffer.
std::string RectText(const CRect& rect) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%ld,%ld)-(%ld,%ld)", static_cast<long>(rect.left),
                  static_cast<long>(rect.top), static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    return text;
}

// The leading space lets GetTreeDumpLine append the result as it is. The inherit mode yields an
// empty string, so a line without a mouse flag means the item follows its parent.
const char* AcceptMouseText(CItem::enumACCEPTMOUSE mode) {
    switch (mode) {
        case CItem::ACCEPTMOUSE_REJECT:
            return " reject-mouse";
        case CItem::ACCEPTMOUSE_ACCEPT:
            return " accept-mouse";
        case CItem::ACCEPTMOUSE_THROUGH:
            return " mouse-through";
        case CItem::ACCEPTMOUSE_INHERIT:
            break;
    }
    return "";
}

const char* ZOrderText(CItem::enumZORDERLEVEL level) {
    switch (level) {
        case CItem::ZORDERLEVEL_POPUP:
            return " popup";
        case CItem::ZORDERLEVEL_TOP:
            return " top";
        case CItem::ZORDERLEVEL_BOTTOM:
            return " bottom";
        case CItem::ZORDERLEVEL_NORMAL:
            break;
    }
    return "";
}

}  // namespace

// Accepts null, so trace calls need no check of their own. The quoted name is left out when empty:
// an item prints as Type "name" #12 or just Type #12.
std::string ItemsTraceName(const CItem* item) {
    if (!item) return "no item";
    std::string name = CRTrace::Text(item->GetTypeidNameBody());
    if (!item->GetName().IsEmpty()) name += " \"" + CRTrace::Text(item->GetName()) + "\"";
    return name + " #" + std::to_string(item->GetSerial());
}

std::string ItemsRectText(const CRect& rect) {
    return RectText(rect);
}

std::string CItem::GetTreeDump() const {
    std::string dump;
    // Depth first, the lowest child first, without recursion: a tree may be
    // deeper than the stack.
    std::vector<std::pair<const CItem*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the element before item
        // and depth are used.
        const auto [item, depth] = pending.back();
        pending.pop_back();
        dump += std::string(static_cast<size_t>(depth) * 2, ' ') + item->GetTreeDumpLine() + "\n";
        // Pushing from the last child down leaves child 0 on top of the stack, so its whole
        // subtree prints before child 1. The signed index makes an empty child array start at -1
        // and skip the loop.
        for (INT_PTR i = item->GetChildItems().GetSize() - 1; i >= 0; --i)
            pending.emplace_back(item->GetChildItems().GetAt(i), depth + 1);
    }
    return dump;
}

std::string CItem::GetTreeDumpLine() const {
    std::string line = ItemsTraceName(this) + " " + RectText(m_rect);
    if (!IsCreated()) line += " not-created";
    if (!IsVisible()) line += " hidden";
    // Reported only for a created, visible item; otherwise the flags above already explain why it
    // isn't drawn.
    if (IsCreated() && IsVisible() && !IsDrawn()) line += " not-drawn";
    if (!IsEnabled()) line += " disabled";
    // The item's own flag is on but the inherited state is off, so some ancestor is the one to
    // look at.
    if (IsEnabled() && !IsEnabledInherit()) line += " disabled-by-parent";
    if (IsFocusRight()) line += " focus-right";
    line += AcceptMouseText(GetAcceptMouse());
    line += ZOrderText(GetZOrderLevel());
    if (IsAlwaysTransparent()) line += " transparent";
    if (IsDropTarget()) line += " drop-target";
    std::string modules;
    // Dereferencing inside typeid names the module's actual class rather than the base. Hook
    // modules come first, attach modules follow in the same comma-separated list.
    for (const CItemHookModule* module : m_hookModules)
        modules += (modules.empty() ? "" : ", ") +
                   CRTrace::Text(CItemsTypeName::BodyOf(CItemsTypeName::Of(typeid(*module))));
    for (const CItemsAttachModule* module : GetAttachModules())
        modules += (modules.empty() ? "" : ", ") +
                   CRTrace::Text(CItemsTypeName::BodyOf(CItemsTypeName::Of(typeid(*module))));
    if (!modules.empty()) line += " [" + modules + "]";
    return line;
}

void CItem::TraceDraw(const CRect& itemRect, const CRect& clip, bool ownSurface) const {
    CRTrace::Write(CRTrace::CATEGORY_PAINT, "  draws %s at %s, clipped to %s%s", ItemsTraceName(this).c_str(),
                   RectText(itemRect).c_str(), RectText(clip).c_str(), ownSurface ? "" : " (children only)");
}

// Null prints nothing. The flush makes the text appear before the call returns, which matters when
// a debugger has the process stopped.
void ItemsDumpTree(const CItem* item) {
    if (!item) return;
    std::fputs(item->GetTreeDump().c_str(), stderr);
    std::fflush(stderr);
}
