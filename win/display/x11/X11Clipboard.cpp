/*
 * Shares text through the CLIPBOARD selection on a connection of its own, served by a background
 * thread. Offer stores the text and claims the selection; the thread then answers the requests of
 * other programs from the stored copy. ReadForeign sends a conversion request and sleeps on a
 * condition variable until the thread has taken the reply. One mutex guards the connection and the
 * exchange state, and the thread polls without holding it, so callers can get in between.
 */
#include "display/x11/X11Clipboard.h"

#include "text/WideUtf8.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace winapi::display {

namespace {

// The longest that ReadForeign waits for the holder's reply.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(1000);
// Replies that a caller's Xlib call has already pulled into the queue do not show on the socket,
// so the thread looks at least this often.
constexpr int kPollMs = 100;

}  // namespace

struct X11Clipboard::Impl {
    ::Display* dpy = nullptr;
    Window window = 0;
    Atom clipboard = 0;
    Atom utf8 = 0;
    Atom targets = 0;
    Atom property = 0;
    int wakeFd = -1;

    std::mutex mutex;  // every Xlib call on this connection and the fields below
    std::condition_variable answered;
    std::string offered;  // UTF-8
    bool owned = false;
    bool waitingForAnswer = false;
    bool answerReady = false;
    bool answerOk = false;
    std::string answer;
    bool stopping = false;
    std::thread thread;

    bool Connect(const char* name) {
        dpy = XOpenDisplay(name);
        if (!dpy) return false;
        // The window is never mapped; it exists to own the selection and to receive replies.
        window = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                               nullptr);
        clipboard = XInternAtom(dpy, "CLIPBOARD", False);
        utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        targets = XInternAtom(dpy, "TARGETS", False);
        property = XInternAtom(dpy, "ITEMS_CLIPBOARD", False);
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        XFlush(dpy);
        // Started last, because Serve uses the window, atoms and wakeFd set above.
        thread = std::thread([this] { Serve(); });
        return true;
    }

    ~Impl() {
        // Without a connection there is no thread, window or descriptor to release.
        if (!dpy) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        Wake();
        // The mutex must be free here, since Serve takes it to see `stopping`; the connection may
        // close only after the thread has ended.
        if (thread.joinable()) thread.join();
        XDestroyWindow(dpy, window);
        XCloseDisplay(dpy);
        close(wakeFd);
    }

    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof(one));
    }

    // Xlib ends the process when it reads a closed connection, so it only
    // reads here after poll saw bytes waiting; a server that went away ends
    // the service quietly instead.
    void Serve() {
        for (;;) {
            pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {wakeFd, POLLIN, 0}};
            poll(fds, 2, kPollMs);
            if (ServerGone(fds[0])) return;
            if (fds[1].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = read(wakeFd, &count, sizeof(count));
            }
            std::lock_guard lock(mutex);
            if (stopping) return;
            // Moves the waiting bytes into Xlib's queue without blocking for more.
            if (fds[0].revents & POLLIN) XEventsQueued(dpy, QueuedAfterReading);
            HandleQueuedEvents();
        }
    }

    // Events another thread's calls may have read already count too.
    void HandleQueuedEvents() {
        // QueuedAlready does not touch the socket, and with a count above 0 XNextEvent cannot
        // block.
        while (XEventsQueued(dpy, QueuedAlready) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            Handle(ev);
        }
    }

    static bool ServerGone(const pollfd& fd) {
        if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
        if (!(fd.revents & POLLIN)) return false;
        char byte = 0;
        // A readable socket that yields 0 bytes was closed by the other end. The peek leaves the
        // data for Xlib, and a result of -1, when another thread has read the bytes first, does
        // not count as gone.
        return recv(fd.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

    void Handle(XEvent& ev) {
        switch (ev.type) {
            case SelectionRequest:
                AnswerRequest(ev.xselectionrequest);
                break;
            case SelectionClear:
                // Another program has taken the clipboard, so `offered` is no longer handed out.
                if (ev.xselectionclear.selection == clipboard) owned = false;
                break;
            case SelectionNotify:
                TakeAnswer(ev.xselection);
                break;
            default:
                break;
        }
    }

    void AnswerRequest(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = dpy;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // None in the reply means refusal; it stays so unless one of the branches below stores
        // data.
        reply.property = None;
        // Older clients may name no property; by convention the target's name then serves as the
        // property.
        const Atom into = request.property != None ? request.property : request.target;
        if (owned && request.selection == clipboard) {
            if (request.target == targets) {
                // Xlib takes format 32 data as an array of long, which is the size of an Atom, so
                // the array goes as it is.
                const Atom offeredTargets[] = {targets, utf8, XA_STRING};
                XChangeProperty(dpy, request.requestor, into, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offeredTargets), 3);
                reply.property = into;
            } else if (request.target == utf8 || request.target == XA_STRING) {
                XChangeProperty(dpy, request.requestor, into, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered.data()),
                                static_cast<int>(offered.size()));
                reply.property = into;
            }
        }
        // Sent for a refusal too, because the requestor is waiting for a reply.
        XSendEvent(dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(dpy);
    }

    void TakeAnswer(const XSelectionEvent& notify) {
        // A reply that comes after ReadForeign has given up is dropped here.
        if (!waitingForAnswer || notify.selection != clipboard) return;
        answerOk = false;
        answer.clear();
        if (notify.property != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units: 0x1000000 of them are 64 MiB. True deletes the
            // property once it has been read to its end.
            if (XGetWindowProperty(dpy, window, notify.property, 0, 0x1000000, True, AnyPropertyType, &type,
                                   &format, &items, &after, &data) == Success &&
                data && format == 8 && (type == utf8 || type == XA_STRING)) {
                answer.assign(reinterpret_cast<const char*>(data), items);
                answerOk = true;
            }
            // Data of an unwanted type or format was allocated as well and must be freed.
            if (data) XFree(data);
        }
        answerReady = true;
        answered.notify_all();
    }
};

