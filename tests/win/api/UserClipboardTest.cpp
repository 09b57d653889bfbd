// The clipboard: opening, emptying, writing and reading text.
#include "support/ClipboardTestSupport.h"
#include "support/UserTestSupport.h"

#include <string>

namespace usertest {
namespace {

// Takes text through two clipboard sessions, one that writes it and one that reads and empties it,
// then checks that the same calls fail with no session open.
class ClipboardTest : public UserTest {};

TEST_F(ClipboardTest, TextWrittenIsReadBackAndEmptyingRemovesIt) {
    HWND owner = MakePopup(RECT{0, 0, 50, 50});
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_EQ(GetOpenClipboardWindow(), owner);
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = cliptest::TextBlock(L"round trip");
    // From this successful call on the clipboard owns the block, so the test does not free it.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), owner);

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE read = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(read, nullptr);
    // The handle still belongs to the clipboard: lock it, read, unlock, and do not free it.
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(read)), L"round trip");
    GlobalUnlock(read);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, WritingAndReadingNeedTheClipboardOpen) {
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(EmptyClipboard());
    HGLOBAL block = cliptest::TextBlock(L"x");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    // A refused block stays with its caller, which has to free it.
    GlobalFree(block);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
}

}  // namespace
}  // namespace usertest
