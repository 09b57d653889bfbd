#include "pages/CScrollingPage.h"

#include "CGalleryTour.h"
#include "GalleryControls.h"
#include "GalleryItems.h"

#include "controls/CItemScrollBar.h"
#include "controls/CItemScrollView.h"
#include "controls/CItemSlider.h"
#include "modules/CIIAutoRearrange.h"
#include "modules/CIIChildItemManager.h"
#include "modules/CIISplitterView.h"
#include "modules/CIISyncRect.h"
#include "modules/CIISyncRectDangle.h"
#include "platform/CRDib.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <afxole.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace scrolling_page {

constexpr COLORREF kPageFill = RGB(255, 255, 255);
constexpr COLORREF kThumb = RGB(52, 70, 110);
constexpr COLORREF kFrame = RGB(170, 178, 196);
constexpr COLORREF kText = RGB(40, 44, 56);
constexpr int kCellColumns = 40, kCellRows = 60;
const CSize kCellSize{12, 10}, kCellPitch{14, 12};
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kWrapped = DT_CENTER | DT_WORDBREAK;

LOGFONTW TextFont() {
    return CGalleryLabel::Font(L"DejaVu Sans", 12);
}

// One cell of the map: its colour, tinted while selected.
class CCell : public CItem {
public:
    explicit CCell(COLORREF fill) : m_fill(fill) {}
    void SetSelected(bool selected) {
        if (selected == m_selected) return;
        m_selected = selected;
        UpdateItem(false);
    }
    bool IsSelected() const { return m_selected; }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, m_selected ? RGB(20, 30, 60) : m_fill, 1.0f, clip);
    }

private:
    COLORREF m_fill;
    bool m_selected = false;
};

// A frame and nothing else.
class COutline : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRect inner = itemRect;
        inner.DeflateRect(2, 2);
        CRDibMonoAPI::DrawBoxFrame(dib, inner, RGB(92, 132, 210), 1.0f, clip);
    }
};

// The rubber band: a light tint with a frame.
class CBand : public CGalleryBox {
public:
    CBand() : CGalleryBox(RGB(60, 110, 230), RGB(30, 60, 160)) { SetColorDepth(48, false); }
};

// A scroll view over the cells: wheel and bars as the view has them, the
// arrows, Page Up/Down, Home and End scroll it, and the band selects the
// cells it spans.
class CCellView : public CGalleryScrollView {
public:
    using Action = std::function<void()>;
    void SetOnChange(Action onChange) { m_onChange = std::move(onChange); }
    int GetSelectedCount() const { return static_cast<int>(m_selected.size()); }

    CItem* NewExtentSelect() override { return new CBand; }

    bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override {
        const CRect view = GetViewofMap();
        CPoint to = view.TopLeft();
        switch (nChar) {
            case VK_UP: to.y -= kCellPitch.cy; break;
            case VK_DOWN: to.y += kCellPitch.cy; break;
            case VK_LEFT: to.x -= kCellPitch.cx; break;
            case VK_RIGHT: to.x += kCellPitch.cx; break;
            case VK_PRIOR: to.y -= view.Height(); break;
            case VK_NEXT: to.y += view.Height(); break;
            case VK_HOME: to = CPoint(0, 0); break;
            case VK_END: to = CPoint(0, GetMapSize().cy); break;
            default: return CItemScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
        }
        SetViewPosition(to, 0);
        return true;
    }
    void OnScrollViewChangedView(bool sizeChanged) override {
        CItemScrollView::OnScrollViewChangedView(sizeChanged);
        if (m_onChange) m_onChange();
    }
    // The cells under the band, found through the map's rectangle table.
    void OnScrollViewExtentSelectChanged() override {
        CItemScrollView::OnScrollViewExtentSelectChanged();
        CRect band;
        if (!GetExtentSelectRect(band)) return;
        CItemPtrArray found;
        GetMap()->GetChildItemsInRect(band, found);
        std::set<CCell*> now;
        for (INT_PTR i = 0; i < found.GetSize(); ++i)
            if (auto* cell = dynamic_cast<CCell*>(found[i])) now.insert(cell);
        for (CCell* cell : m_selected)
            if (!now.count(cell)) cell->SetSelected(false);
        for (CCell* cell : now) cell->SetSelected(true);
        m_selected = std::move(now);
        if (m_onChange) m_onChange();
    }

private:
    Action m_onChange;
    std::set<CCell*> m_selected;
};

// The clipboard format the drag carries: text with its terminator.
CLIPFORMAT DragFormat() {
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(L"ItemsGalleryText"));
    return format;
}

