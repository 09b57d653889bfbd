// Item text: the font description and colours, their inheritance and change
// notification, the root defaults and the per-thread defaults.
#include "support/ItemTestSupport.h"

#include "core/CIIFont.h"
#include "core/CIIFontColor.h"
#include "core/CItemsFontColor.h"
#include "core/CItemsFontInfo.h"

#include <cstring>
#include <thread>

namespace {

using ItemTextTest = ItemWindowTest;

// Each row changes one member of b, so a member left out of the comparison fails under that row's
// own name. Set and the copy constructor are then held to the same comparison, which shows that
// they carry the changed member too.
TEST(ItemsFontInfo, ComparesEveryMemberAndTheWholeLogfont) {
    const struct {
        const char* name;
        std::function<void(CItemsFontInfo&)> change;
    } changes[] = {
        {"height", [](CItemsFontInfo& f) { f.SetFontHeight(-12); }},
        {"width", [](CItemsFontInfo& f) { f.SetFontWidth(3); }},
        {"weight", [](CItemsFontInfo& f) { f.SetFontWeight(700); }},
        {"italic", [](CItemsFontInfo& f) { f.SetFontItalic(1); }},
        {"underline", [](CItemsFontInfo& f) { f.SetFontUnderline(1); }},
        {"charset", [](CItemsFontInfo& f) { f.SetFontCharSet(128); }},
        {"face", [](CItemsFontInfo& f) { f.SetFontFaceName(L"Sans"); }},
        {"format", [](CItemsFontInfo& f) { f.SetTextDrawFormat(1); }},
        {"blank", [](CItemsFontInfo& f) { f.SetTextDrawBlank(CRect(1, 0, 0, 0)); }},
        {"quality", [](CItemsFontInfo& f) { f.SetAntiAliasQuality(2); }},
        {"bytes after the face name",
         [](CItemsFontInfo& f) {
             // The face name of a fresh object is empty, its terminator at index 0, so a character
             // at index 30 lies behind the end of the string. Comparing the names as strings would
             // call the two objects equal; only a comparison of the whole structure sees the
             // difference.
             LOGFONTW font = f.GetLogfont();
             font.lfFaceName[30] = L'x';
             f.SetLogfont(font);
         }},
    };
    for (const auto& c : changes) {
        // Both objects are new in each round, so the differences of earlier rows do not add up and
        // hide a member that is not compared.
        CItemsFontInfo a, b;
        c.change(b);
        EXPECT_FALSE(a == b) << c.name;
        EXPECT_TRUE(a != b) << c.name;
        a.Set(b);
        EXPECT_TRUE(a == b) << c.name;
        CItemsFontInfo copy(b);
        EXPECT_TRUE(copy == b) << c.name;
    }
}

TEST(ItemsFontInfo, StartsZeroAndCutsLongFaceNames) {
    CItemsFontInfo info;
    LOGFONTW zero;
    // The structure is compared as raw memory, so the check covers the characters behind the face
    // name's terminator as well as the named members.
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(&info.GetLogfont(), &zero, sizeof(zero)), 0);
    EXPECT_EQ(info.GetTextDrawFormat(), 0u);
    EXPECT_EQ(info.GetTextDrawBlank(), CRect(0, 0, 0, 0));
    EXPECT_EQ(info.GetAntiAliasQuality(), 0);

    // lfFaceName has room for 32 characters including the terminator, so 31 can be kept. The third
    // name has exactly 31 and stays whole; the fourth has 32 and the fifth 40, and both are stored
    // as their first 31 characters.
    const struct {
        const wchar_t* face;
        const wchar_t* stored;
    } faces[] = {
        {L"", L""},
        {L"DejaVu Sans", L"DejaVu Sans"},
        {L"0123456789012345678901234567890", L"0123456789012345678901234567890"},
        {L"01234567890123456789012345678901", L"0123456789012345678901234567890"},
        {L"0123456789012345678901234567890123456789", L"0123456789012345678901234567890"},
    };
    for (const auto& f : faces) {
        // This name of 38 characters fills the buffer first. If the next call copied only the new
        // name and its terminator, the old tail would stay behind it, and the comparison with a
        // fresh object below would fail, because equality covers those bytes as well.
        info.SetFontFaceName(L"a much longer face name than any other");
        info.SetFontFaceName(f.face);
        EXPECT_EQ(CString(info.GetLogfont().lfFaceName), CString(f.stored));
        CItemsFontInfo fresh;
        fresh.SetFontFaceName(f.face);
        EXPECT_TRUE(fresh == info) << "a shorter name leaves no trace of a longer one";
    }
}

