#include "display/Display.h"

#include "display/HeadlessDisplay.h"
#include "display/x11/X11Display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winapi::display {

namespace {

bool IsSet(const char* value) {
    return value && *value;
}

Display* CreateX11Display() {
    auto* x11 = new X11Display;
    if (x11->IsConnected()) return x11;
    delete x11;
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "items: cannot open X display \"%s\", using headless\n", IsSet(name) ? name : "");
    return new HeadlessDisplay;
}

Display* CreateDisplayFromEnvironment() {
    const char* choice = std::getenv("ITEMS_DISPLAY");
    if (!IsSet(choice)) return IsSet(std::getenv("DISPLAY")) ? CreateX11Display() : new HeadlessDisplay;
    if (std::strcmp(choice, "x11") == 0) return CreateX11Display();
    if (std::strcmp(choice, "headless") != 0) {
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
