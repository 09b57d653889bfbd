/*
 * Builds a gallery page of form controls and registers the tour steps that drive them with
 * simulated mouse and keyboard input. Build fills the given area with edited fields, two combo
 * boxes, a resizable box, strips that act as a window frame and a scroll view carrying native edit
 * windows, then makes a separate floating window that starts hidden. The build methods leave
 * pointers to their items in members, which the click handlers and tour steps use later, so Build
 * has to run before either. The native edits and the floating window are real windows, and the
 * destructor takes them down itself.
 */
#include "pages/CFormsPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

#include "controls/CItemComboBox.h"
#include "controls/CItemScrollView.h"
#include "host/CItemsFloatingWnd.h"
#include "host/CItemsWnd.h"
#include "modules/CIIButton.h"
#include "modules/CIIEditBox.h"
#include "modules/CIIResize.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"
#include "modules/CIIWindowResize.h"
#include "platform/CPictraTools.h"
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
    // Sets up how the text is drawn but not the text itself: a plain CField, such as a combo box's
    // value field, gets its text from whoever uses it.
    void OnCreateEnd() override {
        CItem::OnCreateEnd();
        SetLogfont(FieldFont());
        SetTextColor(kText);
        SetTextDrawFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // The CRect holds four margins here, not corners: 4 at the left and right, 0 at the top
        // and bottom.
        SetTextDrawBlank(CRect(4, 0, 4, 0));
        SetDefaultDrawEnable(true);
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        // Fill, then frame, then the base class, which draws the text: the fill covers the whole
        // rectangle, so anything drawn before it would be lost.
        CRDibTools::DrawBoxFill(dib, itemRect, kFieldFill, GetColorDepth_f(), clip);
        CRDibMonoAPI::DrawBoxFrame(dib, itemRect, kFieldFrame, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, itemRect, clip);
    }
};

// A field whose text is edited in place; it reports how each edit ended.
class CEditedField : public CField {
public:
    using Report = std::function<void(const CString&)>;

    // The text is only stored here, because the module that takes it is not available until
    // OnCreateEnd.
    CEditedField(const CString& text, Report report) : m_initialText(text), m_report(std::move(report)) {}

    CIIEditBox* GetEditBox() const { return CIIEditBox::GetModule(this); }

    void OnCreateEnd() override {
        CField::OnCreateEnd();
        CIIEditBox::CreateModule(this);
        // No CIITextBox is created in this class and the result is used without a check, so this
        // line has to stay after the edit box module is created.
        CIITextBox::GetModule(this)->SetText(m_initialText);
    }
    // Runs when an edit closes. The text is read after the base class has handled the end of the
    // edit, so typing Grace and pressing Enter reports "accepted: Grace"; a cancelled edit reports
    // no text at all.
    void OnEditBoxEndEditBox(bool accepted) override {
        CField::OnEditBoxEndEditBox(accepted);
        // Calling an empty std::function throws, so a field made without a report skips this.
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
        // These 5 pixel borders and the title height are repeated as numbers in OnDraw, which
        // paints the band. Change them together, or the painted band and the area that reacts to
        // the mouse drift apart.
        resize->SetSideResizeArea(5, 5, 5, 5);
        resize->SetTitleBarCY(kTitleHeight);
        // The box starts at 140 by 90. At the maximum of 280 by 100, placed at (20, 20) in its 300
        // by 128 field, it still ends inside the field, at (300, 120).
        SetMinimumSize(CSize(80, 50));
        SetMaximumSize(CSize(280, 100));
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CGalleryBox::OnDraw(dib, itemRect, clip);
        // Inset by 5 on three sides to leave the sizing borders uncovered: in a box 140 wide the
        // band spans x 5 to 135 and y 5 to 23.
        const CRect band(itemRect.left + 5, itemRect.top + 5, itemRect.right - 5, itemRect.top + 5 + kTitleHeight);
        CRect visible;
        // IntersectRect returns false when the two do not meet, so a repaint that misses the band
        // draws nothing here.
        if (visible.IntersectRect(band, clip)) CRDibTools::DrawBoxFill(dib, band, kTitleFill, 1.0f, visible);
    }
};

// A scroll view without bars (the wheel scrolls it) whose rows carry
// native windows: a row that leaves the view hides, and its window with it,
// since a native window is not clipped by the items around it.
class CRowsView : public CItemScrollView {
public:
    // Distance from the top of one row to the next: BuildNativeRows places its 28 pixel rows with
    // it, leaving gaps of 8, and the wheel scrolls by it, so both stay in step.
    static constexpr int kRowPitch = 36;

