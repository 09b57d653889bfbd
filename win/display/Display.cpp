#include "display/Display.h"

#include "display/HeadlessDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winapi::display {

namespace {

Display* CreateDisplayFromEnvironment() {
    const char* choice = std::getenv("ITEMS_DISPLAY");
    if (choice && *choice && std::strcmp(choice, "headless") != 0) {
        std::fprintf(stderr, "items: display back end \"%s\" is not available, using headless\n", choice);
    }
    return new HeadlessDisplay;
}

}  // namespace

Display& GetDisplay() {
    // Never destroyed: threads may still present or wait while the process exits.
    static Display* display = CreateDisplayFromEnvironment();
    return *display;
}

HeadlessDisplay* GetHeadlessDisplay() {
    return dynamic_cast<HeadlessDisplay*>(&GetDisplay());
}

}  // namespace winapi::display