X11Clipboard::X11Clipboard(const char* displayName) : m_impl(std::make_unique<Impl>()) {
    m_impl->Connect(displayName);
}

X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::IsConnected() const {
    return m_impl->dpy != nullptr;
}

void X11Clipboard::Offer(const std::wstring& text) {
    Impl& x = *m_impl;
    if (!x.dpy) return;
    std::lock_guard lock(x.mutex);
    x.offered = wintext::WideToUtf8(text.c_str(), text.size());
    XSetSelectionOwner(x.dpy, x.clipboard, x.window, CurrentTime);
    // Asking the server back shows whether the claim took effect.
    x.owned = XGetSelectionOwner(x.dpy, x.clipboard) == x.window;
    XFlush(x.dpy);
}

bool X11Clipboard::ReadForeign(std::wstring& text) {
    Impl& x = *m_impl;
    if (!x.dpy) return false;
    std::unique_lock lock(x.mutex);
    if (x.owned) return false;
    if (XGetSelectionOwner(x.dpy, x.clipboard) == None) return false;
    x.waitingForAnswer = true;
    x.answerReady = false;
    // The reply reaches the Serve thread as a SelectionNotify event, which TakeAnswer handles.
    XConvertSelection(x.dpy, x.clipboard, x.utf8, x.property, x.window, CurrentTime);
    XFlush(x.dpy);
    x.Wake();  // the reply may already sit in Xlib's queue
    // The wait releases the mutex, which the Serve thread needs to store the answer.
    const bool ready = x.answered.wait_for(lock, kAnswerTimeout, [&] { return x.answerReady; });
    x.waitingForAnswer = false;
    if (!ready || !x.answerOk) return false;
    text = wintext::Utf8ToWide(x.answer.c_str(), x.answer.size());
    return true;
}

}  // namespace winapi::display
