// The X11 back end's clipboard: the CLIPBOARD selection, so that text copied
// here pastes in other programs and the other way round.
//
// It keeps a connection of its own and a thread that answers the selection
// requests of other programs while this process holds the clipboard (as the
// system answers for a program that put data on its clipboard). Text goes
// as UTF8_STRING; transfers in parts (INCR) are not taken.
#pragma once

#include <memory>
#include <string>

namespace winapi::display {

class X11Clipboard {
public:
    explicit X11Clipboard(const char* displayName);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool IsConnected() const;
    // This process now holds the clipboard with `text`.
    void Offer(const std::wstring& text);
    // The text another program holds the clipboard with; false when this
    // process holds it, nobody does, or the holder does not answer in time.
    bool ReadForeign(std::wstring& text);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace winapi::display
