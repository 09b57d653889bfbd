/*
 * Turns window calls into Xlib requests on one connection, and X events back into DisplayEvents.
 * Both directions meet in Impl, whose mutex guards the connection and the tables of windows and
 * cursors. DispatchPending translates the queued events into a batch under that mutex and delivers
 * them after releasing it. WaitRealTime sleeps in poll on the waiter's descriptor, the X socket
 * and queuedFd; the last stands in for the socket when another call has already pulled events into
 * Xlib's queue. That is why several methods that make a round trip end with SignalIfQueued.
 */
#include "display/x11/X11Display.h"

#include "display/x11/X11Clipboard.h"
#include "display/x11/X11Keys.h"
#include "text/WideUtf8.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace winapi::display {

namespace {

// Xlib's default handler ends the process; a window destroyed while its
// last events are in flight must not.
std::atomic<int> g_lastXError{0};

// Returning lets the program go on. The stored code is how EnsureSharedImage learns that an attach
// failed, since X reports errors asynchronously.
int RecordXError(::Display* dpy, XErrorEvent* error) {
    g_lastXError.store(error->error_code);
    char text[128] = {};
    XGetErrorText(dpy, error->error_code, text, sizeof text);
    std::fprintf(stderr, "items: X error %s (request %d.%d)\n", text, error->request_code, error->minor_code);
    return 0;
}

// Below this many pixels a plain put (the pixels travel in the request) costs
// less than the round trip that keeps a shared segment safe to rewrite.
constexpr int kSharedPutMinPixels = 256 * 128;

// Unset, empty and "0" count as off; any other value, even "false", counts as on.
bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

// The eventfd adds up what is written and stays readable until drained, so several signals before
// a drain end in one wakeup.
void SignalFd(int fd) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(fd, &one, sizeof one);
}

// One read sets the counter back to 0. The descriptors are non-blocking, so draining one that was
// not signalled returns at once.
void DrainFd(int fd) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
}

// The result is inverted when the rectangle lies outside the picture: left 700, right 800 in a
// width of 640 gives left 700, right 640. The caller has to test for that.
RECT ClipToPicture(const RECT& r, int width, int height) {
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
                std::min<LONG>(r.bottom, height)};
}

// One 8-bit channel of a pixel value read back, by its visual's mask.
uint32_t ChannelOf(unsigned long pixel, unsigned long mask) {
    // A zero mask has no lowest set bit, and the loop below would not end.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long maximum = mask >> shift;
    // Scales the channel to 0..255. With mask 0xF800 and pixel 0x8000 the shift is 11, the maximum
    // 31 and the value 16, which gives 16 * 255 / 31 = 131.
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Appends `utf8` as UTF-16 code units, as the system's character messages
// carry them whatever the width of WCHAR.
void AppendUtf16(const char* utf8, int length, std::vector<WCHAR>& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    // The decoder moves `i` forward, so the loop has no step of its own; a negative length counts
    // as empty.
    for (size_t i = 0; i < static_cast<size_t>(std::max(length, 0));) {
        char32_t cp = wintext::detail::DecodeUtf8(bytes, static_cast<size_t>(length), i);
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<WCHAR>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<WCHAR>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<WCHAR>(cp));
        }
    }
}

// Xft.dpi, the resolution desktops set for every program, from the
// resources the server holds (xrdb); 0 when not set or not a number.
int XftDpi(::Display* dpy) {
    // The string belongs to the connection and is not freed here.
    const char* resources = XResourceManagerString(dpy);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = std::strtod(value.addr, nullptr);
    // `value.addr` points into the database, so the number is parsed before this.
    XrmDestroyDatabase(database);
    // A value outside 1..10000 yields 0, as does one that is not a number, and ScreenDpi then goes
    // by the physical size.
    return dpi >= 1 && dpi <= 10000 ? static_cast<int>(std::lround(dpi)) : 0;
}

// 1920 pixels across 508 mm (20 inches) give 96. A screen that reports no physical size gets 96 as
// well.
int DotsPerInch(int pixels, int millimetres) {
    if (pixels <= 0 || millimetres <= 0) return 96;
    return static_cast<int>(std::lround(pixels * 25.4 / millimetres));
}

SIZE ScreenDpi(::Display* dpy, int screen) {
    if (const int dpi = XftDpi(dpy)) return SIZE{dpi, dpi};
    return SIZE{DotsPerInch(DisplayWidth(dpy, screen), DisplayWidthMM(dpy, screen)),
                DotsPerInch(DisplayHeight(dpy, screen), DisplayHeightMM(dpy, screen))};
}

// The program's name as X clients give it: $RESOURCE_NAME, else the name
// it was started by.
std::string ResourceName() {
    const char* name = std::getenv("RESOURCE_NAME");
    if (name && *name) return name;
    // The last resort keeps the result from being empty, and NameTheClient relies on a first
    // character.
    return program_invocation_short_name && *program_invocation_short_name ? program_invocation_short_name : "items";
}

// WM_CLASS (the name, and the class: the name capitalised), the host and the
// process: what window managers and task bars group and name windows by.
void NameTheClient(::Display* dpy, Window xid) {
    std::string instance = ResourceName();
    std::string windowClass = instance;
    // toupper is undefined for negative values, which a plain char above 0x7F can be; hence the
    // cast.
    windowClass[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(windowClass[0])));
    XClassHint hint{instance.data(), windowClass.data()};
    XSetClassHint(dpy, xid, &hint);

    char host[256] = {};
    // Leaving out the last byte keeps the zero there as a terminator even if the name is cut
    // short.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        char* hosts[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(hosts, 1, &machine)) {
            XSetWMClientMachine(dpy, xid, &machine);
            XFree(machine.value);
        }
    }
    // Xlib reads format 32 data from longs, even where a long has 64 bits, so a pid_t must not be
    // passed directly.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(dpy, xid, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

