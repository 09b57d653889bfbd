/*
 * Builds the page of buttons, check boxes, radio buttons and selectable tiles, and scripts the
 * tour through them. The controls report changes through callbacks, and the page answers by
 * reading the state again from the controls or its counters and rewriting the affected text. One
 * text box, m_counts, is both the display of the click counts and the sample that the check boxes
 * and radio buttons restyle. The tour steps build on each other: each group of steps starts from
 * the focus and selection the one before left behind.
 */
#include "pages/CControlsPage.h"

#include "CGalleryTour.h"
#include "GalleryItems.h"

#include "controls/CItemButton.h"
#include "controls/CItemCheckBox.h"
#include "controls/CItemTextBox.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIIGroupManager.h"
#include "modules/CIIKeyFocusElement.h"
#include "modules/CIIKeyFocusManager.h"
#include "modules/CIITabOrder.h"
#include "platform/CPictraTools.h"
#include "platform/CRDib.h"
#include "platform/CRDibTools.h"

#include <functional>
#include <utility>

namespace {

constexpr COLORREF kText = RGB(40, 44, 56);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kPageFill = RGB(255, 255, 255);
constexpr COLORREF kGroupFill = RGB(244, 246, 250);
constexpr COLORREF kGroupFrame = RGB(190, 196, 210);
constexpr COLORREF kMarkFill = RGB(50, 90, 170);

// CGridKeys, the size of the group and the placing of the tiles all use these numbers. The fill
// colours in BuildTiles() are a table of six, separate from the column count.
constexpr int kTileColumns = 6;
constexpr int kTileRows = 2;
const CSize kTileSize{92, 56};
constexpr int kTileGap = 8;

constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The focus rectangle of an item that has the keyboard focus.
void DrawFocusIfFocused(const CItem& item, CRDib* dib, const CRect& itemRect) {
    // Compares with the focused item itself, so a container does not show the rectangle while one
    // of its children has the focus.
    if (item.GetFocusItem() == &item) CIITabOrder::DrawFocusRect(dib, itemRect);
}

void SetTabOrder(CItem& item, long order) {
    CIITabOrder::CreateModule(&item)->SetTabOrder(order);
}

}  // namespace

namespace controls_page {

// A push button: the fill follows the item state, the button module draws
// its edge and the text box module its title over it.
class CButton : public CItemButton {
public:
    using Action = std::function<void()>;

    CButton(const CString& title, Action onClick) : m_onClick(std::move(onClick)) {
        GetpCIIButton(this)->SetButtonTitle(title);
    }
    // Besides storing the callback this switches on the button module's periodic mode, so a button
    // that never gets a repeat action keeps to plain clicks.
    void SetOnRepeat(Action onRepeat) {
        m_onRepeat = std::move(onRepeat);
        GetpCIIButton(this)->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    }

    // The order sets the layers: the fill at the bottom, the edge and title from the base class
    // over it, the focus rectangle on top.
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, Fill(), GetColorDepth_f(), clip);
        CItemButton::OnDraw(dib, itemRect, clip);
        DrawFocusIfFocused(*this, dib, itemRect);
    }
    void OnClick(UINT flags, CPoint point) override {
        CItemButton::OnClick(flags, point);
        if (m_onClick) m_onClick();
    }
    void OnLButtonPeriodic() override {
        CItemButton::OnLButtonPeriodic();
        // Either action may be empty: the repeat button has no click action, and the other two
        // have no repeat action.
        if (m_onRepeat) m_onRepeat();
    }

private:
    COLORREF Fill() const {
        switch (GetItemState()) {
            case STATE_HOT:
                return RGB(226, 236, 252);
            case STATE_PUSHED:
                return RGB(180, 198, 230);
            default:
                return RGB(236, 238, 242);
        }
    }

    Action m_onClick;
    Action m_onRepeat;
};

// The box of a check box: filled when checked, so that the check button
// module's white mark shows.
class CCheckMark : public CItem {
public:
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        // The mark keeps no state of its own and asks its parent at every draw. Under a parent
        // that is not a check box it is drawn as unchecked.
        const auto* box = dynamic_cast<const CItemCheckBox*>(GetParentItem());
        const bool checked = box && box->GetCheck();
        CRDibTools::DrawBoxFill(dib, itemRect, checked ? kMarkFill : kWhite, GetColorDepth_f(), clip);
        CItem::OnDraw(dib, itemRect, clip);
    }
};

