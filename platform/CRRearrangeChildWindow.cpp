#include "platform/CRRearrangeChildWindow.h"

#include <algorithm>

// Only records the rule; the child stays where it is until the next RefreshRearrange or WM_SIZE.
void CRRearrangeChildWindow::AddSetting(HWND child, const CRRearrangeRect& rule) {
    if (!child) return;
    for (CSetting& setting : m_settings) {
        if (setting.child != child) continue;
        setting.rule = rule;
        return;
    }
    m_settings.push_back(CSetting{child, rule});
}

bool CRRearrangeChildWindow::RemoveSetting(HWND child) {
    return std::erase_if(m_settings, [child](const CSetting& setting) { return setting.child == child; }) > 0;
}

bool CRRearrangeChildWindow::GetSetting(HWND child, CRRearrangeRect& rule) const {
    for (const CSetting& setting : m_settings) {
        if (setting.child != child) continue;
        rule = setting.rule;
        return true;
    }
    return false;
}

void CRRearrangeChildWindow::RefreshRearrange() {
    const HWND parent = GetHookWindow();
    if (!parent) return;
    std::erase_if(m_settings, [](const CSetting& setting) { return !::IsWindow(setting.child); });
    RECT client;
    if (!::GetClientRect(parent, &client)) return;
    const CSize container(client.right - client.left, client.bottom - client.top);
    // Moving a child sends it messages; work on a copy so that a handler may
    // change the settings.
    const std::vector<CSetting> settings = m_settings;
    for (const CSetting& setting : settings) Place(setting, container);
}

void CRRearrangeChildWindow::Place(const CSetting& setting, const CSize& container) {
    const HWND parent = GetHookWindow();
    if (!parent || !::IsWindow(setting.child)) return;
    RECT window;
    if (!::GetWindowRect(setting.child, &window)) return;
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<LPPOINT>(&window), 2);
    const CRect placed = CRRearrangeRect::Rearrange(CRect(window), container, setting.rule);
    if (placed == CRect(window)) return;
    // Edges that cross (margins wider than the container) give an empty window.
    ::SetWindowPos(setting.child, NULL, placed.left, placed.top, std::max(0, placed.Width()),
                   std::max(0, placed.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRRearrangeChildWindow::OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) RefreshRearrange();
}
