#include "CGalleryApp.h"

#include "platform/CRDibTools.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The colours of the first row of items, left to right.
constexpr COLORREF kColors[] = {RGB(220, 60, 60), RGB(240, 170, 40), RGB(70, 170, 90), RGB(60, 120, 220),
                                RGB(150, 80, 200)};

bool HasArgument(LPCTSTR commandLine, const wchar_t* argument) {
    return commandLine && std::wcsstr(commandLine, argument) != nullptr;
}

bool HasXDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* choice = std::getenv("ITEMS_DISPLAY");
    if (choice && std::strcmp(choice, "headless") == 0) return false;
    return display && *display;
}

}  // namespace

CGalleryApp::CGalleryApp() : CWinApp(L"Gallery") {}

void CGalleryApp::CColorItem::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    CRDibTools::DrawBoxFill(dib, itemRect, m_color, 1.0f, clip);
}

BOOL CGalleryApp::InitInstance() {
    m_once = HasArgument(m_lpCmdLine, L"--once") || !HasXDisplay();
    m_wnd = std::make_unique<CItemsWnd>();
    m_wnd->Create(nullptr, CRect(100, 100, 100 + kWidth, 100 + kHeight), WS_OVERLAPPEDWINDOW, 0);
    if (!m_wnd->GetSafeHwnd()) return FALSE;
    m_wnd->SetWindowText(L"Gallery");
    CreateItems();
    m_pMainWnd = m_wnd.get();
    m_wnd->ShowWindow(m_nCmdShow);
    m_wnd->UpdateWindow();
    return TRUE;
}

void CGalleryApp::CreateItems() {
    CRect client;
    m_wnd->GetClientRect(&client);
    m_base.Create(m_wnd.get());
    m_base.SetRect(client);
    CItemPtrArray row;
    for (COLORREF color : kColors) {
        m_items.push_back(std::make_unique<CColorItem>(color));
        row.Add(m_items.back().get());
    }
    m_base.CreateChildItems(row);
    constexpr int kSide = 100;
    constexpr int kGap = 40;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int left = kGap + static_cast<int>(i) * (kSide + kGap);
        m_items[i]->SetRect(CRect(left, kGap, left + kSide, kGap + kSide));
    }
}

BOOL CGalleryApp::OnIdle(LONG count) {
    const BOOL more = CWinApp::OnIdle(count);
    // The first frame is on screen once the thread has nothing left to do.
    if (m_once && m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->PostMessage(WM_CLOSE);
    return more;
}

int CGalleryApp::ExitInstance() {
    for (auto& item : m_items) item->Destroy();
    m_base.Destroy();
    m_items.clear();
    m_wnd.reset();
    return CWinApp::ExitInstance();
}