// A check box (or, with a group element, a radio button) that reports its
// changes, answers Enter and Space like a click and shows its focus.
class CCheckBox : public CItemCheckBox {
public:
    using Action = std::function<void()>;

    explicit CCheckBox(Action onChange) : m_onChange(std::move(onChange)) {}

    void OnChangeCheck() override {
        // The base class handles the change before the page hears of it, as the page's callback
        // reads the check state back.
        CItemCheckBox::OnChangeCheck();
        if (m_onChange) m_onChange();
    }
    void OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CItemCheckBox::OnDrawAfterChildDraw(dib, itemRect, clip);
        // Around the label only, so that the mark stays clear.
        CRect label;
        // Without a text area no focus is shown. The area is relative to the check box, so it is
        // shifted to the place where the item is being drawn.
        if (!GetTextBoxArea(label)) return;
        label.OffsetRect(itemRect.TopLeft());
        DrawFocusIfFocused(*this, dib, label);
    }
    CItem* NewCheckButton() override { return new CCheckMark; }

private:
    Action m_onChange;
};

// One tile: a colour and a number; the group element draws the selection
// tint and the cursor frame over it.
class CTile : public CItem {
public:
    // The number is just the label, counted from 1; the group and m_tileItems count the same tiles
    // from 0.
    CTile(int number, COLORREF fill) : m_fill(fill) { m_label.Format(L"%d", number); }

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, itemRect, m_fill, GetColorDepth_f(), clip);
        const LOGFONTW& font = GetLogfont();
        CPictraTools::DrawTextW(dib->GetpCDC(), m_label, itemRect, &font, kText, kCentred, &clip);
        // Comes after the fill and the number, so whatever the base class draws lands on top of
        // them.
        CItem::OnDraw(dib, itemRect, clip);
    }

private:
    COLORREF m_fill;
    CString m_label;
};

// The arrows of a grid: Left and Right step by one tile, Up and Down by a
// row; Home and End as the group has them. Up in the first row and Down in
// the last stay where they are (the key is still used, so that it does not
// move the focus away from the tiles).
class CGridKeys : public CIIGroupManager::CIIGroupKeyDownOperation {
public:
    // Returns the index the cursor should go to. For the four arrows Ctrl and Shift make no
    // difference to that index; other keys pass both on to the base class.
    int CalcNextCursor(UINT nChar, bool ctrl, bool shift) override {
        switch (nChar) {
            case VK_LEFT:
                return Back(1);
            case VK_RIGHT:
                return Next(1);
            case VK_UP:
                // With six columns, Up from index 8 steps back to 2, while index 3 is in the first
                // row and stays.
                return CursorIndex() < kTileColumns ? CursorIndex() : Back(kTileColumns);
            case VK_DOWN:
                // With twelve tiles, Down from index 4 goes to 10; from 7 it would reach 13, past
                // the end, so it stays at 7. The test also holds when there is no manager and the
                // count is 0.
                return CursorIndex() + kTileColumns >= ElementCount() ? CursorIndex() : Next(kTileColumns);
            default:
                return CIIGroupKeyDownOperation::CalcNextCursor(nChar, ctrl, shift);
        }
    }

private:
    // Element 0 when there is no cursor, as the steps count from there.
    int CursorIndex() const {
        const CIIGroupManager* manager = GetGroupManager();
        const CIIGroupElement* cursor = manager ? manager->GetCursorElement() : nullptr;
        return cursor ? cursor->GetElementIndex() : 0;
    }
    int ElementCount() const {
        const CIIGroupManager* manager = GetGroupManager();
        return manager ? manager->GetElementCount() : 0;
    }
};

// The container of the tiles: a multiple-selection group that reports its
// selection and shows its focus around all tiles.
class CTileGroup : public CGalleryBox {
public:
    using Action = std::function<void()>;

