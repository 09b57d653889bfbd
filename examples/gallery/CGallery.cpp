/*
 * Builds the gallery window and keeps its tabs, page areas and scale buttons in step. Create makes
 * the window, the navigation row and then the pages, and ends by selecting page 0 at rate 1.0.
 * Clicks on tabs and scale buttons come back through their callbacks to SelectPage and SetScale.
 * Tabs, pages and page areas share one index, and the scale buttons share theirs with kScales.
 * Destroy takes the whole tree down again.
 */
#include "CGallery.h"

#include "CGalleryTour.h"
#include "pages/GalleryPages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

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
constexpr int kTabPadding = 4;       // beside a tab's title
constexpr int kSmallestTabFont = 9;  // pixel height

// The label goes on the button and the shot names the tour step.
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
    // The prefix ends in a dash, so a title that starts with a symbol gets no second one. A run of
    // symbols at the end adds nothing, because the dash waits for the next letter or digit.
    std::string name = "page-";
    bool gap = false;
    for (int i = 0; i < title.GetLength(); ++i) {
        const wchar_t c = title[i];
        // The range check comes first: isalnum is undefined for values that do not fit an unsigned
        // char.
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

// One font for the whole row, and the tab widths in the order of the titles, gaps not included.
struct CTabLayout {
    LOGFONTW font;
    std::vector<int> widths;
};

// The tabs share `room` (gaps included): all of one width, up to their full
// width, while every title fits that in the buttons' font; otherwise each
// as wide as its title needs, in the largest font that lets them all fit,
// with what is left shared out.
CTabLayout LayTabsOut(const std::vector<CString>& titles, int room) {
    // At least 1, so that the divisions below hold without titles too.
    const int count = std::max<int>(1, int(titles.size()));
    const int space = room - (count - 1) * kGap;
    CTabLayout layout{CGalleryPressable::DefaultFont(), {}};
    const auto needs = [&titles](const LOGFONTW& font) {
        std::vector<int> widths;
        for (const CString& title : titles) widths.push_back(CGalleryPressable::TextWidth(title, font) + 2 * kTabPadding);
        return widths;
    };
    std::vector<int> widths = needs(layout.font);
    // Six titles in a room of 486 leave a space of 456 and 76 for each; five leave 462, and 92 is
    // capped at kTabWidth, 88.
    const int equal = std::min(kTabWidth, space / count);
    if (widths.empty() || *std::max_element(widths.begin(), widths.end()) <= equal) {
        layout.widths.assign(titles.size(), equal);
        return layout;
    }
    const auto total = [](const std::vector<int>& w) { return std::accumulate(w.begin(), w.end(), 0); };
    // lfHeight is the negative pixel height of the characters.
    for (int height = -layout.font.lfHeight; height > kSmallestTabFont && total(widths) > space; --height) {
        // One pixel smaller each round, with the titles measured again. At kSmallestTabFont the
        // loop ends even if they still need more than the space; nothing is then left to share
        // out.
        layout.font.lfHeight = -(height - 1);
        widths = needs(layout.font);
    }
    const int left = std::max(0, space - total(widths));
    // The remainder goes to the first tabs, one pixel each: 8 pixels over 5 tabs give 2, 2, 2, 1,
    // 1.
    for (size_t i = 0; i < widths.size(); ++i) widths[i] += left / count + (int(i) < left % count ? 1 : 0);
    layout.widths = widths;
    return layout;
}

}  // namespace

CGallery::CGallery() : m_base(kBackground), m_navigation(kNavigation) {}

CGallery::~CGallery() {
    // Left to member destruction, the page areas would go before the pages whose items are built
    // into them.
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
    // The order matters: CreateNavigation fills m_pages, CreatePages makes an area for each of
    // them, and SelectPage needs both the areas and the tabs.
    CreateNavigation();
    CreatePages();
    SelectPage(0);
    // The design size was passed above as the window's rectangle; this call gives the client area
    // that size and adds the frame to it.
    SetScale(1.0);
    return true;
}

std::vector<HWND> CGallery::GetPageWindows() const {
    std::vector<HWND> windows;
    for (const auto& page : m_pages) {
        // Page order is kept, so a later page's windows count as lying above an earlier one's.
        const std::vector<HWND> own = page->GetOwnWindows();
        windows.insert(windows.end(), own.begin(), own.end());
    }
    return windows;
}

