#include "CGalleryApp.h"
#include "CGalleryOptions.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <shellapi.h>
#endif

namespace {

CGalleryApp g_app;

// The arguments after the program's name, decoded: UTF-8 on Linux (CString
// reads narrow strings so); on Windows the wide command line, since the
// narrow one is in the ANSI code page.
std::vector<std::wstring> Arguments(int argc, char** argv) {
    std::vector<std::wstring> arguments;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i) arguments.emplace_back(wide[i]);
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i) arguments.emplace_back(CString(argv[i]).GetString());
#endif
    return arguments;
}

// The tour's folder exists and is a folder before the first window opens:
// a path that cannot be used is one clear message, not a failing tour.
bool PrepareShotsFolder(const CGalleryOptions& options) {
    const std::filesystem::path folder = options.ShotsFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error) return true;
    std::fprintf(stderr, "gallery: cannot write the screenshots to %s: %s\n",
                 CGalleryOptions::Utf8(options.shots).c_str(), error.message().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const CGalleryOptions options = CGalleryOptions::Parse(Arguments(argc, argv), CGalleryApp::HasScreen());
    switch (options.action) {
        case CGalleryOptions::EAction::Help:
            std::fputs(CGalleryOptions::Usage(), stdout);
            return 0;
        case CGalleryOptions::EAction::Refuse:
            std::fprintf(stderr, "gallery: %s\n%s", options.ErrorText().c_str(), CGalleryOptions::Usage());
            return CGalleryOptions::kRefusedExitCode;
        case CGalleryOptions::EAction::Run:
            break;
    }
    if (options.tour && !PrepareShotsFolder(options)) return 1;
    g_app.SetOptions(options);
    std::wstring noCommandLine;
    return AfxWinMain(nullptr, nullptr, noCommandLine.data(), SW_SHOWNORMAL);
}