    explicit CTileGroup(Action onSelect)
        : CGalleryBox(kGroupFill, kGroupFrame), m_onSelect(std::move(onSelect)) {}
    ~CTileGroup() override {
        // The manager holds a plain pointer to m_keys, and members are destroyed before the base
        // class. So the group is taken down first and the pointer is then withdrawn, if the
        // manager still exists, while m_keys is alive.
        Destroy();
        if (CIIGroupManager* manager = CIIGroupManager::GetModule(this))
            manager->SetGroupKeyDownOperation(nullptr);
    }

    // Call this once the group has been created and before any tile joins, as the tiles need the
    // manager it returns. The key handler is lent by address and stays owned by this object.
    CIIGroupManager& MakeManager() {
        CIIGroupManager* manager = CIIGroupManager::CreateModule(this);
        manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTI);
        manager->SetGroupKeyDownOperation(&m_keys);
        return *manager;
    }

    void OnGroupManagerSelectChanged(const CUIntArray& changed, bool byUser) override {
        CGalleryBox::OnGroupManagerSelectChanged(changed, byUser);
        // The list of changes is not passed on; the page goes through the whole selection again
        // instead.
        if (m_onSelect) m_onSelect();
    }
    void OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override {
        CGalleryBox::OnDrawAfterChildDraw(dib, itemRect, clip);
        // Drawn after the children, as the tiles would otherwise cover parts of it.
        DrawFocusIfFocused(*this, dib, itemRect);
    }

private:
    CGridKeys m_keys;
    Action m_onSelect;
};

}  // namespace controls_page

using namespace controls_page;

CControlsPage::CControlsPage() = default;
CControlsPage::~CControlsPage() = default;

void CControlsPage::Build(CItem& area) {
    // One root for the page's controls: the font and text colour they inherit.
    auto& root = Add<CGalleryBox>(area, CRect(CPoint(0, 0), area.GetSize()), kPageFill);
    root.SetFontFaceName(L"DejaVu Sans");
    // Negative for a character height of 13 pixels, the same convention as in
    // CGalleryLabel::Font().
    root.SetFontHeight(-13);
    root.SetTextColor(kText);
    // The buttons come first because this call also makes m_counts, which ShowCounts() uses
    // without a check and ApplyTextStyle() restyles. The three calls at the end fill in the texts
    // once every control they read exists.
    BuildButtons(root);
    BuildCheckBoxes(root);
    BuildRadioGroup(root);
    BuildTiles(root);
    ShowCounts();
    ApplyTextStyle();
    ShowTileSelection();
}

void CControlsPage::BuildButtons(CItem& root) {
    AddCaption(root, CRect(20, 12, 640, 30), L"buttons: a click, a press held to repeat, a reset");
    m_clickButton = &Add<CButton>(root, CRect(20, 34, 130, 64), L"Click me", [this] {
        ++m_clicks;
        ShowCounts();
    });
    // A short press counts nothing here, as there is no click action; m_repeats grows only through
    // the periodic callback set next.
    m_repeatButton = &Add<CButton>(root, CRect(140, 34, 280, 64), L"Hold to repeat", nullptr);
    m_repeatButton->SetOnRepeat([this] {
        ++m_repeats;
        ShowCounts();
    });
    m_resetButton = &Add<CButton>(root, CRect(290, 34, 370, 64), L"Reset", [this] {
        m_clicks = 0;
        m_repeats = 0;
        ShowCounts();
    });
    for (CButton* button : {m_clickButton, m_repeatButton, m_resetButton})
        button->SetTextDrawFormat(kCentred);
    m_counts = &Add<CItemTextBox>(root, CRect(384, 34, 640, 64));
    m_counts->SetTextDrawBlank(CRect(8, 0, 8, 0));
    // Tab order numbers across the page: buttons 1 to 3, check boxes 4 to 6, the radio group 7,
    // the tiles 8, and the single radio buttons 11 to 13. A new control needs a number that is not
    // taken.
    SetTabOrder(*m_clickButton, 1);
    SetTabOrder(*m_repeatButton, 2);
    SetTabOrder(*m_resetButton, 3);
}

