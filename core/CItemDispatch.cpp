// How CItem hands the events of CItemInterface to its hook modules. Each
// forward is one call of CallHookModules; the events that do more (children,
// results, the default frame) are written out below them. Events whose
// delivery is "modules, then the item" are raised by the OnBase... handlers
// (CItemInput.cpp) and by creation and destruction (CItem.cpp); the events
// that only the item receives are not overridden here.
#include "core/CItem.h"

#include "core/CIIFont.h"
#include "core/CIIFontColor.h"
#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

// The result of CallHookModules is dropped here and in the other plain forwards because nothing
// touches the item afterwards. A forward that gains a further step must test it first, as
// OnChangedRect and OnDraw do.
void CItem::OnRegistedChildItem(CItem* child) {
    CallHookModules(&CItemInterface::OnRegistedChildItem, child);
}
void CItem::OnChangeEnabledInherit() {
    CallHookModules(&CItemInterface::OnChangeEnabledInherit);
}
// The item's own rectangle events go through CallRectHookModules, while OnChangedParentRect uses
// the plain CallHookModules. Keep an event on the helper it has now when editing these forwards.
void CItem::OnChangedPosition(bool b) {
    CallRectHookModules(&CItemInterface::OnChangedPosition, b);
}
void CItem::OnChangedSize(bool b) {
    CallRectHookModules(&CItemInterface::OnChangedSize, b);
}
// Raised by OnChangedRect as its last step, so a module handling it finds the children already
// told of the new parent rectangle.
void CItem::OnChangedRectFinished() {
    CallRectHookModules(&CItemInterface::OnChangedRectFinished);
}
void CItem::OnSetFocus() {
    CallHookModules(&CItemInterface::OnSetFocus);
}
void CItem::OnKillFocus() {
    CallHookModules(&CItemInterface::OnKillFocus);
}
void CItem::OnShowItem() {
    CallHookModules(&CItemInterface::OnShowItem);
}
void CItem::OnDrawableChanged() {
    CallHookModules(&CItemInterface::OnDrawableChanged);
}
void CItem::OnColorDepthChanged(int depth) {
    CallHookModules(&CItemInterface::OnColorDepthChanged, depth);
}
void CItem::OnMouseHover() {
    CallHookModules(&CItemInterface::OnMouseHover);
}
void CItem::OnMouseIn(CPoint point, CItem* captured) {
    CallHookModules(&CItemInterface::OnMouseIn, point, captured);
}
void CItem::OnMouseOut(CItem* captured) {
    CallHookModules(&CItemInterface::OnMouseOut, captured);
}
void CItem::OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    CallHookModules(&CItemInterface::OnDrawAfterChildDraw, dib, itemRect, clip);
}
void CItem::OnCaptureChanged() {
    CallHookModules(&CItemInterface::OnCaptureChanged);
}
void CItem::OnContextMenu(CPoint point) {
    CallHookModules(&CItemInterface::OnContextMenu, point);
}
// The modules answer by writing into info; the forward itself returns nothing.
void CItem::OnToolTipProc(const CPoint& point, CToolTipInfo& info) {
    CallHookModules(&CItemInterface::OnToolTipProc, point, info);
}
void CItem::OnTimer(int id) {
    CallHookModules(&CItemInterface::OnTimer, id);
}
void CItem::OnTextBoxChangeText() {
    CallHookModules(&CItemInterface::OnTextBoxChangeText);
}
void CItem::OnEditBoxGetStringCandidate(CStringArray& candidates) {
    CallHookModules(&CItemInterface::OnEditBoxGetStringCandidate, candidates);
}
void CItem::OnEditBoxShowEditBox(bool show) {
    CallHookModules(&CItemInterface::OnEditBoxShowEditBox, show);
}
void CItem::OnEditBoxEndEditBox(bool ok) {
    CallHookModules(&CItemInterface::OnEditBoxEndEditBox, ok);
}
void CItem::OnEditBoxEndRequest(CEditBoxEndRequest& request) {
    CallHookModules(&CItemInterface::OnEditBoxEndRequest, request);
}
void CItem::OnClick(UINT nFlags, CPoint point) {
    CallHookModules(&CItemInterface::OnClick, nFlags, point);
}
void CItem::OnLButtonPeriodicBegin() {
    CallHookModules(&CItemInterface::OnLButtonPeriodicBegin);
}
void CItem::OnLButtonPeriodic() {
    CallHookModules(&CItemInterface::OnLButtonPeriodic);
}
void CItem::OnChangeState() {
    CallHookModules(&CItemInterface::OnChangeState);
}
void CItem::OnCheckBoxClick() {
    CallHookModules(&CItemInterface::OnCheckBoxClick);
}
void CItem::OnChangeCheck() {
    CallHookModules(&CItemInterface::OnChangeCheck);
}
void CItem::OnColumnHeaderColumnAdded(CItem* column) {
    CallHookModules(&CItemInterface::OnColumnHeaderColumnAdded, column);
}
void CItem::OnColumnHeaderChangedColumnRect() {
    CallHookModules(&CItemInterface::OnColumnHeaderChangedColumnRect);
}
void CItem::OnColumnHeaderChangedStatus(const CStringArray& status) {
    CallHookModules(&CItemInterface::OnColumnHeaderChangedStatus, status);
}
void CItem::OnColumnHeaderResizeAreaDoubleClick(const CString& column) {
    CallHookModules(&CItemInterface::OnColumnHeaderResizeAreaDoubleClick, column);
}
// The answer travels back through permit. With no hook modules nothing writes to it, so the caller
// must set the default before the call. The same holds for show in the menu events and for process
// in OnTabOrderPreProcess.
void CItem::OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit) {
    CallHookModules(&CItemInterface::OnColumnHeaderIsPermitOrderChangeDrag, column, permit);
}
void CItem::OnColumnHeaderIsPermitOrderChange(int index, const CStringArray& order, bool& permit) {
    CallHookModules(&CItemInterface::OnColumnHeaderIsPermitOrderChange, index, order, permit);
}
void CItem::OnColumnHeaderOrderChanged(int index, const CStringArray& order, const CRRange<int>& range,
                                       const CUIntArray& moved) {
    CallHookModules(&CItemInterface::OnColumnHeaderOrderChanged, index, order, range, moved);
}
void CItem::OnColumnHeaderContextMenu(CPopupMenuInfo& menu, bool& show) {
    CallHookModules(&CItemInterface::OnColumnHeaderContextMenu, menu, show);
}
void CItem::OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& show) {
    CallHookModules(&CItemInterface::OnColumnHeaderChevronMenu, menu, show);
}
void CItem::OnListViewElementsCreated(const CItemPtrArray& elements) {
    CallHookModules(&CItemInterface::OnListViewElementsCreated, elements);
}
void CItem::OnListViewNeedMapSizeChanged() {
    CallHookModules(&CItemInterface::OnListViewNeedMapSizeChanged);
}
void CItem::OnListViewEditOperation(int element, const CPoint& point) {
    CallHookModules(&CItemInterface::OnListViewEditOperation, element, point);
}
void CItem::OnListViewChangedViewMode() {
    CallHookModules(&CItemInterface::OnListViewChangedViewMode);
}
void CItem::OnListViewElementDrawBegin(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    CallHookModules(&CItemInterface::OnListViewElementDrawBegin, dib, itemRect, clip);
}
void CItem::OnListViewElementDraw(CRDib* dib, const CRect& itemRect, const CRect& clip,
                                  const CItemListViewColumnInfo& column) {
    CallHookModules(&CItemInterface::OnListViewElementDraw, dib, itemRect, clip, column);
}
void CItem::OnListViewElementDrawEnd(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    CallHookModules(&CItemInterface::OnListViewElementDrawEnd, dib, itemRect, clip);
}
void CItem::OnListBoxAddString(int index, const CString& text, const CString& key) {
    CallHookModules(&CItemInterface::OnListBoxAddString, index, text, key);
}
void CItem::OnComboBoxAddString(int index, const CString& text, const CString& key) {
    CallHookModules(&CItemInterface::OnComboBoxAddString, index, text, key);
}
void CItem::OnChangedMoveEnable() {
    CallHookModules(&CItemInterface::OnChangedMoveEnable);
}
void CItem::OnMoveBegin() {
    CallHookModules(&CItemInterface::OnMoveBegin);
}
void CItem::OnMoveEnd(bool stopped) {
    CallHookModules(&CItemInterface::OnMoveEnd, stopped);
}
void CItem::OnScrollViewMapSizeChanged() {
    CallHookModules(&CItemInterface::OnScrollViewMapSizeChanged);
}
void CItem::OnScrollViewChangedView(bool byUser) {
    CallHookModules(&CItemInterface::OnScrollViewChangedView, byUser);
}
void CItem::OnScrollViewExtentSelectChanged() {
    CallHookModules(&CItemInterface::OnScrollViewExtentSelectChanged);
}
void CItem::OnListBoxSelectChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnListBoxSelectChanged, byUser);
}
void CItem::OnSliderPositionChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnSliderPositionChanged, byUser);
}
void CItem::OnSliderUserOperationEnd() {
    CallHookModules(&CItemInterface::OnSliderUserOperationEnd);
}
void CItem::OnScrollBarPositionChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnScrollBarPositionChanged, byUser);
}
void CItem::OnScrollBarUserOperationEnd() {
    CallHookModules(&CItemInterface::OnScrollBarUserOperationEnd);
}
void CItem::OnComboBoxSelectChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnComboBoxSelectChanged, byUser);
}
void CItem::OnGroupElementSelectChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnGroupElementSelectChanged, byUser);
}
void CItem::OnGroupElementCursorChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnGroupElementCursorChanged, byUser);
}
void CItem::OnGroupManagerSelectChanged(const CUIntArray& selected, bool byUser) {
    CallHookModules(&CItemInterface::OnGroupManagerSelectChanged, selected, byUser);
}
void CItem::OnGroupManagerCursorChanged(bool byUser) {
    CallHookModules(&CItemInterface::OnGroupManagerCursorChanged, byUser);
}
void CItem::OnGroupManagerElementOrderChanged(int index, const CUIntArray& order, const CRRange<int>& range,
                                              const CUIntArray& moved) {
    CallHookModules(&CItemInterface::OnGroupManagerElementOrderChanged, index, order, range, moved);
}
void CItem::OnTabOrderPreProcess(bool& process, UINT nChar, UINT nRepCnt, UINT nFlags) {
    CallHookModules(&CItemInterface::OnTabOrderPreProcess, process, nChar, nRepCnt, nFlags);
}

