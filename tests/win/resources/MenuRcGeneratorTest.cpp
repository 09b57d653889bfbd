// The menu generator refuses every statement it does not know, saying where.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one run left behind. The status is the raw value from std::system, not a plain exit code,
// so tests compare it only with zero. An empty output means the file is missing or holds nothing.
struct Generated {
    int status = 0;
    std::string messages;
    std::string output;
};

class MenuRcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = fs::temp_directory_path() / ("menu_rc_test_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // generator starts.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_folder / name) << text; }
    void WriteBadHeader() { Write("bad.h", "1 MENU\n"); }

    Generated Generate(const std::string& script) {
        Write("menus.rc", script);
        const fs::path output = m_folder / "menus.cpp";
        // Without this, a second Generate in one test could read the previous run's tables after a
        // refusal.
        fs::remove(output);
        // Standard error goes to a file because std::system hands back a status and no text.
        const std::string command = std::string(MENU_RC_PROGRAM) + " " + (m_folder / "menus.rc").string() + " " +
                                    output.string() + " 2> " + (m_folder / "messages.txt").string();
        Generated run;
        run.status = std::system(command.c_str());
        std::ostringstream messages, generated;
        // Inserting an empty file's buffer sets failbit on the string stream, but str() still
        // returns an empty string.
        messages << std::ifstream(m_folder / "messages.txt").rdbuf();
        run.messages = messages.str();
        if (fs::exists(output)) {
            generated << std::ifstream(output).rdbuf();
            run.output = generated.str();
        }
        return run;
    }

    fs::path m_folder;
};

TEST_F(MenuRcTest, AScriptOfKnownStatementsBecomesRegisteredTables) {
    Write("ids.h", "#pragma once\n#define IDR_MENU 7 // the menu\n#define ID_GO 0x20\n");
    // Covers both block styles, BEGIN/END and braces, options with and without a comma between
    // them, and a comment that spans lines.
    const Generated run = Generate(
        "#include \"ids.h\"\n/* a comment\n over lines */\nIDR_MENU MENU DISCARDABLE\nBEGIN\n"
        "  POPUP \"&Go\"\n  {\n    MENUITEM \"&Now\\tF5\", ID_GO, CHECKED GRAYED\n    MENUITEM SEPARATOR\n  }\nEND\n");
    ASSERT_EQ(run.status, 0) << run.messages;
    // The 7 comes from IDR_MENU, so this also shows that the header's #define was read without its
    // trailing comment.
    EXPECT_NE(run.output.find("RegisterResource(RT_MENU, 7,"), std::string::npos) << run.output;
    // header 0 0; popup (MF_POPUP) "&Go"; item CHECKED|GRAYED id 32 "&Now\tF5"; separator with MF_END; the
    // popup is the last item of the menu (MF_POPUP | MF_END = 144).
    std::string words = run.output;
    // Dropping blanks and line breaks keeps the check independent of how the generator wraps its
    // table.
    std::erase_if(words, [](char c) { return c == ' ' || c == '\n'; });
    // A popup has no id word, so its text 38,71,111,0 follows 144 directly. The item's 9 is
    // MF_CHECKED 8 | MF_GRAYED 1, then id 0x20 as 32; the later 9 is the tab. The separator is 128
    // with id 0 and an empty text.
    EXPECT_NE(words.find("{0,0,144,38,71,111,0,9,32,38,78,111,119,9,70,53,0,128,0,0,}"), std::string::npos)
        << run.output;
}

struct BadCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* script;
    const char* message;  // a part of what the generator says
};

// MenuRcTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MenuRcBadScriptTest : public MenuRcTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MenuRcBadScriptTest, IsRefusedWithTheLineAndWhatWasFound) {
    WriteBadHeader();
    const Generated run = Generate(GetParam().script);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.messages.find(GetParam().message), std::string::npos) << run.messages;
    // A refused script must not leave a partly written table behind.
    EXPECT_TRUE(run.output.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MenuRcBadScriptTest,
    ::testing::Values(
        BadCase{"UnknownStatement", "1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n", "menus.rc:1: expected MENU, found \"DIALOG\""},
        BadCase{"UnknownOption", "1 MENU\nBEGIN\n MENUITEM \"a\", 2, BOLD\nEND\n",
                "menus.rc:3: expected a menu item option, found \"BOLD\""},
        BadCase{"UndefinedId", "1 MENU\nBEGIN\n MENUITEM \"a\", ID_NONE\nEND\n", "menus.rc:3: \"ID_NONE\" is not defined"},
        BadCase{"UnknownDirective", "#ifdef X\n", "menus.rc:1: unknown directive \"#ifdef X\""},
        BadCase{"LanguageStatement", "LANGUAGE 9, 1\n", "menus.rc:1: \"LANGUAGE\" is not defined"},
        BadCase{"UnclosedText", "1 MENU\nBEGIN\n MENUITEM \"a, 2\nEND\n", "menus.rc:3: a text is not closed"},
        BadCase{"MissingEnd", "1 MENU\nBEGIN\n MENUITEM \"a\", 2\n", "end of script: expected MENUITEM, POPUP or END"},
        BadCase{"EmptyPopup", "1 MENU\nBEGIN\n POPUP \"p\"\n BEGIN\n END\nEND\n", "menus.rc:5: a menu or popup without items"},
        BadCase{"IdOutOfRange", "1 MENU\nBEGIN\n MENUITEM \"a\", 70000\nEND\n", "\"70000\" is no number from 0 to 65535"},
        BadCase{"TwiceTheSameMenu", "1 MENU\nBEGIN\n MENUITEM \"a\", 2\nEND\n1 MENU\nBEGIN\n MENUITEM \"b\", 3\nEND\n",
                "menu 1 is defined twice"},
        BadCase{"NoMenuAtAll", "// nothing\n", "holds no MENU"},
        BadCase{"HeaderWithStatements", "#include \"bad.h\"\n", "bad.h:1: a header may hold only #define lines"},
        BadCase{"MissingHeader", "#include \"none.h\"\n", "none.h: cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
