// CItemColumnHeader: a row of named columns, laid out from left to right by
// their widths. Each column is a child item acting as a button (CIIButton)
// that shows its title (CIITextBox); the user widens a column with the grip
// at its right edge and moves a column by dragging it. Every change of the
// columns is reported through the column-header events, on the header.
//
// Items, all owned by the header:
//   container  child of the header; parent of the columns, the blank, the
//              grips and the dragged copy; shifted by SetColumnsPositionX
//   columns    in display order; found by name through a hash map
//   blank      covers the area right of the columns (and, in chevron mode,
//              the columns that do not fit)
//   chevron    child of the header at its right edge, shown in chevron mode
//              when columns are covered; a press lists them in a menu
//
// Layout runs in batches (CAfterRefresh): nested changes are laid out once,
// when the outermost batch ends. Status reports run in scopes the same way:
// the outermost scope compares title, width and flags before and after.
//
// The saved state is one CSV line of the CSV records of all columns:
// name, title, width and flags, the two numbers in lower-case hexadecimal.
#pragma once

#include "core/CItem.h"
#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRRange.h"

#include <afxtempl.h>

#include <climits>
#include <forward_list>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CItemColumnHeader : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemColumnHeader, CItem)
public:
    // Flag bits of a column's saved state.
    enum enumCOLUMNFLAG : UINT {
        COLUMNFLAG_VISIBLE = 0x1,
        COLUMNFLAG_RESIZABLE = 0x2,
        COLUMNFLAG_CLICK = 0x4,
        COLUMNFLAG_ORDER_DRAG = 0x8,
        COLUMNFLAG_ORDER_DROP = 0x10,
        COLUMNFLAG_MENU_MODE = 0x60,  // menu mode 0 to 3, shifted by 5
    };
    static constexpr int kMenuModeShift = 5;

    struct CSetting {
        bool bContextMenu = false;  // the initial answer handed to OnColumnHeaderContextMenu
        int nOverflowMode = 0;      // 1: chevron mode; otherwise one strip of full width
        bool operator==(const CSetting& other) const {
            return bContextMenu == other.bContextMenu && nOverflowMode == other.nOverflowMode;
        }
        bool operator!=(const CSetting& other) const { return !(*this == other); }
    };

    // The state of one column that can be saved.
    class CColumnInfoLow {
    public:
        CColumnInfoLow() = default;
        CColumnInfoLow(const CColumnInfoLow&) = default;
        CColumnInfoLow(CColumnInfoLow&&) noexcept = default;
        CColumnInfoLow& operator=(const CColumnInfoLow&) = default;
        CColumnInfoLow& operator=(CColumnInfoLow&&) noexcept = default;
        virtual ~CColumnInfoLow() = default;
        bool operator==(const CColumnInfoLow& other) const;
        bool operator!=(const CColumnInfoLow& other) const { return !(*this == other); }

        // The record string: name, title, width and flags joined as CSV.
        CString LoadInfo() const;
        // False (record unchanged) for fewer than four fields. A number
        // field that is not hexadecimal leaves its member unchanged.
        bool StoreInfo(const CString& record);

        CString strName;
        CString strTitle;
        int nWidth = 0;
        UINT nFlags = 0;
    };

    class CColumnInfo : public CColumnInfoLow {
    public:
        CColumnInfo() = default;
        CColumnInfo(const CColumnInfo&) = default;
        CColumnInfo(CColumnInfo&&) noexcept = default;
        CColumnInfo& operator=(const CColumnInfo&) = default;
        CColumnInfo& operator=(CColumnInfo&&) noexcept = default;
        bool operator==(const CColumnInfo& other) const;
        bool operator!=(const CColumnInfo& other) const { return !(*this == other); }

        int nNumber = -1;
        CRect rect;        // current, in container coordinates
        CRect rectResult;  // where a running move will end
        bool bUnderChevron = false;
    };

    class CArrayColumnInfo : public CArray<CColumnInfo, const CColumnInfo&> {
    public:
        int GetColumnInfoIndexByName(const CString& name) const;
    };
    class CArrayColumnInfoLow : public CArray<CColumnInfoLow, const CColumnInfoLow&> {
    public:
        int GetColumnInfoIndexByName(const CString& name) const;
    };

    // The layout batch. Only the outermost batch lays out, when it ends.
    class CAfterRefresh {
    public:
        explicit CAfterRefresh(CItemColumnHeader* header);
        CAfterRefresh(const CAfterRefresh& other);
        CAfterRefresh& operator=(const CAfterRefresh&) = delete;
        ~CAfterRefresh();

    private:
        CItemColumnHeader* m_header;
        bool m_outermost;
    };

    // Switches the column animation for its lifetime.
    class CRegulateColumnAnime {
    public:
        CRegulateColumnAnime(CItemColumnHeader* header, bool animate);
        CRegulateColumnAnime(const CRegulateColumnAnime&) = delete;
        CRegulateColumnAnime& operator=(const CRegulateColumnAnime&) = delete;
        ~CRegulateColumnAnime();

    private:
        CItemColumnHeader* m_header;
        bool m_saved;
    };

    // The computed layout.
    class CRefreshInfo {
    public:
        struct CColumn {
            CRect rect;
        };
        // Display order, from column nFirstColumn on: the columns in front
        // of it stand where the last layout put them.
        CArray<CColumn, const CColumn&> columns;
        int nFirstColumn = 0;
        CRect rectArea;                           // for the container
        CRect rectBlank;
        bool bBlankVisible = false;
        CRect rectChevron;
        bool bChevronVisible = false;
        CRect rectColumns;
    };

    class CItemColumnResize;

    // On every column item.
    class CIIColumn : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIColumn)
    public:
        // Also makes the column keep the mouse while the left button is held.
        explicit CIIColumn(CItem* item);
        ~CIIColumn() override;

        CItemColumnResize* GetResize() const { return m_resize; }
        bool IsClick() const { return m_click; }
        bool IsOrderChangeDrag() const { return m_orderChangeDrag; }
        bool IsOrderChangeDrop() const { return m_orderChangeDrop; }
        int GetMenuMode() const { return m_menuMode; }

        void OnDestroy() override;
        void OnChangedRect() override;
        void OnShowItem() override;
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonUp(UINT nFlags, CPoint point) override;
        void OnRButtonDown(UINT nFlags, CPoint point) override;
        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
        void OnCaptureChanged() override;
        void OnContextMenu(CPoint point) override;
        void OnTextBoxChangeText() override;

    private:
        friend class CItemColumnHeader;
        // Name, title, width and flags as they are now.
        CColumnInfoLow State() const;
        const CString& Title() const;  // the text box is made when missing
        int Width() const;
        UINT Flags() const;
        bool HasState(std::wstring_view title, int width, UINT flags) const;
        // Takes note of the column's state: when it changed inside a status
        // scope, the scope first remembers the state it had.
        void Observe();
        void CancelDrag();
        CItemColumnHeader* GetHeader() const;
        void OnRectOrVisibilityChanged();
        void PlaceResize();
        // Where the grip of a column at that rectangle stands.
        static CRect GripRect(const CRect& column);
        // Nothing but the header hears the column's (and its grip's)
        // rectangle: a plain item with the header's own modules, of which
        // only this one listens to rectangles (and a layout does its part),
        // no children and no running move.
        bool IsHeardOnlyByHeader() const;
        // The column item's hook modules are the header's own.
        bool HasOnlyOwnModules() const;
        void SetResizable(bool resizable);
        void DeleteResize();

        CItemColumnHeader* m_header = nullptr;  // set by the header that adds the column
        CItemColumnResize* m_resize = nullptr;
        bool m_click = true;
        bool m_orderChangeDrag = false;
        bool m_orderChangeDrop = true;
        int m_menuMode = 1;
        // A press may start one drag: a cancelled drag does not start again
        // while the same press holds the mouse.
        bool m_armed = false;
        CColumnInfoLow m_observed;      // the state it was last seen in
        mutable int m_rememberedIn = 0;  // the status scope that holds its earlier state
        int m_addedIn = 0;               // the status scope it was added in
        // HasOnlyOwnModules' answer, and the hook modules' serial it holds for.
        mutable bool m_onlyOwnModules = false;
        mutable std::uint64_t m_ownModulesSerial = 0;
    };

    // On the column blank.
    class CIIColumnBlank : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIColumnBlank)
    public:
        explicit CIIColumnBlank(CItem* item) : CItemHookModule(item) {}
        bool IsOrderChangeDrop() const { return m_orderChangeDrop; }
        void SetOrderChangeDrop(bool drop) { m_orderChangeDrop = drop; }
        void OnContextMenu(CPoint point) override;

    private:
        bool m_orderChangeDrop = true;
    };

    // On the floating, half-transparent copy of a dragged column.
    class CIIDraggingColumn : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIDraggingColumn)
    public:
        explicit CIIDraggingColumn(CItem* item) : CItemHookModule(item) {}
        CIIColumn* GetColumn() const { return m_column; }
        CPoint GetGrabPoint() const { return m_grab; }
        int GetInsertIndex() const { return m_insertIndex; }
        void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;

    private:
        friend class CItemColumnHeader;
        CIIColumn* m_column = nullptr;
        CPoint m_grab;
        int m_insertIndex = -1;
    };

    // On the chevron.
    class CIIChevron : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIChevron)
    public:
        explicit CIIChevron(CItem* item, CItemColumnHeader* header = nullptr)
            : CItemHookModule(item), m_header(header) {}
        void OnChangedRect() override;
        void OnLButtonDown(UINT nFlags, CPoint point) override;

    private:
        CItemColumnHeader* m_header;
    };

    // The resize grip of a column: straddles its right edge.
    class CItemColumnResize : public CItem {
        ITEMS_ITEM_CLASS_NAMES(CItemColumnResize, CItem)
    public:
        CItemColumnResize();
        ~CItemColumnResize() override;

        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonUp(UINT nFlags, CPoint point) override;
        void OnLButtonDblClk(UINT nFlags, CPoint point) override;
        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
        void OnCaptureChanged() override;
        void OnContextMenu(CPoint point) override;

    private:
        class CPress;
        CItemColumnHeader* GetHeader() const;
        CItem* GetColumn() const;
        void EndPress();

        std::unique_ptr<CPress> m_press;
    };

    CItemColumnHeader();
    ~CItemColumnHeader() override;

    // ---- columns ---------------------------------------------------------
    // False before creation; true at once for a name that is a column.
    bool AddColumn(const CString& name);
    // Lays the rest out, reports the rectangle change, and ends a drag of
    // the deleted column.
    bool DeleteColumn(const CString& name);
    // Moves the named columns, in the given order, in front of the column
    // at insertIndex (at the end for the number of columns). False, nothing
    // changed, for an index outside 0..count, an unknown name or a refusal;
    // a name listed again is taken once.
    bool ReplaceColumnOrder(int insertIndex, const CStringArray& names);
    bool SetColumnWidth(const CString& name, int width);
    bool SetColumnTitle(const CString& name, const CString& title);
    bool SetColumnClick(const CString& name, bool click);
    void SetColumnBlankOrderChangeDrop(bool drop);
    void SetColumnsPositionX(int x);
    void SetSetting(const CSetting& setting);
    const CSetting& GetSetting() const { return m_setting; }

    CItem* GetColumn(const CString& name) const;
    int GetColumnSize() const { return static_cast<int>(m_columns.GetSize()); }
    int ColumnName2No(const CString& name) const;
    const CString& ColumnNo2Name(int number) const;
    void GetAllColumnName(CStringArray& names) const;
    CItem* GetColumnBlank() const { return m_columnBlank; }
    CItem* GetChevron() const { return m_chevron; }
    CItem* GetColumnsContainer() const { return m_container; }
    CRect GetColumnBlankRect() const;
    CRect GetChevronRect() const;
    CRect GetColumnsRect() const { return m_columnsRect; }
    int GetReplaceInsertIndex() const;
    bool IsColumnAnimation() const { return m_columnAnimation; }

    bool GetColumnInfo(const CString& name, CColumnInfo& info) const;
    void GetAllColumnInfo(CArrayColumnInfo& infos) const;
    bool SetColumnInfo(const CColumnInfoLow& info);

    // ---- saved state -----------------------------------------------------
    CString LoadColumnInfo() const;
    // True when the string held at least one record.
    static bool ColumnInfoStringParse(const CString& text, CArrayColumnInfoLow& infos);
    // True when records were found and the saved order was applied.
    bool StoreColumnInfo(const CString& text);
    // Applies every record that names a column, then the records' order;
    // true when the order was applied.
    bool SetColumnInfo(const CArrayColumnInfoLow& infos);
    // Applies only what the current columns allow: widths of resizable
    // columns, the visibility of columns of menu mode 1, and the order of
    // the names that are columns. Returns how many saved records matched.
    int SetColumnInfoSafe(const CArrayColumnInfoLow& saved);

    static int GetMsgID_ColumnRectChange();

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedRect() override;
    void OnNotifyMessage(const CItemsMsg& msg) override;