void CGallery::CreateNavigation() {
    m_navigation.Create(&m_base);
    m_navigation.SetRect(CRect(0, 0, kDesignSize.cx, kNavigationHeight));
    const int top = (kNavigationHeight - kButtonHeight) / 2;
    m_pages = CreateGalleryPages();
    std::vector<CString> titles;
    for (const auto& page : m_pages) titles.push_back(page->GetTitle());
    // One gap is counted per scale button, the first included, which keeps the last tab apart from
    // the scales: 3 * 58 = 174, leaving the tabs 680 - 20 - 174 = 486.
    const int scalesWidth = int(std::size(kScales)) * (kScaleWidth + kGap);
    const CTabLayout tabs = LayTabsOut(titles, kDesignSize.cx - 2 * kMargin - scalesWidth);
    int left = kMargin;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // The index is captured by value, since the loop variable is gone when the tab is pressed.
        m_tabs.push_back(std::make_unique<CGalleryPressable>(titles[i], kTab, [this, i] { SelectPage(i); }));
        m_tabs.back()->Create(&m_navigation);
        m_tabs.back()->SetFont(tabs.font);
        m_tabs.back()->SetRect(CRect(left, top, left + tabs.widths[i], top + kButtonHeight));
        left += tabs.widths[i] + kGap;
    }
    int right = kDesignSize.cx - kMargin;
    for (auto it = std::rbegin(kScales); it != std::rend(kScales); ++it) {
        const double rate = it->rate;
        // Placed from the right edge leftwards, but inserted at the front, so that m_scales[i]
        // stays the button of kScales[i]; SetScale and AddTourSteps rely on that.
        m_scales.insert(m_scales.begin(), std::make_unique<CGalleryPressable>(
                                              it->label, kScale, [this, rate] { SetScale(rate); }));
        m_scales.front()->Create(&m_navigation);
        m_scales.front()->SetRect(CRect(right - kScaleWidth, top, right, top + kButtonHeight));
        right -= kScaleWidth + kGap;
    }
}

void CGallery::CreatePages() {
    // All pages share this rectangle, from 52 to 450 in height, which leaves a margin of 10 at the
    // bottom of the design size.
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
    // Children go before their parents: the pages' items, then the areas holding them, the tabs
    // and scales before the navigation row, and the base last. The objects are freed after that.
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
    // The handle may be gone already, when the window was closed before the gallery is destroyed.
    if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->DestroyWindow();
    m_wnd.reset();
}

void CGallery::SelectPage(size_t index) {
    // An index past the last page hides them all and leaves no tab selected.
    for (size_t i = 0; i < m_pageAreas.size(); ++i) {
        m_pageAreas[i]->SetVisible(i == index);
        m_tabs[i]->SetSelected(i == index);
    }
}

void CGallery::SetScale(double rate) {
    // Exact comparison works because the buttons pass the table's own values; a rate outside the
    // table still resizes the window but selects no button.
    for (size_t i = 0; i < m_scales.size(); ++i) m_scales[i]->SetSelected(kScales[i].rate == rate);
    // The frame stays as it is; the client area takes the scaled design size.
    CRect window;
    CRect client;
    m_wnd->GetWindowRect(&window);
    m_wnd->GetClientRect(&client);
    // At rate 1.5 the client area becomes 1020 by 690; window minus client is the frame's share.
    const int width = static_cast<int>(std::lround(kDesignSize.cx * rate)) + window.Width() - client.Width();
    const int height =
        static_cast<int>(std::lround(kDesignSize.cy * rate)) + window.Height() - client.Height();
    m_wnd->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGallery::AddTourSteps(CGalleryTour& tour) {
    tour.AddStep("start", nullptr);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CGalleryPressable& tab = *m_tabs[i];
        // The tab is clicked before the page's own steps, which need the page shown. The steps
        // hold references to the buttons, so the gallery must outlive the playing of the tour.
        tour.AddStep(ShotNameOf(m_pages[i]->GetTitle()), [&tab](CGalleryTour& t) { t.Click(tab); });
        m_pages[i]->AddTourSteps(tour);
    }
    // The smallest scale last, so the tour ends as it started.
    for (size_t i : {size_t{1}, size_t{2}, size_t{0}}) {
        CGalleryPressable& choice = *m_scales[i];
        tour.AddStep(kScales[i].shot, [&choice](CGalleryTour& t) { t.Click(choice); });
    }
}
