// What the drag-and-drop tests of the host window share: the text format the
// sources offer, putting text into a data source and reading it back from a
// data object, and a fixture of two host windows side by side.
#pragma once

#include "support/ItemTestSupport.h"

#include <afxole.h>

#include <cstring>
#include <string>

inline CLIPFORMAT DragTextFormat() {
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(L"ItemsTestText"));
    return format;
}

// Offers the text (with its terminator) in the text format.
inline void CacheDragText(COleDataSource& source, const std::string& text) {
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(data), text.c_str(), text.size() + 1);
    ::GlobalUnlock(data);
    source.CacheGlobalData(DragTextFormat(), data);
}

// The text a drop carries; false when it carries none.
inline bool ReadDragText(COleDataObject* data, std::string& text) {
    if (!data) return false;
    HGLOBAL global = data->GetGlobalData(DragTextFormat());
    if (!global) return false;
    text = static_cast<const char*>(::GlobalLock(global));
    ::GlobalUnlock(global);
    ::GlobalFree(global);
    return true;
}

// window 1 at (30, 40), 400 x 300; window 2 at (500, 40), 200 x 200.
class TwoWindowDragTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ASSERT_EQ(::OleInitialize(nullptr), S_OK) << "drag and drop needs OLE on the thread";
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_other.Create(nullptr, CRect(500, 40, 700, 240), WS_POPUP | WS_VISIBLE, 0);
        ASSERT_TRUE(m_otherBase.Create(&m_other));
        m_otherBase.SetRect(CRect(0, 0, 200, 200));
    }
    void TearDown() override {
        m_otherBase.Destroy();
        m_other.DestroyWindow();
        ItemWindowTest::TearDown();
        ::OleUninitialize();
    }

    POINT At(CItemsWnd& wnd, int x, int y) const { return harness.ScreenPoint(wnd.GetSafeHwnd(), x, y); }

    // Scripts moves out of the start rectangle of a press at (30, 30) of
    // window 1, then to the point; apart in time, because moves that come
    // together are coalesced into the last.
    void DragTo(POINT to) {
        harness.ScriptMoveTo(At(m_wnd, 30, 30), 10);
        harness.ScriptMoveTo(At(m_wnd, 40, 30), 10);
        harness.ScriptMoveTo(to, 10);
        harness.ScriptMoveTo(to, 10);
    }

    CItemsWnd m_other;
    CItem m_otherBase;
};