// ---- events that do more than forward ------------------------------------------

void CItem::OnChangedRect() {
    // The order is modules, then children, then OnChangedRectFinished. A false result means the
    // item must not be touched any more, so the whole sequence ends here.
    if (!CallRectHookModules(&CItemInterface::OnChangedRect)) return;
    // With no child to notify, the short circuit skips the walk and alive is true. Otherwise the
    // walk's own result decides whether the finishing event may still be raised on this item.
    const bool alive = !HasChildNotifiedOfParentRect() || ForEachChild(true, [](CItem* child) {
        // HasChildNotifiedOfParentRect speaks for the children as a whole, so each child's own
        // flag still has to be tested.
        if (child->IsNotifyOnChangeParentRect()) child->OnChangedParentRect(true);
    });
    if (alive) OnChangedRectFinished();
}

// Carries a rectangle change down the tree: the modules of this item first, then its children that
// asked for it, which repeat the same steps. The incoming b reaches only this item's modules;
// children are passed true. OnChangedRectFinished is not raised on this path.
void CItem::OnChangedParentRect(bool b) {
    if (!CallHookModules(&CItemInterface::OnChangedParentRect, b)) return;
    // Saves walking the children when none of them wants the event. A subtree below a child that
    // did not ask is not reached.
    if (!HasChildNotifiedOfParentRect()) return;
    ForEachChild(true, [](CItem* child) {
        if (child->IsNotifyOnChangeParentRect()) child->OnChangedParentRect(true);
    });
}

