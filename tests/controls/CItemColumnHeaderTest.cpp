// The column header: layout (hidden columns, chevron mode), adding,
// deleting and reordering columns, status reports, the saved state
// (golden strings, round trip, merge, malformed strings, hex fields) and the
// mouse: resize grips, reorder by drag, menus.
#include "controls/CItemColumnHeader.h"
#include "modules/CIIButton.h"
#include "platform/CRDibTools.h"
#include "platform/CRString.h"
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using Header = CItemColumnHeader;

// Rectangles are compared as this text rather than as CRect, so a failed check prints all four
// edges: CRect(0, 0, 100, 20) becomes "(0, 0, 100, 20)". The tip cases spell the same form out in
// their literals, so the order and spacing here are part of what they expect.
std::string Text(const CRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Copies the names out, because the listener receives its arrays by reference and the tests look
// at them after the call has returned. A vector also brings the == that EXPECT_EQ needs.
std::vector<std::wstring> ToVector(const CStringArray& names) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.emplace_back(names[i].GetString());
    return out;
}

// Lets a call write its names in braces where a const CStringArray& is wanted. The temporary lives
// to the end of the full call expression, which is as long as ReplaceColumnOrder needs it.
struct NameList : CStringArray {
    NameList(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) Add(name);
    }
};

// Records what the header reports and answers its questions.
class CHeaderListener : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CHeaderListener)
public:
    explicit CHeaderListener(CItem* item) : CItemHookModule(item) {}

    void OnColumnHeaderChangedColumnRect() override { ++rectReports; }
    void OnColumnHeaderChangedStatus(const CStringArray& names) override { status.push_back(ToVector(names)); }
    void OnColumnHeaderResizeAreaDoubleClick(const CString& name) override { doubleClicked = name.GetString(); }
    // Only ever raises the answer to true. With permitDrag false the header's own answer stands,
    // and the drag test relies on that answer being a refusal.
    void OnColumnHeaderIsPermitOrderChangeDrag(const CString&, bool& permit) override {
        if (permitDrag) permit = true;
    }
    // Keeps the last report only, while orderReports counts them all. The list is rebuilt each
    // time, so a shorter report leaves nothing of a longer one behind. For P, Q, R turned into Q,
    // R, P the values are the range {0, 3}, end exclusive, and the list {1, 2, 0}: for each new
    // place, the number the column had before.
    void OnColumnHeaderOrderChanged(int index, const CStringArray& names, const CRRange<int>& range,
                                    const CUIntArray& order) override {
        orderIndex = index;
        orderNames = ToVector(names);
        orderRange = {range.GetLowerBound(), range.GetUpperBound()};
        orderList.clear();
        for (INT_PTR i = 0; i < order.GetSize(); ++i) orderList.push_back(static_cast<int>(order[i]));
        ++orderReports;
    }
    // Reads the menu while the call lasts, since info carries the menu only as a handle inside
    // nMenuID. The texts and states are taken by position, so both lists run in parallel, and they
    // are cleared first so that they describe the latest menu alone. The header's answer in permit
    // is replaced only when permitContextMenu is 0 or more.
    void OnColumnHeaderContextMenu(CItemInterface::CPopupMenuInfo& info, bool& permit) override {
        ++contextMenus;
        menuTexts.clear();
        menuStates.clear();
        // A handle that is not a menu gives -1 here, so the loop does not run and both lists stay
        // empty.
        const int count = ::GetMenuItemCount(reinterpret_cast<HMENU>(info.nMenuID));
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = {};
            ::GetMenuStringW(reinterpret_cast<HMENU>(info.nMenuID), static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            menuTexts.push_back(text);
            menuStates.push_back(::GetMenuState(reinterpret_cast<HMENU>(info.nMenuID), static_cast<UINT>(i),
                                                MF_BYPOSITION));
        }
        if (permitContextMenu >= 0) permit = permitContextMenu != 0;
    }

    int rectReports = 0;
    std::vector<std::vector<std::wstring>> status;
    std::wstring doubleClicked;
    bool permitDrag = false;
    int orderIndex = -2;
    std::vector<std::wstring> orderNames;
    // {-1, -1} stands for "no report yet"; a report of an order that did not change carries {0,
    // 0}, so the two can be told apart.
    std::pair<int, int> orderRange{-1, -1};
    std::vector<int> orderList;
    int orderReports = 0;
    int contextMenus = 0;
    int permitContextMenu = -1;  // -1: leave the header's answer
    std::vector<std::wstring> menuTexts;
    std::vector<UINT> menuStates;
};

class ColumnHeaderTest : public ItemWindowTest {
protected:
    // The header needs its parent before it can take columns. The listener is hooked on last, so
    // it does not hear the creation or the first SetRect. A failed ASSERT leaves m_listener null,
    // and the test body is then not run.
    void SetUp() override {
        ItemWindowTest::SetUp();
        ASSERT_TRUE(m_header.Create(&m_base));
        m_header.SetRect(CRect(0, 0, 300, 20));
        m_listener = new CHeaderListener(&m_header);
    }
    // Reverse of SetUp: the header leaves its parent before the base class takes its own part
    // down.
    void TearDown() override {
        m_header.Destroy();
        ItemWindowTest::TearDown();
    }

    // Columns of the given widths, named by letter from P, all resizable.
    void AddColumns(std::initializer_list<int> widths) {
        // Holds the column animation off until the function returns, so the widths are in place at
        // once. Afterwards changes glide again, which the tests of moving columns count on; a test
        // that wants none at all holds a guard of its own.
        Header::CRegulateColumnAnime still(&m_header, false);
        // Naming starts at P on every call: {100, 50, 80} gives P, Q and R. A second call with
        // widths would therefore restyle the columns already there, because AddColumn accepts an
        // existing name. An empty list adds nothing and just clears the counters below.
        wchar_t name = L'P';
        for (int width : widths) {
            const CString text(name++);
            ASSERT_TRUE(m_header.AddColumn(text));
            Header::CColumnInfo info;
            // The record is read first and then altered, so that the fields not touched here keep
            // the values AddColumn gave them. The flags go from 0x35 to 0x37 this way, the value
            // seen in the saved strings further down.
            ASSERT_TRUE(m_header.GetColumnInfo(text, info));
            info.strTitle = text + L" title";
            info.nWidth = width;
            info.nFlags |= Header::COLUMNFLAG_RESIZABLE;
            // The cast selects the overload for a single record and passes only the part that can
            // be saved.
            ASSERT_TRUE(m_header.SetColumnInfo(static_cast<const Header::CColumnInfoLow&>(info)));
        }
        // Forgets what the set-up itself reported, so a test can expect exact counts. The order
        // reports are not reset here; tests that count them do so themselves. It uses m_listener,
        // so the function must not be called once a test has deleted the listener.
        m_listener->status.clear();
        m_listener->rectReports = 0;
    }
    std::vector<std::wstring> Order() const {
        CStringArray names;
        m_header.GetAllColumnName(names);
        return ToVector(names);
    }
    // The rectangle as it is now, in the coordinates of the columns container. During a glide it
    // is a place on the way, so tests advance the clock or hold the animation off before they read
    // it. The name must exist, as GetColumn returns null for an unknown one.
    CRect ColumnRect(const wchar_t* name) const { return m_header.GetColumn(name)->GetRect(); }
    // The harness takes screen points. The header sits at the window's origin, so x and y read as
    // header coordinates as long as the strip is not shifted.
    POINT Screen(int x, int y) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); }

    Header m_header;
    CHeaderListener* m_listener = nullptr;
};

// ---- layout ---------------------------------------------------------------------------

TEST_F(ColumnHeaderTest, HiddenColumnsKeepTheirWidthButTakeNoRoom) {
    AddColumns({100, 50, 80});
    m_header.GetColumn(L"Q")->SetVisible(false);
    // Lets the glide that hiding Q started run out. Q keeps its 50 pixels at 100..150, but R
    // starts at 100 as well, so the visible columns end at 100 + 80 = 180 and the blank fills the
    // rest up to 300.
    harness.Advance(300);
    EXPECT_EQ(Text(ColumnRect(L"P")), Text(CRect(0, 0, 100, 20)));
    EXPECT_EQ(Text(ColumnRect(L"Q")), Text(CRect(100, 0, 150, 20)));
    EXPECT_EQ(Text(ColumnRect(L"R")), Text(CRect(100, 0, 180, 20)));
    EXPECT_EQ(Text(m_header.GetColumnsRect()), Text(CRect(0, 0, 180, 20)));
    EXPECT_EQ(Text(m_header.GetColumnBlankRect()), Text(CRect(180, 0, 300, 20)));
    EXPECT_TRUE(m_header.GetChevronRect().IsRectEmpty());
}