struct X11Display::Impl {
    // Once built, the XImage points at the `shm` record beside it, so a shared image must not be
    // copied or moved.
    struct Image {
        XImage* image = nullptr;
        XShmSegmentInfo shm{};
        bool shared = false;
        bool pending = false;  // a put from the segment may not have been read yet
    };
    // What is kept for one window. `rect` is the geometry last asked for or last reported,
    // whichever came later.
    struct Native {
        Window xid = 0;
        XIC ic = nullptr;
        RECT rect{0, 0, 0, 0};
        std::deque<RECT> requested;  // geometries asked for whose ConfigureNotify is still due
        bool reparented = false;     // a window manager put it into a frame
        // The request serial of the last put that covered the whole window:
        // exposures the server reported before it carried that put out are
        // already repaired.
        unsigned long wholePutSerial = 0;
        Image image;
        Stats stats;
    };

    ::Display* dpy = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool shm = false;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    XIM im = nullptr;
    int queuedFd = -1;  // signalled when Xlib read events outside a wait
    SIZE screenSize{0, 0};
    SIZE dpi{96, 96};

    mutable std::mutex mutex;  // every Xlib call and the tables below
    std::map<HWND, Native> windows;
    std::map<Window, HWND> byXid;
    // Font cursors by shape, made on first use, shared by the windows and freed with the
    // connection.
    std::map<int, Cursor> cursors;
    Cursor blankCursor = 0;
    // Applied to the existing windows by SetCursor and to new ones when they are created.
    Cursor current = 0;
    int currentShape = -1;
    HWND grab = nullptr;

    std::mutex waiterMutex;
    // One eventfd per waiting thread, from its first wait until the thread
    // ends (ForgetWaiter). A wake never makes one: a thread without one has
    // not started to wait and sees the woken flag first.
    std::map<Waiter*, int> waiterFds;

    ~Impl() {
        if (!dpy) return;
        // Windows go first: their input contexts belong to `im`, and everything made on the
        // connection must be released before it closes.
        for (auto& [hwnd, w] : windows) DestroyWindowResources(w);
        for (auto& [shape, cursor] : cursors) XFreeCursor(dpy, cursor);
        if (blankCursor) XFreeCursor(dpy, blankCursor);
        if (im) XCloseIM(im);
        if (gc) XFreeGC(dpy, gc);
        XCloseDisplay(dpy);
        for (auto& [waiter, fd] : waiterFds) close(fd);
        if (queuedFd >= 0) close(queuedFd);
    }