HICON CItem::OnGetMouseCursor() {
    // The modules are asked from the newest; the last answer wins, so the
    // module nearest the start of the array decides.
    HICON cursor = nullptr;
    ForEachHookModule([&](CItemHookModule* module) {
        // A null answer leaves an earlier cursor in place. If the modules answer A, then null,
        // then B, the result is B; if none answers, it is null.
        if (HICON answer = module->OnGetMouseCursor()) cursor = answer;
        // Going on after an answer is what lets a later module override it. GetItemStateText does
        // the opposite and stops at the first answer.
        return true;
    });
    return cursor;
}

namespace {

// The default frame is drawn at the item's colour depth, halved when the
// item is not enabled-inherited.
float DefaultFrameOpacity(float colorDepth, bool enabledInherit) {
    // A colour depth of 0.8 gives a frame opacity of 0.8 when enabled and 0.4 when the item or an
    // ancestor is disabled.
    return colorDepth * (enabledInherit ? 1.0f : 0.5f);
}

}  // namespace

// The modules draw first and the default frame goes on top of them. When the modules' call returns
// false, the item's colours and flags are no longer read.
void CItem::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    if (!CallHookModules(&CItemInterface::OnDraw, dib, itemRect, clip)) return;
    // The null test guards only the frame; the modules have already been called with whatever dib
    // was passed in.
    if (!IsDefaultDrawEnable() || !dib) return;
    const float opacity = DefaultFrameOpacity(GetColorDepth_f(), IsEnabledInherit());
    CRDibMonoAPI::DrawBoxFrame(dib, itemRect, GetTextColor(), opacity, clip);
}

