/*
 * Turns a class style and optional cursor, brush and icon into a registered window class and
 * returns its name. AfxRegisterWndClass forwards to one process-wide registry, which builds the
 * name from the arguments and reuses the stored string when the same arguments come again. The
 * registry is never destroyed, so returned names stay valid during static destruction too.
 */
#include <afxwin.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Names handed out by AfxRegisterWndClass, each registered once per
// process; the strings never move, so callers may keep the pointers.
class WindowClassRegistry {
public:
    static WindowClassRegistry& Instance() {
        static WindowClassRegistry* registry = new WindowClassRegistry;
        return *registry;
    }

    LPCTSTR Register(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
        HINSTANCE hInstance = AfxGetInstanceHandle();
        CString name;
        // The name has to tell argument sets apart: style 0x2b without handles ends in ":2b",
        // while one non-null handle adds all three.
        if (hCursor || hbrBackground || hIcon)
            name.Format(L"Afx:%p:%x:%p:%p:%p", hInstance, nClassStyle, hCursor, hbrBackground, hIcon);
        else
            name.Format(L"Afx:%p:%x", hInstance, nClassStyle);
        // Held through registration, so two threads cannot both register one name.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::unique_ptr<std::wstring>& entry = m_names[std::wstring(name.GetString())];
        if (entry) return entry->c_str();
        WNDCLASSW existing = {};
        if (!::GetClassInfoW(hInstance, name, &existing)) {
            WNDCLASSW wc = {};
            wc.style = nClassStyle;
            wc.lpfnWndProc = &AfxWndProc;
            wc.hInstance = hInstance;
            wc.hIcon = hIcon;
            wc.hCursor = hCursor;
            wc.hbrBackground = hbrBackground;
            wc.lpszClassName = name;
            if (!::RegisterClassW(&wc)) {
                // Removes the null entry that the lookup created, so a failed name can be tried
                // again.
                m_names.erase(std::wstring(name.GetString()));
                AfxThrowResourceException();
            }
        }
        entry = std::make_unique<std::wstring>(name.GetString());
        return entry->c_str();
    }

private:
    std::mutex m_mutex;
    std::map<std::wstring, std::unique_ptr<std::wstring>> m_names;
};

}  // namespace

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    return WindowClassRegistry::Instance().Register(nClassStyle, hCursor, hbrBackground, hIcon);
}