TEST(ItemsFontColor, ComparesBothColours) {
    // b differs from the default only in the text colour and c only in the shadow colour, so a
    // comparison that looks at one colour alone fails one of the two checks below.
    CItemsFontColor a, b(RGB(1, 2, 3), 0), c(0, RGB(4, 5, 6));
    EXPECT_EQ(a.GetTextColor(), 0u);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == c);
    a.Set(b);
    EXPECT_TRUE(a == b);
    // a equals b at this point, so the shadow colour is the only difference left for the
    // inequality to find.
    a.SetTextShadowColor(RGB(4, 5, 6));
    EXPECT_TRUE(a != b);
}

TEST_F(ItemTextTest, BaseItemStartsWithTheRootDefaults) {
    const CItemsFontInfo& font = m_base.GetFontInfo();
    EXPECT_EQ(font.GetLogfont().lfHeight, -14);
    EXPECT_EQ(font.GetLogfont().lfWeight, 400);
    EXPECT_EQ(font.GetLogfont().lfCharSet, 1);
    EXPECT_EQ(font.GetLogfont().lfFaceName[0], L'\0');
    EXPECT_EQ(m_base.GetTextDrawFormat(), 0x8935u);
    EXPECT_EQ(m_base.GetTextDrawBlank(), CRect(2, 0, 2, 0));
    EXPECT_EQ(m_base.GetAntiAliasQuality(), 1);
    // The root owns a font module, while the child made below has none and still reports an equal
    // description. Inheriting is therefore a lookup through the parents and not a copy made at
    // creation.
    EXPECT_NE(m_base.FindAttachModule<CIIFont>(), nullptr);
    CItem child;
    CreateChildren(m_base, {&child});
    EXPECT_TRUE(child.GetFontInfo() == font);
    EXPECT_EQ(child.FindAttachModule<CIIFont>(), nullptr);
}

TEST_F(ItemTextTest, ItemThatIsNotCreatedFallsBackToZeros) {
    CItem item;
    // An item outside a tree has no parent to ask, and the root defaults do not stand in for one:
    // the height is 0 here, not the root's -14.
    EXPECT_TRUE(item.GetFontInfo() == CItemsFontInfo());
    EXPECT_TRUE(item.GetFontColor() == CItemsFontColor());
}