    bool Connect(const char* name) {
        // Must come before XOpenDisplay, because a connection gets its internal locks only if
        // threads were initialised earlier.
        XInitThreads();
        dpy = XOpenDisplay(name);
        if (!dpy) return false;
        // The handler applies to the whole process, so it also covers the clipboard's connection,
        // which is opened after this one.
        XSetErrorHandler(RecordXError);
        screen = DefaultScreen(dpy);
        root = RootWindow(dpy, screen);
        visual = DefaultVisual(dpy, screen);
        depth = DefaultDepth(dpy, screen);
        // Pictures are 0x00RRGGBB words; the server must take them as they are.
        if (depth < 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
            visual->blue_mask != 0xFF) {
            std::fprintf(stderr, "items: the X screen is not 24-bit true colour\n");
            XCloseDisplay(dpy);
            // A null `dpy` marks the display as not connected, for IsConnected, the destructor and
            // the methods that test it.
            dpy = nullptr;
            return false;
        }
        screenSize = SIZE{DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
        dpi = ScreenDpi(dpy, screen);
        gc = XCreateGC(dpy, root, 0, nullptr);
        wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
        wmDeleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
        // The extension being present does not prove that the server can attach our segments;
        // EnsureSharedImage finds that out on the first large put.
        shm = !EnvironmentFlag("ITEMS_X11_NO_SHM") && XShmQueryExtension(dpy);
        // Held keys repeat as presses only, as on Windows.
        XkbSetDetectableAutoRepeat(dpy, True, nullptr);
        OpenInputMethod();
        queuedFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return true;
    }

    void OpenInputMethod() {
        // Passing null only queries the locale. Just the plain "C" locale is replaced, so another
        // one the program has chosen stays.
        if (!std::setlocale(LC_CTYPE, nullptr) || std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) {
            std::setlocale(LC_CTYPE, "C.UTF-8");
        }
        if (!XSupportsLocale()) return;
        XSetLocaleModifiers("");
        // If this gives null, windows get no input context and TranslateKey falls back on
        // XLookupString.
        im = XOpenIM(dpy, nullptr, nullptr, nullptr);
    }

    // Call with the mutex held. The pointer stays valid while other windows come and go, until
    // this entry is erased.
    Native* Find(HWND hwnd) {
        auto it = windows.find(hwnd);
        return it == windows.end() ? nullptr : &it->second;
    }

    void DestroyImage(Image& image) {
        if (!image.image) return;
        if (image.shared) {
            XShmDetach(dpy, &image.shm);
            // The round trip makes the server carry out the outstanding puts and the detach before
            // the segment is let go.
            XSync(dpy, False);
            image.image->data = nullptr;  // the segment is not the image's to free
            XDestroyImage(image.image);
            shmdt(image.shm.shmaddr);
        } else {
            XDestroyImage(image.image);
        }
        // The empty record makes a second call do nothing.
        image = Image{};
    }

    void DestroyWindowResources(Native& w) {
        DestroyImage(w.image);
        // The input context refers to the window, so it goes before it.
        if (w.ic) XDestroyIC(w.ic);
        XDestroyWindow(dpy, w.xid);
    }

    // A shared-memory image of the window's size; false when the server
    // refuses the segment (a remote display), which turns sharing off.
    bool EnsureSharedImage(Native& w, int width, int height) {
        // The segment is reused as long as the picture keeps its size; a resize builds a new one.
        if (w.image.image && w.image.image->width == width && w.image.image->height == height) return true;
        DestroyImage(w.image);
        // Built in place: the image keeps a pointer to its segment record.
        Image& image = w.image;
        image.image = XShmCreateImage(dpy, visual, depth, ZPixmap, nullptr, &image.shm, width, height);
        if (!image.image) return false;
        // Xlib chooses the row length in bytes, so the size is taken from the image and not worked
        // out from the width.
        const size_t bytes = static_cast<size_t>(image.image->bytes_per_line) * height;
        image.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (image.shm.shmid < 0) {
            XDestroyImage(image.image);
            image = Image{};
            return false;
        }
        image.shm.shmaddr = image.image->data = static_cast<char*>(shmat(image.shm.shmid, nullptr, 0));
        image.shm.readOnly = False;
        // Cleared first and read after the XSync, so that a refused attach, which arrives as an X
        // error, is seen below and an older error is not mistaken for it.
        g_lastXError.store(0);
        XShmAttach(dpy, &image.shm);
        XSync(dpy, False);
        // Marked for removal now: the segment goes when both sides detach.
        shmctl(image.shm.shmid, IPC_RMID, nullptr);
        if (g_lastXError.load() != 0) {
            // XDestroyImage would otherwise try to free the segment's address as heap memory.
            image.image->data = nullptr;
            XDestroyImage(image.image);
            shmdt(image.shm.shmaddr);
            image = Image{};
            return false;
        }
        image.shared = true;
        return true;
    }

    void PutShared(Native& w, const RECT& area, const PictureView& picture) {
        XImage* image = w.image.image;
        // The server may still be reading the segment from the last put.
        if (w.image.pending) {
            // After this round trip the server has finished reading the segment. Without it the
            // copy below could change pixels of the previous put that are not on the screen yet.
            XSync(dpy, False);
            w.image.pending = false;
        }
        const int width = area.right - area.left;
        for (LONG y = area.top; y < area.bottom; ++y) {
            // The image's rows are counted in bytes and the picture's in pixels: with area.left =
            // 10 the destination starts 40 bytes into the row, the source 10 pixels.
            std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line + area.left * 4,
                        picture.pixels + static_cast<size_t>(y) * picture.width + area.left,
                        static_cast<size_t>(width) * 4);
        }
        // The segment holds the whole picture, so source and destination positions are the same.
        // False asks for no completion event; `pending` keeps track instead.
        XShmPutImage(dpy, w.xid, gc, image, area.left, area.top, area.left, area.top, width,
                     area.bottom - area.top, False);
        XFlush(dpy);
        w.image.pending = true;
        ++w.stats.shmPuts;
    }

    // Sends the pixels inside the request, so the caller may reuse them as soon as this returns.
    void PutPlain(Native& w, const RECT& area, const PictureView& picture) {
        // An image header over the caller's pixels: no copy on this side.
        XImage* image = XCreateImage(dpy, visual, depth, ZPixmap, 0,
                                     reinterpret_cast<char*>(const_cast<uint32_t*>(picture.pixels)),
                                     picture.width, picture.height, 32, picture.width * 4);
        if (!image) return;
        XPutImage(dpy, w.xid, gc, image, area.left, area.top, area.left, area.top, area.right - area.left,
                  area.bottom - area.top);
        // The pixels are the caller's; XDestroyImage would free them if the header still pointed
        // there.
        image->data = nullptr;
        XDestroyImage(image);
        XFlush(dpy);
        ++w.stats.plainPuts;
    }

    // A call that waits for a reply may read events into Xlib's queue on the way. The socket then
    // looks idle to a thread in poll, and only queuedFd can end its sleep. Call with the mutex
    // held.
    void SignalIfQueued() {
        if (XQLength(dpy) > 0) SignalFd(queuedFd);
    }

    Cursor CursorFor(int shape) {
        if (shape < 0) {
            if (!blankCursor) {
                static const char zero[1] = {0};
                // One empty bitmap serves as both shape and mask; with no mask bit set, nothing of
                // the cursor is drawn.
                Pixmap empty = XCreateBitmapFromData(dpy, root, zero, 1, 1);
                XColor black{};
                blankCursor = XCreatePixmapCursor(dpy, empty, empty, &black, &black, 0, 0);
                XFreePixmap(dpy, empty);
            }
            return blankCursor;
        }
        auto it = cursors.find(shape);
        if (it != cursors.end()) return it->second;
        const Cursor cursor = XCreateFontCursor(dpy, static_cast<unsigned>(shape));
        cursors[shape] = cursor;
        return cursor;
    }

    // Under the lock: a descriptor being forgotten is never written to.
    void SignalWaiter(Waiter& waiter) {
        std::lock_guard lock(waiterMutex);
        auto it = waiterFds.find(&waiter);
        // Without a descriptor there is nothing to signal: the thread will see the woken flag
        // before it first sleeps.
        if (it != waiterFds.end()) SignalFd(it->second);
    }

