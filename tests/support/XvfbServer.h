// A private Xvfb server for a test program: it picks a free display number
// itself (-displayfd), so parallel test programs never collide. Start()
// reports false, with a reason, when Xvfb is missing or does not start.
#pragma once

// Xlib defines macros (None, Bool, Status): include this header after the
// C++ headers that use those names.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace items::testing {

class XvfbServer {
public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH.
    explicit XvfbServer(std::string screen = "1280x1024x24") : m_screen(std::move(screen)) {}

    bool Start() {
        if (!FindProgram("Xvfb")) {
            m_reason = "Xvfb is not installed (apt-get install xvfb)";
            return false;
        }
        if (!Launch()) {
            m_reason = "Xvfb did not start";
            return false;
        }
        return true;
    }

    // The server can miss a SIGTERM that lands outside its wait for clients
    // and sleep on; after a grace period it is killed.
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        for (int waited_ms = 0; waited_ms < 2000; waited_ms += 10) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            usleep(10 * 1000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    const std::string& Name() const { return m_name; }
    const std::string& Reason() const { return m_reason; }

private:
    static bool FindProgram(const char* name) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= dirs.size()) {
            const size_t end = dirs.find(':', start);
            const std::string dir =
                dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return false;
    }

    // The server picks a free display number itself and writes it to a
    // pipe once it accepts connections: no race with parallel test programs.
    bool Launch() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {
            "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", m_screen, "-nolisten", "tcp",
            // No reset when the last client leaves: the next one would be refused.
            "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed) {
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd readable{fds[0], POLLIN, 0};
        while (poll(&readable, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(fds[0]);
        const std::string name = ":" + number;
        ::Display* probe = number.empty() ? nullptr : XOpenDisplay(name.c_str());
        if (!probe) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return false;
        }
        XCloseDisplay(probe);
        m_pid = pid;
        m_name = name;
        return true;
    }

    std::string m_screen;
    pid_t m_pid = -1;
    std::string m_name;
    std::string m_reason;
};

}  // namespace items::testing