    // Keeps a plain pointer without owning the row. Rows added after the last view change keep
    // their visibility until ShowRowsInView is called.
    void AddRow(CItem* row) { m_rows.push_back(row); }
    void OnCreateEnd() override {
        CItemScrollView::OnCreateEnd();
        SetScrollBarVisible(CItemScrollBar::VHMODE_V, SCROLLBARMODE_HIDE);
        SetScrollBarVisible(CItemScrollBar::VHMODE_H, SCROLLBARMODE_HIDE);
        // The tour clicks the view before turning the wheel, since the wheel goes to the item that
        // has the focus.
        SetFocusRight(true);
    }
    // A notch scrolls one row.
    bool OnMouseWheel(UINT, short delta, CPoint) override {
        const CRect view = GetViewofMap();
        // A negative delta moves the view down the map: -120 / 120 * 36 is -36, so the top goes
        // from 0 to 36. The division is on integers and comes first, so only whole notches count.
        SetViewPosition(CPoint(view.left, view.top - delta / WHEEL_DELTA * kRowPitch), 0);
        return true;
    }
    void OnScrollViewChangedView(bool sizeChanged) override {
        CItemScrollView::OnScrollViewChangedView(sizeChanged);
        ShowRowsInView();
    }
    // Shows a row only if it lies wholly inside the view. With the view at 0 to 136, the rows at
    // 8, 44 and 80 show, while the one at 116 ends at 144 and hides. The width counts too: rows
    // and view are both 620 wide, and a narrower view would hide every row.
    void ShowRowsInView() {
        const CRect view = GetViewofMap();
        for (CItem* row : m_rows) {
            CRect inside;
            // Both rectangles must use the same coordinates. They do because the box that holds
            // the rows starts at (0, 0) of the map.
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
    // The mode is one of the CRRect::SIDE_ values, or two combined for a corner; it is kept until
    // OnCreateEnd can create the module that takes it.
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

// The floating window's caption in its title strip: dragging it moves the
// floating window, the strip's top-level window.
class CFloatingCaption : public CGalleryLabel {
public:
    explicit CFloatingCaption(const CString& text)
        : CGalleryLabel(text, CGalleryLabel::CaptionFont(), RGB(255, 255, 255), DT_LEFT | DT_VCENTER | DT_SINGLELINE) {}
    void OnCreateEnd() override {
        CGalleryLabel::OnCreateEnd();
        CIIWindowResize::CreateModule(this)->SetMode(CRRect::SIDE_MOVE);
    }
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
            // Right and bottom are exclusive, so the four lines are 9, 7, 5 and 3 pixels wide,
            // each one pixel high and centred on the same column.
            const CRect line(centre.x - 4 + row, centre.y - 2 + row, centre.x + 5 - row, centre.y - 1 + row);
            CRect visible;
            if (visible.IntersectRect(line, clip)) CRDibTools::DrawBoxFill(dib, line, kText, 1.0f, visible);
        }
    }
};

// The drop-down's rows: the selected one filled, the one under the cursor
// tinted, each showing the title the list box gave it.
class CComboListView : public CItemListView {
public:
    // Defined further down, because it creates a CComboRow and that class in turn calls RowFill of
    // this one.
    CItem* NewElement(int, void*) override;
    // Selection is tested first, so a selected row under the cursor keeps the selected colour.
    // Other rows get the same white as the list box behind them.
    COLORREF RowFill(const CItem* row) const {
        if (IsElementSelected(GetElementIndex(row))) return RGB(190, 208, 240);
        return row == GetCursorElement() ? RGB(226, 234, 248) : kFieldFill;
    }
};

// A row holds no state of its own: on each draw it asks the list view above it for its fill and
// its CIIButton module for its title.
class CComboRow : public CItem {
public:
    void OnCreateEnd() override {
        CItem::OnCreateEnd();
        // OnDraw paints the title itself, with its own margins and format, so the default drawing
        // is turned off.
        SetDefaultDrawEnable(false);
    }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        if (const CComboListView* view = ListView())
            CRDibTools::DrawBoxFill(dib, itemRect, view->RowFill(this), 1.0f, clip);
        if (const CIIButton* button = CIIButton::GetModule(this)) {
            CRect text = itemRect;
            // Only the text is moved in, by 4 at the left and right; the fill above covers the
            // full row.
            text.DeflateRect(4, 0);
            CPictraTools::DrawTextW(dib->GetpCDC(), button->GetButtonTitle(), text, &GetFontInfo().GetLogfont(),
                                    GetTextColor(), DT_LEFT | DT_VCENTER | DT_SINGLELINE, &clip);
        }
        CItem::OnDraw(dib, itemRect, clip);
    }

private:
    // Climbs the parents to the nearest CComboListView, so it does not matter how many items lie
    // between row and view. Returns null if there is none, and the row is then drawn without a
    // fill.
    const CComboListView* ListView() const {
        for (const CItem* item = GetParentItem(); item; item = item->GetParentItem())
            if (auto* view = dynamic_cast<const CComboListView*>(item)) return view;
        return nullptr;
    }
};

