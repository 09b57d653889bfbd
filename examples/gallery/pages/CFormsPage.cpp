#include "pages/CFormsPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

#include "controls/CItemComboBox.h"
#include "controls/CItemScrollView.h"
#include "host/CItemsWnd.h"
#include "modules/CIIEditBox.h"
#include "modules/CIIResize.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"
#include "modules/CIIWindowResize.h"
#include "platform/CRRect.h"
#include "platform/CRDibMonoAPI.h"
#include "platform/CRDibTools.h"

#include <functional>
#include <utility>

namespace forms_page {

constexpr COLORREF kFieldFill = RGB(255, 255, 255);
constexpr COLORREF kFieldFrame = RGB(150, 160, 185);
constexpr COLORREF kText = RGB(40, 44, 56);
constexpr COLORREF kBoxFill = RGB(226, 234, 248);
constexpr COLORREF kTitleFill = RGB(70, 100, 170);

LOGFONTW FieldFont() {
    return CGalleryLabel::Font(L"DejaVu Sans", 13);
}

// A framed white field that shows its CIITextBox's text.
class CField : public CItem {
public:
    void OnCreateEnd() override {
        CItem::OnCreateEnd();
        SetLogfont(FieldFont());
        SetTextColor(kText);
        SetTextDrawFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        SetTextDrawBlank(CRect(4, 0, 4, 0));
        SetDefaultDrawEnable(true);
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kFieldFill, GetColorDepth_f(), clip);
        CRDibMonoAPI::DrawBoxFrame(dib, itemRect, kFieldFrame, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, itemRect, clip);
    }
};

// A field whose text is edited in place; it reports how each edit ended.
class CEditedField : public CField {
public:
    using Report = std::function<void(const CString&)>;

    CEditedField(const CString& text, Report report) : m_initialText(text), m_report(std::move(report)) {}

    CIIEditBox* GetEditBox() const { return CIIEditBox::GetModule(this); }

    void OnCreateEnd() override {
        CField::OnCreateEnd();
        CIIEditBox::CreateModule(this);
        CIITextBox::GetModule(this)->SetText(m_initialText);
    }
    void OnEditBoxEndEditBox(bool accepted) override {
        CField::OnEditBoxEndEditBox(accepted);
        if (m_report) m_report(accepted ? L"accepted: " + CIITextBox::GetModule(this)->GetText() : L"cancelled");
    }

private:
    CString m_initialText;
    Report m_report;
};

// A box with a title band: its borders size it, the band moves it.
class CResizableBox : public CGalleryBox {
public:
    static constexpr int kTitleHeight = 18;

    CResizableBox() : CGalleryBox(kBoxFill, kFieldFrame) {}
    void OnCreateEnd() override {
        CGalleryBox::OnCreateEnd();
        CIIResize* resize = CIIResize::CreateModule(this);
        resize->SetSideResizeArea(5, 5, 5, 5);
        resize->SetTitleBarCY(kTitleHeight);
        SetMinimumSize(CSize(80, 50));
        SetMaximumSize(CSize(280, 150));
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CGalleryBox::OnDraw(dib, itemRect, clip);
        const CRect band(itemRect.left + 5, itemRect.top + 5, itemRect.right - 5, itemRect.top + 5 + kTitleHeight);
        CRect visible;
        if (visible.IntersectRect(band, clip)) CRDibTools::DrawBoxFill(dib, band, kTitleFill, 1.0f, visible);
    }
};

// A scroll view without bars (the wheel scrolls it) whose rows carry
// native windows: a row that leaves the view hides, and its window with it,
// since a native window is not clipped by the items around it.
class CRowsView : public CItemScrollView {
public:
    static constexpr int kRowPitch = 36;

    void AddRow(CItem* row) { m_rows.push_back(row); }
    void OnCreateEnd() override {
        CItemScrollView::OnCreateEnd();
        SetScrollBarVisible(CItemScrollBar::VHMODE_V, SCROLLBARMODE_HIDE);
        SetScrollBarVisible(CItemScrollBar::VHMODE_H, SCROLLBARMODE_HIDE);
        SetFocusRight(true);
    }
    // A notch scrolls one row.
    bool OnMouseWheel(UINT, short delta, CPoint) override {
        const CRect view = GetViewofMap();
        SetViewPosition(CPoint(view.left, view.top - delta / WHEEL_DELTA * kRowPitch), 0);
        return true;
    }
    void OnScrollViewChangedView(bool sizeChanged) override {
        CItemScrollView::OnScrollViewChangedView(sizeChanged);
        ShowRowsInView();
    }
    void ShowRowsInView() {
        const CRect view = GetViewofMap();
        for (CItem* row : m_rows) {
            CRect inside;
            inside.IntersectRect(view, row->GetRect());
            row->SetVisible(inside == row->GetRect());
        }
    }

private:
    std::vector<CItem*> m_rows;
};