TEST_F(ColumnHeaderTest, ChevronModeCoversTheColumnsThatDoNotFit) {
    m_header.SetRect(CRect(0, 0, 150, 20));
    AddColumns({100, 40, 80});
    Header::CSetting setting;
    setting.nOverflowMode = 1;
    m_header.SetSetting(setting);
    // P and Q end at 140 and R would end at 220, past the header's 150. The cut is therefore at
    // 140, where R starts, and the blank covers what is left. The chevron is 16 pixels square, 2
    // pixels off the right edge, and may lie over the end of the last column that fits.
    EXPECT_EQ(Text(m_header.GetColumnBlankRect()), Text(CRect(140, 0, 150, 20)));
    EXPECT_EQ(Text(m_header.GetChevronRect()), Text(CRect(132, 2, 148, 18)));
    Header::CArrayColumnInfo infos;
    m_header.GetAllColumnInfo(infos);
    ASSERT_EQ(infos.GetSize(), 3);
    EXPECT_FALSE(infos[0].bUnderChevron);
    EXPECT_FALSE(infos[1].bUnderChevron);
    EXPECT_TRUE(infos[2].bUnderChevron);

    m_header.SetRect(CRect(0, 0, 300, 20));  // wide enough again
    EXPECT_TRUE(m_header.GetChevronRect().IsRectEmpty());
    EXPECT_TRUE(m_header.GetColumnBlankRect().left == 220);
}

TEST_F(ColumnHeaderTest, PositionXShiftsTheStripUnlessInChevronMode) {
    AddColumns({100, 100});
    m_header.SetColumnsPositionX(40);
    // The strip moves left by the given amount, so the container's left edge is negative. The
    // header's right edge at 300 is then 300 + 40 = 340 in the container's coordinates. Chevron
    // mode has no scrolling, and switching to it puts the container back to 0.
    EXPECT_EQ(m_header.GetColumnsContainer()->GetRect().left, -40);
    EXPECT_EQ(Text(m_header.GetColumnBlankRect()), Text(CRect(200, 0, 340, 20)))
        << "in container coordinates, to the header's right edge";
    Header::CSetting setting;
    setting.nOverflowMode = 1;
    m_header.SetSetting(setting);
    EXPECT_EQ(m_header.GetColumnsContainer()->GetRect().left, 0);
}

TEST_F(ColumnHeaderTest, AddColumnRefusesBeforeCreationAndKeepsAnExistingName) {
    Header loose;
    EXPECT_FALSE(loose.AddColumn(L"P"));
    EXPECT_EQ(loose.GetColumnSize(), 0);

    ASSERT_TRUE(m_header.AddColumn(L"P"));
    // True means that the column is there afterwards, not that it is new. The size of 1 shows that
    // the second call made no second column.
    EXPECT_TRUE(m_header.AddColumn(L"P"));
    EXPECT_EQ(m_header.GetColumnSize(), 1);
    Header::CColumnInfo info;
    ASSERT_TRUE(m_header.GetColumnInfo(L"P", info));
    EXPECT_EQ(info.nFlags, 0x35u) << "visible, click, drop, menu mode 1; no grip, no drag";
    EXPECT_EQ(info.nNumber, 0);
    EXPECT_EQ(m_header.ColumnNo2Name(5), CString());
    EXPECT_EQ(m_header.ColumnName2No(L"none"), -1);
    EXPECT_EQ(m_header.GetColumn(L"none"), nullptr);
    EXPECT_FALSE(m_header.SetColumnWidth(L"none", 5));
    EXPECT_FALSE(m_header.SetColumnTitle(L"none", L"x"));
    EXPECT_FALSE(m_header.DeleteColumn(L"none"));
}

TEST_F(ColumnHeaderTest, ResizingTheHeaderPlacesColumnsAtOnce) {
    AddColumns({100, 100});
    // The animation is on here, since the guard in AddColumns has ended. A new header size must
    // still place the columns without a glide, or they would lag behind the header's edge.
    m_header.SetRect(CRect(0, 0, 300, 30));
    EXPECT_EQ(Text(ColumnRect(L"Q")), Text(CRect(100, 0, 200, 30)));
    EXPECT_FALSE(m_header.GetColumn(L"Q")->IsMoving());
}

TEST_F(ColumnHeaderTest, AnimatedWidthGlidesAndCoalescesReports) {
    AddColumns({100, 100});
    ASSERT_TRUE(m_header.SetColumnWidth(L"P", 150));
    // The status report comes with the call, before the glide has moved anything; the rectangle
    // reports follow as the clock runs. Their number depends on the steps of the glide, so below
    // only a minimum is checked.
    EXPECT_EQ(m_listener->status.size(), 1u);
    EXPECT_TRUE(m_header.GetColumn(L"P")->IsMoving());
    harness.Advance(300);
    harness.PumpUntilIdle();
    EXPECT_EQ(Text(ColumnRect(L"P")), Text(CRect(0, 0, 150, 20)));
    EXPECT_EQ(ColumnRect(L"Q").left, 150);
    EXPECT_GE(m_listener->rectReports, 1);
    m_listener->status.clear();
    EXPECT_TRUE(m_header.SetColumnWidth(L"P", 150));
    EXPECT_TRUE(m_listener->status.empty()) << "the same width changes nothing";
}

// The layout, computed here from the columns' widths and visibility as the
// header's layout defines it, to hold the header's own against.
struct Layout {
    std::vector<std::string> columns;
    std::vector<std::string> grips;  // of the resizable columns, straddling their right edges
    std::string blank;  // "hidden" when not shown
    bool chevron = false;
    std::string columnsRect;