CItem* CComboListView::NewElement(int, void*) {
    return new CComboRow;
}

class CComboListBox : public CItemListBox {
public:
    CItemListView* NewListView() const override { return new CComboListView; }
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, kFieldFill, 1.0f, clip);
        CItemListBox::OnDraw(dib, itemRect, clip);
    }
};

// The New... overrides are how the gallery's parts get in: this class supplies the list box, the
// list box its list view, and the list view its rows. Each returns a new object to its caller.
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
        SetListBoxHeightMax(120);  // five rows without a scroll bar
        // The list lives in a window of its own, out of reach of the fonts
        // this tree hands down.
        if (CItemListBox* list = GetListBox()) {
            list->SetLogfont(FieldFont());
            list->SetTextColor(kText);
        }
    }
};

}  // namespace forms_page

using namespace forms_page;

CFormsPage::CFormsPage() = default;

CFormsPage::~CFormsPage() {
    DestroyItems();
    // Both pointers are null if BuildFloatingWindow gave up early. Otherwise these items go before
    // the window they were created on.
    for (auto* base : {m_floatingTitle.get(), m_floatingBody.get()})
        if (base) base->Destroy();
    if (m_floating && m_floating->GetSafeHwnd()) m_floating->DestroyWindow();
    for (HWND hwnd : m_nativeEdits) {
        // The edits are children of the gallery's window, and Windows destroys children along with
        // their parent, so a handle may already be dead by now. This loop runs before the members
        // are released, so the shared font outlives the edits that use it.
        if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    }
}

// The first five parts become items inside the area. The floating window takes no area because it
// has item trees of its own.
void CFormsPage::Build(CItem& area) {
    BuildEditedFields(area);
    BuildComboBoxes(area);
    BuildResizable(area);
    BuildWindowFrame(area);
    BuildNativeRows(area);
    BuildFloatingWindow();
}

// Lists the floating window first, then the two combo boxes' popups. Hidden windows are included,
// and an entry is null where a window has no handle.
std::vector<HWND> CFormsPage::GetOwnWindows() const {
    std::vector<HWND> windows;
    if (m_floating) windows.push_back(m_floating->GetSafeHwnd());
    for (CGalleryComboBox* combo : {m_colour, m_fruit})
        if (combo) windows.push_back(combo->GetPopupWnd().GetSafeHwnd());
    return windows;
}

void CFormsPage::Report(const CString& what) {
    // The status line is created last in BuildEditedFields, so no report may arrive before that
    // method is done.
    m_status->SetText(what);
}

void CFormsPage::BuildEditedFields(CItem& root) {
    AddCaption(root, CRect(20, 16, 320, 34), L"edit in place: click, or double-click the age");
    // Each field gets a copy of this function, which holds a pointer to the page, so the fields
    // must not report after the page is gone.
    const auto report = [this](const CString& what) { Report(what); };
    struct Row {
        const wchar_t* label;
        const wchar_t* text;
        CEditedField** field;
    };
    // Each entry holds the address of the member to fill, so one loop can set all three. The rows
    // land at 40, 72 and 104, and top ends at 136, where the status line goes.
    const Row rows[] = {{L"Name", L"Ada", &m_name}, {L"Age", L"36", &m_age}, {L"City", L"Lyon", &m_city}};
    int top = 40;
    for (const Row& row : rows) {
        AddCaption(root, CRect(20, top + 4, 90, top + 22), row.label);
        *row.field = &Add<CEditedField>(root, CRect(96, top, 300, top + 24), row.text, report);
        top += 32;
    }
    CIIEditBox* age = m_age->GetEditBox();
    // Only the age gives up opening on a single click; the tour therefore clicks it twice.
    age->EnableClick(false);
    age->EnableLButtonDblClk(true);
    age->SetAcceptOnlyNumber(true);
    // The tour types "4x27" here: the x is not a digit, and the other three characters are as many
    // as the limit allows.
    age->SetLimitText(3);
    m_status = &AddCaption(root, CRect(20, top, 320, top + 18), L"no edit yet");
}