    void ForgetWaiterFd(Waiter& waiter) {
        std::lock_guard lock(waiterMutex);
        auto it = waiterFds.find(&waiter);
        if (it == waiterFds.end()) return;
        // Closed under waiterMutex, so SignalWaiter cannot write to a number that the system has
        // meanwhile given to another file.
        close(it->second);
        waiterFds.erase(it);
    }

    int WaiterFd(Waiter& waiter) {
        std::lock_guard lock(waiterMutex);
        auto it = waiterFds.find(&waiter);
        if (it != waiterFds.end()) return it->second;
        const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // Kept for later waits of the same thread; ForgetWaiter closes it.
        waiterFds[&waiter] = fd;
        return fd;
    }

    // --- Translation of X events (under the lock) ---

    struct Batch {
        // Collected under the mutex and delivered after it is released, in this order.
        std::vector<DisplayEvent> events;
        bool focusLost = false;
        bool focusGained = false;
    };

    // Gives null for a window already destroyed, whose last events may still arrive; Translate
    // drops those.
    HWND HwndOf(Window xid) const {
        auto it = byXid.find(xid);
        return it == byXid.end() ? nullptr : it->second;
    }

    static DisplayEvent Pointer(DisplayEvent::Kind kind, HWND hwnd, int x, int y) {
        DisplayEvent e;
        e.kind = kind;
        e.window = hwnd;
        e.pt = POINT{x, y};
        return e;
    }

    void TranslateButton(const XButtonEvent& b, HWND hwnd, bool down, Batch& batch) {
        if (b.button == Button4 || b.button == Button5) {
            // X reports each wheel notch as a press and a release of button 4 or 5. Counting
            // presses alone turns three notches up into three events of +WHEEL_DELTA.
            if (!down) return;
            DisplayEvent e = Pointer(DisplayEvent::Kind::Wheel, hwnd, b.x_root, b.y_root);
            e.wheelDelta = b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
            batch.events.push_back(e);
            return;
        }
        const UINT button = b.button == Button1   ? VK_LBUTTON
                            : b.button == Button2 ? VK_MBUTTON
                            : b.button == Button3 ? VK_RBUTTON
                                                  : 0;
        // Further buttons have no counterpart in DisplayEvent and are dropped.
        if (!button) return;
        DisplayEvent e = Pointer(down ? DisplayEvent::Kind::ButtonDown : DisplayEvent::Kind::ButtonUp, hwnd,
                                 b.x_root, b.y_root);
        e.button = button;
        batch.events.push_back(e);
    }

    void TranslateKey(XKeyEvent& k, HWND hwnd, bool down, Batch& batch) {
        // Index 0 is the keysym without modifiers, so "a" and Shift+"a" give the same virtual key;
        // the modifiers show in the character.
        UINT vk = x11::VirtualKeyOfKeysym(XLookupKeysym(&k, 0));
        // With Num Lock on, keypad keys are digits, as VK_NUMPAD0..9 and VK_DECIMAL on Windows.
        KeySym effective = 0;
        XLookupString(&k, nullptr, 0, &effective, nullptr);
        if ((effective >= XK_KP_0 && effective <= XK_KP_9) || effective == XK_KP_Decimal) {
            vk = x11::VirtualKeyOfKeysym(effective);
        }
        std::vector<WCHAR> text;
        if (down) {
            char buffer[64];
            KeySym keysym = 0;
            Native* w = Find(hwnd);
            int length = 0;
            if (w && w->ic) {
                Status status = 0;
                length = Xutf8LookupString(w->ic, &k, buffer, sizeof buffer, &keysym, &status);
                // The buffer holds text only with these two statuses. On XBufferOverflow the
                // length is the size that would be needed, which may exceed the 64 bytes here.
                if (status != XLookupChars && status != XLookupBoth) length = 0;
                AppendUtf16(buffer, length, text);
            } else {
                length = XLookupString(&k, buffer, sizeof buffer, &keysym, nullptr);
                // XLookupString gives Latin-1, whose codes are also the Unicode values. The cast
                // prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
                for (int i = 0; i < length; ++i) text.push_back(static_cast<unsigned char>(buffer[i]));
            }
        }
        // Windows sends no character for the delete key.
        if (vk == VK_DELETE) text.clear();
        // Covers the release of a key without a virtual key too: its text is empty, and its key-up
        // was already sent with the press.
        if (!vk && text.empty()) return;
        DisplayEvent e;
        e.kind = down ? DisplayEvent::Kind::KeyDown : DisplayEvent::Kind::KeyUp;
        e.window = hwnd;
        // VK_PACKET marks a character that belongs to no key.
        e.vk = vk ? vk : VK_PACKET;
        e.ch = text.empty() ? 0 : text[0];
        batch.events.push_back(e);
        // Further characters of one key press (an input method's text)
        // arrive as keyless characters.
        for (size_t i = 1; i < text.size(); ++i) {
            // A keyless "abc" from an input method becomes down "a", down "b", up, down "c", up,
            // and then the up for "a" from the branch after this loop.
            DisplayEvent more = e;
            more.vk = VK_PACKET;
            more.ch = text[i];
            batch.events.push_back(more);
            more.kind = DisplayEvent::Kind::KeyUp;
            more.ch = 0;
            batch.events.push_back(more);
        }
        // The real release would be dropped by the test above, so the press is closed here.
        if (!vk && down) {
            DisplayEvent up = e;
            up.kind = DisplayEvent::Kind::KeyUp;
            up.ch = 0;
            batch.events.push_back(up);
        }
    }