    // Compares all the fields at once, so each step of the layout test needs a single check.
    bool operator==(const Layout&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print both layouts when they
// differ; without it a failure would show raw bytes.
void PrintTo(const Layout& l, std::ostream* os) {
    for (const std::string& c : l.columns) *os << c << " ";
    *os << "grips ";
    for (const std::string& g : l.grips) *os << g << " ";
    *os << "blank " << l.blank << " chevron " << l.chevron << " columns " << l.columnsRect;
}

// Works the whole layout out from the first column on, using only widths, flags and the strip's
// position. The header itself starts at the first changed column, so any state it carries over
// wrongly shows up as a difference from this.
Layout ExpectedLayout(const Header& header) {
    const CRect self = header.GetRect();
    const bool chevronMode = header.GetSetting().nOverflowMode == 1;
    // The container's left edge is zero or negative, so subtracting it gives the right end of the
    // visible area in container coordinates: a header 600 wide with the strip shifted by 25 has
    // areaWidth 600 + 25 = 625.
    const int areaLeft = chevronMode ? 0 : header.GetColumnsContainer()->GetRect().left;
    const int areaWidth = self.Width() - areaLeft;
    Header::CArrayColumnInfo infos;
    header.GetAllColumnInfo(infos);
    Layout layout;
    int x = 0;
    int cut = -1;
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        const bool visible = (infos[i].nFlags & Header::COLUMNFLAG_VISIBLE) != 0;
        // A hidden column gets its place at the current x too, but x does not move on for it. The
        // next column then starts at the same x, and a hidden column can have a grip.
        layout.columns.push_back(Text(CRect(x, 0, x + infos[i].nWidth, self.Height())));
        if (infos[i].nFlags & Header::COLUMNFLAG_RESIZABLE) {
            const int right = x + infos[i].nWidth;
            // Six pixels to each side of the right edge, but never left of the column's own start:
            // a column 4 wide has its grip begin at x, not at x - 2, so that it does not reach
            // into the column before.
            layout.grips.push_back(Text(CRect(std::max(x, right - 6), 0, right + 6, self.Height())));
        }
        if (!visible) continue;
        // Only the first visible column that does not fit sets the cut; everything behind it is
        // covered as well, even a narrow column that might have fitted. An end exactly at
        // areaWidth still fits.
        if (chevronMode && cut < 0 && x + infos[i].nWidth > areaWidth) {
            cut = x;
            layout.chevron = true;
        }
        x += infos[i].nWidth;
    }
    // Nothing was cut: the blank starts behind the last visible column. This holds for strip mode
    // in general.
    if (cut < 0) cut = x;
    // In strip mode the columns may run past the area, as with V at 650 in a header of 600. The
    // minimum then makes the blank start at its own right end, which counts as hidden.
    const CRect blank(std::min(cut, areaWidth), 0, areaWidth, self.Height());
    layout.blank = blank.left < areaWidth ? Text(blank) : "hidden";
    // Spans all the visible columns, including those under the chevron.
    layout.columnsRect = Text(CRect(0, 0, x, self.Height()));
    return layout;
}

// Reads the same values from the live items, in display order, so that the lists line up with
// those of ExpectedLayout. A hidden blank is noted as "hidden" whatever rectangle it still has.
Layout ActualLayout(const Header& header) {
    Layout layout;
    for (int i = 0; i < header.GetColumnSize(); ++i) {
        CItem* column = header.GetColumn(header.ColumnNo2Name(i));
        layout.columns.push_back(Text(column->GetRect()));
        // A column that is not resizable has no grip and adds no entry. ExpectedLayout skips it by
        // its flag, so a grip missing or left over makes the lists differ.
        if (const CItem* grip = Header::CIIColumn::GetModule(column)->GetResize()) layout.grips.push_back(Text(grip->GetRect()));
    }
    layout.blank = header.GetColumnBlank()->IsVisible() ? Text(header.GetColumnBlankRect()) : "hidden";
    layout.chevron = header.GetChevron()->IsVisible();
    layout.columnsRect = Text(header.GetColumnsRect());
    return layout;
}

TEST_F(ColumnHeaderTest, EveryChangeLaysTheColumnsOutAsAWholeLayoutWould) {
    // ActualLayout reads current rectangles, so no step may glide. This guard outlasts the one
    // inside AddColumns.
    Header::CRegulateColumnAnime still(&m_header, false);
    AddColumns({100, 50, 80, 60, 40});  // P Q R S T
    // Each helper returns the step as a closure to run later. The name and width are captured by
    // value, because the helper's parameters are gone by the time the step runs.
    const auto widen = [this](const wchar_t* name, int width) {
        return [this, name, width] { m_header.SetColumnWidth(name, width); };
    };
    const auto show = [this](const wchar_t* name, bool visible) {
        return [this, name, visible] { m_header.GetColumn(name)->SetVisible(visible); };
    };
    const auto chevron = [this](int mode) {
        return [this, mode] {
            Header::CSetting setting;
            setting.nOverflowMode = mode;
            m_header.SetSetting(setting);
        };
    };
    const auto resize = [this](int width, int height) {
        return [this, width, height] { m_header.SetRect(CRect(0, 0, width, height)); };
    };
    // The steps build on each other, so their order matters. At "narrow header" the visible
    // columns are P 30, R 120, S 60, T 40 and U 70: S would end at 210, past 200, so the cut is at
    // 150. Before that, at 300 wide, U was the one that did not fit and the cut was at 250.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"append", [this] { m_header.AddColumn(L"U"); }},
        {"widen the appended column", widen(L"U", 70)},
        {"widen a middle column", widen(L"R", 120)},
        {"hide a middle column", show(L"Q", false)},
        {"narrow the first", widen(L"P", 30)},
        {"chevron mode", chevron(1)},
        {"narrow header", resize(200, 20)},
        {"append under the chevron", [this] { m_header.AddColumn(L"V"); }},
        {"widen it", widen(L"V", 50)},
        {"show a column in front of the cut", show(L"Q", true)},
        {"narrow a column in front of the cut", widen(L"P", 10)},
        {"move the last to the front", [this] { m_header.ReplaceColumnOrder(0, NameList({L"V"})); }},
        {"delete a middle column", [this] { m_header.DeleteColumn(L"R"); }},
        {"taller header", resize(200, 30)},
        {"wide header", resize(600, 30)},
        {"strip mode", chevron(0)},
        {"widen the first in strip mode", widen(L"V", 650)},
        {"chevron mode again", chevron(1)},
        {"strip mode again", chevron(0)},
        {"shifted strip", [this] { m_header.SetColumnsPositionX(25); }},
        {"delete the first", [this] { m_header.DeleteColumn(L"V"); }},
        {"append to the shifted strip", [this] { m_header.AddColumn(L"W"); }},
        {"widen it", widen(L"W", 90)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(ActualLayout(m_header), ExpectedLayout(m_header));
    }
}

// Counts how often the layout asks a column where it will end.
class CLayoutProbe : public CItemsPendingChangeModule<CItemHookModule> {
    ITEMS_HOOK_MODULE_STATICS(CLayoutProbe)
public:
    explicit CLayoutProbe(CItem* item) : CItemsPendingChangeModule<CItemHookModule>(item) {}
    // Returns false and leaves the rectangle alone, so the probe counts the question without
    // giving an answer and the layout comes out as it would without it.
    bool GetRectResult(CRect&) const override {
        ++asked;
        return false;
    }
    // Mutable because the question is asked through a const method.
    mutable int asked = 0;
};

class CProbeNewColumns : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CProbeNewColumns)
public:
    explicit CProbeNewColumns(CItem* item) : CItemHookModule(item) {}
    // The header reports each new column here, which is the moment to put a probe on it. The hook
    // must be on the header before the first AddColumn, or the early columns would go without one.
    void OnColumnHeaderColumnAdded(CItem* column) override { new CLayoutProbe(column); }
};

// Adding columns one at a time stays linear: a layout starts at the first
// column a change touched, so an appended column is laid out alone.
TEST_F(ColumnHeaderTest, ALayoutVisitsOnlyTheColumnsFromTheFirstOneChanged) {
    Header::CRegulateColumnAnime still(&m_header, false);
    new CProbeNewColumns(&m_header);
    constexpr int kColumns = 40;
    for (int i = 0; i < kColumns; ++i) ASSERT_TRUE(m_header.AddColumn(CRString::SFormat(L"c%d", i)));
    // Looks the probe up by position, not by name. After a move or a deletion it is the probe of
    // the column that stands there now: with c30 moved to 5, number 5 is c30; with c3 deleted,
    // number 3 is c4.
    const auto probe = [this](int number) { return CLayoutProbe::GetModule(m_header.GetColumn(m_header.ColumnNo2Name(number))); };
    const struct {
        const char* name;
        int firstChanged;
        std::function<void()> change;
    } cases[] = {
        {"append", kColumns, [this] { m_header.AddColumn(L"new"); }},
        {"a column widened by its item", 25,
         [this] { m_header.GetColumn(L"c25")->SetRect(CRect(0, 0, 30, 20)); }},
        {"a column hidden", 10, [this] { m_header.GetColumn(L"c10")->SetVisible(false); }},
        {"a column moved", 5, [this] { m_header.ReplaceColumnOrder(5, NameList({L"c30"})); }},
        {"a column deleted", 3, [this] { m_header.DeleteColumn(L"c3"); }},
    };
    // The cases run one after another on the same header, and the first adds a 41st column. The
    // counts are cleared right before each change, so they show the questions of that change
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < m_header.GetColumnSize(); ++i) probe(i)->asked = 0;
        c.change();
        for (int i = 0; i < std::min(c.firstChanged, m_header.GetColumnSize()); ++i)
            EXPECT_EQ(probe(i)->asked, 0) << "column " << i;
        // (An appended column gets its probe after its first layout.)
        if (c.firstChanged < kColumns) {
            // The counterpart of the zero checks: the first changed column must have been asked,
            // or a probe that never counts would pass too.
            EXPECT_GT(probe(c.firstChanged)->asked, 0);
        }
    }
}

TEST_F(ColumnHeaderTest, DeleteColumnClosesTheGapAndReports) {
    AddColumns({100, 50, 80});
    ASSERT_TRUE(m_header.DeleteColumn(L"P"));
    harness.Advance(300);
    // The clock ends the glide and the pump delivers the reports still waiting. Q and R then stand
    // at 0 and 50, and R's number has dropped from 2 to 1.
    harness.PumpUntilIdle();
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Q", L"R"}));
    EXPECT_EQ(m_header.ColumnName2No(L"R"), 1);
    EXPECT_EQ(Text(ColumnRect(L"Q")), Text(CRect(0, 0, 50, 20)));
    EXPECT_EQ(Text(ColumnRect(L"R")), Text(CRect(50, 0, 130, 20)));
    EXPECT_GE(m_listener->rectReports, 1);
}

// ---- order ------------------------------------------------------------------------------