void CFormsPage::BuildComboBoxes(CItem& root) {
    AddCaption(root, CRect(20, 164, 90, 182), L"Colour");
    m_colour = &Add<CGalleryComboBox>(root, CRect(96, 160, 300, 184));
    for (const wchar_t* colour : {L"red", L"amber", L"green", L"blue", L"violet"}) m_colour->AddString(colour, colour);
    // Index 0 is red. The tour's three presses of Down count from here.
    m_colour->SelectString(0);
    AddCaption(root, CRect(20, 196, 90, 214), L"Fruit");
    m_fruit = &Add<CGalleryComboBox>(root, CRect(96, 192, 300, 216));
    // Editable, so its value need not come from the list: the tour types kiwi, which is not among
    // the strings.
    m_fruit->SetEditable(true);
    for (const wchar_t* fruit : {L"apple", L"cherry", L"lemon", L"pear"}) m_fruit->AddString(fruit, fruit);
}

void CFormsPage::BuildResizable(CItem& root) {
    AddCaption(root, CRect(340, 16, 640, 34), L"size by the borders, move by the title");
    auto& field = Add<CGalleryBox>(root, CRect(340, 40, 640, 168), RGB(240, 242, 246), kFieldFrame);
    // The parent is the framed field, so the rectangle is relative to it and not to the page.
    m_resizable = &Add<CResizableBox>(field, CRect(20, 20, 160, 110));
}

// A small frame of the gallery's own window: its caption moves the window,
// its borders and lower corners size it.
void CFormsPage::BuildWindowFrame(CItem& root) {
    const CRect frame(340, 174, 640, 226);
    constexpr int kCaption = 18;
    constexpr int kBorder = 5;
    constexpr int kCorner = 10;
    // With the frame at y 174 to 226 this button spans 197 to 218, below the caption and clear of
    // the bottom strip, so it covers none of the grips.
    m_showFloating = &Add<CGalleryPressable>(root, CRect(354, frame.top + kCaption + 5, 560, frame.bottom - kBorder - 3),
                                             L"show the floating window", kTitleFill, [this] { ShowFloatingWindow(); });
    struct Part {
        CRect rect;
        const wchar_t* text;
        int mode;
    };
    const int inside = frame.top + kCaption;
    // The side strips start below the caption, and there is no strip for sizing at the top. The
    // two corners overlap the ends of the side and bottom strips, the left one at x 340 to 345 and
    // y 216 to 226, and are added after them; keep that order.
    const Part parts[] = {
        {CRect(frame.left, frame.top, frame.right, inside), L"the window's caption: drag to move it", CRRect::SIDE_MOVE},
        {CRect(frame.left, inside, frame.left + kBorder, frame.bottom), L"", CRRect::SIDE_LEFT},
        {CRect(frame.right - kBorder, inside, frame.right, frame.bottom), L"", CRRect::SIDE_RIGHT},
        {CRect(frame.left, frame.bottom - kBorder, frame.right, frame.bottom), L"", CRRect::SIDE_BOTTOM},
        {CRect(frame.left, frame.bottom - kCorner, frame.left + kBorder, frame.bottom), L"",
         CRRect::SIDE_LEFT | CRRect::SIDE_BOTTOM},
        {CRect(frame.right - kBorder, frame.bottom - kCorner, frame.right, frame.bottom), L"",
         CRRect::SIDE_RIGHT | CRRect::SIDE_BOTTOM},
    };
    for (const Part& part : parts) Add<CWindowGrip>(root, part.rect, part.text, part.mode);
}