// A band of the window's own frame made of an item: dragging it moves the
// top-level window (a caption) or sizes it (a corner), through the system's
// move and size loop.
class CWindowGrip : public CItem {
public:
    CWindowGrip(const CString& text, int mode) : m_text(text), m_mode(mode) {}
    void OnCreateEnd() override {
        CItem::OnCreateEnd();
        SetLogfont(CGalleryLabel::CaptionFont());
        SetTextColor(RGB(255, 255, 255));
        SetTextDrawFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetDefaultDrawEnable(true);
        CIITextBox::CreateModule(this)->SetText(m_text);
        CIIWindowResize::CreateModule(this)->SetMode(m_mode);
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kTitleFill, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, itemRect, clip);
    }

private:
    CString m_text;
    int m_mode;
};

// The parts of the gallery's combo boxes: a field for the value (CField), a
// button with an arrow, rows that show their selection.
class CComboButton : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, RGB(206, 214, 232), GetColorDepth_f(), clip);
        CRDibMonoAPI::DrawBoxFrame(dib, itemRect, kFieldFrame, GetColorDepth_f(), clip);
        // A small downward triangle, one line shorter each row.
        const CPoint centre = itemRect.CenterPoint();
        for (int row = 0; row < 4; ++row) {
            const CRect line(centre.x - 4 + row, centre.y - 2 + row, centre.x + 5 - row, centre.y - 1 + row);
            CRect visible;
            if (visible.IntersectRect(line, clip)) CRDibTools::DrawBoxFill(dib, line, kText, 1.0f, visible);
        }
    }
};

// The drop-down's rows: the selected one filled, the one under the cursor tinted.
class CComboListView : public CItemListView {
public:
    void OnDrawListViewElement(CItem* element, CRDib* dib, const CRect& rcItem, const CRect& rcClip) override {
        const int index = GetElementIndex(element);
        COLORREF fill = kFieldFill;
        if (element == GetCursorElement()) fill = RGB(226, 234, 248);
        if (IsElementSelected(index)) fill = RGB(190, 208, 240);
        CRDibTools::DrawBoxFill(dib, rcItem, fill, 1.0f, rcClip);
        CItemListView::OnDrawListViewElement(element, dib, rcItem, rcClip);
    }
};

class CComboListBox : public CItemListBox {
public:
    CItemListView* NewListView() const override { return new CComboListView; }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kFieldFill, 1.0f, clip);
        CItemListBox::OnDraw(dib, itemRect, clip);
    }
};

class CGalleryComboBox : public CItemComboBox {
public:
    CItemListBox* NewListBox() const override { return new CComboListBox; }
    CItem* NewListButton() const override { return new CComboButton; }
    CItem* NewTextBox() const override { return new CField; }
    void OnCreateEnd() override {
        CItemComboBox::OnCreateEnd();
        SetLogfont(FieldFont());
        SetTextColor(kText);
        SetListButtonWidth(20);
    }
};

}  // namespace forms_page

using namespace forms_page;

CFormsPage::CFormsPage() = default;

CFormsPage::~CFormsPage() {
    DestroyItems();
    for (HWND hwnd : m_nativeEdits) {
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    }
}

void CFormsPage::Build(CItem& area) {
    BuildEditedFields(area);
    BuildComboBoxes(area);
    BuildResizable(area);
    BuildNativeRows(area);
}

void CFormsPage::Report(const CString& what) {
    m_status->SetText(what);
}

void CFormsPage::BuildEditedFields(CItem& root) {
    AddCaption(root, CRect(20, 16, 320, 34), L"edit in place: click, or double-click the age");
    const auto report = [this](const CString& what) { Report(what); };
    struct Row {
        const wchar_t* label;
        const wchar_t* text;
        CEditedField** field;
    };
    const Row rows[] = {{L"Name", L"Ada", &m_name}, {L"Age", L"36", &m_age}, {L"City", L"Lyon", &m_city}};
    int top = 40;
    for (const Row& row : rows) {
        AddCaption(root, CRect(20, top + 4, 90, top + 22), row.label);
        *row.field = &Add<CEditedField>(root, CRect(96, top, 300, top + 24), row.text, report);
        top += 32;
    }
    CIIEditBox* age = m_age->GetEditBox();
    age->EnableClick(false);
    age->EnableLButtonDblClk(true);
    age->SetAcceptOnlyNumber(true);
    age->SetLimitText(3);
    m_status = &AddCaption(root, CRect(20, top, 320, top + 18), L"no edit yet");
}

void CFormsPage::BuildComboBoxes(CItem& root) {
    AddCaption(root, CRect(20, 164, 90, 182), L"Colour");
    m_colour = &Add<CGalleryComboBox>(root, CRect(96, 160, 300, 184));
    for (const wchar_t* colour : {L"red", L"amber", L"green", L"blue", L"violet"}) m_colour->AddString(colour, colour);
    m_colour->SelectString(0);
    AddCaption(root, CRect(20, 196, 90, 214), L"Fruit");
    m_fruit = &Add<CGalleryComboBox>(root, CRect(96, 192, 300, 216));
    m_fruit->SetEditable(true);
    for (const wchar_t* fruit : {L"apple", L"cherry", L"lemon", L"pear"}) m_fruit->AddString(fruit, fruit);
}