TEST_F(ColumnHeaderTest, ReplaceColumnOrderCases) {
    // The index is a gap in the order before the change, from 0 to the column count: 3 is behind
    // R, 4 is refused. Gap 1 is where P already ends, so P moved there stays put; that still
    // succeeds and reports the empty range {0, 0}. A refused call reports nothing, which leaves
    // the values set before it.
    struct Case {
        int index;
        std::vector<const wchar_t*> names;
        bool result;
        std::vector<std::wstring> order;
        std::pair<int, int> range;
        std::vector<int> list;
    };
    const Case cases[] = {
        {3, {L"P"}, true, {L"Q", L"R", L"P"}, {0, 3}, {1, 2, 0}},
        {0, {L"P"}, true, {L"P", L"Q", L"R"}, {0, 0}, {0}},
        {1, {L"P"}, true, {L"P", L"Q", L"R"}, {0, 0}, {0}},
        {0, {L"R", L"Q"}, true, {L"R", L"Q", L"P"}, {0, 3}, {2, 1, 0}},
        {0, {L"R", L"R"}, true, {L"R", L"P", L"Q"}, {0, 3}, {2, 0, 1}},  // a repeat counts once
        {4, {L"P"}, false, {L"P", L"Q", L"R"}, {-1, -1}, {}},
        {-1, {L"P"}, false, {L"P", L"Q", L"R"}, {-1, -1}, {}},
        {0, {L"X"}, false, {L"P", L"Q", L"R"}, {-1, -1}, {}},
    };
    AddColumns({100, 50, 80});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Back to P, Q, R.
        ASSERT_TRUE(m_header.ReplaceColumnOrder(0, NameList({L"P", L"Q", L"R"})));
        // Reset after the line that restores P, Q, R, because that call reports an order of its
        // own.
        m_listener->orderRange = {-1, -1};
        m_listener->orderList.clear();
        CStringArray names;
        for (const wchar_t* name : c.names) names.Add(name);
        EXPECT_EQ(m_header.ReplaceColumnOrder(c.index, names), c.result);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(m_listener->orderRange, c.range);
        EXPECT_EQ(m_listener->orderList, c.list);
        // The numbers by name must agree with the order after every case, the refused ones
        // included.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m_header.ColumnName2No(c.order[i].c_str()), i);
    }
}

TEST_F(ColumnHeaderTest, ReorderedColumnsGlideToTheirPlaces) {
    AddColumns({100, 50, 80});
    ASSERT_TRUE(m_header.ReplaceColumnOrder(3, NameList({L"P"})));
    // The new order holds at once; only the rectangles take time. At the end P stands behind Q and
    // R, from 50 + 80 = 130 to 230.
    EXPECT_TRUE(m_header.GetColumn(L"P")->IsMoving());
    harness.Advance(300);
    harness.PumpUntilIdle();
    EXPECT_EQ(Text(ColumnRect(L"Q")), Text(CRect(0, 0, 50, 20)));
    EXPECT_EQ(Text(ColumnRect(L"R")), Text(CRect(50, 0, 130, 20)));
    EXPECT_EQ(Text(ColumnRect(L"P")), Text(CRect(130, 0, 230, 20)));
}

// ---- status -----------------------------------------------------------------------------

TEST_F(ColumnHeaderTest, StatusReportsNameTheChangedColumnsOnce) {
    AddColumns({100, 50, 80});
    {
        Header::CRegulateColumnAnime still(&m_header, false);
        Header::CArrayColumnInfoLow infos;
        Header::CColumnInfo p, r;
        m_header.GetColumnInfo(L"P", p);
        m_header.GetColumnInfo(L"R", r);
        p.strTitle = L"new";
        r.nWidth = 10;
        infos.Add(p);
        infos.Add(r);
        // Both records go in with one call, which is why a single report names both columns. P
        // changes only in its title and R only in its width, so either kind of change is enough to
        // be named.
        m_header.SetColumnInfo(infos);
    }
    ASSERT_EQ(m_listener->status.size(), 1u);
    EXPECT_EQ(m_listener->status[0], (std::vector<std::wstring>{L"R", L"P"})) << "reverse display order";
    EXPECT_TRUE(m_header.SetColumnClick(L"Q", false));
    // The flag must also reach the button module on the column, not just the stored record.
    EXPECT_FALSE(CIIButton::GetModule(m_header.GetColumn(L"Q"))->IsOnClickEnabled());
    EXPECT_EQ(m_listener->status.back(), (std::vector<std::wstring>{L"Q"}));
}

// ---- saved state ------------------------------------------------------------------------

TEST_F(ColumnHeaderTest, GoldenStringsFreezeTheFormat) {
    AddColumns({100, 50});
    m_header.SetColumnTitle(L"Q", L"Size, \"KB\"");
    m_header.GetColumn(L"Q")->SetVisible(false);
    // Widths and flags are hexadecimal: 100 is 64 and 50 is 32, and the lowest flag bit is
    // visibility, so the hidden Q has 36 where P has 37. A record is a line of comma separated
    // fields that is itself quoted as one field of the outer line. Quotes are doubled at both
    // levels, which turns one quote in the title into four.
    EXPECT_EQ(m_header.LoadColumnInfo(), CString(L"\"P,P title,64,37\",\"Q,\"\"Size, \"\"\"\"KB\"\"\"\"\"\",32,36\""));

    Header::CColumnInfoLow record;
    record.strName = L"n";
    record.nWidth = -1;
    record.nFlags = 0x7f;
    // A negative width is written as its 32-bit pattern, an empty title leaves nothing between its
    // commas, and a record on its own has no outer quotes.
    EXPECT_EQ(record.LoadInfo(), CString(L"n,,ffffffff,7f"));
}

// Counts the rectangle changes of an item.
class CRectChanges : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CRectChanges)
public:
    explicit CRectChanges(CItem* item) : CItemHookModule(item) {}
    void OnChangedRect() override { ++count; }
    int count = 0;
};

TEST_F(ColumnHeaderTest, RestoringAStateMovesEachColumnOnce) {
    AddColumns({100, 50, 80});
    Header::CRegulateColumnAnime still(&m_header, false);
    Header::CArrayColumnInfo infos;
    m_header.GetAllColumnInfo(infos);
    infos[0].nWidth = 60;  // P narrower, and R moved to the front
    CStringArray records;
    // The place of a record in the string is the column's place: 2, 0, 1 puts R in front of P and
    // Q.
    for (int i : {2, 0, 1}) records.Add(infos[i].LoadInfo());
    const CString state = CRString::StrArray2Csv(records);
    // Hooked on after the set-up, so it counts only what the restore does. With R 80 and P 60 wide
    // in front, Q goes from 100 to 140 in one step. A layout after the widths and another after
    // the order would give it a stop in between.
    CRectChanges* q = new CRectChanges(m_header.GetColumn(L"Q"));
    ASSERT_TRUE(m_header.StoreColumnInfo(state));
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"R", L"P", L"Q"}));
    EXPECT_EQ(Text(ColumnRect(L"Q")), Text(CRect(140, 0, 190, 20)));
    EXPECT_EQ(q->count, 1) << "the width and the order are laid out together";
    EXPECT_EQ(m_listener->status.size(), 1u);
}

TEST_F(ColumnHeaderTest, RoundTripChangesNothingButStillReportsTheOrder) {
    AddColumns({100, 50, 80});
    const CString saved = m_header.LoadColumnInfo();
    m_listener->orderReports = 0;
    EXPECT_TRUE(m_header.StoreColumnInfo(saved));
    EXPECT_TRUE(m_listener->status.empty());
    EXPECT_EQ(m_listener->orderReports, 1);
    // The order was applied but nothing moved, hence the empty range. No column changed its own
    // state, so there is no status report.
    EXPECT_EQ(m_listener->orderRange, std::make_pair(0, 0));
    EXPECT_EQ(m_header.LoadColumnInfo(), saved);

    // A saved arrangement restored into a fresh header.
    ASSERT_TRUE(m_header.ReplaceColumnOrder(0, NameList({L"R"})));
    Header::CRegulateColumnAnime still(&m_header, false);
    m_header.SetColumnWidth(L"Q", 77);
    const CString changed = m_header.LoadColumnInfo();
    ASSERT_TRUE(m_header.StoreColumnInfo(saved));
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"P", L"Q", L"R"}));
    EXPECT_EQ(ColumnRect(L"Q").Width(), 50);
    ASSERT_TRUE(m_header.StoreColumnInfo(changed));
    EXPECT_EQ(m_header.LoadColumnInfo(), changed);
}