void CFormsPage::BuildFloatingWindow() {
    constexpr int kWidth = 250;
    constexpr int kHeight = 130;
    constexpr int kTitleHeight = 22;
    // Everything after this needs the window's handle; without one the method stops, and the title
    // and body items stay null.
    m_floating = std::make_unique<CItemsFloatingWnd>(nullptr);
    if (!m_floating->GetSafeHwnd()) return;
    m_floating->ShowWindow(SW_HIDE);
    // Sets only the size: the flags make the call ignore the zero position and the null window to
    // insert after.
    m_floating->SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    m_floating->SetTitleBarHeight(kTitleHeight);
    m_floating->SetTitleBarVisible(true);

    m_floatingTitle = std::make_unique<CGalleryBox>(kTitleFill);
    // The title strip and the main area are separate item windows, so each needs a root item,
    // created on its window before children are added.
    m_floatingTitle->Create(m_floating->GetpTitleBarItemsWnd());
    m_floatingTitle->SetRect(CRect(0, 0, kWidth, kTitleHeight));
    Add<CFloatingCaption>(*m_floatingTitle, CRect(6, 0, kWidth - 30, kTitleHeight), L"a floating window");
    // Closing only hides the window, so its items survive and the button on the page can show it
    // again. The caption ends at x 220 and this button starts at 226, so the two do not compete
    // for the mouse.
    m_floatingClose = &Add<CGalleryPressable>(*m_floatingTitle, CRect(kWidth - 24, 2, kWidth - 4, kTitleHeight - 2),
                                              L"\u00D7", RGB(170, 70, 70), [this] { m_floating->ShowWindow(SW_HIDE); });

    m_floatingBody = std::make_unique<CGalleryBox>(RGB(246, 247, 250), kFieldFrame);
    m_floatingBody->Create(m_floating->GetpMainItemsWnd());
    // Uses the full window height without taking off the strip's 22, so the body still reaches the
    // bottom when the strip is hidden.
    m_floatingBody->SetRect(CRect(0, 0, kWidth, kHeight));
    AddCaption(*m_floatingBody, CRect(10, 10, kWidth - 10, 28), L"a window of its own; its strip moves it");
    m_floatingTitleToggle = &Add<CGalleryPressable>(*m_floatingBody, CRect(10, 38, 180, 62), L"hide the title strip",
                                                    kTitleFill, [this] {
                                                        // This is the state to switch to, the opposite of
                                                        // the current one. The label then names what the
                                                        // next click will do.
                                                        const bool shown = !m_floating->IsTitleBarVisible();
                                                        m_floating->SetTitleBarVisible(shown);
                                                        m_floatingTitleToggle->SetText(
                                                            shown ? L"hide the title strip" : L"show the title strip");
                                                    });
}

// Over the lower right of the gallery's window, reaching past its edge.
void CFormsPage::ShowFloatingWindow() {
    if (!m_floating || !m_floating->GetSafeHwnd()) return;
    // The button's rectangle is in its window's client coordinates. A button at (354, 197) puts
    // the floating window at (554, 87), which ClientToScreen then turns into screen coordinates.
    const CRect button = m_showFloating->GetRectWindowScale();
    POINT at{button.left + 200, button.top - 110};
    ::ClientToScreen(m_showFloating->GetItemsWnd()->GetSafeHwnd(), &at);
    // Above the gallery's window, which would otherwise take its clicks.
    m_floating->SetWindowPos(&CWnd::wndTop, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CFormsPage::BuildNativeRows(CItem& root) {
    AddCaption(root, CRect(20, 230, 640, 248), L"native edit windows on a scroll view follow its map");
    auto& view = Add<CRowsView>(root, CRect(20, 252, 640, 388));
    m_rowsView = &view;
    // The height follows from eight rows: 8 + 8 * 36 = 296, which leaves 8 below the last row's
    // end at 288. Changing the number of rows means changing this and the box below.
    view.SetMapSize(CSize(620, 296));
    auto& fill = Add<CGalleryBox>(*view.GetMap(), CRect(0, 0, 620, 296), RGB(246, 247, 250));
    CItemsWnd* wnd = root.GetItemsWnd();
    const LOGFONTW font = FieldFont();
    // All edits share this font. WM_SETFONT does not hand over ownership, so the page has to keep
    // it for as long as the edits exist.
    m_nativeFont.CreateFontIndirect(&font);
    for (int row = 0; row < 8; ++row) {
        const int top = 8 + row * CRowsView::kRowPitch;
        CString label;
        label.Format(L"row %d", row + 1);
        auto& rowItem = Add<CGalleryBox>(fill, CRect(0, top, 620, top + 28), RGB(246, 247, 250));
        view.AddRow(&rowItem);
        AddCaption(rowItem, CRect(10, 5, 80, 23), label);
        // The holder stands for the edit in the item tree: its rectangle, 310 by 24, is where the
        // native window belongs.
        CItem& holder = Add<CItem>(rowItem, CRect(90, 2, 400, 26));
        // The edit is a child of the window the items are drawn in, not of any item. It is created
        // without WS_VISIBLE at a token 10 by 10, and the CIIWindow module ties it to the holder
        // afterwards. The label doubles as its first text.
        const HWND edit = ::CreateWindowExW(0, L"Edit", label, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10,
                                            wnd->GetSafeHwnd(), nullptr, nullptr, nullptr);
        // A row whose edit could not be created stays, with its label and an empty holder.
        if (!edit) continue;
        m_nativeEdits.push_back(edit);
        ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_nativeFont)), FALSE);
        CIIWindow* window = CIIWindow::CreateModule(&holder);
        window->SetWindow(edit);
        window->RefreshWindow();
    }
    // The rows were added after the view was created, so the ones that do not fit at the start
    // have to be hidden here.
    view.ShowRowsInView();
}

