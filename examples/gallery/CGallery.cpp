#include "CGallery.h"

#include "CGalleryTour.h"
#include "pages/GalleryPages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>

namespace {

constexpr COLORREF kBackground = RGB(245, 245, 245);
constexpr COLORREF kNavigation = RGB(52, 58, 70);
constexpr COLORREF kTab = RGB(86, 96, 116);
constexpr COLORREF kScale = RGB(60, 120, 180);
constexpr COLORREF kPageArea = RGB(255, 255, 255);
constexpr COLORREF kPageFrame = RGB(200, 200, 205);

constexpr int kNavigationHeight = 44;
constexpr int kMargin = 10;
constexpr int kTabWidth = 88;
constexpr int kScaleWidth = 52;
constexpr int kButtonHeight = 28;
constexpr int kGap = 6;

struct ScaleChoice {
    double rate;
    const wchar_t* label;
    const char* shot;
};
constexpr ScaleChoice kScales[] = {
    {1.0, L"100%", "scale-100"}, {1.5, L"150%", "scale-150"}, {2.0, L"200%", "scale-200"}};

// "Popup & modal" becomes "page-popup-modal": letters and digits in lower
// case, every other run of characters one dash.
std::string ShotNameOf(const CString& title) {
    std::string name = "page-";
    bool gap = false;
    for (int i = 0; i < title.GetLength(); ++i) {
        const wchar_t c = title[i];
        if (c >= 128 || !std::isalnum(static_cast<int>(c))) {
            gap = true;
            continue;
        }
        if (gap && name.back() != '-') name += '-';
        gap = false;
        name += static_cast<char>(std::tolower(static_cast<int>(c)));
    }
    return name;
}

}  // namespace

CGallery::CGallery() : m_base(kBackground), m_navigation(kNavigation) {}

CGallery::~CGallery() {
    Destroy();
}

bool CGallery::Create(CPoint topLeft) {
    m_wnd = std::make_unique<CItemsWnd>();
    const CRect rect(topLeft, kDesignSize);
    m_wnd->Create(nullptr, rect, WS_OVERLAPPEDWINDOW, 0);
    if (!m_wnd->GetSafeHwnd()) return false;
    m_wnd->SetWindowText(L"Gallery");
    m_wnd->SetFixedSize(kDesignSize);
    m_wnd->SetScalable(true);
    m_base.Create(m_wnd.get());
    m_base.SetRect(CRect(CPoint(0, 0), kDesignSize));
    CreateNavigation();
    CreatePages();
    SelectPage(0);
    SetScale(1.0);
    return true;
}

void CGallery::CreateNavigation() {
    m_navigation.Create(&m_base);
    m_navigation.SetRect(CRect(0, 0, kDesignSize.cx, kNavigationHeight));
    const int top = (kNavigationHeight - kButtonHeight) / 2;
    m_pages = CreateGalleryPages();
    // The tabs share what the scale choices leave, up to their full width.
    const int count = std::max<int>(1, int(m_pages.size()));
    const int scalesWidth = int(std::size(kScales)) * (kScaleWidth + kGap);
    const int tabsWidth = kDesignSize.cx - 2 * kMargin - scalesWidth;
    const int tabWidth = std::min(kTabWidth, (tabsWidth - (count - 1) * kGap) / count);
    int left = kMargin;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_tabs.push_back(
            std::make_unique<CGalleryPressable>(m_pages[i]->GetTitle(), kTab, [this, i] { SelectPage(i); }));
        m_tabs.back()->Create(&m_navigation);
        m_tabs.back()->SetRect(CRect(left, top, left + tabWidth, top + kButtonHeight));
        left += tabWidth + kGap;
    }
    int right = kDesignSize.cx - kMargin;
    for (auto it = std::rbegin(kScales); it != std::rend(kScales); ++it) {
        const double rate = it->rate;
        m_scales.insert(m_scales.begin(), std::make_unique<CGalleryPressable>(
                                              it->label, kScale, [this, rate] { SetScale(rate); }));
        m_scales.front()->Create(&m_navigation);
        m_scales.front()->SetRect(CRect(right - kScaleWidth, top, right, top + kButtonHeight));
        right -= kScaleWidth + kGap;
    }
}

void CGallery::CreatePages() {
    const CRect area(CPoint(kMargin, kNavigationHeight + 8), kPageSize);
    for (auto& page : m_pages) {
        m_pageAreas.push_back(std::make_unique<CGalleryBox>(kPageArea, kPageFrame));
        CGalleryBox& box = *m_pageAreas.back();
        box.Create(&m_base);
        box.SetRect(area);
        page->Build(box);
    }
}

void CGallery::Destroy() {
    for (auto& page : m_pages) page->DestroyItems();
    for (auto& area : m_pageAreas) area->Destroy();
    for (auto& tab : m_tabs) tab->Destroy();
    for (auto& scale : m_scales) scale->Destroy();
    m_navigation.Destroy();
    m_base.Destroy();
    m_pageAreas.clear();
    m_pages.clear();
    m_tabs.clear();
    m_scales.clear();
    if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->DestroyWindow();
    m_wnd.reset();
}

void CGallery::SelectPage(size_t index) {
    for (size_t i = 0; i < m_pageAreas.size(); ++i) {
        m_pageAreas[i]->SetVisible(i == index);
        m_tabs[i]->SetSelected(i == index);
    }
}

void CGallery::SetScale(double rate) {
    for (size_t i = 0; i < m_scales.size(); ++i) m_scales[i]->SetSelected(kScales[i].rate == rate);
    // The frame stays as it is; the client area takes the scaled design size.
    CRect window;
    CRect client;
    m_wnd->GetWindowRect(&window);
    m_wnd->GetClientRect(&client);
    const int width = static_cast<int>(std::lround(kDesignSize.cx * rate)) + window.Width() - client.Width();
    const int height =
        static_cast<int>(std::lround(kDesignSize.cy * rate)) + window.Height() - client.Height();
    m_wnd->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGallery::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("start", nullptr);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CGalleryPressable& tab = *m_tabs[i];
        tour.AddStep(ShotNameOf(m_pages[i]->GetTitle()), [&tab](CGalleryTour& t) { t.Click(tab); });
        m_pages[i]->AddTourSteps(tour);
    }
    // The smallest scale last, so the tour ends as it started.
    for (size_t i : {size_t{1}, size_t{2}, size_t{0}}) {
        CGalleryPressable& choice = *m_scales[i];
        tour.AddStep(kScales[i].shot, [&choice](CGalleryTour& t) { t.Click(choice); });
    }
}