TEST(ColumnInfoStringParseTest, MalformedStrings) {
    struct Case {
        // Each outer field gives one entry in the array, good or bad; a bad one stays as an empty
        // record. The result is true as soon as one record is good, so a caller must expect
        // unnamed entries beside the good ones even then.
        const wchar_t* text;
        bool result;
        int records;
        const wchar_t* firstName;
    };
    const Case cases[] = {
        {L"", false, 0, L""},
        {L"abc", false, 1, L""},                        // one field, not a record
        {L"\"a,b,c\"", false, 1, L""},                  // three parts
        {L"\"a,b,1,2\",junk", true, 2, L"a"},           // a bad record beside a good one
        {L"\"a,b,1,2", true, 1, L"a"},                  // an unclosed quote takes the rest
        {L",,,", false, 4, L""},                        // empty fields
        {L"\"a,b,zz,2,extra\"", true, 1, L"a"},         // further fields ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Header::CArrayColumnInfoLow infos;
        EXPECT_EQ(Header::ColumnInfoStringParse(c.text, infos), c.result);
        EXPECT_EQ(infos.GetSize(), c.records);
        if (infos.GetSize() > 0) {
            EXPECT_EQ(infos[0].strName, CString(c.firstName));
        }
    }
}

// The usual record (quoted, no quote inside) is read in one look at each
// character; every other shape goes the general way. Both must agree.
TEST(ColumnInfoStringParseTest, RecordsOfEveryShapeReadAlike) {
    struct Case {
        const wchar_t* text;
        const wchar_t* name;
        const wchar_t* title;
        // Numbers in the text are hexadecimal, so 1f is 0x1f. A field that cannot be read leaves
        // the value the record had, which in a new record is 0.
        int width;
        UINT flags;
    };
    const Case cases[] = {
        {L"\"a,b c,1f,37\"", L"a", L"b c", 0x1f, 0x37},
        {L"\"a,,0,0\",\"x,y,1,1\"", L"a", L"", 0, 0},
        {L"\"a,b,1,2,,\"", L"a", L"b", 1, 2},                 // further fields ignored
        {L"\"a,\"\"b, c\"\",3,4\"", L"a", L"b, c", 3, 4},      // a quoted title
        {L"\"a,b,1,2\"x,\"c,d,3,4\"", L"a", L"b", 1, 0x2},     // stray text after the quote
        {L"a,b", L"", L"", 0, 0},                             // unquoted fields are not records
        {L"\"\"\"q\"\",b,5,6\"", L"q", L"b", 5, 6},             // a quoted name
        {L"\"a,b,zz,2\"", L"a", L"b", 0, 2},                   // a bad number reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Header::CArrayColumnInfoLow infos;
        Header::ColumnInfoStringParse(c.text, infos);
        // The return value is not checked, because one of the shapes holds no valid record; it
        // must still yield an entry to compare.
        ASSERT_GT(infos.GetSize(), 0);
        EXPECT_EQ(infos[0].strName, CString(c.name));
        EXPECT_EQ(infos[0].strTitle, CString(c.title));
        EXPECT_EQ(infos[0].nWidth, c.width);
        EXPECT_EQ(infos[0].nFlags, c.flags);
    }
}

TEST(ColumnInfoStoreInfoTest, HexFieldsTakeTheLongestPrefixOfAtMostEightDigits) {
    struct Case {
        const wchar_t* field;
        int width;  // 7 when the field is refused
    };
    const Case cases[] = {
        {L"64", 100},        {L"FF", 255},   {L"1aZ", 26},     {L"ffffffff", -1}, {L"7fffffff", 0x7fffffff},
        {L"100000000", 7},   {L"", 7},       {L" 64", 7},      {L"-1", 7},        {L"+1", 7},
        {L"0x10", 0},  // the prefix "0" is read; "x10" is not hexadecimal
        {L"00000000064", 7},  // more than 8 digits, even with leading zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Header::CColumnInfoLow record;
        // A width of 7 occurs in none of the fields, so a refused field (7 stays) can be told from
        // one read as 0. For "1aZ" the prefix 1a is read, giving 26; "100000000" has nine digits
        // and is refused as a whole instead of being cut to eight.
        record.nWidth = 7;
        CStringArray fields;
        fields.Add(L"n");
        fields.Add(L"t");
        fields.Add(c.field);
        fields.Add(L"1");
        ASSERT_TRUE(record.StoreInfo(CRString::StrArray2Csv(fields)));
        EXPECT_EQ(record.nWidth, c.width);
        // A refused width does not spoil the record: StoreInfo succeeds and the flags behind it
        // are still read.
        EXPECT_EQ(record.nFlags, 1u);
    }
    Header::CColumnInfoLow untouched;
    untouched.strName = L"keep";
    // Four fields are the least a record needs. With three the call fails before it writes
    // anything, so the old name stays.
    EXPECT_FALSE(untouched.StoreInfo(L"a,b,c"));
    EXPECT_EQ(untouched.strName, CString(L"keep"));
}

TEST(ColumnInfoStringParseTest, HostileStringsParseInLinearTime) {
    // A million one-field records and a record with a megabyte name.
    CString many;
    many.Preallocate(2'000'000);
    for (int i = 0; i < 1'000'000; ++i) many += L"x,";
    Header::CArrayColumnInfoLow infos;
    EXPECT_FALSE(Header::ColumnInfoStringParse(many, infos));
    // The text ends in a comma, so one empty field follows the million and counts as an entry too.
    EXPECT_EQ(infos.GetSize(), 1'000'001);
    CString longName(L'n', 1 << 20);
    // Parses into the array that still holds the million entries. The long name must be at index
    // 0, so the old contents are replaced and not added to.
    EXPECT_TRUE(Header::ColumnInfoStringParse(L"\"" + longName + L",t,1,1\"", infos));
    EXPECT_EQ(infos[0].strName.GetLength(), 1 << 20);
}

TEST_F(ColumnHeaderTest, StoreReportsFailureWhenNothingParsedOrAnUnknownNameCancelsTheOrder) {
    AddColumns({100, 50});
    EXPECT_FALSE(m_header.StoreColumnInfo(L""));
    // Two parts are too few for a record, so nothing is applied, as with the empty string.
    EXPECT_FALSE(m_header.StoreColumnInfo(L"\"a,b\""));
    // The known record is applied, the unknown one keeps the order.
    EXPECT_FALSE(m_header.StoreColumnInfo(L"\"Q,Q title,32,37\",\"gone,x,10,37\",\"P,P title,64,37\""));
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"P", L"Q"}));
    EXPECT_TRUE(m_header.GetColumn(L"Q")->IsVisible());
}

// A header class of its own hears the order as a hook module does; with
// nobody to hear it, the restore orders the columns all the same.
class COrderHearingHeader : public Header {
public:
    void OnColumnHeaderOrderChanged(int index, const CStringArray& names, const CRRange<int>& range,
                                    const CUIntArray& order) override {
        // Keeps a copy of the names and then hands the report on, so that the override adds to
        // what the base class does with it instead of replacing it.
        heardNames = ToVector(names);
        Header::OnColumnHeaderOrderChanged(index, names, range, order);
    }
    std::vector<std::wstring> heardNames;
};

TEST_F(ColumnHeaderTest, ARestoredOrderReachesWhoeverHearsItAndHoldsWithoutListeners) {
    const CString saved = L"\"R,R title,50,37\",\"P,P title,64,37\",\"Q,Q title,32,37\"";
    COrderHearingHeader own;
    ASSERT_TRUE(own.Create(&m_base));
    for (const wchar_t* name : {L"P", L"Q", L"R"}) ASSERT_TRUE(own.AddColumn(name));
    ASSERT_TRUE(own.StoreColumnInfo(saved));
    EXPECT_EQ(own.heardNames, (std::vector<std::wstring>{L"R", L"P", L"Q"}));
    own.Destroy();

    AddColumns({100, 50, 80});
    // Takes away the last hearer of the order. The pointer is set to null in the same step, so
    // nothing from here on may use m_listener, AddColumns included.
    delete std::exchange(m_listener, nullptr);
    Header::CRegulateColumnAnime still(&m_header, false);
    ASSERT_TRUE(m_header.StoreColumnInfo(saved));
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"R", L"P", L"Q"}));
    // The saved widths are hexadecimal: R in front is 0x50 = 80 wide, so P covers 80..180.
    EXPECT_EQ(ColumnRect(L"P"), CRect(0x50, 0, 0x50 + 0x64, 20));
    EXPECT_EQ(m_header.LoadColumnInfo(), saved);
}