void CFormsPage::BuildResizable(CItem& root) {
    AddCaption(root, CRect(340, 16, 640, 34), L"size by the borders, move by the title");
    auto& field = Add<CGalleryBox>(root, CRect(340, 40, 640, 200), RGB(240, 242, 246), kFieldFrame);
    m_resizable = &Add<CResizableBox>(field, CRect(20, 20, 160, 110));
    Add<CWindowGrip>(root, CRect(340, 206, 580, 224), L"drag to move the window", CRRect::SIDE_MOVE);
    Add<CWindowGrip>(root, CRect(586, 206, 640, 224), L"size", CRRect::SIDE_RIGHT | CRRect::SIDE_BOTTOM);
}

void CFormsPage::BuildNativeRows(CItem& root) {
    AddCaption(root, CRect(20, 230, 640, 248), L"native edit windows on a scroll view follow its map");
    auto& view = Add<CRowsView>(root, CRect(20, 252, 640, 388));
    m_rowsView = &view;
    view.SetMapSize(CSize(620, 296));
    auto& fill = Add<CGalleryBox>(*view.GetMap(), CRect(0, 0, 620, 296), RGB(246, 247, 250));
    CItemsWnd* wnd = root.GetItemsWnd();
    const LOGFONTW font = FieldFont();
    m_nativeFont.CreateFontIndirect(&font);
    for (int row = 0; row < 8; ++row) {
        const int top = 8 + row * CRowsView::kRowPitch;
        CString label;
        label.Format(L"row %d", row + 1);
        auto& rowItem = Add<CGalleryBox>(fill, CRect(0, top, 620, top + 28), RGB(246, 247, 250));
        view.AddRow(&rowItem);
        AddCaption(rowItem, CRect(10, 5, 80, 23), label);
        CItem& holder = Add<CItem>(rowItem, CRect(90, 2, 400, 26));
        const HWND edit = ::CreateWindowExW(0, L"Edit", label, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10,
                                            wnd->GetSafeHwnd(), nullptr, nullptr, nullptr);
        if (!edit) continue;
        m_nativeEdits.push_back(edit);
        ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_nativeFont)), FALSE);
        CIIWindow* window = CIIWindow::CreateModule(&holder);
        window->SetWindow(edit);
        window->RefreshWindow();
    }
    view.ShowRowsInView();
}

void CFormsPage::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("forms-edit-open", [this](CGalleryTour& t) { t.Click(*m_name); });
    tour.AddStep("forms-edit-typed", [](CGalleryTour& t) { t.Type(L"Grace"); });
    tour.AddStep("forms-edit-accepted", [](CGalleryTour& t) { t.Key(VK_RETURN); });
    tour.AddStep("forms-edit-copied-cancelled", [this](CGalleryTour& t) {
        t.Click(*m_city);
        t.WithKeyHeld(VK_CONTROL, [&t] { t.Key('C'); });
        t.Key(VK_ESCAPE);
    });
    tour.AddStep("forms-edit-pasted", [this](CGalleryTour& t) {
        t.Click(*m_name);
        t.WithKeyHeld(VK_CONTROL, [&t] { t.Key('V'); });
        t.Key(VK_RETURN);
    });
    tour.AddStep("forms-number-refused", [this](CGalleryTour& t) {
        t.Click(*m_age);
        t.Click(*m_age);
        t.Type(L"4x27");
    });
    tour.AddStep("forms-number-accepted", [](CGalleryTour& t) { t.Key(VK_RETURN); });
    // Each step closes the list it opens: a screenshot shows the host
    // window alone, and the drop-down is a window of its own.
    tour.AddStep("forms-combo-chosen", [this](CGalleryTour& t) {
        t.Click(*m_colour->GetListButton());
        t.Key(VK_DOWN, 3);
        t.Key(VK_RETURN);
    });
    tour.AddStep("forms-combo-keys", [](CGalleryTour& t) {
        t.Key(VK_UP);  // on the closed list: the selection moves, the value waits for Enter
        t.Key(VK_RETURN);
    });
    tour.AddStep("forms-combo-typed", [this](CGalleryTour& t) {
        t.Click(*m_fruit->GetTextBox());
        t.Type(L"kiwi");
        t.Key(VK_RETURN);
    });
    tour.AddStep("forms-combo-list-in-editor", [this](CGalleryTour& t) {
        t.Click(*m_fruit->GetListButton());
        t.Key(VK_DOWN);
        t.Key(VK_RETURN);
    });
    tour.AddStep("forms-resized", [this](CGalleryTour& t) { t.DragFrom(*m_resizable, 0.99, 0.99, CSize(60, 30)); });
    tour.AddStep("forms-moved", [this](CGalleryTour& t) { t.DragFrom(*m_resizable, 0.5, 0.1, CSize(50, -10)); });
    tour.AddStep("forms-native-scrolled", [this](CGalleryTour& t) {
        t.Click(*m_rowsView, 0.02, 0.5);  // the view takes the focus, and with it the wheel
        t.Wheel(*m_rowsView, -WHEEL_DELTA, 0.02, 0.5);
        t.Wheel(*m_rowsView, -WHEEL_DELTA, 0.02, 0.5);
    });
}