    void TranslateConfigure(const XConfigureEvent& c, HWND hwnd, Batch& batch) {
        Native* w = Find(hwnd);
        if (!w) return;
        int x = c.x;
        int y = c.y;
        // Configure events sent by a window manager already carry root coordinates; those from the
        // server are relative to the parent, which is the frame once the window is reparented.
        if (!c.send_event && w->reparented) {
            // Under a reparenting window manager the coordinates are its
            // frame's. (Asking the server gives where the window is now, which
            // may be past this event, so it is asked only here.)
            Window child = 0;
            XTranslateCoordinates(dpy, w->xid, root, 0, 0, &x, &y, &child);
        }
        const RECT rect{x, y, x + c.width, y + c.height};
        auto asked = std::find_if(w->requested.begin(), w->requested.end(),
                                  [&](const RECT& r) { return SameRect(r, rect); });
        if (asked != w->requested.end()) {
            // Older requests go as well, since the window is already past them: with A, B and C
            // asked for, a report of B removes A and B and leaves C. Our own moves are thus not
            // reported back as a resize.
            w->requested.erase(w->requested.begin(), asked + 1);
            return;
        }
        // A report that changes nothing, for instance a repeated one, is not passed on.
        if (SameRect(rect, w->rect)) return;
        w->rect = rect;
        DisplayEvent e;
        e.kind = DisplayEvent::Kind::Resize;
        e.window = hwnd;
        e.rect = rect;
        batch.events.push_back(e);
    }

    void TranslateExpose(const XExposeEvent& x, HWND hwnd, Batch& batch) {
        const Native* w = Find(hwnd);
        // The serial is that of the last request the server had handled. If the covering put is
        // request 120, an exposure with serial 118 is already painted over, while one with 120
        // still counts.
        if (w && x.serial < w->wholePutSerial) return;
        const RECT area{x.x, x.y, x.x + x.width, x.y + x.height};
        for (DisplayEvent& e : batch.events) {
            if (e.kind != DisplayEvent::Kind::Exposed || e.window != hwnd) continue;
            // Exposures of one window within a batch grow into a single bounding rectangle:
            // (0,0,10,10) and (50,50,60,60) become (0,0,60,60). That costs some extra pixels but
            // saves repaints.
            e.rect = RECT{std::min(e.rect.left, area.left), std::min(e.rect.top, area.top),
                          std::max(e.rect.right, area.right), std::max(e.rect.bottom, area.bottom)};
            return;
        }
        DisplayEvent e;
        e.kind = DisplayEvent::Kind::Exposed;
        e.window = hwnd;
        e.rect = area;
        batch.events.push_back(e);
    }

    // Focus that really moved between top-level windows: not the pointer's
    // implicit focus, not within our window, not a keyboard grab (a window
    // manager's menu) that gives it back.
    static bool IsFocusChange(const XFocusChangeEvent& f) {
        if (f.detail == NotifyPointer || f.detail == NotifyInferior) return false;
        return f.mode != NotifyGrab && f.mode != NotifyUngrab;
    }

    // Call with the mutex held: it reads and changes the window table and may call Xlib.
    void Translate(XEvent& ev, Batch& batch) {
        const HWND hwnd = HwndOf(ev.xany.window);
        if (!hwnd) return;
        switch (ev.type) {
            case Expose:
                TranslateExpose(ev.xexpose, hwnd, batch);
                break;
            case ConfigureNotify:
                TranslateConfigure(ev.xconfigure, hwnd, batch);
                break;
            case ReparentNotify:
                // A window handed back to the root counts as unframed again, so its coordinates
                // are taken as they come.
                if (Native* w = Find(hwnd)) w->reparented = ev.xreparent.parent != root;
                break;
            case ClientMessage:
                // The message is only a request. The native window stays until DestroyNativeWindow
                // is called.
                if (ev.xclient.message_type == wmProtocols &&
                    static_cast<Atom>(ev.xclient.data.l[0]) == wmDeleteWindow) {
                    DisplayEvent e;
                    e.kind = DisplayEvent::Kind::Close;
                    e.window = hwnd;
                    batch.events.push_back(e);
                }
                break;
            case MotionNotify:
                batch.events.push_back(
                    Pointer(DisplayEvent::Kind::PointerMove, hwnd, ev.xmotion.x_root, ev.xmotion.y_root));
                break;
            case LeaveNotify:
                // Tells the window manager the pointer is elsewhere, for WM_MOUSELEAVE.
                if (ev.xcrossing.mode == NotifyNormal) {
                    batch.events.push_back(Pointer(DisplayEvent::Kind::PointerMove, hwnd, ev.xcrossing.x_root,
                                                   ev.xcrossing.y_root));
                }
                break;
            case ButtonPress:
            case ButtonRelease:
                TranslateButton(ev.xbutton, hwnd, ev.type == ButtonPress, batch);
                break;
            case KeyPress:
            case KeyRelease:
                TranslateKey(ev.xkey, hwnd, ev.type == KeyPress, batch);
                break;
            case FocusIn:
                if (!IsFocusChange(ev.xfocus)) break;
                if (Native* w = Find(hwnd); w && w->ic) XSetICFocus(w->ic);
                batch.focusGained = true;
                // Takes back a FocusOut seen earlier in the same batch: leaving window A for
                // window B delivers Activate for B and no Deactivate.
                batch.focusLost = false;
                batch.events.push_back(DisplayEvent{DisplayEvent::Kind::Activate, hwnd});
                break;
            case FocusOut:
                if (!IsFocusChange(ev.xfocus)) break;
                if (Native* w = Find(hwnd); w && w->ic) XUnsetICFocus(w->ic);
                // Only noted, because a FocusIn for another of our windows may follow; FinishBatch
                // decides.
                batch.focusLost = true;
                break;
            default:
                break;
        }
    }

