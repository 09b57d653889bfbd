// CIISplitterView: divides its item's area between two groups of target
// items at a split position (the value), and lets the user drag the split
// with thumb items. The targets may sit anywhere in the tree: they are
// placed in base coordinates. Changes are batched by update scopes: only
// the outermost one arranges the targets, once, when it ends.
//
// The thumb modules refer to their view; the view deletes them when it goes,
// so that none outlives it.
#pragma once

#include "core/CItemHookModule.h"
#include "core/CItemPtrArray.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRRange.h"

#include <afxtempl.h>

#include <climits>
#include <memory>

class CIISplitterView : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIISplitterView)
public:
    class CSetting {
    public:
        int nDirection = 0;  // 0: first above second; 1: first left of second
        int nValueMode = 0;  // 0: percent of the usable extent; 1: pixels from its start; 2: from its end
        CRect rcAdjust{0, 0, 0, 0};  // added to the item's edges: the usable extent
        CRRange<int> rangeFirst{0, INT_MAX};   // the first client's size
        CRRange<int> rangeSecond{0, INT_MAX};  // the second client's size, from the end
    };

    enum enumCLIENT : int {
        CLIENT_FIRST = 0,
        CLIENT_SECOND = 1,
    };

    class CUpdateSuspend {
    public:
        CUpdateSuspend(CIISplitterView* view, bool immediate);
        CUpdateSuspend(const CUpdateSuspend&) = delete;
        CUpdateSuspend& operator=(const CUpdateSuspend&) = delete;
        virtual ~CUpdateSuspend();

    private:
        CIISplitterView* m_view;
        bool m_immediate;
    };

    // On a thumb item: a press and moves while the button is held drag the
    // split. One per item; it serves one view at a time.
    class CIIThumb : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIThumb)
    public:
        // Also makes the item keep the mouse while the button is held.
        explicit CIIThumb(CItem* item);
        // Releases the item's cursor and leaves its view's thumb list.
        ~CIIThumb() override;

        CIISplitterView* GetView() const { return m_view; }
        void SetView(CIISplitterView* view) { m_view = view; }

        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonUp(UINT nFlags, CPoint point) override;
        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
        void OnCaptureChanged() override;

    private:
        CIISplitterView* m_view = nullptr;
    };

    explicit CIISplitterView(CItem* item) : CItemHookModule(item) {}
    // Deletes the thumb modules that serve it.
    ~CIISplitterView() override;

    const CSetting& GetSetting() const { return m_setting; }
    void SetSetting(const CSetting& setting);
    // Null entries, the view's own item and its ancestors are left out.
    void SetTargetItem(enumCLIENT client, const CItemPtrArray& items);
    const CItemPtrArray& GetTargetItem(enumCLIENT client) const { return m_targets[client == CLIENT_SECOND]; }
    // Replaces the thumbs; items not in the view's window, the view's item
    // and its ancestors get none. Arranges nothing.
    void SetThumbItem(const CItemPtrArray& items);
    INT_PTR GetThumbCount() const { return m_thumbs.GetSize(); }
    void SetValue(double value);
    double GetValue() const { return m_value; }
    void UpdateArrange();

    // The two clients' rectangles (base coordinates) for a value.
    void CalcTargetRect(double value, CRect& first, CRect& second) const;
    // The value that puts the split at the point (base coordinates); 0 for
    // an empty usable extent in percent mode.
    double CalcValueByPoint(const CPoint& point) const;

    void OnChangedRect() override;

private:
    struct CThumbDrag {
        CIIThumb* thumb;
        CPoint press;   // base coordinates
        CPoint corner;  // the second client's top-left at the press, base coordinates
    };

    void Arrange(bool immediate);
    void RefreshThumbCursor();
    void ForgetThumb(CIIThumb* thumb);
    bool IsSelfOrAncestor(const CItem* item) const;

    CUpdateSuspend* m_pendingUpdate = nullptr;
    CSetting m_setting;
    CTypedPtrArray<CPtrArray, CIIThumb*> m_thumbs;
    CItemPtrArray m_targets[2];
    double m_value = 50.0;
    std::unique_ptr<CThumbDrag> m_thumbDrag;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