// The child's first setter call must copy the description it inherited and then change one member
// of the copy. The test proves this by giving the parent the same change afterwards: the two are
// equal again only if nothing else differed.
TEST_F(ItemTextTest, OneSetterChangesOneMemberOfWhatTheItemInherited) {
    const struct {
        const char* name;
        std::function<void(CItem&)> set;
        std::function<bool(const CItemsFontInfo&)> changed;
    } setters[] = {
        {"height", [](CItem& i) { i.SetFontHeight(-20); },
         [](const CItemsFontInfo& f) { return f.GetLogfont().lfHeight == -20; }},
        {"width", [](CItem& i) { i.SetFontWidth(7); },
         [](const CItemsFontInfo& f) { return f.GetLogfont().lfWidth == 7; }},
        {"weight", [](CItem& i) { i.SetFontWeight(700); },
         [](const CItemsFontInfo& f) { return f.GetLogfont().lfWeight == 700; }},
        {"italic", [](CItem& i) { i.SetFontItalic(1); },
         [](const CItemsFontInfo& f) { return f.GetLogfont().lfItalic == 1; }},
        {"underline", [](CItem& i) { i.SetFontUnderline(1); },
         [](const CItemsFontInfo& f) { return f.GetLogfont().lfUnderline == 1; }},
        {"charset", [](CItem& i) { i.SetFontCharSet(128); },
         [](const CItemsFontInfo& f) { return f.GetLogfont().lfCharSet == 128; }},
        {"face", [](CItem& i) { i.SetFontFaceName(L"Serif"); },
         [](const CItemsFontInfo& f) { return CString(f.GetLogfont().lfFaceName) == L"Serif"; }},
        {"quality", [](CItem& i) { i.SetAntiAliasQuality(3); },
         [](const CItemsFontInfo& f) { return f.GetAntiAliasQuality() == 3; }},
        {"format", [](CItem& i) { i.SetTextDrawFormat(0x25); },
         [](const CItemsFontInfo& f) { return f.GetTextDrawFormat() == 0x25u; }},
        {"blank", [](CItem& i) { i.SetTextDrawBlank(CRect(1, 2, 3, 4)); },
         [](const CItemsFontInfo& f) { return f.GetTextDrawBlank() == CRect(1, 2, 3, 4); }},
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        CItem parent, child;
        CreateChildren(m_base, {&parent});
        CreateChildren(parent, {&child});
        // The parent's weight moves away from the root's 400, so a child that started from the
        // root defaults instead of its parent's description would show up in the comparison after
        // the second setter call.
        parent.SetFontWeight(300);
        s.set(child);
        EXPECT_TRUE(s.changed(child.GetFontInfo()));
        EXPECT_FALSE(child.GetFontInfo() == parent.GetFontInfo());
        s.set(parent);
        EXPECT_TRUE(child.GetFontInfo() == parent.GetFontInfo()) << "only the changed member differed";
        // By now the child has a font of its own with weight 700 in the weight row and 300 in the
        // others, so 900 could only have come from the parent.
        parent.SetFontWeight(900);
        EXPECT_NE(child.GetFontInfo().GetLogfont().lfWeight, 900) << "the child's own font no longer follows";
    }
}

// The notification runs down from the changed item, parent before child, and stops at an item with
// its own font. underOwn stays silent because its font comes from own, which the change does not
// touch.
TEST_F(ItemTextTest, FontChangeReachesEveryItemThatInheritsItAndNoOtherOnce) {
    CEventLog log;
    CRecordingItem parent("parent", &log), inherits("inherits", &log), own("own", &log),
        underOwn("underOwn", &log), deep("deep", &log);
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&inherits, &own});
    CreateChildren(inherits, {&deep});
    CreateChildren(own, {&underOwn});
    // This gives own its font module before the log is cleared, so neither its notification nor
    // the creation events count in the comparison below.
    own.SetFontHeight(-9);
    log.clear();

    parent.SetFontHeight(-30);

    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnChangedFont", "inherits:OnChangedFont",
                                             "deep:OnChangedFont"}));
    EXPECT_EQ(deep.GetFontInfo().GetLogfont().lfHeight, -30);
    EXPECT_EQ(underOwn.GetFontInfo().GetLogfont().lfHeight, -9);
    log.clear();
    parent.SetFontHeight(-30);
    EXPECT_TRUE(log.empty()) << "an equal description sends nothing";
}

TEST_F(ItemTextTest, SettingTheCurrentValueStillGivesTheItemItsOwnFont) {
    CEventLog log;
    CRecordingItem item("item", &log);
    CreateChildren(m_base, {&item});
    log.clear();
    // The value is equal, so no notification goes out, but the setter still attaches a font
    // module. That cuts the item off from its parent, as the change of the root's height to -40
    // shows.
    item.SetFontHeight(item.GetFontInfo().GetLogfont().lfHeight);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(item.FindAttachModule<CIIFont>(), nullptr);
    m_base.SetFontHeight(-40);
    EXPECT_NE(item.GetFontInfo().GetLogfont().lfHeight, -40);
}