    // Moving the focus between two of our windows is not a deactivation.
    void FinishBatch(Batch& batch) {
        // Names no window, since it is the application as a whole that lost the focus.
        if (batch.focusLost) batch.events.push_back(DisplayEvent{DisplayEvent::Kind::Deactivate});
    }
};

X11Display::X11Display(const char* displayName) : m_impl(std::make_unique<Impl>()) {
    // The clipboard is created only for a display that could be used, so m_clipboard may be null
    // and is tested before use.
    if (m_impl->Connect(displayName)) m_clipboard = std::make_unique<X11Clipboard>(displayName);
}

X11Display::~X11Display() = default;

bool X11Display::IsConnected() const {
    return m_impl->dpy != nullptr;
}

// The answer can change from true to false when the server refuses a segment during Present.
bool X11Display::UsesSharedMemory() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->shm;
}

SIZE X11Display::ScreenSize() const {
    // Set once while connecting and not changed afterwards, so no lock is taken.
    return m_impl->screenSize;
}

SIZE X11Display::Dpi() const {
    return m_impl->dpi;
}

void X11Display::CreateNativeWindow(HWND hwnd, const NativeWindowInfo& info) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    // A second create for the same handle keeps the existing native window.
    if (!x.dpy || x.Find(hwnd)) return;
    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                            FocusChangeMask;
    // On a resize the server keeps the old contents at the top left instead of discarding them.
    attributes.bit_gravity = NorthWestGravity;
    // Override-redirect keeps the window manager from decorating, placing or listing the window.
    attributes.override_redirect = (info.popup || info.toolWindow) ? True : False;
    // Without a background the server does not fill exposed areas, which avoids a flash before the
    // next Present.
    attributes.background_pixmap = None;
    attributes.cursor = x.current;
    // X rejects windows of width or height 0, so an empty rectangle becomes one pixel.
    const int width = std::max<int>(1, info.rect.right - info.rect.left);
    const int height = std::max<int>(1, info.rect.bottom - info.rect.top);
    Impl::Native w;
    w.rect = info.rect;
    w.xid =
        XCreateWindow(x.dpy, x.root, info.rect.left, info.rect.top, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, x.depth, InputOutput, x.visual,
                      CWEventMask | CWBitGravity | CWOverrideRedirect | CWBackPixmap | CWCursor, &attributes);
    NameTheClient(x.dpy, w.xid);
    if (!attributes.override_redirect) {
        // With this protocol the window manager sends a message when the user closes the window;
        // otherwise it may cut the whole connection.
        XSetWMProtocols(x.dpy, w.xid, &x.wmDeleteWindow, 1);
        // Window managers place a window where the program asks only with this hint.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = info.rect.left;
        hints.y = info.rect.top;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(x.dpy, w.xid, &hints);
        if (info.topmost) {
            // Override-redirect windows stay above by themselves; others ask the window manager.
            Atom above = XInternAtom(x.dpy, "_NET_WM_STATE_ABOVE", False);
            // Set before the window is mapped, which is when window managers read this property.
            XChangeProperty(x.dpy, w.xid, XInternAtom(x.dpy, "_NET_WM_STATE", False), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(&above), 1);
        }
    }
    if (x.im) {
        w.ic = XCreateIC(x.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w.xid,
                         XNFocusWindow, w.xid, nullptr);
    }
    x.byXid[w.xid] = hwnd;
    // Stored as a copy, which works because the image record is still empty at this point.
    x.windows[hwnd] = w;
    XFlush(x.dpy);
}

void X11Display::DestroyNativeWindow(HWND hwnd) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    Impl::Native* w = x.Find(hwnd);
    if (!w) return;
    if (x.grab == hwnd) {
        XUngrabPointer(x.dpy, CurrentTime);
        x.grab = nullptr;
    }
    // From here on, events still in flight for this window find no handle and are dropped.
    x.byXid.erase(w->xid);
    x.DestroyWindowResources(*w);
    x.windows.erase(hwnd);
    XFlush(x.dpy);
    // Releasing a shared image makes a round trip, which may have read events.
    x.SignalIfQueued();
}

void X11Display::ShowNativeWindow(HWND hwnd, bool show) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    Impl::Native* w = x.Find(hwnd);
    if (!w) return;
    if (show) {
        // Also lifts the window to the top of the stack.
        XMapRaised(x.dpy, w->xid);
    } else {
        XUnmapWindow(x.dpy, w->xid);
    }
    XFlush(x.dpy);
}

void X11Display::MoveNativeWindow(HWND hwnd, const RECT& screenRect) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    Impl::Native* w = x.Find(hwnd);
    // Moving a window to where it already is causes no ConfigureNotify, so an entry in `requested`
    // would be left waiting.
    if (!w || SameRect(w->rect, screenRect)) return;
    w->rect = screenRect;
    w->requested.push_back(screenRect);
    // The server or the window manager may merge or change moves, leaving entries that no report
    // matches. The limit keeps such leftovers from piling up.
    if (w->requested.size() > 16) w->requested.pop_front();
    XMoveResizeWindow(x.dpy, w->xid, screenRect.left, screenRect.top,
                      static_cast<unsigned>(std::max<LONG>(1, screenRect.right - screenRect.left)),
                      static_cast<unsigned>(std::max<LONG>(1, screenRect.bottom - screenRect.top)));
    XFlush(x.dpy);
}

