// CIITabOrder: the module's own state, the tab-stop tree and the shared key
// receiver. See CIITabOrder.h for the call flow of a key.
#include "modules/CIITabOrder.h"

#include "core/CItemsPerThread.h"
#include "platform/CRDib.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using CReceiverMap = std::unordered_map<CItemsWnd*, boost::weak_ptr<CIITabOrder::CReceive>>;

// Each thread's windows and the receivers their modules share. Only weak
// references: a receiver dies with the last module of its window, and an
// expired entry is replaced when the next module of that window attaches.
// Never destroyed, as the other per-thread tables.
CItemsPerThread<CReceiverMap>& ReceiverRegistry() {
    static auto* registry = new CItemsPerThread<CReceiverMap>();
    return *registry;
}

}  // namespace

// ---- the module ----------------------------------------------------------------------

CIITabOrder::CIITabOrder(CItem* item) : CItemHookModule(item) {
    Attach();
}

CIITabOrder::~CIITabOrder() {
    for (CTabOrderProcessing* guard = m_processing; guard; guard = guard->m_outer) guard->m_module = nullptr;
    Detach();
}

void CIITabOrder::SetTabOrder(long order) {
    m_tabOrder = order;
    GiveFocusRightIfStop();
}

void CIITabOrder::SetTabStopEnable(bool enable) {
    m_tabStopEnable = enable;
    GiveFocusRightIfStop();
}

void CIITabOrder::GiveFocusRightIfStop() {
    if (IsTabStopEnabled()) GetItem()->SetFocusRight(true);
}

void CIITabOrder::NextFocusControl(bool forward) {
    // The navigation may delete this module and with it its share.
    const boost::shared_ptr<CReceive> receive = m_receive;
    if (receive) receive->MoveFocus(forward, true);
}

void CIITabOrder::DrawFocusRect(CRDib* dib, const CRect& rect) {
    CDC* dc = dib ? dib->GetpCDC() : nullptr;
    if (!dc) return;
    CRect inner = rect;
    inner.DeflateRect(3, 3);
    dc->DrawFocusRect(&inner);
}

void CIITabOrder::OnCreateEnd() {
    // A module made before its item had a window, or one that went through
    // OnDestroy, attaches now.
    if (!m_receive) Attach();
}

void CIITabOrder::OnDestroy() {
    Detach();
    m_tabOrder = -1;
}

void CIITabOrder::OnSetFocus() {
    GetItem()->UpdateItem(false);
}

void CIITabOrder::OnKillFocus() {
    GetItem()->UpdateItem(false);
}

bool CIITabOrder::RemoveTabOrderInfo(CTabOrderInfoNodeArray& nodes) {
    for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) {
        if (nodes[i].GetModule() == this) {
            nodes.RemoveAt(i);
            return true;
        }
        if (RemoveTabOrderInfo(nodes[i].GetChildren())) return true;
    }
    return false;
}

void CIITabOrder::Attach() {
    CItemsWnd* wnd = GetItemsWnd();
    if (!wnd || m_receive) return;
    m_receive = CReceive::Share(wnd);
    m_receive->AddNode(this);
}

void CIITabOrder::Detach() {
    if (!m_receive) return;
    RemoveTabOrderInfo(m_receive->GetNodes());
    m_receive.reset();
}

bool CIITabOrder::IsInView(const CItem* item) {
    const CItemsWnd* wnd = item->GetItemsWnd();
    return wnd && wnd->IsValidRect(item);
}

CIITabOrder* CIITabOrder::GetEnabledStop(const CItem* item) {
    CIITabOrder* stop = GetModule(item);
    return stop && stop->IsTabStopEnabled() ? stop : nullptr;
}

// ---- nodes and the processing guard ----------------------------------------------------

CIITabOrder::CTabOrderInfoNode::CTabOrderInfoNode(const CTabOrderInfoNode& other) : m_module(other.m_module) {
    m_children.Copy(other.m_children);
}

CIITabOrder::CTabOrderInfoNode& CIITabOrder::CTabOrderInfoNode::operator=(const CTabOrderInfoNode& other) {
    if (this == &other) return *this;
    // Through a copy: other may be one of this node's own descendants.
    CTabOrderInfoNodeArray children;
    children.Copy(other.m_children);
    m_module = other.m_module;
    m_children.Copy(children);
    return *this;
}

CIITabOrder::CTabOrderInfoNode* CIITabOrder::CTabOrderInfoNode::Find(CTabOrderInfoNodeArray& nodes,
                                                                     const CIITabOrder* module) {
    for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) {
        if (nodes[i].GetModule() == module) return &nodes[i];
        if (CTabOrderInfoNode* found = Find(nodes[i].GetChildren(), module)) return found;
    }
    return nullptr;
}

CIITabOrder::CTabOrderProcessing::CTabOrderProcessing(CIITabOrder* module)
    : m_module(module), m_outer(module->m_processing) {
    module->m_processing = this;
    module->m_tabProcessing = true;
}

CIITabOrder::CTabOrderProcessing::~CTabOrderProcessing() {
    if (!m_module) return;
    m_module->m_processing = m_outer;
    m_module->m_tabProcessing = false;
}

// ---- the receiver ------------------------------------------------------------------------

CIITabOrder::CReceive::CReceive(CItemsWnd* wnd) {
    Regist(wnd);
}

CIITabOrder::CReceive::~CReceive() {
    m_nodes.RemoveAll();
    Release();
}