// Fonts and colours are inherited independently, though both report through OnChangedFont. ownFont
// has its own font but no colours, so it and its child still hear of the colour change, while
// ownColours is passed over.
TEST_F(ItemTextTest, ColourChangeReachesEveryItemThatInheritsTheColoursEvenWithItsOwnFont) {
    CEventLog log;
    CRecordingItem parent("parent", &log), ownFont("ownFont", &log), ownColours("ownColours", &log),
        underOwnFont("underOwnFont", &log);
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&ownFont, &ownColours});
    CreateChildren(ownFont, {&underOwnFont});
    ownFont.SetFontHeight(-9);
    ownColours.SetTextColor(RGB(9, 9, 9));
    log.clear();

    parent.SetTextColor(RGB(200, 0, 0));

    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnChangedFont", "ownFont:OnChangedFont",
                                             "underOwnFont:OnChangedFont"}));
    EXPECT_EQ(underOwnFont.GetTextColor(), RGB(200, 0, 0));
    EXPECT_EQ(ownColours.GetTextColor(), RGB(9, 9, 9));

    // A font change still stops at the child with its own font.
    log.clear();
    // The same tree gives the opposite picture for a font change: ownColours still inherits the
    // font and is told, while ownFont and underOwnFont are not.
    parent.SetFontWeight(800);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnChangedFont", "ownColours:OnChangedFont"}));
}

TEST_F(ItemTextTest, ColourSettersKeepTheOtherColourOfWhatWasInherited) {
    CItem parent, child, other;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child, &other});
    // The two inherited colours differ from each other and from the values set later, so a setter
    // that reset the other colour or mixed the two up would be noticed.
    parent.SetFontColor(CItemsFontColor(RGB(1, 1, 1), RGB(2, 2, 2)));
    child.SetTextColor(RGB(3, 3, 3));
    EXPECT_EQ(child.GetTextColor(), RGB(3, 3, 3));
    EXPECT_EQ(child.GetTextShadowColor(), RGB(2, 2, 2));
    other.SetTextShadowColor(RGB(4, 4, 4));
    EXPECT_EQ(other.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(other.GetTextShadowColor(), RGB(4, 4, 4));
    parent.SetTextColor(RGB(5, 5, 5));
    EXPECT_EQ(child.GetTextColor(), RGB(3, 3, 3)) << "own colours no longer follow";
}

// A colours module attached by hand counts as the item's own colours, for it
// and for what inherits from it, until it is deleted.
TEST_F(ItemTextTest, AColoursModuleMadeByHandGivesTheItemItsColoursWhileItLives) {
    CItem parent, child;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&child});
    // The colour is read before the module exists, so the last check compares with what the child
    // really inherited and does not depend on a particular default.
    const COLORREF inherited = child.GetTextColor();
    auto* colours = new CIIFontColor(&parent);
    colours->SetFontColor(CItemsFontColor(RGB(7, 8, 9), RGB(1, 2, 3)));
    EXPECT_EQ(parent.GetTextColor(), RGB(7, 8, 9));
    EXPECT_EQ(child.GetTextColor(), RGB(7, 8, 9));
    // Deleting the module must also take it off the parent. The child's lookup then passes the
    // parent by and reaches the earlier colour again.
    delete colours;
    EXPECT_EQ(child.GetTextColor(), inherited);
}

