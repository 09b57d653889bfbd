// The text box module: the change notification (same text, letter case,
// nested changes), the repaint it asks for, and the text it draws inside
// the text-draw blank.
#include "support/ItemTestSupport.h"
#include "modules/CIITextBox.h"

#include <algorithm>

namespace {

using winapi::harness::HeadlessHarness;
using winapi::harness::Picture;

class TextBoxTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        CreateChildren(m_base, {&box});
        box.SetRect(CRect(20, 20, 220, 80));
        box.SetFontFaceName(L"DejaVu Sans");
        box.SetFontHeight(40);
        box.SetTextColor(RGB(255, 0, 0));
        box.SetTextDrawFormat(DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP);
        text = CIITextBox::CreateModule(&box);
        harness.PumpUntilIdle();
        log.clear();
    }

    int Notifications() const {
        return static_cast<int>(std::count(log.begin(), log.end(), "box:OnTextBoxChangeText"));
    }
    bool AskedForRepaint() const { return m_wnd.GetRenewalRects().GetSize() > 0; }
    Picture Surface() {
        harness.PumpUntilIdle();
        return HeadlessHarness::SurfacePicture(m_wnd.GetSafeHwnd());
    }
    // The bounds of the pixels that differ between two pictures; empty when none.
    static CRect Changed(const Picture& before, const Picture& after) {
        CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < after.height; ++y) {
            for (int x = 0; x < after.width; ++x) {
                if (before.At(x, y) == after.At(x, y)) continue;
                bounds.left = std::min<int>(bounds.left, x);
                bounds.top = std::min<int>(bounds.top, y);
                bounds.right = std::max<int>(bounds.right, x + 1);
                bounds.bottom = std::max<int>(bounds.bottom, y + 1);
            }
        }
        return bounds.left == INT_MAX ? CRect() : bounds;
    }

    CEventLog log;
    CRecordingItem box{"box", &log};
    CIITextBox* text = nullptr;
};

TEST_F(TextBoxTest, OnlyARealChangeNotifiesAndRepaints) {
    struct Step {
        const wchar_t* text;
        int notifications;
    };
    const Step steps[] = {
        {L"", 0},                      // the initial text again
        {L"Hello", 1}, {L"Hello", 0},  // the same again
        {L"hello", 1},                 // letter case counts
        {L"", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "set \"" << std::wstring(step.text) << "\"");
        log.clear();
        harness.PumpUntilIdle();
        CItemsTestPeer::ClearRenewalRects(m_wnd);
        text->SetText(step.text);
        EXPECT_EQ(text->GetText(), CString(step.text));
        EXPECT_EQ(Notifications(), step.notifications);
        EXPECT_EQ(AskedForRepaint(), step.notifications > 0);
    }
}

TEST_F(TextBoxTest, AHandlerThatSetsAnotherTextGetsANestedSecondNotification) {
    std::vector<CString> seen;
    box.m_action = [&](const std::string& event) {
        if (event != "OnTextBoxChangeText") return;
        seen.push_back(text->GetText());
        if (text->GetText() == L"first") text->SetText(L"second");
    };
    text->SetText(L"first");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], CString(L"first")) << "the handler sees the new text";
    EXPECT_EQ(seen[1], CString(L"second"));
    EXPECT_EQ(text->GetText(), CString(L"second"));
}

TEST_F(TextBoxTest, AHandlerThatDeletesTheModuleIsSafe) {
    box.m_action = [&](const std::string& event) {
        if (event == "OnTextBoxChangeText") box.DeleteHookModule(CIITextBox::GetModuleName());
    };
    text->SetText(L"gone");
    EXPECT_EQ(CIITextBox::GetModule(&box), nullptr);
}

TEST_F(TextBoxTest, TheTextIsDrawnInsideTheBlankAndOnlyWithDefaultDrawing) {
    box.SetTextDrawBlank(CRect(30, 5, 0, 0));
    const Picture empty = Surface();
    text->SetText(L"WWW");
    const CRect drawn = Changed(empty, Surface());
    ASSERT_FALSE(drawn.IsRectEmpty());
    EXPECT_GE(drawn.left, 50) << "the item's left plus the blank";
    EXPECT_GE(drawn.top, 25);
    EXPECT_LE(drawn.bottom, 80);

    box.SetDefaultDrawEnable(false);
    text->SetText(L"");
    const Picture offEmpty = Surface();
    text->SetText(L"WWW");
    EXPECT_TRUE(Changed(offEmpty, Surface()).IsRectEmpty())
        << "no text without default drawing, though the module holds it";
    EXPECT_EQ(text->GetText(), CString(L"WWW"));
}

TEST_F(TextBoxTest, AFontChangeRepaintsTheItem) {
    harness.PumpUntilIdle();
    CItemsTestPeer::ClearRenewalRects(m_wnd);
    text->OnChangedFont();
    EXPECT_TRUE(AskedForRepaint());
}

TEST_F(TextBoxTest, ABlankLargerThanTheItemDrawsNothingAndFailsNothing) {
    box.SetTextDrawBlank(CRect(150, 0, 150, 0));
    const Picture empty = Surface();
    text->SetText(L"WWW");
    const CRect drawn = Changed(empty, Surface());
    EXPECT_TRUE(drawn.IsRectEmpty() || drawn.left >= 170);
}

}  // namespace