void X11Display::SetNativeWindowTitle(HWND hwnd, const WCHAR* title) {
    std::string utf8;
    // The conversion needs no shared state, so it runs before the lock is taken. A null title
    // gives an empty caption.
    for (const WCHAR* c = title; c && *c; ++c) {
        uint32_t cp = static_cast<uint32_t>(*c);
        if (cp >= 0xD800 && cp < 0xDC00 && c[1] >= 0xDC00 && c[1] < 0xE000) {
            // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // Where WCHAR is wide enough to hold the code point itself, it passes through
            // unchanged.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(c[1]) - 0xDC00);
            ++c;
        }
        wintext::detail::AppendUtf8(utf8, cp);
    }
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    Impl::Native* w = x.Find(hwnd);
    if (!w) return;
    // The modern property in UTF-8 and the classic one for older window managers.
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
    XChangeProperty(x.dpy, w->xid, XInternAtom(x.dpy, "_NET_WM_NAME", False),
                    XInternAtom(x.dpy, "UTF8_STRING", False), 8, PropModeReplace, bytes,
                    static_cast<int>(utf8.size()));
    XStoreName(x.dpy, w->xid, utf8.c_str());
    XFlush(x.dpy);
}

void X11Display::Beep() {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    XBell(x.dpy, 0);
    XFlush(x.dpy);
}

void X11Display::OfferClipboardText(const std::wstring& text) {
    if (m_clipboard) m_clipboard->Offer(text);
}

bool X11Display::ReadForeignClipboardText(std::wstring& text) {
    // Does not take the display's mutex, so drawing and events go on while the clipboard waits for
    // the other program.
    return m_clipboard && m_clipboard->ReadForeign(text);
}

void X11Display::Present(HWND hwnd, const RECT& damage, const PictureView& picture) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    Impl::Native* w = x.Find(hwnd);
    if (!w || !picture.pixels || picture.width <= 0 || picture.height <= 0) return;
    const RECT area = ClipToPicture(damage, picture.width, picture.height);
    // Covers both empty damage and damage outside the picture, which clipping turns into an
    // inverted rectangle.
    if (area.right <= area.left || area.bottom <= area.top) return;
    w->stats.pixelsPut += static_cast<uint64_t>(area.right - area.left) * (area.bottom - area.top);
    if (area.left == 0 && area.top == 0 && area.right >= w->rect.right - w->rect.left &&
        area.bottom >= w->rect.bottom - w->rect.top) {
        // Taken before the put is issued. If other requests go out first, the number is lower than
        // the put's own, which at worst lets an unneeded repaint through.
        w->wholePutSerial = NextRequest(x.dpy);
    }
    // The limit is 32768 pixels: damage of 200 x 150 (30000) goes as a plain put, 200 x 200
    // (40000) through shared memory.
    const bool large = (area.right - area.left) * (area.bottom - area.top) >= kSharedPutMinPixels;
    // One refusal turns sharing off for the other windows as well, so the attempt is not repeated
    // on each large put.
    if (large && x.shm && !x.EnsureSharedImage(*w, picture.width, picture.height)) x.shm = false;
    if (large && x.shm) {
        x.PutShared(*w, area, picture);
    } else {
        x.PutPlain(*w, area, picture);
    }
    x.SignalIfQueued();
}

void X11Display::SetCursor(HCURSOR cursor) {
    Impl& x = *m_impl;
    const int shape = cursor ? x11::CursorShapeOfHandle(cursor) : -1;
    std::lock_guard lock(x.mutex);
    if (!x.dpy) return;
    // An unknown handle keeps the arrow; a null one hides the pointer, as SetCursor(NULL) does.
    const int effective = cursor && shape < 0 ? x11::CursorShapeOfId(32512) : shape;
    x.currentShape = effective;
    x.current = x.CursorFor(effective);
    // Windows created later get the cursor from `current`.
    for (auto& [h, w] : x.windows) XDefineCursor(x.dpy, w.xid, x.current);
    XFlush(x.dpy);
}

void X11Display::GrabPointer(HWND hwnd) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    if (!x.dpy) return;
    Impl::Native* w = hwnd ? x.Find(hwnd) : nullptr;
    // A handle without a native window releases the grab, just as null does.
    if (!w) {
        if (x.grab) XUngrabPointer(x.dpy, CurrentTime);
        x.grab = nullptr;
    } else {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask;
        // With owner events off, pointer events are reported for this window wherever the pointer
        // is, so Translate assigns them to `hwnd`; their root coordinates stay correct.
        XGrabPointer(x.dpy, w->xid, False, mask, GrabModeAsync, GrabModeAsync, None, x.current, CurrentTime);
        x.grab = hwnd;
    }
    // As SetCapture and ReleaseCapture: done when the call returns, for
    // every client of the server.
    XSync(x.dpy, False);
    // The round trip before this may have read events that a thread in poll would not notice.
    x.SignalIfQueued();
}

void X11Display::DispatchPending() {
    Impl& x = *m_impl;
    Impl::Batch batch;
    {
        std::lock_guard lock(x.mutex);
        if (!x.dpy) return;
        // Drained before the queue is emptied; a signal sent after this pass leaves the descriptor
        // readable for the next one.
        DrainFd(x.queuedFd);
        while (XPending(x.dpy) > 0) {
            XEvent ev;
            XNextEvent(x.dpy, &ev);
            // The input method keeps the key events it needs for composing; the finished text
            // arrives later as a key event of its own.
            if (XFilterEvent(&ev, None)) continue;
            x.Translate(ev, batch);
        }
        x.FinishBatch(batch);
    }
    // Delivered with the mutex free, because the receiver may call Present or other methods that
    // lock it, and it is not recursive.
    for (const DisplayEvent& e : batch.events) DeliverEvent(e);
}

