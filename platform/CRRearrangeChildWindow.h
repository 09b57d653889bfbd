// CRRearrangeChildWindow: keeps child windows placed by CRRearrangeRect rules
// inside the client area of the window it hooks (SetHookWindow).
//
// RefreshRearrange() places every child now; afterwards each WM_SIZE of the
// hooked window places them again (except when it is minimised: a minimised
// window reports a zero client area, and the children keep their places for
// the restore). A child is placed from its current rectangle in the parent's
// client coordinates, so edges that the rule leaves alone stay where they
// are. A second AddSetting for the same child replaces its rule. Children
// whose windows are gone are dropped at the next placement.
#pragma once

#include "platform/CRRearrangeRect.h"
#include "platform/CRWindowMessageHook.h"

#include <vector>

class CRRearrangeChildWindow : public CRWindowMessageHook {
public:
    CRRearrangeChildWindow() = default;
    ~CRRearrangeChildWindow() override = default;

    void AddSetting(HWND child, const CRRearrangeRect& rule);
    bool RemoveSetting(HWND child);
    // The rule of a child; false when it has none.
    bool GetSetting(HWND child, CRRearrangeRect& rule) const;
    int GetSettingCount() const { return int(m_settings.size()); }

    void RefreshRearrange();

    void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct CSetting {
        HWND child;
        CRRearrangeRect rule;
    };
    void Place(const CSetting& setting, const CSize& container);

    std::vector<CSetting> m_settings;
};