// Fills the box and then draws what OnDraw would draw. It has two routes that must give the same
// picture, so a change to the fill or frame opacity in one of them belongs in the other as well.
void CItem::DrawFillAndDefault(CRDib* dib, const CRect& itemRect, const CRect& clip, COLORREF fill) {
    // Modules have to paint over the fill but under the frame, which a combined pass can't do.
    // With the default drawing off, this route still fills, and OnDraw leaves the frame out.
    if (!m_hookModules.empty() || !IsDefaultDrawEnable()) {
        CRDibTools::DrawBoxFill(dib, itemRect, fill, GetColorDepth_f(), clip);
        // The qualified name bypasses virtual dispatch. A derived OnDraw that calls
        // DrawFillAndDefault would otherwise be entered again without end.
        CItem::OnDraw(dib, itemRect, clip);
        return;
    }
    // No module draws between the fill and the frame: one pass does both,
    // with what the walk handed down looked up once for both colours.
    const CDrawState* state = CDrawState::Of(this);
    // Without a draw state for this item, the depth is found by climbing the parents and the text
    // colour comes from GetFontColor.
    const int colorDepth = state ? state->GetColorDepth() : GetColorDepthByClimbing();
    // The cast comes before the division to keep the fraction: 64 of a maximum of 256 gives 0.25,
    // where integer division would give 0.
    const float depth = static_cast<float>(colorDepth) / GetColorDepthMax();
    const COLORREF frame = state ? state->GetTextColor() : GetFontColor().GetTextColor();
    // Only the frame is halved for a disabled item. At depth 0.8 the fill is drawn at 0.8 and the
    // frame at 0.4.
    CRDibTools::DrawBoxFillFrame(dib, itemRect, fill, depth, frame, DefaultFrameOpacity(depth, IsEnabledInherit()),
                                 clip);
}

bool CItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    bool handled = false;
    ForEachHookModule([&](CItemHookModule* module) {
        // The module call stands on the left of the || on purpose: with handled first, the short
        // circuit would keep the key from the modules after the one that handled it.
        handled = module->OnKeyDown(nChar, nRepCnt, nFlags) || handled;
        return true;
    });
    // True if at least one module handled the key. Only the local is read after the walk, so the
    // item need not have survived it.
    return handled;
}

void CItem::OnNotifyMessage(const CItemsMsg& msg) {
    // The system's own messages stop here; every other one goes to the modules.
    if (msg.nMsgID == GetMsgID_UpdateItem()) {
        UpdateItem(false);
        return;
    }
    if (msg.nMsgID == GetMsgID_DragStart()) {
        StartDragFromMessage(msg);
        return;
    }
    CallHookModules(&CItemInterface::OnNotifyMessage, msg);
}