// Starts an OLE drag of a numbered text once the pointer has left 4 pixels
// around the press.
class CDragSource : public CGalleryBox {
public:
    static constexpr COLORREF kSourceFill = RGB(255, 226, 170), kSourceDragging = RGB(240, 180, 90);
    CDragSource() : CGalleryBox(kSourceFill, RGB(200, 150, 60)) { SetLButtonDownMouseCapture(true); }
    DWORD OnDragDrop(int param, COleDataSource& source, DWORD allowed, COleDropSource* dropSource) override {
        char text[32];
        std::snprintf(text, sizeof text, "parcel %d", ++m_count);
        HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        if (!data) return 0;
        std::memcpy(::GlobalLock(data), text, std::strlen(text) + 1);
        ::GlobalUnlock(data);
        source.CacheGlobalData(DragFormat(), data);
        SetFill(kSourceDragging);  // while the drag runs
        const DWORD effect = CGalleryBox::OnDragDrop(param, source, allowed, dropSource);
        SetFill(kSourceFill);
        return effect;
    }

private:
    int m_count = 0;
};

// Takes copies and shows the text of the last one.
class CDropTarget : public CGalleryBox {
public:
    using Action = std::function<void(const CString&)>;
    explicit CDropTarget(Action onDrop) : CGalleryBox(RGB(214, 240, 206), RGB(90, 160, 90)), m_onDrop(std::move(onDrop)) {}
    DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint&) override {
        SetFill(RGB(170, 226, 160));
        return DROPEFFECT_COPY;
    }
    DWORD OnDragOver(COleDataObject*, DWORD, const CPoint&) override { return DROPEFFECT_COPY; }
    void OnDragLeave() override { SetFill(RGB(214, 240, 206)); }
    int OnDrop(COleDataObject* data, DWORD, const CPoint&) override {
        SetFill(RGB(214, 240, 206));
        HGLOBAL global = data ? data->GetGlobalData(DragFormat()) : nullptr;
        if (!global) return 0;
        const CString text(static_cast<const char*>(::GlobalLock(global)));
        ::GlobalUnlock(global);
        ::GlobalFree(global);
        if (m_onDrop) m_onDrop(text);
        return 1;
    }

private:
    Action m_onDrop;
};

// A pane's label: it fills the pane, less a margin, whatever the split.
CGalleryLabel* AddPaneLabel(CItem& pane, const CString& text) {
    auto* label = new CGalleryLabel(text, TextFont(), kText, kWrapped);
    CIIChildItemManager::CreateModule(&pane)->RegistChildItem(label);
    CIIAutoRearrange* rearrange = CIIAutoRearrange::CreateModule(label);
    rearrange->SetSetting(CRRearrangeRect(CRRearrangeRect::OFFSETMODE_LEFT, 8, CRRearrangeRect::OFFSETMODE_TOP, 8,
                                          CRRearrangeRect::OFFSETMODE_RIGHT, -8, CRRearrangeRect::OFFSETMODE_BOTTOM, -8));
    rearrange->Rearrange();
    return label;
}

}  // namespace scrolling_page

using namespace scrolling_page;

CScrollingPage::CScrollingPage() = default;
CScrollingPage::~CScrollingPage() = default;

void CScrollingPage::Build(CItem& area) {
    auto& root = Add<CGalleryBox>(area, CRect(CPoint(0, 0), area.GetSize()), kPageFill);
    BuildSliders(root);
    BuildScrollBar(root);
    BuildScrollView(root);
    BuildSplitter(root);
    BuildDragAndDrop(root);
    ShowValues();
}