TEST_F(ColumnHeaderTest, ANameSavedTwiceTakesItsFirstRecordAndPlace) {
    AddColumns({100, 50, 80});
    Header::CRegulateColumnAnime still(&m_header, false);
    ASSERT_TRUE(m_header.StoreColumnInfo(L"\"R,first,20,37\",\"P,P title,64,37\",\"R,second,30,37\""));
    // Q is not in the string and goes behind the columns that are. The order is asked for with R
    // and P only; the repeated R is dropped before that.
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"R", L"P", L"Q"}));
    EXPECT_EQ(m_listener->orderNames, (std::vector<std::wstring>{L"R", L"P"}));
    Header::CColumnInfo r;
    ASSERT_TRUE(m_header.GetColumnInfo(L"R", r));
    EXPECT_EQ(r.strTitle, CString(L"first"));
    EXPECT_EQ(r.nWidth, 0x20);
}

// Runs application code when the header asks to change the order.
class COnPermitOrder : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(COnPermitOrder)
public:
    explicit COnPermitOrder(CItem* item) : CItemHookModule(item) {}
    void OnColumnHeaderIsPermitOrderChange(int, const CStringArray&, bool&) override {
        // The member is emptied before the function is called. A change of order made by the
        // function comes back here, finds nothing to run, and so cannot recurse. The permission
        // itself is left as it came.
        if (run) std::exchange(run, nullptr)();  // once: the handler's own changes ask again
    }
    std::function<void()> run;
};

// A restore matches its records to the columns once; application code that
// changes the columns before the order is applied makes it look again.
TEST_F(ColumnHeaderTest, ARestoreLooksForItsColumnsAgainAfterAHandlerChangedThem) {
    AddColumns({100, 50, 80});
    Header::CRegulateColumnAnime still(&m_header, false);
    const CString state = L"\"R,R title,80,37\",\"Q,Q title,50,37\",\"P,P title,64,37\"";
    const struct {
        const char* name;
        std::function<void()> change;
        bool result;
        // The restore must end with the columns as they are after the handler. With Q gone a
        // listed name is unknown, so the order is given up and P, R stays. A mere move is
        // overruled by the saved order R, Q, P, and an added S, which the string does not name,
        // goes to the end.
        std::vector<std::wstring> order;
    } cases[] = {
        {"a listed column deleted", [this] { m_header.DeleteColumn(L"Q"); }, false, {L"P", L"R"}},
        {"a column moved", [this] { m_header.ReplaceColumnOrder(0, NameList({L"Q"})); }, true, {L"R", L"Q", L"P"}},
        {"a column added", [this] { m_header.AddColumn(L"S"); }, true, {L"R", L"Q", L"P", L"S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the header back to P, Q, R whatever the last case left. Either column may be
        // missing, so the results are ignored; Q is added again below, and the empty AddColumns
        // clears the counters.
        for (const wchar_t* name : {L"S", L"Q"}) m_header.DeleteColumn(name);
        AddColumns({});
        m_header.AddColumn(L"Q");
        ASSERT_TRUE(m_header.ReplaceColumnOrder(0, NameList({L"P", L"Q", L"R"})));
        // Hooked on only after the reordering above, which would otherwise ask for permission too.
        // It is deleted at the end of each case so that the next reset runs without it.
        auto* hook = new COnPermitOrder(&m_header);
        hook->run = c.change;
        EXPECT_EQ(m_header.StoreColumnInfo(state), c.result);
        EXPECT_EQ(Order(), c.order);
        delete hook;
    }
}

TEST_F(ColumnHeaderTest, SafeMergeAppliesOnlyWhatMatches) {
    AddColumns({100, 50, 80});
    // Saved by an older version: R, a column since removed, P hidden, Q
    // under an old name; R with width 0.
    Header::CArrayColumnInfoLow saved;
    Header::CColumnInfoLow r, gone, p, oldQ;
    r.strName = L"R";
    r.nWidth = 0;
    r.nFlags = 0x37;
    gone.strName = L"gone";
    gone.nWidth = 10;
    p.strName = L"P";
    p.nWidth = 120;
    // The lowest bit is clear, so P is saved as hidden.
    p.nFlags = 0x36;
    p.strTitle = L"other title";
    oldQ.strName = L"q-old";
    saved.Add(r);
    saved.Add(gone);
    saved.Add(p);
    saved.Add(oldQ);
    // S was added after the state was saved; menu mode 2 keeps it visible.
    {
        Header::CRegulateColumnAnime still(&m_header, false);
        ASSERT_TRUE(m_header.AddColumn(L"S"));
        Header::CColumnInfo s;
        m_header.GetColumnInfo(L"S", s);
        // The bits 0x60 hold the menu mode: 0x20 is mode 1, 0x40 is mode 2 and none is mode 0.
        // Both are cleared before the new one is set, since S already has mode 1 from AddColumn.
        s.nFlags = (s.nFlags & ~0x60u) | 0x40u;
        m_header.SetColumnInfo(static_cast<const Header::CColumnInfoLow&>(s));
        Header::CColumnInfoLow hiddenS;
        hiddenS.strName = L"S";
        hiddenS.nFlags = 0x34;
        saved.Add(hiddenS);
        // Three of the five records name a column that exists: R, P and S. The two unknown names
        // are passed over and, unlike in StoreColumnInfo, do not cancel the order. Q has no record
        // and ends up behind the others.
        EXPECT_EQ(m_header.SetColumnInfoSafe(saved), 3);
    }
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"R", L"P", L"S", L"Q"}));
    EXPECT_EQ(ColumnRect(L"R").Width(), 80) << "a saved width of 0 keeps the current one";
    EXPECT_FALSE(m_header.GetColumn(L"P")->IsVisible());
    EXPECT_EQ(m_header.GetColumn(L"P")->GetRectResult().Width(), 120);
    EXPECT_TRUE(m_header.GetColumn(L"S")->IsVisible()) << "menu mode 2 keeps its visibility";
    Header::CColumnInfo info;
    m_header.GetColumnInfo(L"P", info);
    EXPECT_EQ(info.strTitle, CString(L"P title")) << "titles stay";
}

// ---- mouse ------------------------------------------------------------------------------

class ColumnHeaderMouseTest : public ColumnHeaderTest {
protected:
    void SetUp() override {
        ColumnHeaderTest::SetUp();
        // The mouse needs a visible window. It stands at 100, 80, so client and screen points
        // differ and every point must go through Screen.
        m_wnd.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        harness.PumpUntilIdle();
        AddColumns({100, 50, 80});  // P 0..100, Q 100..150, R 150..230
    }
    // Leaves the button down at the last point, so a test can look at the drag in progress. The
    // test has to release it, or press another button, itself.
    void Drag(POINT from, std::initializer_list<POINT> path) {
        harness.MoveTo(from);
        harness.Press(Button::Left, from);
        for (POINT p : path) harness.MoveTo(p);
    }
};

TEST_F(ColumnHeaderMouseTest, TheGripWidensAtOnceAndReportsOnceAtTheRelease) {
    struct Case {
        int releaseX;
        int width;
    };
    const Case cases[] = {
        {130, 130},  // 30 pixels to the right
        {-40, 0},    // never past the column's left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseX);
        ASSERT_TRUE(m_header.SetColumnWidth(L"P", 100));
        // Without the wait, the press of the second case could pair with that of the first into a
        // double click. It also ends the glide back to 100, so that P's edge is where the press
        // expects it.
        harness.Advance(1000);  // past the move and the double-click time
        // Cleared after SetColumnWidth, which reports on its own when the width really changes.
        m_listener->status.clear();
        Drag(Screen(100, 10), {Screen(110, 10), Screen(c.releaseX, 10)});
        EXPECT_EQ(ColumnRect(L"P").Width(), c.width);
        // During the drag the columns behind follow without a glide, so the edge stays under the
        // pointer, while the status report waits for the release.
        EXPECT_EQ(ColumnRect(L"Q").left, c.width) << "the following columns move with it";
        EXPECT_FALSE(m_header.GetColumn(L"Q")->IsMoving());
        EXPECT_TRUE(m_listener->status.empty());
        harness.Release(Button::Left, Screen(c.releaseX, 10));
        EXPECT_EQ(m_listener->status, (std::vector<std::vector<std::wstring>>{{L"P"}}));
    }
}

