// A gallery page built in a shown, focused window of the gallery's page
// size, on the headless harness, for the tests that drive a page as a user
// meets it.
#pragma once

#include "GalleryItems.h"

#include "host/CItemsWnd.h"

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

template <class Page>
class GalleryPageTest : public winapi::harness::HeadlessTest {
protected:
    void SetUp() override {
        m_wnd.Create(nullptr, CRect(0, 0, 680, 420), WS_POPUP, 0);
        ASSERT_NE(m_wnd.GetSafeHwnd(), nullptr);
        ASSERT_TRUE(m_area.Create(&m_wnd));
        m_area.SetRect(CRect(0, 0, 660, 398));
        m_page.Build(m_area);
        m_wnd.ShowWindow(SW_SHOW);
        m_wnd.SetFocus();
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        m_page.DestroyItems();
        m_area.Destroy();
        if (m_wnd.GetSafeHwnd()) m_wnd.DestroyWindow();
    }

    CItemsWnd m_wnd;
    CGalleryBox m_area{RGB(255, 255, 255)};
    Page m_page;
};
