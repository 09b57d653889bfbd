// The gallery's command line. Arguments arrive already decoded (UTF-8 on
// Linux, the wide command line on Windows); Parse() reads them and says what
// to do: run, print the usage, or refuse (exit status 2).
//
//   gallery                 interactive with a screen; without one it plays
//                           the tour and writes its screenshots
//   gallery --tour          plays the scripted tour (on screen with X11)
//   gallery --shots DIR     where the tour's PNG screenshots go (gallery-shots)
//   gallery --pause MS      real time to show each step on screen (500 with
//                           a screen, 0 without)
//   gallery --once          shows the first frame and ends
//   gallery --help          prints the usage
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CGalleryOptions {
    enum class EAction { Run, Help, Refuse };

    EAction action = EAction::Run;
    std::wstring error;  // why the command line was refused
    bool once = false;
    bool tour = false;
    std::wstring shots = L"gallery-shots";
    int pauseMs = 0;

    static constexpr int kOnScreenPauseMs = 500;
    static constexpr int kRefusedExitCode = 2;

    // `hasScreen` gives the defaults: interactive with a screen, the tour
    // without one.
    static CGalleryOptions Parse(const std::vector<std::wstring>& arguments, bool hasScreen);
    static const char* Usage();
    // The screenshots' folder as a path, its name decoded as given.
    std::filesystem::path ShotsFolder() const { return PathOf(shots); }
    // The error in UTF-8, for printing.
    std::string ErrorText() const { return Utf8(error); }

    static std::filesystem::path PathOf(const std::wstring& name);
    static std::string Utf8(const std::filesystem::path& path);
    static std::string Utf8(const std::wstring& text) { return Utf8(PathOf(text)); }
};