void CControlsPage::BuildCheckBoxes(CItem& root) {
    AddCaption(root, CRect(20, 80, 220, 98), L"check boxes: the text's style");
    const wchar_t* titles[] = {L"Bold", L"Italic", L"Underline"};
    // Addresses of the member pointers, so that the loop can store each new box in its own member,
    // in the order of the titles.
    CCheckBox** boxes[] = {&m_bold, &m_italic, &m_underline};
    for (int i = 0; i < 3; ++i) {
        // Rows are 26 high and 30 apart: 104 to 130, 134 to 160 and 164 to 190.
        CCheckBox& box =
            Add<CCheckBox>(root, CRect(20, 104 + 30 * i, 200, 130 + 30 * i), [this] { ApplyTextStyle(); });
        box.SetDefaultDrawEnable(false);
        box.GetItemTextBox()->SetText(titles[i]);
        SetTabOrder(box, 4 + i);
        *boxes[i] = &box;
    }
}

void CControlsPage::BuildRadioGroup(CItem& root) {
    AddCaption(root, CRect(240, 80, 460, 98), L"radio buttons: its alignment");
    // The group is one tab stop: Tab enters it and leaves it, the arrows
    // move the selection and the focus together inside it.
    auto& group = Add<CGalleryBox>(root, CRect(240, 100, 440, 196), kGroupFill, kGroupFrame);
    CIIKeyFocusManager* manager = CIIKeyFocusManager::CreateModule(&group);
    manager->SetKeyMode(CIIKeyFocusManager::KEYMODE_UPDOWN | CIIKeyFocusManager::KEYMODE_LEFTRIGHT);
    SetTabOrder(group, 7);
    const wchar_t* titles[] = {L"Left", L"Centre", L"Right"};
    for (int i = 0; i < 3; ++i) {
        // These rectangles are relative to the group, not to the page: the last row runs from 62
        // to 88 in a group 96 high.
        CCheckBox& radio =
            Add<CCheckBox>(group, CRect(8, 6 + 28 * i, 192, 32 + 28 * i), [this] { ApplyTextStyle(); });
        radio.SetDefaultDrawEnable(false);
        radio.GetItemTextBox()->SetText(titles[i]);
        // The element has to be created before the next line, which looks it up and uses the
        // result without a check.
        CIIKeyFocusElement::CreateModule(&radio);
        CIIGroupElement::GetModule(&radio)->SetGroupManager(manager);
        // Numbers of their own: the window's first focus goes to the one
        // smallest number of all, which must not be shared.
        SetTabOrder(radio, 11 + i);
        m_alignments[i] = &radio;
    }
    // Done after the loop, when all three buttons belong to the group and their pointers are set,
    // since a change here may call ApplyTextStyle().
    m_alignments[0]->SetCheck(true);
}