void CScrollingPage::BuildSliders(CItem& root) {
    AddCaption(root, CRect(20, 10, 300, 28), L"sliders: drag, press beside, wheel");
    m_horizontal = &Add<CGallerySlider>(root, CRect(20, 34, 260, 50));
    m_horizontal->SetMode(CItemSlider::VHMODE_H);
    m_horizontal->SetThumbSize(CSize(12, 16));
    m_vertical = &Add<CGallerySlider>(root, CRect(20, 60, 36, 190));
    m_vertical->SetThumbSize(CSize(16, 12));
    m_vertical->SetRange(0, 50);
    m_vertical->SetMoveValue(5);
    for (CGallerySlider* slider : {m_horizontal, m_vertical}) slider->SetOnChange([this] { ShowValues(); });
    m_sliderValues = &Add<CGalleryLabel>(root, CRect(50, 60, 300, 80), L"", TextFont(), kText,
                                         DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CScrollingPage::BuildScrollBar(CItem& root) {
    AddCaption(root, CRect(50, 100, 300, 118), L"a scroll bar: 1,000 lines, 100 a page");
    auto& bar = Add<CGalleryScrollBar>(root, CRect(50, 124, 300, 142));
    bar.SetMode(CItemScrollBar::VHMODE_H);
    bar.SetPnSr(1000, 100);
    bar.SetMoveValue(10);
    bar.SetOnChange([this] { ShowValues(); });
    m_scrollBar = &bar;
    m_scrollBarValue = &Add<CGalleryLabel>(root, CRect(50, 148, 300, 168), L"", TextFont(), kText,
                                           DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CScrollingPage::BuildScrollView(CItem& root) {
    AddCaption(root, CRect(330, 10, 640, 28), L"a scroll view over 2,400 cells: drag a band");
    auto& view = Add<CCellView>(root, CRect(330, 34, 640, 190));
    view.SetMapSize(CSize(kCellColumns * kCellPitch.cx, kCellRows * kCellPitch.cy));
    CItemScrollView::CProperty property;
    property.SetMapDragKind(CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT);
    view.SetProperty(property);
    view.SetMouseWheelMoveVal(CItemScrollBar::VHMODE_V, 3 * kCellPitch.cy);
    view.GetClientCItem()->SetDefaultDrawEnable(false);
    view.GetMap()->SetDefaultDrawEnable(false);
    CItemPtrArray cells;
    for (int i = 0; i < kCellColumns * kCellRows; ++i) {
        const int column = i % kCellColumns, row = i / kCellColumns;
        auto* cell = new CCell(RGB(120 + column * 3, 90 + row * 2, 230 - column * 2 - row));
        // The cells only show: a press on them reaches the map and starts a band.
        cell->SetAcceptMouse(CItem::ACCEPTMOUSE_REJECT);
        CIIChildItemManager::CreateModule(view.GetMap())->RegistChildItem(cell);
        cell->SetRect(CRect(CPoint(column * kCellPitch.cx, row * kCellPitch.cy), kCellSize));
    }
    view.SetOnChange([this] { ShowValues(); });
    m_view = &view;
    m_viewState = &Add<CGalleryLabel>(root, CRect(330, 194, 640, 212), L"", TextFont(), kText,
                                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CScrollingPage::BuildSplitter(CItem& root) {
    AddCaption(root, CRect(20, 222, 400, 240), L"a splitter: the panes and their text follow");
    auto& frame = Add<CGalleryBox>(root, CRect(20, 246, 400, 386), RGB(244, 246, 250), kFrame);
    auto& left = Add<CGalleryBox>(frame, CRect(), RGB(226, 236, 252));
    auto& right = Add<CGalleryBox>(frame, CRect(), RGB(252, 236, 226));
    AddPaneLabel(left, L"the first pane keeps at least 80 pixels");
    AddPaneLabel(right, L"the second pane keeps at least 100 pixels");
    // The thumb rides on the second pane's left edge.
    m_splitThumb = &Add<CGalleryBox>(right, CRect(0, 0, 6, 140), kThumb);
    CIIAutoRearrange::CreateModule(m_splitThumb)
        ->SetSetting(CRRearrangeRect(CRRearrangeRect::OFFSETMODE_LEFT, 0, CRRearrangeRect::OFFSETMODE_TOP, 0,
                                     CRRearrangeRect::OFFSETMODE_LEFT, 6, CRRearrangeRect::OFFSETMODE_BOTTOM, 0));
    // A marker over the thumb, elsewhere in the tree, follows it wherever it goes.
    auto& marker = Add<CGalleryBox>(root, CRect(), RGB(255, 200, 60));
    marker.SetAcceptMouse(CItem::ACCEPTMOUSE_THROUGH);
    marker.SetColorDepth(80, false);
    CIISyncRectDangle::CreateModule(&marker)->SetSyncHostItem(m_splitThumb, true);
    // An outline around the first pane, found by name.
    auto& outline = Add<COutline>(frame, CRect());
    outline.SetName(L"first-pane-outline");
    outline.SetAcceptMouse(CItem::ACCEPTMOUSE_THROUGH);
    CIISyncRect::CItemInfo target;
    target.strName = L"first-pane-outline";
    CIISyncRect::CreateModule(&left)->SetTargetItem(target);

    CIISplitterView* splitter = CIISplitterView::CreateModule(&frame);
    CIISplitterView::CSetting setting;
    setting.nDirection = 1;
    setting.rangeFirst = CRRange<int>(80, INT_MAX);
    setting.rangeSecond = CRRange<int>(100, INT_MAX);
    CIISplitterView::CUpdateSuspend batch(splitter, false);
    splitter->SetSetting(setting);
    CItemPtrArray firsts, seconds, thumbs;
    firsts.Add(&left);
    seconds.Add(&right);
    thumbs.Add(m_splitThumb);
    splitter->SetTargetItem(CIISplitterView::CLIENT_FIRST, firsts);
    splitter->SetTargetItem(CIISplitterView::CLIENT_SECOND, seconds);
    splitter->SetThumbItem(thumbs);
    splitter->SetValue(40.0);
}

void CScrollingPage::BuildDragAndDrop(CItem& root) {
    AddCaption(root, CRect(420, 222, 640, 240), L"OLE drag and drop");
    m_dragSource = &Add<CDragSource>(root, CRect(420, 246, 520, 316));
    Add<CGalleryLabel>(*m_dragSource, CRect(4, 4, 96, 66), L"drag me", TextFont(), kText, kCentred)
        .SetAcceptMouseEvent(false);
    m_dragSource->AddDragProp(CRect(), CSize(4, 4));
    m_dropTarget = &Add<CDropTarget>(root, CRect(540, 246, 640, 316), [this](const CString& text) {
        m_dropLabel->SetText(L"got " + text);
    });
    m_dropLabel = &Add<CGalleryLabel>(*m_dropTarget, CRect(4, 4, 96, 66), L"drop here", TextFont(), kText, kCentred);
    m_dropLabel->SetAcceptMouseEvent(false);
    m_dropTarget->SetDropTarget(true);
}

void CScrollingPage::ShowValues() {
    if (!m_horizontal || !m_vertical || !m_sliderValues) return;  // still building
    CString text;
    text.Format(L"horizontal %d, vertical %d", m_horizontal->GetPos(), m_vertical->GetPos());
    m_sliderValues->SetText(text);
    if (m_scrollBar && m_scrollBarValue) {
        text.Format(L"line %d", m_scrollBar->GetScrollPos());
        m_scrollBarValue->SetText(text);
    }
    if (m_view && m_viewState) {
        const CRect view = m_view->GetViewofMap();
        text.Format(L"view at %d, %d; %d cells selected", view.left, view.top, m_view->GetSelectedCount());
        m_viewState->SetText(text);
    }
}

void CScrollingPage::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("scrolling-slider-dragged", [this](CGalleryTour& t) {
        t.DragFrom(*m_horizontal, 0.02, 0.5, CSize(96, 0));
    });
    tour.AddStep("scrolling-slider-wheel", [this](CGalleryTour& t) { t.Wheel(*m_horizontal, -WHEEL_DELTA, 2); });
    // 500 ms to the first repeat, then one every 50 ms: held for 700 ms.
    tour.AddStep("scrolling-slider-page-held", [this](CGalleryTour& t) { t.Press(*m_vertical, 0.5, 0.95); }, 700);
    tour.AddStep("scrolling-slider-page-released", [this](CGalleryTour& t) { t.Release(*m_vertical, 0.5, 0.95); });
    tour.AddStep("scrolling-scroll-bar-button-held", [this](CGalleryTour& t) {
        t.Press(*m_scrollBar->GetScrollButton(CItemScrollBar::SCROLLBUTTONKIND_DOWN));
    }, 700);
    tour.AddStep("scrolling-scroll-bar-page", [this](CGalleryTour& t) {
        t.Release(*m_scrollBar->GetScrollButton(CItemScrollBar::SCROLLBUTTONKIND_DOWN));
        t.Click(*m_scrollBar, 0.8, 0.5);
    });
    tour.AddStep("scrolling-view-wheel", [this](CGalleryTour& t) {
        t.Click(*m_view->GetMap(), 0.01, 0.01);  // the view takes the focus
        t.Wheel(*m_view, -WHEEL_DELTA, 3);
    });
    tour.AddStep("scrolling-view-keys", [](CGalleryTour& t) {
        t.Key(VK_NEXT);
        t.Key(VK_RIGHT, 4);
    });
    tour.AddStep("scrolling-view-thumb-dragged", [this](CGalleryTour& t) {
        t.DragBy(*m_view->GetScrollBar(CItemScrollBar::VHMODE_V)->GetpSlider()->GetChildItems()[2], CSize(0, 30));
    });
    tour.AddStep("scrolling-band-held", [this](CGalleryTour& t) {
        t.DragFrom(*m_view->GetClientCItem(), 0.1, 0.1, CSize(150, 80), 6, false);
    });
    tour.AddStep("scrolling-band-released", [this](CGalleryTour& t) {
        t.ReleaseBy(*m_view->GetClientCItem(), 0.1, 0.1, CSize(150, 80));
    });
    tour.AddStep("scrolling-splitter-dragged", [this](CGalleryTour& t) { t.DragBy(*m_splitThumb, CSize(70, 0)); });
    tour.AddStep("scrolling-splitter-at-limit", [this](CGalleryTour& t) { t.DragBy(*m_splitThumb, CSize(-200, 0)); });
    // The drag's own loop carries out the steps that follow its start.
    tour.AddStep("scrolling-drag-started", [this](CGalleryTour& t) {
        t.DragFrom(*m_dragSource, 0.5, 0.5, CSize(10, 0), 1, false);
    });
    tour.AddStep("scrolling-drag-over-target", [this](CGalleryTour& t) { t.MoveTo(*m_dropTarget); });
    tour.AddStep("scrolling-dropped", [this](CGalleryTour& t) { t.Release(*m_dropTarget); });
}
