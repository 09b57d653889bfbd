// CIIGroupManager: the container side of a selection group. The item that
// carries it groups the items that carry a CIIGroupElement; the manager keeps
// the elements in an array (an element's position is its element index), the
// selection, the keyboard cursor and the anchor of range selection.
//
// Map of this file:
//   CLife ........................ a flag that outlives its owner, for the
//                                  questions that call application code
//   CIIGroupKeyDownOperation ..... the keyboard strategy (which key moves the
//                                  cursor where, and what the move selects)
//   CAfterNotify ................. the batch: changes made inside it are
//                                  reported once, when the outermost ends
//   CIIGroupManager .............. settings, elements, selection, cursor,
//                                  ReplaceOrder, ReleaseElement, DoKeyDown
//
// Call flow of a key: OnKeyDown / OnChildKeyDownNotify -> DoKeyDown opens a
// batch (by the user), asks the item's OnGroupManagerProcKeyDown, then the
// key-down operation's Process -> CalcNextCursor -> selection and cursor;
// the batch's end raises the notifications.
#pragma once

#include "core/CItem.h"
#include "core/CItemsLife.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRRange.h"

#include <afxtempl.h>

#include <memory>
#include <vector>

class CIIGroupElement;

class CIIGroupManager : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIGroupManager)
public:
    enum enumSELECTMODE : int {
        SELECTMODE_NONE = 0,    // nothing can be selected; deselection and the cursor still work
        SELECTMODE_SINGLE = 1,  // selecting an element deselects all others
        SELECTMODE_MULTI = 2,   // shift extends from the first element, ctrl toggles, Ctrl+A selects all
    };

    // The flag of core/CItemsLife.h, under the name the group classes use.
    using CLife = CItemsLife;

    // The keyboard strategy of DoKeyDown. Subclasses replace CalcNextCursor
    // to map more keys; Process turns the chosen index into selection and
    // cursor changes.
    class CIIGroupKeyDownOperation {
    public:
        CIIGroupKeyDownOperation() = default;
        CIIGroupKeyDownOperation(const CIIGroupKeyDownOperation&) = default;
        CIIGroupKeyDownOperation& operator=(const CIIGroupKeyDownOperation&) = default;
        virtual ~CIIGroupKeyDownOperation() = default;

        // True when the key was used.
        virtual bool Process(UINT nChar, bool ctrl, bool shift);
        // The element index the cursor goes to for the key; -1 for a key
        // that is not used.
        virtual int CalcNextCursor(UINT nChar, bool ctrl, bool shift);

        void SetGroupManager(CIIGroupManager* manager);
        CIIGroupManager* GetGroupManager() const { return IsBound() ? m_manager : nullptr; }

        // Moves the cursor to Next(0) (or Back(0) backward), or clears it.
        void Refresh(bool backward);
        // The usable index `step` after / before the cursor (element 0 when
        // there is none), clamped to the first and last usable index. The
        // one-argument forms wrap around as the manager's round select says;
        // the others take the wrap decision of the caller (Tab always wraps,
        // whatever the manager's setting).
        int Next(int step);
        int Back(int step);
        int Next(int step, bool roundSelect);
        int Back(int step, bool roundSelect);
        // The first and the last usable index; -1 when none is usable.
        int Home() { return GetMinEnableElement(); }
        int End() { return GetMaxEnableElement(); }
        int GetMinEnableElement();
        int GetMaxEnableElement();
        // SetSelectAll(true); false without a manager.
        bool SelectAll();

    protected:
        // Bound to a manager that still exists.
        bool IsBound() const { return m_manager && m_managerAlive && *m_managerAlive; }

    private:
        // An element is usable for the cursor when its item is visible, its
        // own enabled flag is set and the manager's item calls it selectable.
        bool IsUsable(int index);
        int GetNextEnableIndex(int index);
        int GetPrevEnableIndex(int index);
        int StepFromCursor(int step, bool forward, bool roundSelect);
        void SelectRangeFromFirst(int next);

        CIIGroupManager* m_manager = nullptr;
        std::shared_ptr<const bool> m_managerAlive;
    };

    // The batch notifier. Only the outermost batch of a manager acts: when it
    // ends it compares the cursor and every element's selected state with
    // what they were when it began, and raises the notifications once, with
    // its by-user flag. Elements are compared by identity, so elements
    // released, added or reordered inside the batch are reported correctly;
    // elements deleted meanwhile are not called.
    class CAfterNotify {
    public:
        CAfterNotify() = default;  // inert
        CAfterNotify(CIIGroupManager* manager, bool byUser) { Initialize(manager, byUser); }
        CAfterNotify(const CAfterNotify&) = delete;
        CAfterNotify& operator=(const CAfterNotify&) = delete;
        ~CAfterNotify();

        // Becomes the manager's pending batch unless one is pending already
        // (then it stays inert). An active batch ignores a second call.
        void Initialize(CIIGroupManager* manager, bool byUser);
        bool IsActive() const { return m_manager != nullptr; }

    private:
        friend class CIIGroupManager;

        // An element that leaves the group is no longer compared or called.
        void ForgetElement(const CIIGroupElement* element);
        void Finish();

        CIIGroupManager* m_manager = nullptr;
        bool m_byUser = false;
        CIIGroupElement* m_cursorAtStart = nullptr;
        bool m_cursorAtStartLeft = false;
    };

    using CElementArray = CTypedPtrArray<CPtrArray, CIIGroupElement*>;

    explicit CIIGroupManager(CItem* item);
    // Detaches the elements (they keep their item and selected state) and
    // makes a pending batch inert.
    ~CIIGroupManager() override;

    // ---- settings ------------------------------------------------------
    enumSELECTMODE GetSelectMode() const { return m_selectMode; }
    // Changes no selection.
    void SetSelectMode(enumSELECTMODE mode) { m_selectMode = mode; }
    void SetRoundSelect(bool round) { m_roundSelect = round; }
    bool IsRoundSelect() const { return m_roundSelect; }
    // When set, presses and clicks on the elements do nothing.
    void SetDefaultOperationDisable(bool disable) { m_defaultOperationDisable = disable; }
    bool IsDefaultOperationDisable() const { return m_defaultOperationDisable; }
    // Kept for applications; nothing in the library reads it.
    void SetElemCurFromMouseMove(bool fromMouseMove) { m_elemCurFromMouseMove = fromMouseMove; }
    bool IsElemCurFromMouseMove() const { return m_elemCurFromMouseMove; }
    // Read by list views: a click outside every element clears the selection.
    void SetRemoveSelectionOnClickExceptElement(bool remove) {
        m_removeSelectionOnClickExceptElement = remove;
    }
    bool RemoveSelectionOnClickExceptElement() const { return m_removeSelectionOnClickExceptElement; }
    // Not owned; null: DoKeyDown uses a temporary default operation.
    void SetGroupKeyDownOperation(CIIGroupKeyDownOperation* operation) { m_keyDownOperation = operation; }
    CIIGroupKeyDownOperation* GetGroupKeyDownOperation() { return m_keyDownOperation; }

    // ---- elements ------------------------------------------------------
    int GetElementCount() const { return static_cast<int>(m_elements.GetSize()); }
    const CElementArray& GetIIGroupElementAll() const { return m_elements; }
    // Null for an index out of range.
    CIIGroupElement* GetIIGroupElement(int index) const;
    CItem* GetGroupElement(int index) const;
    // The index of the item's CIIGroupElement; -1 for null or an item without one.
    static int GetElementIndex(const CItem* item);
    // Appends the elements whose item rectangle intersects the rectangle,
    // the last element first.
    void GetElementInRect(const CRect& rect, CElementArray& found) const;

    // ---- cursor and anchor ---------------------------------------------
    CIIGroupElement* GetCursorElement() const { return m_cursorElement; }
    // An index out of range clears the cursor; false when the manager's item
    // refuses the element (OnGroupManagerIsSelectable).
    bool SetCursorElement(int index);
    // The anchor of shift selection; element 0 becomes it when none is set.
    CIIGroupElement* GetFirstElement();
    // An index out of range clears it.
    void SetFirstElement(int index);
    // Re-validates the cursor through the key-down operation's Refresh.
    void RefreshCursor(bool backward);

    // ---- selection -----------------------------------------------------
    // Selects every selectable element (multi mode only) or deselects all.
    void SetSelectAll(bool select);
    // Sets the selected state of every element but the one at the index,
    // without asking and without a batch of its own.
    void SelectExceptElement(int exceptIndex, bool select);

    // ---- order and membership -----------------------------------------
    // Moves the listed elements so that they stand, in sequence (ascending
    // with `sort`, as listed otherwise), just before the first element not
    // moved at or after the insert position, or at the end of the affected
    // part. Refuses (false, nothing done) an insert position beyond the
    // count and indices that are out of range or repeated. Linear in the
    // number of elements. Reports OnGroupManagerElementOrderChanged.
    bool ReplaceOrder(int insertPos, const CUIntArray& indices, bool sort);
    // The reordering ReplaceOrder applies, for other orderings of the same
    // kind (a column header's): entry k of the result is the old index of
    // what stands at k afterwards, over the affected part [0, size). The
    // moved indices are valid (below count) and distinct.
    static std::vector<int> ComputeNewOrder(int insertPos, const std::vector<int>& moved, int count);
    // The positions whose entry changes; (0, 0) when none does.
    static CRRange<int> ChangedRange(const std::vector<int>& order);
    // Removes the elements of the range (clipped to the array) from the group.
    void ReleaseElement(const CRRange<int>& range);
    void ReleaseAllElement() { ReleaseElement(CRRange<int>(0, 2147483647)); }

    // ---- keys ------------------------------------------------------------
    // Key code, repeat count, flags; true when the key was used.
    bool DoKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool OnChildKeyDownNotify(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    friend class CIIGroupElement;

    bool SetCursorIIElement(CIIGroupElement* element);
    void SetFirstIIElement(CIIGroupElement* element) { m_firstElement = element; }
    // OnGroupManagerIsSelectable of the manager's item. False also when the
    // question deleted the manager or the element, or took the element out.
    bool AskSelectable(CIIGroupElement* element);
    // Calls fn(element, index) for each element from the last to the first,
    // re-reading the array after each call; false when the manager was
    // deleted on the way.
    template <class Fn>
    bool ForEachElementFromLast(Fn&& fn);
    void AddElement(CIIGroupElement* element);
    void Renumber(int from, int to);

    CIIGroupKeyDownOperation* m_keyDownOperation = nullptr;
    CElementArray m_elements;
    enumSELECTMODE m_selectMode = SELECTMODE_SINGLE;
    CAfterNotify* m_pendingNotifier = nullptr;
    CIIGroupElement* m_cursorElement = nullptr;
    CIIGroupElement* m_firstElement = nullptr;
    bool m_elemCurFromMouseMove = false;
    bool m_defaultOperationDisable = false;
    bool m_removeSelectionOnClickExceptElement = true;
    bool m_roundSelect = false;
    CLife m_life;
};
