/*
 * Chooses the process's one display back end, X11 or headless, on the first GetDisplay call and
 * keeps it from then on. ChooseBackEnd decides from two environment variables, and an X11 display
 * that cannot connect is replaced by a headless one. Events pass through a single process-wide
 * sink, independent of that choice.
 */
#include "display/Display.h"

#include "display/HeadlessDisplay.h"
#include "display/x11/X11Display.h"

#include <atomic>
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
    bool unknown = false;
    const BackEnd backEnd = ChooseBackEnd(choice, std::getenv("DISPLAY"), &unknown);
    if (unknown)
        std::fprintf(stderr, "items: display back end \"%s\" is not available, using headless\n", choice);
    return backEnd == BackEnd::X11 ? CreateX11Display() : new HeadlessDisplay;
}

}  // namespace

// An empty variable counts as unset. ITEMS_DISPLAY outranks DISPLAY: "x11" gives X11 even without
// DISPLAY, while "foo" gives Headless and sets *unknown.
BackEnd ChooseBackEnd(const char* itemsDisplay, const char* display, bool* unknown) {
    if (unknown) *unknown = false;
    if (!IsSet(itemsDisplay)) return IsSet(display) ? BackEnd::X11 : BackEnd::Headless;
    if (std::strcmp(itemsDisplay, "x11") == 0) return BackEnd::X11;
    if (std::strcmp(itemsDisplay, "headless") != 0 && unknown) *unknown = true;
    return BackEnd::Headless;
}

namespace {
std::atomic<Display*> g_chosen{nullptr};
std::atomic<Display::EventSink> g_eventSink{nullptr};
}  // namespace

void Display::SetEventSink(EventSink sink) {
    g_eventSink = sink;
}

void Display::DeliverEvent(const DisplayEvent& event) {
    // Loaded once, so a sink cleared meanwhile cannot become null between test and call; without a
    // sink the event is dropped.
    if (EventSink sink = g_eventSink.load()) sink(event);
}

Display& GetDisplay() {
    // Never destroyed: threads may still present or wait while the process exits.
    static Display* display = g_chosen = CreateDisplayFromEnvironment();
    return *display;
}

// Null until GetDisplay has made its choice; never creates a display itself.
Display* GetDisplayIfChosen() {
    return g_chosen.load();
}

void Display::SetIdlePolicy(IdlePolicy policy) {
    std::lock_guard lock(m_idlePolicyMutex);
    m_idlePolicy = std::move(policy);
}

Display::IdlePolicy Display::GetIdlePolicy() const {
    std::lock_guard lock(m_idlePolicyMutex);
    // Returns a copy, so the caller can use it after the mutex is released.
    return m_idlePolicy;
}

// Forces the choice if none was made; null when the back end is X11.
HeadlessDisplay* GetHeadlessDisplay() {
    return dynamic_cast<HeadlessDisplay*>(&GetDisplay());
}

}  // namespace winapi::display