namespace {

// What the change being propagated by OnChangedFont is about: children that
// have their own font do not inherit a font change, children that have their
// own colours do not inherit a colour change.
thread_local bool t_propagatingColourChange = false;

}  // namespace

// Announces a font or colour change to this item and its inheriting descendants. OnChangedFont has
// no parameter for the kind of change, so it is passed beside the call in the thread-local flag.
void CItem::NotifyTextChanged(bool colourChanged) {
    // Saved because calls can nest: a module handling a font change may set a colour, and the
    // outer propagation must find its own value again afterwards.
    const bool outer = t_propagatingColourChange;
    t_propagatingColourChange = colourChanged;
    // OnChangedFont returns nothing, so the watch is the only way to learn here that a handler
    // destroyed the item.
    CLifeWatch watch(this);
    OnChangedFont();
    // Restored before the life test so the early return can't leave the flag changed. It is not a
    // member, so writing it is fine even when the item is gone.
    t_propagatingColourChange = outer;
    if (!watch.IsAlive()) return;
    // Runs after the whole propagation, so the rectangle is worked out once the modules and
    // children have taken in the new text settings.
    UpdateItemRect(GetRectMyScale(), false);
    UpdateInheritingPopups(colourChanged);
}

void CItem::OnChangedFont() {
    // Taken into a local before any module runs, so the walk over the children keeps the kind of
    // change this call began with.
    const bool colourChange = t_propagatingColourChange;
    if (!CallHookModules(&CItemInterface::OnChangedFont)) return;
    ForEachChild(true, [colourChange](CItem* child) {
        // Font and colour are inherited separately. A child with its own font but no own colour is
        // skipped on a font change, yet still receives a colour change.
        const bool inherits = colourChange ? !child->HasOwnFontColor() : !child->HasOwnFont();
        // Leaves only the lambda: this child and its subtree are skipped, and the walk goes on
        // with the next child.
        if (!inherits) return;
        const bool outer = t_propagatingColourChange;
        // The child's OnChangedFont reads the flag on entry, so it is set for that call and put
        // back afterwards.
        t_propagatingColourChange = colourChange;
        child->OnChangedFont();
        t_propagatingColourChange = outer;
    });
}

// Having a CIIFont attached is the whole test. Attaching or detaching one therefore also decides
// whether font changes from the parent pass through this item to its children.
bool CItem::HasOwnFont() const {
    return FindAttachModule<CIIFont>() != nullptr;
}

bool CItem::HasOwnFontColor() const {
    return FindAttachModule<CIIFontColor>() != nullptr;
}

// ---- operations CItem adds ---------------------------------------------------------

CString CItem::GetItemStateText() {
    CString text;
    bool answered = false;
    // Stops at the first module that answers, so later modules are not asked. The flag is kept
    // apart from the text because an empty text can be a valid answer.
    const bool alive = ForEachHookModule([&](CItemHookModule* module) {
        answered = module->OnGetItemStateText(text);
        return !answered;
    });
    // Text is a local and can be returned even when the item is gone; the fallback below reads the
    // item's state and needs it alive.
    if (answered || !alive) return text;
    return ItemState2Text(GetItemState());
}

// PtInRect leaves out the right and bottom edges: for (0,0)-(10,10) the point (9,9) is inside and
// (10,10) is not. The point must be in the same coordinates as m_rect.
bool CItem::OnCheckEffectiveMousePoint(const CPoint& point) {
    return m_rect.PtInRect(point) != FALSE;
}

// Does nothing and does not call the modules. A derived class that declares only one of the two
// OnMouseWheel overloads hides the other from calls made through its own type.
void CItem::OnMouseWheel(UINT, short) {}

// The default reports the wheel as not handled, again without asking the modules.
bool CItem::OnMouseWheel(UINT, short, CPoint) {
    return false;
}

void CItem::OnDropOut(UINT, CPoint, CItem*) {}