void CControlsPage::BuildTiles(CItem& root) {
    AddCaption(root, CRect(20, 212, 640, 230),
               L"tiles: click, shift-click and ctrl-click; the arrows, with shift to extend");
    // One gap before each tile and one after the last: 6 * (92 + 8) + 8 = 608 wide and 2 * (56 +
    // 8) + 8 = 136 high.
    const CSize groupSize(kTileColumns * (kTileSize.cx + kTileGap) + kTileGap,
                          kTileRows * (kTileSize.cy + kTileGap) + kTileGap);
    m_tiles = &Add<CTileGroup>(root, CRect(CPoint(20, 234), groupSize), [this] { ShowTileSelection(); });
    // The manager must exist before the loop, where every tile is attached to it.
    CIIGroupManager& manager = m_tiles->MakeManager();
    SetTabOrder(*m_tiles, 8);
    static constexpr COLORREF kTileFills[] = {RGB(255, 226, 200), RGB(255, 244, 190), RGB(214, 240, 206),
                                              RGB(204, 232, 244), RGB(226, 214, 244), RGB(246, 210, 226)};
    for (int i = 0; i < kTileColumns * kTileRows; ++i) {
        // The remainder gives the column and the quotient the row: i = 8 is column 2 of row 1, at
        // x = 8 + 2 * 100 = 208 and y = 8 + 64 = 72.
        const CPoint at(kTileGap + (i % kTileColumns) * (kTileSize.cx + kTileGap),
                        kTileGap + (i / kTileColumns) * (kTileSize.cy + kTileGap));
        // Adding the row number shifts the colours by one in the second row, so tiles above each
        // other differ: i = 0 takes colour 0, and i = 6 below it takes (6 + 1) % 6 = 1.
        CTile& tile =
            Add<CTile>(*m_tiles, CRect(at, kTileSize), i + 1, kTileFills[(i + i / kTileColumns) % 6]);
        // Tiles join in the order of their numbers. ShowTileSelection() prints an element's index
        // plus one as the tile number, and CGridKeys takes rows from the index, so both depend on
        // this order.
        CIIGroupElement::CreateModule(&tile)->SetGroupManager(&manager);
        m_tileItems[i] = &tile;
    }
    // Made last; until this pointer is set, ShowTileSelection() returns without doing anything.
    m_tileSelection = &AddCaption(root, CRect(20, 366, 640, 388), L"", DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CControlsPage::ShowCounts() {
    CString text;
    // Just the count 1 goes without the plural ending: "1 click, 0 repeats".
    text.Format(L"%d click%s, %d repeat%s", m_clicks, m_clicks == 1 ? L"" : L"s", m_repeats,
                m_repeats == 1 ? L"" : L"s");
    m_counts->SetText(text);
}

void CControlsPage::ApplyTextStyle() {
    // Within each set the pointer tested here is the last one assigned, so m_bold, m_italic and
    // the first two alignments are then set as well.
    if (!m_counts || !m_underline || !m_alignments[2]) return;  // still building
    // Every property is set from the current checks, whichever box changed, so the result does not
    // depend on the order of the clicks.
    m_counts->SetFontWeight(m_bold->GetCheck() ? FW_BOLD : FW_NORMAL);
    m_counts->SetFontItalic(m_italic->GetCheck() ? TRUE : FALSE);
    m_counts->SetFontUnderline(m_underline->GetCheck() ? TRUE : FALSE);
    // Left is the fallback, so the first radio button needs no test.
    UINT align = DT_LEFT;
    if (m_alignments[1]->GetCheck()) align = DT_CENTER;
    if (m_alignments[2]->GetCheck()) align = DT_RIGHT;
    m_counts->SetTextDrawFormat(align | DT_VCENTER | DT_SINGLELINE);
}

void CControlsPage::ShowTileSelection() {
    if (!m_tiles || !m_tileSelection) return;
    const CIIGroupManager* manager = CIIGroupManager::GetModule(m_tiles);
    CString text = L"selected tiles:";
    int selected = 0;
    // Without a manager the loop does not run and the text ends in "none". With elements 1 and 3
    // selected it reads "selected tiles: 2 4".
    for (int i = 0; manager && i < manager->GetElementCount(); ++i) {
        if (!manager->GetIIGroupElement(i)->IsSelected()) continue;
        CString number;
        number.Format(L" %d", i + 1);
        text += number;
        ++selected;
    }
    if (selected == 0) text += L" none";
    m_tileSelection->SetText(text);
}

void CControlsPage::AddTourSteps(CGalleryTour& tour) {
    // The order matters: the keyboard steps name no item and go wherever the focus is, and the tab
    // steps start from the tiles that the steps before them used.
    AddButtonSteps(tour);
    AddCheckSteps(tour);
    AddTileSteps(tour);
    AddTabSteps(tour);
}

void CControlsPage::AddButtonSteps(CGalleryTour& tour) {
    // The lambda captures the page and reads m_clickButton when the step runs, so the controls
    // have to exist by then, not already when the step is added.
    tour.AddStep("controls-clicked", [this](CGalleryTour& t) { t.Click(*m_clickButton); });
    // 500 ms to the first repeat, then one every 50 ms: held for 800 ms.
    tour.AddStep(
        "controls-repeating", [this](CGalleryTour& t) { t.Press(*m_repeatButton); }, 800);
    // The button has stayed down since the step before; this release ends the repeating.
    tour.AddStep("controls-repeat-released", [this](CGalleryTour& t) { t.Release(*m_repeatButton); });
}

void CControlsPage::AddCheckSteps(CGalleryTour& tour) {
    tour.AddStep("controls-checked", [this](CGalleryTour& t) {
        // One click goes to the box and one to the text, so that both ways of switching a check
        // box are shown.
        t.Click(*m_bold->GetCheckButton());
        t.Click(*m_underline->GetItemTextBox());
    });
    // A second click on the same box clears Bold again, while Underline stays checked.
    tour.AddStep(
        "controls-unchecked", [this](CGalleryTour& t) { t.Click(*m_bold->GetCheckButton()); }, 600);
    tour.AddStep("controls-radio-centre",
                 [this](CGalleryTour& t) { t.Click(*m_alignments[1]->GetCheckButton()); });
    tour.AddStep("controls-radio-right",
                 [this](CGalleryTour& t) { t.Click(*m_alignments[2]->GetItemTextBox()); });
}

void CControlsPage::AddTileSteps(CGalleryTour& tour) {
    tour.AddStep("controls-tile-clicked", [this](CGalleryTour& t) { t.Click(*m_tileItems[1]); });
    // m_tileItems counts from 0, so this is the tile labelled 4, after the one labelled 2 in the
    // step before. The inner lambda may capture by reference because WithKeyHeld() calls it at
    // once.
    tour.AddStep("controls-tiles-shift-clicked",
                 [this](CGalleryTour& t) { t.WithKeyHeld(VK_SHIFT, [&] { t.Click(*m_tileItems[3]); }); });
    tour.AddStep("controls-tiles-ctrl-clicked",
                 [this](CGalleryTour& t) { t.WithKeyHeld(VK_CONTROL, [&] { t.Click(*m_tileItems[8]); }); });
    // No item is named from here on. With the cursor on tile 9 from the click before, Left leads
    // to 8, two Rights with Shift lead to 10, and Up goes back a row of six to 4.
    tour.AddStep("controls-tiles-arrow-left", [](CGalleryTour& t) { t.Key(VK_LEFT); });
    tour.AddStep("controls-tiles-shift-arrows",
                 [](CGalleryTour& t) { t.WithKeyHeld(VK_SHIFT, [&] { t.Key(VK_RIGHT, 2); }); });
    tour.AddStep("controls-tiles-shift-up",
                 [](CGalleryTour& t) { t.WithKeyHeld(VK_SHIFT, [&] { t.Key(VK_UP); }); });
}

// The focus is on the tiles when these begin.
void CControlsPage::AddTabSteps(CGalleryTour& tour) {
    // The tiles have the highest number among the page's tab stops, so Tab wraps around to the
    // first button, number 1.
    tour.AddStep("controls-tab-first-button", [](CGalleryTour& t) { t.Key(VK_TAB); });
    tour.AddStep("controls-space-clicks", [](CGalleryTour& t) { t.Key(VK_SPACE); });
    tour.AddStep("controls-tab-repeat-button", [](CGalleryTour& t) { t.Key(VK_TAB); });
    // From the repeat button, number 2, three Tabs pass 3 and 4 and reach 5, the Italic box, which
    // the Space of the next step then checks.
    tour.AddStep("controls-tab-check-box", [](CGalleryTour& t) { t.Key(VK_TAB, 3); });
    tour.AddStep("controls-space-checks", [](CGalleryTour& t) { t.Key(VK_SPACE); });
    // Two more Tabs go past Underline, number 6, into the radio group, number 7. Being one stop,
    // the group is left again by the single Tab after the arrow step, which leads to the tiles.
    tour.AddStep("controls-tab-into-radios", [](CGalleryTour& t) { t.Key(VK_TAB, 2); });
    tour.AddStep("controls-radio-arrow-down", [](CGalleryTour& t) { t.Key(VK_DOWN); });
    tour.AddStep("controls-tab-to-tiles", [](CGalleryTour& t) { t.Key(VK_TAB); });
    // Shift has to be down before Tab is pressed for the focus to go backwards, from the tiles to
    // the radio group.
    tour.AddStep("controls-shift-tab-back",
                 [](CGalleryTour& t) { t.WithKeyHeld(VK_SHIFT, [&] { t.Key(VK_TAB); }); });
}
