// Runs the gallery program as users run it, for the tests that drive it
// from outside: its arguments, its environment, its exit code and, when
// asked, what it printed.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace items::testing {

struct GalleryRun {
    int exitCode = -1;  // -1 when it did not start or did not exit normally
    std::string out;    // what it printed, when captured
    std::string err;
};

// Runs the gallery with `args` and the environment's variables replaced by
// `env` ("NAME=value"; an empty value removes the variable). Its standard
// output and error go to `captureFolder` when one is given (and are read
// back), to /dev/null and the test's own error otherwise.
inline GalleryRun RunGalleryProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                    const std::filesystem::path& captureFolder = {}) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& v) {
            return entry.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
        });
        if (!replaced) environment.push_back(entry);
    }
    for (const std::string& v : env)
        if (v.back() != '=') environment.push_back(v);
    std::vector<std::string> argv = {GALLERY_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvp, envp;
    for (std::string& a : argv) argvp.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argvp.push_back(nullptr);
    envp.push_back(nullptr);

    const bool capture = !captureFolder.empty();
    const std::filesystem::path outFile = captureFolder / "stdout", errFile = captureFolder / "stderr";
    if (capture) std::filesystem::create_directories(captureFolder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int writeFlags = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, 1, capture ? outFile.c_str() : "/dev/null", writeFlags, 0644);
    if (capture) posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), writeFlags, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, GALLERY_PROGRAM, &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    GalleryRun run;
    if (failed) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (capture) {
        const auto read = [](const std::filesystem::path& file) {
            std::ostringstream text;
            text << std::ifstream(file).rdbuf();
            return text.str();
        };
        run.out = read(outFile);
        run.err = read(errFile);
    }
    return run;
}

// A test's own empty folder under the temporary one, named after the test
// and the process: the Release and sanitizer builds may run a test at once.
class GalleryTestFolder : public ::testing::Test {
protected:
    explicit GalleryTestFolder(const char* prefix) : m_prefix(prefix) {}
    void SetUp() override {
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   (m_prefix + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string m_prefix;
    std::filesystem::path m_folder;
};

}  // namespace items::testing
