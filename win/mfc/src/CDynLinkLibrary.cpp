#include <afxwin.h>

#include <algorithm>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

// The libraries of the process, oldest first. Libraries load and unload
// from static initialisers, on any thread.
struct LibraryList {
    std::mutex mutex;
    std::vector<CDynLinkLibrary*> libraries;

    static LibraryList& Instance() {
        // Created on first use and never destroyed, so libraries can still lock it during static
        // destruction.
        static LibraryList* list = new LibraryList;
        return *list;
    }
};

}  // namespace

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pModuleState(&state) {
    LibraryList& list = LibraryList::Instance();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.libraries.push_back(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE) {
    LibraryList& list = LibraryList::Instance();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.libraries.push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    LibraryList& list = LibraryList::Instance();
    std::lock_guard<std::mutex> lock(list.mutex);
    std::erase(list.libraries, this);
}

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    // A repeated call succeeds and leaves the first module handle in place.
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = nullptr;
    state.pFirstSharedFactory = nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.bInitialized) return;
    std::vector<CDynLinkLibrary*> doomed;
    {
        LibraryList& list = LibraryList::Instance();
        std::lock_guard<std::mutex> lock(list.mutex);
        for (CDynLinkLibrary* library : list.libraries) {
            if (library->m_pModuleState == &state) doomed.push_back(library);
        }
    }
    // Deleted only after the lock is released: the destructor takes the same mutex, which isn't
    // recursive, and erases from the list walked above.
    for (CDynLinkLibrary* library : doomed) delete library;
    state.bInitialized = FALSE;
}

// The application's resources first, then each library's, oldest first; the
// application's handle when none has the resource.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    HINSTANCE application = AfxGetResourceHandle();
    if (::FindResourceW(application, lpszName, lpszType)) return application;
    std::vector<HINSTANCE> handles;
    {
        LibraryList& list = LibraryList::Instance();
        std::lock_guard<std::mutex> lock(list.mutex);
        for (CDynLinkLibrary* library : list.libraries) handles.push_back(library->m_hResource);
    }
    for (HINSTANCE handle : handles)
        if (handle && ::FindResourceW(handle, lpszName, lpszType)) return handle;
    return application;
}
