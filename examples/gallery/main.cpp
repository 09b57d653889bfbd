/*
 * Starts the gallery from a plain main, joining the arguments with spaces into the single command
 * line that AfxWinMain takes.
 */
#include "CGalleryApp.h"

#include <string>

namespace {

CGalleryApp g_app;

}  // namespace

int main(int argc, char** argv) {
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += L' ';
        for (const char* c = argv[i]; *c; ++c)
            commandLine += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return AfxWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