// The popups lie outside the parent's rectangle, so repainting the parent alone does not cover
// them. holder lies inside it and has its own colours but no font, which makes deepPopup follow
// the parent's font and not its colours.
TEST_F(ItemTextTest, ChangesRepaintTheItemAndItsInheritingPopups) {
    CItem parent, inheritingPopup, ownPopup, holder, deepPopup;
    CreateChildren(m_base, {&parent});
    CreateChildren(parent, {&inheritingPopup, &ownPopup, &holder});
    CreateChildren(holder, {&deepPopup});
    parent.SetRect(CRect(0, 0, 10, 10));
    inheritingPopup.SetRect(CRect(100, 0, 110, 10));
    ownPopup.SetRect(CRect(200, 0, 210, 10));
    deepPopup.SetRect(CRect(300, 0, 310, 10));
    holder.SetRect(CRect(0, 0, 5, 5));
    for (CItem* popup : {&inheritingPopup, &ownPopup, &deepPopup}) popup->SetPopup(true);
    ownPopup.SetTextColor(RGB(1, 1, 1));
    ownPopup.SetFontHeight(-8);
    holder.SetTextColor(RGB(2, 2, 2));  // deepPopup inherits colours from holder

    // The colour change reaches the parent and inheritingPopup, so the union ends at 110. The font
    // change passes through holder to deepPopup as well, so it ends at 310.
    const struct {
        const char* name;
        std::function<void()> change;
        CRect repainted;  // the union of the areas handed to the window
    } cases[] = {
        {"colour", [&] { parent.SetTextColor(RGB(7, 7, 7)); }, CRect(0, 0, 110, 10)},
        {"font", [&] { parent.SetFontHeight(-22); }, CRect(0, 0, 310, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing the items and setting up their colours may have asked for repaints already;
        // those must not widen the union measured for this change.
        CItemsTestPeer::ClearRenewalRects(m_wnd);
        c.change();
        CRect renewed;
        // The areas are joined because the test does not fix how many rectangles are handed over.
        // UnionRect ignores an empty rectangle, so the first area replaces the empty start value
        // instead of being stretched to the origin.
        for (INT_PTR i = 0; i < m_wnd.GetRenewalRects().GetSize(); ++i)
            renewed.UnionRect(CRect(renewed), m_wnd.GetRenewalRects()[i]);
        ASSERT_GE(m_wnd.GetRenewalRects().GetSize(), 1);
        EXPECT_EQ(renewed, c.repainted);
    }
}

TEST_F(ItemTextTest, DefaultsAreKeptPerThreadAndUsedForNewRoots) {
    const struct {
        const char* name;
        // Every set needs its reset: the defaults belong to the thread and not to the test object,
        // so a value left behind would reach roots made by later rows and tests.
        std::function<void()> set, reset;
        std::function<bool(const CItem&)> applied;
    } defaults[] = {
        {"text colour", [] { CItem::SetDefaultTextColor(RGB(1, 2, 3)); },
         [] { CItem::SetDefaultTextColor(0xFFFFFFFF); },
         [](const CItem& base) { return base.GetTextColor() == RGB(1, 2, 3); }},
        {"shadow colour", [] { CItem::SetDefaultTextShadowColor(RGB(4, 5, 6)); },
         [] { CItem::SetDefaultTextShadowColor(0); },
         [](const CItem& base) { return base.GetTextShadowColor() == RGB(4, 5, 6); }},
        {"format", [] { CItem::SetDefaultTextDrawFormat(0x1); },
         [] { CItem::SetDefaultTextDrawFormat(0x8935); },
         [](const CItem& base) { return base.GetTextDrawFormat() == 0x1u; }},
        {"blank", [] { CItem::SetDefaultTextDrawBlank(CRect(5, 6, 7, 8)); },
         [] { CItem::SetDefaultTextDrawBlank(CRect(2, 0, 2, 0)); },
         [](const CItem& base) { return base.GetTextDrawBlank() == CRect(5, 6, 7, 8); }},
    };
    EXPECT_EQ(CItem::GetDefaultTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(CItem::GetDefaultTextShadowColor(), 0u);
    EXPECT_EQ(CItem::GetDefaultTextDrawFormat(), 0x8935u);
    EXPECT_EQ(CItem::GetDefaultTextDrawBlank(), CRect(2, 0, 2, 0));
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.name);
        d.set();
        // The window and its root are made after the default has been set, because the test is
        // about roots created from then on. The fixture's own root already exists and is not
        // looked at.
        CItemsWnd wnd;
        wnd.Create(nullptr, CRect(0, 0, 10, 10), WS_POPUP, 0);
        CItem base;
        ASSERT_TRUE(base.Create(&wnd));
        // Gives the root its own colours, which start from the defaults.
        base.SetTextShadowColor(CItem::GetDefaultTextShadowColor());
        EXPECT_TRUE(d.applied(base));
        bool otherThreadSees = true;
        // A thread that has just started must see the initial values whatever this one has set.
        // join comes before the result is read, so the captured flag needs no lock.
        std::thread([&] {
            otherThreadSees = CItem::GetDefaultTextColor() != 0xFFFFFFFF ||
                              CItem::GetDefaultTextShadowColor() != 0 ||
                              CItem::GetDefaultTextDrawFormat() != 0x8935 ||
                              CItem::GetDefaultTextDrawBlank() != CRect(2, 0, 2, 0);
        }).join();
        EXPECT_FALSE(otherThreadSees);
        d.reset();
        base.Destroy();
        wnd.DestroyWindow();
    }
}

}  // namespace