protected:
    virtual CItem* NewColumn() const { return new CItem; }
    virtual CItem* NewColumnBlank() const { return new CItem; }
    virtual CItem* NewChevron() const { return new CItem; }

private:
    class CStatusScope;
    friend class CIIColumn;
    friend class CIIColumnBlank;
    friend class CIIChevron;
    friend class CItemColumnResize;

    // What a layout keeps for the next one, so that a change lays out only
    // the columns from the first one it touched (appending a column places
    // that column alone): where each column's strip ends, and how far the
    // chevron's scan for the first column that does not fit got.
    struct CLayoutMemo {
        std::vector<int> columnEnds;  // x after each column, hidden ones taking no room
        int height = -1;              // the header's height it was made for
        int fitScanned = 0;           // columns found to fit (chevron mode) ...
        int fitAvailable = INT_MIN;   // ... in this width
    };

    // A record of a saved state as it is read: the name and title are views
    // into the text (or into the reader's own copy, for fields that held
    // doubled quotes), so that a restore makes no string per field.
    struct CRecordView {
        std::wstring_view name;
        std::wstring_view title;
        int width = 0;
        UINT flags = 0;
    };
    class CStateReader;
    // A saved state as read: the records, and the fields they view that are
    // not in the text (those that held doubled quotes).
    struct CReadState {
        std::vector<CRecordView> records;
        std::forward_list<std::wstring> kept;  // a list: what it holds stays where it is
    };
    // Reads each field of the line as one record; true when at least one
    // had the four fields of a record.
    static bool ReadState(std::wstring_view line, CReadState& state);
    // A record of a plain name and title (CRString::IsPlainCsvField) as one
    // field of the line: its length, and the field written at `out` (the
    // end of what was written comes back).
    static size_t PlainRecordFieldLength(std::wstring_view name, std::wstring_view title, UINT width, UINT flags);
    static wchar_t* WritePlainRecordField(wchar_t* out, std::wstring_view name, std::wstring_view title, UINT width,
                                          UINT flags);
    // SetColumnInfo(const CArrayColumnInfoLow&) on records read or given.
    bool ApplyRecords(const std::vector<CRecordView>& records);
    // The records' order (the first record of each name counting): by the
    // numbers the records matched when every record names a column, by
    // name through ReplaceColumnOrder otherwise.
    // `stillMatched`: no column came, went or moved since the records were
    // matched to the numbers.
    bool ApplyRecordOrder(const std::vector<CRecordView>& records, const std::vector<int>& matched,
                          bool stillMatched);
    bool ReplaceColumnOrderByName(const std::vector<CRecordView>& records);
    // Whether anything hears the order events: a class of its own may
    // override them, a hook module may take them.
    bool IsOrderHeard() const;
    // A record applied to the column of that number.
    void ApplyRecord(int number, const CRecordView& record);
    // The number of the column of that name, looked for first at `hint`
    // (where the names line up, no lookup); -1 for none.
    int NumberOf(std::wstring_view name, int hint) const;
    // ReplaceColumnOrder once the names are known to be distinct; numbers,
    // when given, are the names' columns (looked for again where a handler
    // of the permission changed the columns).
    bool ReorderColumns(int insertIndex, const CStringArray& names, const std::vector<int>* numbers);
    // One record of the saved state, appended as LoadInfo writes it.
    static void AppendRecord(std::wstring& record, std::wstring_view name, std::wstring_view title, int width,
                             UINT flags);
    CIIColumn* GetIIColumn(const CString& name) const;
    void GetRefreshInfo(CRefreshInfo& info) const;
    // The layout of the columns from `first` on, the ones in front taken
    // from the memo, which it brings up to date.
    void GetRefreshInfo(CRefreshInfo& info, int first, CLayoutMemo& memo) const;
    // Columns from `number` on are to be laid out again.
    void InvalidateLayoutFrom(int number);
    void ApplyRefresh();
    // The columns at the layout's rectangles, without animation.
    void PlaceColumns(const CRefreshInfo& info);
    void NotifyColumnRectChange(bool moving);
    void SetReplaceInsertIndex(int index);
    bool GetColumnInfo(CIIColumn* column, CColumnInfo& info) const;
    void ProcOnContextMenu(CItem* item, const CPoint& point);
    void ShowChevronMenu(CItem* chevron);
    void RenumberFrom(int first);
    CIIColumn* ModuleAt(INT_PTR number) const { return m_slots[static_cast<size_t>(number)].module; }
    // A column's module that is deleted while its column stays.
    void ForgetColumnModule(const CIIColumn* module);
    // Takes a column out of the arrays and the name map; its module no
    // longer reaches the header.
    CItem* TakeColumnOut(int number);
    void SetWidthOf(int number, int width);
    void EraseName(const CString& name);
    // As TakeRepeatedNamesOut (the first entry of each name, in order, when
    // a name is listed again), quicker for names of columns.
    bool TakeRepeatedColumnsOut(const CStringArray& names, CStringArray& unique) const;
    void EndColumnDrag();
    // Column drag steps, for the column module that holds the capture.
    void DragColumnMove(CIIColumn* column, const CPoint& point);
    void DragColumnDrop();

    bool m_refreshActive = false;  // an outermost layout batch is live
    bool m_placingColumns = false;  // the layout is putting the columns where it computed
    CItem* m_container = nullptr;
    CItemPtrArray m_columns;
    // Looked up by the names' characters in place, without a copy.
    struct CNameHash {
        using is_transparent = void;
        size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>()(name); }
    };
    std::unordered_map<std::wstring, int, CNameHash, std::equal_to<>> m_nameMap;
    // Beside m_columns, in display order: each column's module (null once
    // an application deleted it) and its entry in the name map (entries
    // stay where they are), so that the saved state, the layout and a
    // reorder reach them without a lookup.
    struct CColumnSlot {
        CIIColumn* module;
        std::pair<const std::wstring, int>* entry;  // the column's name and number
        std::wstring_view name;                     // the entry's name, read without a visit to it
    };
    std::vector<CColumnSlot> m_slots;
    CItem* m_columnBlank = nullptr;
    CItem* m_chevron = nullptr;
    CIIDraggingColumn* m_draggingColumn = nullptr;
    int m_rectChangeDepth = 0;
    bool m_columnAnimation = true;
    CStatusScope* m_statusScope = nullptr;
    int m_statusScopeSerial = 0;  // counts the outermost status scopes
    CSetting m_setting;
    CRect m_columnsRect;
    int m_layoutFrom = 0;  // columns in front of it stand where the last layout put them
    CLayoutMemo m_layoutMemo;
    std::vector<CItem::CChildRect> m_unheardRects;  // PlaceColumns' batch
    // The list of names a restore hands to the order events, kept between
    // restores so that its strings keep their room (taken while in use).
    std::unique_ptr<CStringArray> m_orderNames;
    int m_columnsSerial = 0;  // counts the columns' comings, goings and moves
};