// A grip press holds a status scope open: everything changed meanwhile is
// compared with the state the columns had when it began, and reported once,
// last column first in the order they had then.
TEST_F(ColumnHeaderMouseTest, AStatusScopeComparesEachColumnWithItsStateWhenItBegan) {
    Header::CRegulateColumnAnime still(&m_header, false);
    harness.Press(Button::Left, Screen(100, 10));  // P's grip
    m_header.ReplaceColumnOrder(0, NameList({L"R"}));
    m_header.SetColumnTitle(L"R", L"renamed");
    m_header.GetColumn(L"Q")->SetVisible(false);  // by the item itself
    m_header.SetColumnWidth(L"P", 60);
    // The comparison is between the start and the end, so a width that comes back to 100 is no
    // change, whatever happened in between. A change of place alone is not one either: P has moved
    // behind R and is still not named.
    m_header.SetColumnWidth(L"P", 100);  // and back: unchanged
    m_header.AddColumn(L"S");             // added inside: not compared
    m_header.SetColumnWidth(L"S", 40);
    EXPECT_TRUE(m_listener->status.empty());
    // Where P's grip went: the release does not move P's edge.
    harness.Release(Button::Left, Screen(ColumnRect(L"P").right, 10));
    ASSERT_EQ(m_listener->status.size(), 1u);
    // At the press the order was P, Q, R. Read from the last to the first, with P unchanged, that
    // gives R and then Q, although R stands in front by now.
    EXPECT_EQ(m_listener->status[0], (std::vector<std::wstring>{L"R", L"Q"}));
}

TEST_F(ColumnHeaderMouseTest, DestroyingTheHeaderDuringAGripPressReportsOnlyLiveColumns) {
    Drag(Screen(150, 10), {Screen(160, 10), Screen(170, 10)});  // Q's grip, held
    ASSERT_EQ(ColumnRect(L"Q").Width(), 70);
    // The button is still down and Q's new width of 70 is still unreported, so destroying the
    // header has to end the press while the columns go away. The release that follows meets a
    // header without columns.
    m_header.Destroy();
    EXPECT_EQ(m_header.GetColumnSize(), 0);
    harness.Release(Button::Left, Screen(170, 10));
}

TEST_F(ColumnHeaderMouseTest, DoubleClickOnTheGripAsksForAWidth) {
    harness.Click(Button::Left, Screen(150, 10));
    harness.Click(Button::Left, Screen(150, 10));
    // The edge at 150 lies between Q and R. The grip there belongs to Q, whose right edge it is,
    // so Q is the name reported.
    EXPECT_EQ(m_listener->doubleClicked, L"Q");
}

TEST_F(ColumnHeaderMouseTest, DraggingAColumnReordersOnRelease) {
    struct Case {
        const char* name;
        bool permitDrag;
        int moveX;
        // The gap the column would go into if released now, counted as for ReplaceColumnOrder; -1
        // means that no drag is under way.
        int insertIndex;  // while dragging
        std::vector<std::wstring> order;
    };
    const Case cases[] = {
        {"behind the last column", true, 210, 3, {L"Q", L"R", L"P"}},
        {"in front of itself", true, 30, 0, {L"P", L"Q", L"R"}},
        {"within the slop", true, 52, -1, {L"P", L"Q", L"R"}},
        {"not permitted", false, 210, -1, {L"P", L"Q", L"R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_header.ReplaceColumnOrder(0, NameList({L"P", L"Q", L"R"})));
        harness.Advance(1000);  // past the move and the double-click time
        m_listener->permitDrag = c.permitDrag;
        m_listener->orderReports = 0;
        // Pressed at 50, the pointer in the slop case stays within 3 pixels, so no drag starts. At
        // 210 it is over the right part of R, which gives gap 3, behind R.
        Drag(Screen(50, 10), {Screen(52, 12), Screen(c.moveX, 10), Screen(c.moveX + 1, 10)});
        EXPECT_EQ(m_header.GetReplaceInsertIndex(), c.insertIndex);
        harness.Release(Button::Left, Screen(c.moveX + 1, 10));
        EXPECT_EQ(m_header.GetReplaceInsertIndex(), -1);
        EXPECT_EQ(Order(), c.order);
        // A completed drag is reported even if it leaves the order as it was, as when P is dropped
        // at gap 0. A drag that never began is not.
        EXPECT_EQ(m_listener->orderReports, c.insertIndex >= 0 ? 1 : 0);
    }
}

TEST_F(ColumnHeaderMouseTest, ARightPressEndsTheDragAndKeepsTheOrder) {
    m_listener->permitDrag = true;
    Drag(Screen(50, 10), {Screen(60, 10), Screen(210, 10), Screen(211, 10)});
    ASSERT_EQ(m_header.GetReplaceInsertIndex(), 3);
    harness.PumpUntilIdle();  // the copy is painted
    EXPECT_EQ(m_header.GetColumn(L"P")->GetColorDepthOwn(), -1) << "its inherited depth stays inherited";
    harness.Press(Button::Right, Screen(211, 10));
    EXPECT_EQ(m_header.GetReplaceInsertIndex(), -1);
    harness.Release(Button::Right, Screen(211, 10));
    // The left button is still held here. Once the drag has been ended, further moves must not
    // start it again, and the late release must not apply the order.
    harness.MoveTo(Screen(230, 10));  // no new drag before the next press
    EXPECT_EQ(m_header.GetReplaceInsertIndex(), -1);
    harness.Release(Button::Left, Screen(230, 10));
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"P", L"Q", L"R"}));
}

TEST_F(ColumnHeaderMouseTest, DeletingTheDraggedColumnEndsTheDrag) {
    m_listener->permitDrag = true;
    Drag(Screen(50, 10), {Screen(60, 10), Screen(210, 10), Screen(211, 10)});
    ASSERT_EQ(m_header.GetReplaceInsertIndex(), 3);
    // The drag refers to the column being deleted, so it has to end with it. The move and the
    // release afterwards find no drag and leave Q, R alone.
    ASSERT_TRUE(m_header.DeleteColumn(L"P"));
    EXPECT_EQ(m_header.GetReplaceInsertIndex(), -1);
    harness.MoveTo(Screen(220, 10));
    harness.Release(Button::Left, Screen(220, 10));
    EXPECT_EQ(Order(), (std::vector<std::wstring>{L"Q", L"R"}));
}

TEST_F(ColumnHeaderMouseTest, TheContextMenuListsColumnsAndSwitchesTheirVisibility) {
    CItem* p = m_header.GetColumn(L"P");
    // The menu is off in the default settings, and the listener leaves that answer alone. The call
    // therefore returns without showing anything, though the listener was asked.
    p->OnContextMenu(CPoint(5, 5));
    EXPECT_EQ(m_listener->contextMenus, 1) << "asked, and refused by default";

    Header::CColumnInfo q, r;
    m_header.GetColumnInfo(L"Q", q);
    m_header.GetColumnInfo(L"R", r);
    q.nFlags = (q.nFlags & ~0x60u) | 0x40u;  // menu mode 2: greyed
    r.nFlags &= ~0x60u;                      // menu mode 0: not listed
    m_header.SetColumnInfo(static_cast<const Header::CColumnInfoLow&>(q));
    m_header.SetColumnInfo(static_cast<const Header::CColumnInfoLow&>(r));
    Header::CSetting setting;
    setting.bContextMenu = true;
    m_header.SetSetting(setting);
    m_listener->status.clear();
    // The keys are queued before the call, because an open popup menu keeps control until it is
    // closed. Down selects the first entry, P title, and Return picks it, which hides P.
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptKey(VK_RETURN, 0, 50);
    p->OnContextMenu(CPoint(5, 5));
    EXPECT_EQ(m_listener->menuTexts, (std::vector<std::wstring>{L"P title", L"Q title"}));
    ASSERT_EQ(m_listener->menuStates.size(), 2u);
    EXPECT_EQ(m_listener->menuStates[0] & (MF_CHECKED | MF_GRAYED), UINT(MF_CHECKED));
    // A greyed entry still shows its check mark, since Q is visible; the user just cannot change
    // it. R in mode 0 is left out, so two entries remain.
    EXPECT_EQ(m_listener->menuStates[1] & (MF_CHECKED | MF_GRAYED), UINT(MF_CHECKED | MF_GRAYED));
    EXPECT_FALSE(p->IsVisible());
    EXPECT_EQ(m_listener->status, (std::vector<std::vector<std::wstring>>{{L"P"}}));
}