boost::shared_ptr<CIITabOrder::CReceive> CIITabOrder::CReceive::Share(CItemsWnd* wnd) {
    return ReceiverRegistry().With([wnd](CReceiverMap& receivers) {
        if (boost::shared_ptr<CReceive> live = receivers[wnd].lock()) return live;
        // Windows come and go: entries of receivers that died are dropped
        // whenever a new receiver is made, so the map stays as small as the
        // number of windows with tab stops.
        std::erase_if(receivers, [](const auto& entry) { return entry.second.expired(); });
        boost::shared_ptr<CReceive> receive(new CReceive(wnd));
        receivers[wnd] = receive;
        return receive;
    });
}

void CIITabOrder::CReceive::AddNode(CIITabOrder* module) {
    const CItem* parent = module->GetItem()->GetParentItem();
    CIITabOrder* parentStop = GetEnabledStop(parent);
    CTabOrderInfoNode* parentNode = parentStop ? CTabOrderInfoNode::Find(m_nodes, parentStop) : nullptr;
    (parentNode ? parentNode->GetChildren() : m_nodes).Add(CTabOrderInfoNode(module));
}

void CIITabOrder::CReceive::OnAfterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags, bool bProcessed) {
    if (bProcessed) return;
    // The items' handlers may delete the last module of the window, and with
    // it this receiver, while it still runs.
    const boost::shared_ptr<CReceive> keepAlive = shared_from_this();
    if (!PreProcess(nChar, nRepCnt, nFlags)) return;
    switch (nChar) {
        case VK_TAB:
            MoveFocus(::GetKeyState(VK_SHIFT) >= 0, true);
            break;
        case VK_RETURN:
        case VK_SPACE:
            ClickFocusItem();
            break;
        case VK_LEFT:
        case VK_UP:
            MoveFocus(false, false);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveFocus(true, false);
            break;
        default:
            break;
    }
}

bool CIITabOrder::CReceive::PreProcess(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CItemsWnd* wnd = GetItemsWnd();
    if (!wnd) return false;
    // Each handler may change the tree: the items are taken first and each
    // is asked only while it is still the live item it was.
    std::vector<std::pair<CItem*, WORD>> items;
    for (INT_PTR i = m_nodes.GetSize() - 1; i >= 0; --i) {
        CItem* item = m_nodes[i].GetModule()->GetItem();
        items.emplace_back(item, item->GetSerial());
    }
    bool process = true;
    for (const auto& [item, serial] : items) {
        if (wnd->IsCreatedCItem(item, serial)) item->OnTabOrderPreProcess(process, nChar, nRepCnt, nFlags);
    }
    return process;
}

void CIITabOrder::CReceive::ClickFocusItem() {
    CItem* focus = GetItemsWnd() ? GetItemsWnd()->GetFocusItem() : nullptr;
    // As a mouse click requires: the item and its ancestors enabled, and drawn.
    if (!focus || !focus->IsEnabledInherit() || !focus->IsDrawn()) return;
    focus->OnClick(0, CPoint(0, 0));
}

void CIITabOrder::CReceive::MoveFocus(bool forward, bool tabRule) {
    CItem* focus = GetItemsWnd() ? GetItemsWnd()->GetFocusItem() : nullptr;
    if (!focus) {
        ChooseWithin(m_nodes, nullptr, forward);
        return;
    }
    CIITabOrder* parentStop = GetEnabledStop(focus->GetParentItem());
    CTabOrderInfoNode* parentNode = parentStop ? CTabOrderInfoNode::Find(m_nodes, parentStop) : nullptr;
    if (!parentNode) {
        ChooseWithin(m_nodes, focus, forward);
    } else if (!tabRule) {
        ChooseWithin(parentNode->GetChildren(), focus, forward);
    } else {
        ChooseWithin(m_nodes, parentStop->GetItem(), forward);
    }
}

bool CIITabOrder::CReceive::IsEligible(const CTabOrderInfoNode& node) {
    const CIITabOrder* module = node.GetModule();
    const CItem* item = module->GetItem();
    if (!module->IsTabStopEnabled() || !item->IsEnabled() || !item->IsDrawn() || !IsInView(item))
        return false;
    const CTabOrderInfoNodeArray& children = node.GetChildren();
    if (children.IsEmpty()) return true;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        if (IsEligible(children[i])) return true;
    }
    return false;
}

void CIITabOrder::CReceive::ChooseWithin(CTabOrderInfoNodeArray& nodes, const CItem* current, bool forward) {
    long currentOrder = 0;
    for (INT_PTR i = 0; current && i < nodes.GetSize(); ++i) {
        const CIITabOrder* module = nodes[i].GetModule();
        if (module->GetItem() != current) continue;
        currentOrder = module->IsTabStopEnabled() ? module->GetTabOrder() : -1;
        break;
    }
    // The next order in the direction, else the wrap-around one (the
    // farthest back); equal orders never, and a tie goes to the node met first.
    CTabOrderInfoNode* best = nullptr;
    CTabOrderInfoNode* wrap = nullptr;
    const auto before = [forward](long a, long b) { return forward ? a < b : a > b; };
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        CTabOrderInfoNode& node = nodes[i];
        if (!IsEligible(node)) continue;
        const long order = node.GetModule()->GetTabOrder();
        if (before(currentOrder, order)) {
            if (!best || before(order, best->GetModule()->GetTabOrder())) best = &node;
        } else if (before(order, currentOrder)) {
            if (!wrap || before(order, wrap->GetModule()->GetTabOrder())) wrap = &node;
        }
    }
    CTabOrderInfoNode* chosen = best ? best : wrap;
    if (!chosen) return;
    if (!chosen->GetChildren().IsEmpty()) {
        ChooseWithin(chosen->GetChildren(), nullptr, forward);
        return;
    }
    CTabOrderProcessing processing(chosen->GetModule());
    chosen->GetModule()->GetItem()->SetFocus();
}
