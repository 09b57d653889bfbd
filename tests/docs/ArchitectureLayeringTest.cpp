// The layering written in docs/architecture.md, kept: every #include of the
// source folders is read and resolved as the build resolves it, and an
// include that reaches a folder its layer may not use fails the test. The
// rules are the table of that page, read from it, so that the page and the
// tree cannot disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = ITEMS_SOURCE_DIR;

// The include folders the build hands the compiler, besides the tree's root
// and the including file's own folder.
const std::vector<std::string> kIncludeFolders = {
    "win/", "win/api/src/", "win/api/include/", "win/mfc/include/", "win/testing/include/", "examples/gallery/",
};

// Real seams, each with its reason: an include the rules would refuse.
struct CAllowed {
    const char* includer;
    const char* included;
    const char* reason;
};
const CAllowed kAllowed[] = {
    {"win/api/src/GdiDC.cpp", "win/testing/include/HeadlessGdiSettings.h",
     "the GDI settings a test may change are declared with the harness and kept by GDI"},
};

// One row of the page's table: files in `from` may include files in `to`,
// and files of any folder of the same row (one layer).
struct CLayerRule {
    std::vector<std::string> from;
    std::vector<std::string> to;
};

std::vector<std::string> BacktickedIn(const std::string& cell) {
    static const std::regex quoted("`([^`]+)`");
    std::vector<std::string> found;
    for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of the table under "may include files in" in the page.
std::vector<CLayerRule> ReadRules() {
    std::istringstream page(ReadFile(kRoot / "docs/architecture.md"));
    std::vector<CLayerRule> rules;
    bool inTable = false;
    for (std::string line; std::getline(page, line);) {
        if (line.find("may include files in") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("|", 0) != 0) break;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() < 2) continue;
        CLayerRule rule{BacktickedIn(cells[0]), BacktickedIn(cells[1])};
        if (!rule.from.empty()) rules.push_back(rule);
    }
    return rules;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The row whose folder holds the file most closely (the longest prefix).
const CLayerRule* RuleFor(const std::vector<CLayerRule>& rules, const std::string& file) {
    const CLayerRule* best = nullptr;
    size_t bestLength = 0;
    for (const CLayerRule& rule : rules) {
        for (const std::string& folder : rule.from) {
            if (StartsWith(file, folder) && folder.size() > bestLength) {
                best = &rule;
                bestLength = folder.size();
            }
        }
    }
    return best;
}

bool MayInclude(const std::vector<CLayerRule>& rules, const std::string& includer, const std::string& included) {
    const CLayerRule* rule = RuleFor(rules, includer);
    if (!rule) return false;
    if (RuleFor(rules, included) == rule) return true;  // the same layer
    return std::any_of(rule->to.begin(), rule->to.end(),
                       [&](const std::string& folder) { return StartsWith(included, folder); });
}

bool IsAllowedSeam(const std::string& includer, const std::string& included) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const CAllowed& seam) {
        return includer == seam.includer && included == seam.included;
    });
}

std::string Relative(const fs::path& path) {
    return path.lexically_normal().lexically_relative(kRoot).generic_string();
}

// The tree's file an include names, as the compiler finds it; nothing for
// a header from outside the tree (the standard library, GoogleTest, Xlib...).
std::optional<std::string> Resolve(const std::string& includer, const std::string& name) {
    std::vector<fs::path> bases = {(kRoot / includer).parent_path(), kRoot};
    for (const std::string& folder : kIncludeFolders) bases.push_back(kRoot / folder);
    for (const fs::path& base : bases) {
        const fs::path candidate = base / name;
        if (fs::is_regular_file(candidate)) return Relative(candidate);
    }
    return std::nullopt;
}

std::vector<std::string> IncludesOf(const std::string& file) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::istringstream text(ReadFile(kRoot / file));
    std::vector<std::string> names;
    std::smatch match;
    for (std::string line; std::getline(text, line);)
        if (std::regex_search(line, match, include)) names.push_back(match[1]);
    return names;
}

// Every source file in the folders the table speaks of.
std::vector<std::string> SourceFiles(const std::vector<CLayerRule>& rules) {
    std::vector<std::string> files;
    for (const CLayerRule& rule : rules) {
        for (const std::string& folder : rule.from) {
            if (!fs::is_directory(kRoot / folder)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
                const std::string extension = entry.path().extension().string();
                if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                    files.push_back(Relative(entry.path()));
            }
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

TEST(ArchitectureLayeringTest, ThePageHasItsTable) {
    EXPECT_GE(ReadRules().size(), 8u) << "docs/architecture.md lost its table of what may include what";
}

// The rules as the page states them, on includes that matter.
struct CIncludeCase {
    const char* includer;
    const char* included;
    bool allowed;
};

class ArchitectureRuleTest : public ::testing::TestWithParam<CIncludeCase> {};

TEST_P(ArchitectureRuleTest, ThePageDecides) {
    const CIncludeCase& c = GetParam();
    EXPECT_EQ(MayInclude(ReadRules(), c.includer, c.included), c.allowed) << c.includer << " -> " << c.included;
}

INSTANTIATE_TEST_SUITE_P(
    Layers, ArchitectureRuleTest,
    ::testing::Values(
        // Items, their window and their messages are one layer.
        CIncludeCase{"core/CItem.cpp", "host/CItemsWnd.h", true},
        CIncludeCase{"host/CItemsWnd.h", "core/CItem.h", true},
        CIncludeCase{"messaging/CIITimer.h", "core/CItemsAttachModule.h", true},
        CIncludeCase{"core/CItem.cpp", "platform/CRDib.h", true},
        // Nothing below the modules knows them, nor the controls.
        CIncludeCase{"core/CItem.cpp", "modules/CIIButton.h", false},
        CIncludeCase{"host/CItemsWnd.cpp", "animation/CIIFade.h", false},
        CIncludeCase{"core/CItem.h", "controls/CItemButton.h", false},
        CIncludeCase{"modules/CIIButton.cpp", "controls/CItemButton.h", false},
        CIncludeCase{"controls/CItemButton.cpp", "modules/CIIButton.h", true},
        // The base libraries know nothing of items.
        CIncludeCase{"platform/CRDib.cpp", "core/CItem.h", false},
        // The platform layer: the MFC subset and the back ends see only the API.
        CIncludeCase{"win/mfc/src/CWnd.cpp", "win/api/src/internal/WindowManager.h", false},
        CIncludeCase{"win/display/HeadlessDisplay.cpp", "win/api/src/internal/Input.h", false},
        CIncludeCase{"win/api/src/Input.cpp", "win/display/Display.h", true},
        CIncludeCase{"platform/CRTimer.cpp", "win/api/src/internal/Clock.h", false},
        // Applications use the public headers.
        CIncludeCase{"examples/gallery/CGallery.cpp", "controls/CItemButton.h", true},
        CIncludeCase{"examples/gallery/CGallery.cpp", "win/api/src/internal/Input.h", false}));

TEST(ArchitectureLayeringTest, EveryIncludeFollowsTheLayering) {
    const std::vector<CLayerRule> rules = ReadRules();
    ASSERT_FALSE(rules.empty());
    for (const std::string& file : SourceFiles(rules)) {
        for (const std::string& name : IncludesOf(file)) {
            const std::optional<std::string> included = Resolve(file, name);
            if (!included || MayInclude(rules, file, *included) || IsAllowedSeam(file, *included)) continue;
            ADD_FAILURE() << file << " includes " << *included
                          << ", which its layer may not use (docs/architecture.md, \"The layers\")";
        }
    }
}

}  // namespace