// A column supplies its tip as any item does: the item under the mouse is
// asked, and here a module hooked onto each column when the header reports
// it answers with the column's name.
class CColumnTip : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CColumnTip)
public:
    explicit CColumnTip(CItem* item) : CItemHookModule(item) {}
    void OnToolTipProc(const CPoint&, CItemInterface::CToolTipInfo& info) override {
        info.bShow = true;
        info.strText = GetItem()->GetName() + L" tip";
    }
};

class CTipsOnNewColumns : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CTipsOnNewColumns)
public:
    explicit CTipsOnNewColumns(CItem* item) : CItemHookModule(item) {}
    void OnColumnHeaderColumnAdded(CItem* column) override { new CColumnTip(column); }
};

class ColumnHeaderTipTest : public ColumnHeaderTest {
protected:
    void SetUp() override {
        ColumnHeaderTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // Must come before AddColumns: the tips are put on the columns as they are reported, and
        // columns added earlier would have none.
        new CTipsOnNewColumns(&m_header);
        AddColumns({100, 50, 80});  // P 0..100, Q 100..150, R 150..230, grips 6 pixels each side
        m_wnd.GetToolTipCtrl(m_normal, m_balloon);
        ASSERT_NE(m_normal, nullptr);
    }
    // The pointer there, the move relayed to the tips as the application's loop does.
    void MoveTo(int x, int y) {
        harness.MoveTo(Screen(x, y));
        // There is no message loop here to pass the move on, so it is built by hand, with client
        // coordinates in the parameter, and sent through the windows' PreTranslateMessage.
        MSG msg{m_wnd.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, POINT{}};
        CWnd::WalkPreTranslateTree(m_wnd.GetSafeHwnd(), &msg);
    }
    // The registered tool's text and area, "none" without one.
    std::string Tool() {
        CToolInfo info;
        // An empty tool list is caught first, so "none" covers both no tool at all and no tool
        // with the id 1.
        if (m_normal->GetToolCount() == 0 || !m_normal->GetToolInfo(info, &m_wnd, 1)) return "none";
        const std::wstring text(info.szText);
        // Each wide character is narrowed on its own, which is enough for the plain letters used
        // in these tests.
        return std::string(text.begin(), text.end()) + " " + Text(info.rect);
    }

    CToolTipCtrl* m_normal = nullptr;
    CToolTipCtrl* m_balloon = nullptr;
};

TEST_F(ColumnHeaderTipTest, EachColumnShowsItsOwnTipOverItsArea) {
    struct Case {
        const char* name;
        int positionX;  // SetColumnsPositionX
        CPoint at;
        const char* tool;
    };
    const Case cases[] = {
        {"first column", 0, CPoint(50, 10), "P tip (0, 0, 100, 20)"},
        {"next column", 0, CPoint(120, 10), "Q tip (100, 0, 150, 20)"},
        {"a grip asks for none", 0, CPoint(101, 10), "none"},
        {"the blank asks for none", 0, CPoint(280, 10), "none"},
        {"the area follows the shifted strip", 40, CPoint(70, 10), "Q tip (60, 0, 110, 20)"},
    };
    // The grip at P's edge covers 94..106, so 101 hits it and not Q. With the strip shifted by 40,
    // Q's 100..150 lies at 60..110 in the window, and the tool's area has to be given in window
    // coordinates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_header.SetColumnsPositionX(c.positionX);
        MoveTo(c.at.x, c.at.y);
        EXPECT_EQ(Tool(), c.tool);
    }
    // The strip is still shifted by 40, so P covers the window up to 60 and 20 lies on it. The tip
    // appears after the pointer has rested for the control's delay, which by default is the
    // double-click time, hence the wait beyond it.
    MoveTo(21, 10);
    MoveTo(20, 10);
    harness.Advance(GetDoubleClickTime() + 200);
    EXPECT_TRUE(m_normal->IsWindowVisible());
    EXPECT_EQ(m_balloon->GetToolCount(), 0);
}

class CBackdrop : public CItem {
    void OnDraw(CRDib* dib, const CRect& rect, const CRect& clip) override {
        CRDibTools::DrawBoxFill(dib, rect, RGB(30, 60, 90), 1.0f, clip);
    }
};

// The layout moves the columns and their grips in one batch with one
// invalidation: what it paints is what a full repaint paints.
TEST_F(ColumnHeaderMouseTest, ARestoredArrangementPaintsAsAFullRepaint) {
    // An opaque ground below the header, so that a repaint starts afresh
    // (text blended twice over itself would differ), and frames and titles
    // that show on it.
    CBackdrop backdrop;
    CreateChildren(m_base, {&backdrop});
    backdrop.SetRect(CRect(0, 0, 400, 300));
    backdrop.SetZOrderBottom();
    m_header.SetTextColor(RGB(255, 255, 255));
    m_wnd.ShowWindow(SW_SHOW);
    m_wnd.UpdateWindow();
    harness.PumpUntilIdle();
    // The header's own 300 by 20 pixels, row by row, as they stand on the window's surface.
    const auto picture = [this] {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(harness.SurfacePixel(m_wnd.GetSafeHwnd(), x, y));
        return pixels;
    };
    Header::CRegulateColumnAnime still(&m_header, false);
    // A new order alone (the other columns and the blank stay), then a new
    // order with new widths and a column hidden.
    for (const wchar_t* state : {L"\"R,R title,50,37\",\"P,P title,64,37\",\"Q,Q title,32,37\"",
                                 L"\"Q,Q title,90,37\",\"R,R title,50,36\",\"P,P title,64,37\""}) {
        SCOPED_TRACE(state);
        const std::vector<uint32_t> before = picture();
        ASSERT_TRUE(m_header.StoreColumnInfo(state));
        harness.PumpUntilIdle();
        const std::vector<uint32_t> restored = picture();
        // Guards the comparison below: if the restore had painted nothing, the old picture would
        // still have to differ from the new arrangement.
        EXPECT_FALSE(restored == before);
        // Has everything below the base item painted anew. Any pixel the restore left stale or
        // painted twice then differs from the picture taken before.
        m_base.UpdateItem(false);
        harness.PumpUntilIdle();
        EXPECT_TRUE(restored == picture());
    }
}

TEST_F(ColumnHeaderMouseTest, AGripIsAnAreaForTheMouseAndDrawsNothing) {
    m_wnd.ShowWindow(SW_SHOW);
    m_wnd.UpdateWindow();
    harness.PumpUntilIdle();
    // P's grip reaches 6 pixels into Q, whose own frame is at 100 only.
    const HWND hwnd = m_wnd.GetSafeHwnd();
    // 105 lies in P's grip and 120 in Q outside it, so equal colours mean that the grip adds
    // nothing. The next line checks the other half of the grip, inside P.
    EXPECT_EQ(harness.SurfacePixel(hwnd, 105, 10), harness.SurfacePixel(hwnd, 120, 10));
    EXPECT_EQ(harness.SurfacePixel(hwnd, 94, 10), harness.SurfacePixel(hwnd, 50, 10));
}

TEST_F(ColumnHeaderMouseTest, TheChevronMenuClicksACoveredColumn) {
    // P and Q take 150 of the 170 pixels and R would end at 230, so R is the one covered column
    // and the first entry of the chevron's menu.
    m_header.SetRect(CRect(0, 0, 170, 20));
    Header::CSetting setting;
    setting.nOverflowMode = 1;
    m_header.SetSetting(setting);
    ASSERT_FALSE(m_header.GetChevronRect().IsRectEmpty());
    CEventLog log;
    CRecordingModule* recorder = CRecordingModule::Attach(m_header.GetColumn(L"R"), "R", &log);
    // Queued before the click, since the menu holds control while it is open. Choosing the entry
    // must reach R as an ordinary click, which the recorder logs as "R:OnClick".
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptKey(VK_RETURN, 0, 50);
    const CRect chevron = m_header.GetChevronRect();
    harness.Click(Button::Left, Screen(chevron.CenterPoint().x, chevron.CenterPoint().y));
    EXPECT_NE(std::find(log.begin(), log.end(), "R:OnClick"), log.end());
    recorder->m_log = nullptr;  // the log ends with the test, the column with the header
}

}  // namespace