// The steps form one sequence, each starting from the state the last one left: an edit opened in
// one step is typed into in the next and accepted in the third. Moving or dropping a step changes
// what later ones show.
void CFormsPage::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("forms-edit-open", [this](CGalleryTour& t) { t.Click(*m_name); });
    tour.AddStep("forms-edit-typed", [](CGalleryTour& t) { t.Type(L"Grace"); });
    tour.AddStep("forms-edit-accepted", [](CGalleryTour& t) { t.Key(VK_RETURN); });
    tour.AddStep("forms-edit-copied-cancelled", [this](CGalleryTour& t) {
        t.Click(*m_city);
        // The copied city is what the paste step puts into the name; Escape then ends this edit
        // without changing the city.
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
    // The open lists are windows of their own: the shots paste them over the
    // gallery's window.
    tour.AddStep("forms-combo-open", [this](CGalleryTour& t) { t.Click(*m_colour->GetListButton()); });
    tour.AddStep("forms-combo-chosen", [](CGalleryTour& t) {
        // From red, three presses of Down reach blue; the Up in the next step goes back to green.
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
    tour.AddStep("forms-combo-editable-open", [this](CGalleryTour& t) { t.Click(*m_fruit->GetListButton()); });
    tour.AddStep("forms-combo-list-in-editor", [](CGalleryTour& t) {
        t.Key(VK_DOWN);
        t.Key(VK_RETURN);
    });
    // On the 140 by 90 box this point is about (138, 89), inside both the right and bottom
    // borders, so the drag sizes both ways. It asks for 200 by 120, and the maximum height of 100
    // applies.
    tour.AddStep("forms-resized", [this](CGalleryTour& t) { t.DragFrom(*m_resizable, 0.99, 0.99, CSize(60, 30)); });
    // A tenth of the way down is y 10 in a box 100 high, inside the title band at 5 to 23, so this
    // drag moves the box.
    tour.AddStep("forms-moved", [this](CGalleryTour& t) { t.DragFrom(*m_resizable, 0.5, 0.1, CSize(50, -10)); });
    tour.AddStep("forms-native-scrolled", [this](CGalleryTour& t) {
        // 0.02 of the width is x 12, left of the edits, which start at 90; a click on an edit
        // would go to that native window instead. The two notches then bring the view to 72, where
        // the rows labelled 3 to 5 fit.
        t.Click(*m_rowsView, 0.02, 0.5);  // the view takes the focus, and with it the wheel
        t.Wheel(*m_rowsView, -WHEEL_DELTA, 0.02, 0.5);
        t.Wheel(*m_rowsView, -WHEEL_DELTA, 0.02, 0.5);
    });
    tour.AddStep("forms-floating-shown", [this](CGalleryTour& t) { t.Click(*m_showFloating); });
    tour.AddStep("forms-floating-no-title", [this](CGalleryTour& t) { t.Click(*m_floatingTitleToggle); });
    // The strip drags through the system's move loop, which starts where
    // the press was and follows the input of the steps after it: the press
    // comes alone, and the shots between show the window on its way.
    tour.AddStep("forms-floating-title-back-grabbed", [this](CGalleryTour& t) {
        // The strip was hidden by the step before, so it has to come back before it can be
        // pressed.
        t.Click(*m_floatingTitleToggle);
        t.Press(*m_floatingTitle, 0.3, 0.5);
    });
    tour.AddStep("forms-floating-dragged", [this](CGalleryTour& t) {
        t.MoveBy(*m_floatingTitle, 0.3, 0.5, CSize(-20, 15));
    });
    tour.AddStep("forms-floating-moved", [this](CGalleryTour& t) {
        t.ReleaseBy(*m_floatingTitle, 0.3, 0.5, CSize(-20, 15));
    });
    tour.AddStep("forms-floating-closed", [this](CGalleryTour& t) { t.Click(*m_floatingClose); });
}