void X11Display::Sync() {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    if (!x.dpy) return;
    XSync(x.dpy, False);
    // After the round trip the server has read the segments, so the next shared put needs no sync
    // of its own.
    for (auto& [hwnd, w] : x.windows) w.image.pending = false;
    x.SignalIfQueued();
}

void X11Display::Wait(Waiter& waiter, DWORD timeoutMs) {
    if (IdlePolicy policy = GetIdlePolicy()) {
        // Exposures and configure events still reach the window manager;
        // the policy returns at once when they woke the waiter. The round
        // trip first brings in the events our own requests caused (the
        // exposure a closed popup leaves on the window below), so that on
        // the virtual clock they are handled before time moves on, however
        // quickly the server answers.
        Sync();
        // Runs on the calling thread, so the events have been delivered before the policy starts.
        DispatchPending();
        policy(waiter, timeoutMs);
        return;
    }
    WaitRealTime(waiter, timeoutMs);
}

void X11Display::WaitRealTime(Waiter& waiter, DWORD timeoutMs) {
    Impl& x = *m_impl;
    using Clock = std::chrono::steady_clock;
    // A fixed deadline, so that wakeups for X events do not lengthen the wait. It is not used for
    // INFINITE.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs == INFINITE ? 0 : timeoutMs);
    const int wakeFd = x.WaiterFd(waiter);
    // Reads and clears the flag in one step, so each wake ends one wait.
    auto takeWoken = [&] {
        std::lock_guard lock(waiter.mutex);
        const bool woken = waiter.woken;
        waiter.woken = false;
        return woken;
    };
    for (;;) {
        if (takeWoken()) return;
        DispatchPending();
        // Asked again because the events just delivered may have woken this very waiter.
        if (takeWoken()) return;
        int pollMs = -1;
        if (timeoutMs != INFINITE) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Comes after the dispatch, so a timeout of 0 still handles the pending events once.
            // Fractions are cut off: with 0.6 ms left the wait ends.
            if (left.count() <= 0) return;
            pollMs = static_cast<int>(left.count());
        }
        // poll skips negative descriptors, so without a connection only wakes and the timeout end
        // the sleep.
        pollfd fds[3] = {{wakeFd, POLLIN, 0}, {x.queuedFd, POLLIN, 0}, {-1, POLLIN, 0}};
        if (x.dpy) fds[2].fd = ConnectionNumber(x.dpy);
        poll(fds, 3, pollMs);
        // Only the flag says whether the waiter was woken; the descriptor just ends the poll. A
        // wake between the flag test and poll leaves it readable, so poll returns at once.
        if (fds[0].revents & POLLIN) DrainFd(wakeFd);
    }
}

void X11Display::Wake(Waiter& waiter) {
    {
        std::lock_guard lock(waiter.mutex);
        waiter.woken = true;
    }
    // Serves a thread that waits on the condition variable, as an idle policy may; SignalWaiter
    // reaches one that sleeps in poll.
    waiter.wake.notify_one();
    m_impl->SignalWaiter(waiter);
}

void X11Display::ForgetWaiter(Waiter& waiter) {
    m_impl->ForgetWaiterFd(waiter);
}

size_t X11Display::WaiterDescriptorCount() const {
    std::lock_guard lock(m_impl->waiterMutex);
    return m_impl->waiterFds.size();
}

bool X11Display::ReadNativeWindow(HWND hwnd, std::vector<uint32_t>& pixels, SIZE& size) {
    Impl& x = *m_impl;
    std::lock_guard lock(x.mutex);
    auto it = x.windows.find(hwnd);
    if (!x.dpy || it == x.windows.end()) return false;
    XWindowAttributes attributes;
    // Reading the image of a window that is not viewable would be an X error.
    if (!XGetWindowAttributes(x.dpy, it->second.xid, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image =
        XGetImage(x.dpy, it->second.xid, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return false;
    size = SIZE{attributes.width, attributes.height};
    pixels.resize(static_cast<size_t>(size.cx) * size.cy);
    for (int y = 0; y < size.cy; ++y) {
        for (int px = 0; px < size.cx; ++px) {
            const unsigned long v = XGetPixel(image, px, y);
            // The masks come from the image, so other channel layouts end up as 0x00RRGGBB too.
            pixels[static_cast<size_t>(y) * size.cx + px] = static_cast<uint32_t>(
                (ChannelOf(v, image->red_mask) << 16) | (ChannelOf(v, image->green_mask) << 8) |
                ChannelOf(v, image->blue_mask));
        }
    }
    XDestroyImage(image);
    // The replies to the requests above may have brought events into the queue.
    x.SignalIfQueued();
    return true;
}

unsigned long X11Display::NativeWindowId(HWND hwnd) const {
    std::lock_guard lock(m_impl->mutex);
    auto it = m_impl->windows.find(hwnd);
    // 0 stands for no window, as X does not give that id to one.
    return it == m_impl->windows.end() ? 0 : it->second.xid;
}

int X11Display::CurrentCursorShape() const {
    std::lock_guard lock(m_impl->mutex);
    // Negative while the pointer is hidden, and also before the first SetCursor.
    return m_impl->currentShape;
}

X11Display::Stats X11Display::GetStats(HWND hwnd) const {
    std::lock_guard lock(m_impl->mutex);
    auto it = m_impl->windows.find(hwnd);
    // A copy of the counters; an unknown window gives a default Stats.
    return it == m_impl->windows.end() ? Stats{} : it->second.stats;
}

}  // namespace winapi::display
