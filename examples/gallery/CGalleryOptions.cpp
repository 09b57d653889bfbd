/*
 * Turns the command line into a CGalleryOptions value and converts names between wide strings,
 * paths and UTF-8. Parse reads the words from left to right and settles the defaults that depend
 * on the screen at the end. A bad word ends it at once with the action Refuse and a message in
 * error.
 */
#include "CGalleryOptions.h"

#include <utility>

namespace {

CGalleryOptions Refused(std::wstring error) {
    CGalleryOptions options;
    options.action = CGalleryOptions::EAction::Refuse;
    options.error = std::move(error);
    return options;
}

// A whole non-negative number of milliseconds, or -1.
int ParseMilliseconds(const std::wstring& text) {
    // Nine digits at most keep the value within a 32-bit int: 999999999 fits, while a tenth digit
    // could overflow. Signs and spaces are refused below.
    if (text.empty() || text.size() > 9) return -1;
    int value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return -1;
        value = value * 10 + (c - L'0');
    }
    return value;
}

}  // namespace

// The arguments must not include the program's name, which would be refused as an unknown option.
CGalleryOptions CGalleryOptions::Parse(const std::vector<std::wstring>& arguments, bool hasScreen) {
    CGalleryOptions options;
    options.tour = !hasScreen;
    bool pauseGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& word = arguments[i];
        const bool takesValue = word == L"--shots" || word == L"--pause";
        // Checked before any branch steps on to the value, so that ++i below stays inside the
        // vector.
        if (takesValue && i + 1 == arguments.size()) return Refused(word + L" needs a value");
        if (word == L"--help" || word == L"-h") {
            // Words after --help are not looked at, but a bad word before it has already been
            // refused.
            options.action = EAction::Help;
            return options;
        } else if (word == L"--once") {
            options.once = true;
        } else if (word == L"--tour") {
            options.tour = true;
        } else if (word == L"--shots") {
            options.shots = arguments[++i];
            if (options.shots.empty()) return Refused(L"--shots needs a folder");
        } else if (word == L"--pause") {
            options.pauseMs = ParseMilliseconds(arguments[++i]);
            // The index has moved on, so arguments[i] is the value here, while word still refers
            // to the option.
            if (options.pauseMs < 0) return Refused(L"--pause needs a number of milliseconds, not " + arguments[i]);
            pauseGiven = true;
        } else {
            return Refused(L"unknown option " + word);
        }
    }
    // Done after the loop, so --once wins over --tour in either order, and also over the tour that
    // a missing screen implies.
    if (options.once) options.tour = false;
    // The flag tells an explicit --pause 0 from no --pause at all: with a screen the first stays
    // 0.
    if (!pauseGiven) options.pauseMs = hasScreen ? kOnScreenPauseMs : 0;
    return options;
}

const char* CGalleryOptions::Usage() {
    // The defaults are written out as text, so a change to kOnScreenPauseMs has to be repeated
    // here.
    return "usage: gallery [--tour] [--shots DIR] [--pause MS] [--once] [--help]\n"
           "  (no option)   with a screen: the gallery to try by hand; without one: the tour\n"
           "  --tour        plays the scripted tour (on screen with a display), then ends\n"
           "  --shots DIR   where the tour's screenshots go (gallery-shots)\n"
           "  --pause MS    how long each step stays on screen (500 with a display, 0 without)\n"
           "  --once        shows the first frame and ends\n"
           "  --help        prints this text\n";
}

std::filesystem::path CGalleryOptions::PathOf(const std::wstring& name) {
#ifdef _WIN32
    return std::filesystem::path(name);
#else
    // Wide strings hold code points here; the standard library turns UTF-32
    // into the file system's UTF-8 whatever the C locale (a wide string
    // would go through the locale, and "C" knows no character past ASCII).
    return std::filesystem::path(std::u32string(name.begin(), name.end()));
#endif
}

std::string CGalleryOptions::Utf8(const std::filesystem::path& path) {
    // u8string yields char8_t elements; the copy keeps the bytes and changes just their type, for
    // use with printf.
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}
