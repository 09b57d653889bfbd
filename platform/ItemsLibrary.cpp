// The framework library as a whole: what happens when it is loaded.
//
// It registers itself with MFC as an extension module, as an MFC extension
// DLL does from DllMain: when the library is loaded its module state is
// initialised and its dynamic-link-library record made; when it is unloaded
// the module is terminated, which deletes that record. On Windows this is
// DllMain; elsewhere a static object of the library plays its part. (The
// registered window messages of the host window are obtained at load time
// too, by CItemsWnd's static members.) On Windows a thread's CRThreadSlot
// values end with the thread's detach notification.
#include <afxdllx.h>

#include "platform/CRThreadSlot.h"

namespace {

AFX_EXTENSION_MODULE g_itemsModule = {FALSE, nullptr, nullptr, nullptr, nullptr};

void OnLibraryLoad(HINSTANCE instance) {
    if (!AfxInitExtensionModule(g_itemsModule, instance)) return;
    new CDynLinkLibrary(g_itemsModule);  // owned by the module; deleted when it terminates
}

void OnLibraryUnload() {
    AfxTermExtensionModule(g_itemsModule);
}

}  // namespace

#ifdef _WIN32
extern "C" int APIENTRY DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) OnLibraryLoad(instance);
    if (reason == DLL_PROCESS_DETACH) OnLibraryUnload();
    if (reason == DLL_THREAD_DETACH) CRThreadSlot::EndThread();
    return 1;
}
#else
namespace {

struct CLibraryRegistration {
    CLibraryRegistration() { OnLibraryLoad(::GetModuleHandleW(nullptr)); }
    ~CLibraryRegistration() { OnLibraryUnload(); }
    CLibraryRegistration(const CLibraryRegistration&) = delete;
    CLibraryRegistration& operator=(const CLibraryRegistration&) = delete;
} g_registration;

}  // namespace
#endif
