// The gallery's command line: what each option sets, what is refused and
// why, and the program's answers to --help, an unknown option and a folder
// it cannot write to.
#include "CGalleryOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GalleryProgram.h"

namespace {

namespace fs = std::filesystem;
using Action = CGalleryOptions::EAction;

// One command line and what parsing must make of it. The fields after `action` are compared only
// for Action::Run; in the Help and Refuse rows they are fillers.
struct ParseCase {
    const char* name;
    std::vector<std::wstring> arguments;
    bool hasScreen;
    Action action;
    bool tour;
    bool once;
    std::wstring shots;
    int pauseMs;
};

class GalleryOptionsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(GalleryOptionsParse, ReadsTheArguments) {
    const ParseCase& c = GetParam();
    const CGalleryOptions options = CGalleryOptions::Parse(c.arguments, c.hasScreen);
    EXPECT_EQ(options.action, c.action);
    // A refusal needs some message, whatever its wording, and the other options are not looked at.
    if (c.action == Action::Refuse) {
        EXPECT_FALSE(options.error.empty());
        return;
    }
    if (c.action != Action::Run) return;
    EXPECT_EQ(options.tour, c.tour);
    EXPECT_EQ(options.once, c.once);
    EXPECT_EQ(options.shots, c.shots);
    EXPECT_EQ(options.pauseMs, c.pauseMs);
}

// The folder expected whenever the arguments do not name one.
const std::wstring kDefaultShots = L"gallery-shots";

// The first two rows fix the defaults: with a screen no tour and a pause of 500, without one the
// tour and a pause of 0. Explicit options change these: --once switches the tour off even next to
// --tour, and --help wins over an earlier --tour. The last argument names each test after its row,
// so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryOptionsParse,
    ::testing::Values(
        ParseCase{"NothingWithAScreen", {}, true, Action::Run, false, false, kDefaultShots, 500},
        ParseCase{"NothingWithoutAScreen", {}, false, Action::Run, true, false, kDefaultShots, 0},
        ParseCase{"TourWithPause", {L"--tour", L"--pause", L"20"}, true, Action::Run, true, false, kDefaultShots, 20},
        ParseCase{"OnceWinsOverTheTour", {L"--tour", L"--once"}, false, Action::Run, false, true, kDefaultShots, 0},
        ParseCase{"ShotsWithSpacesAndBeyondAscii", {L"--shots", L"my shots/Grüße 日本"}, false, Action::Run, true,
                  false, L"my shots/Grüße 日本", 0},
        ParseCase{"Help", {L"--tour", L"--help"}, false, Action::Help, false, false, {}, 0},
        ParseCase{"ShortHelp", {L"-h"}, false, Action::Help, false, false, {}, 0},
        ParseCase{"UnknownOption", {L"--tuor"}, false, Action::Refuse, false, false, {}, 0},
        ParseCase{"StrayWord", {L"shots"}, false, Action::Refuse, false, false, {}, 0},
        ParseCase{"ShotsWithoutValue", {L"--shots"}, false, Action::Refuse, false, false, {}, 0},
        ParseCase{"EmptyShots", {L"--shots", L""}, false, Action::Refuse, false, false, {}, 0},
        ParseCase{"PauseNotANumber", {L"--pause", L"soon"}, false, Action::Refuse, false, false, {}, 0},
        ParseCase{"NegativePause", {L"--pause", L"-5"}, false, Action::Refuse, false, false, {}, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(GalleryOptionsTest, TheShotsFolderKeepsItsNameInUtf8) {
    CGalleryOptions options;
    options.shots = L"Grüße-日本";
    // native() is compared as a byte string, so a conversion that dropped or replaced a character
    // beyond ASCII would show.
    EXPECT_EQ(options.ShotsFolder().native(), "Grüße-日本");
    EXPECT_EQ(CGalleryOptions::Utf8(options.shots), "Grüße-日本");
}

// Runs the real program, with a folder of its own for each test's files.
class GalleryCommandLine : public items::testing::GalleryTestFolder {
protected:
    GalleryCommandLine() : GalleryTestFolder("gallery-command-line-") {}

    items::testing::GalleryRun Run(const std::vector<std::string>& args) {
        // Headless with an empty DISPLAY, so the outcome does not depend on a screen being
        // present.
        return items::testing::RunGalleryProgram(args, {"ITEMS_DISPLAY=headless", "DISPLAY="}, m_folder / "output");
    }
};

TEST_F(GalleryCommandLine, HelpPrintsTheUsageAndSucceeds) {
    const auto run = Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the usage.
    EXPECT_EQ(run.out.rfind("usage: gallery", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(GalleryCommandLine, AnUnknownOptionPrintsTheUsageAndExitsWithTwo) {
    // The valid --shots comes before the bad option, so a program that acted on options as it read
    // them would already have made the folder.
    const auto run = Run({"--shots", "x", "--bogus"});
    EXPECT_EQ(run.exitCode, CGalleryOptions::kRefusedExitCode);
    EXPECT_NE(run.err.find("unknown option --bogus"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: gallery"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists("x")) << "a refused command line runs nothing";
}

TEST_F(GalleryCommandLine, AShotsFolderThatCannotBeMadeIsOneClearError) {
    const fs::path file = m_folder / "a file";
    // A regular file stands where a parent folder is needed, so "a file/shots" cannot be created.
    // The temporary stream closes at the end of the statement, before the program runs.
    std::ofstream(file) << "in the way";
    const auto run = Run({"--shots", (file / "shots").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("gallery: cannot write the screenshots to ", 0), 0u) << run.err;
    // The C++ runtime typically prints "terminate" for an uncaught exception, so its absence shows
    // that the failure was handled.
    EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
