// CItemProgressBar: the ready-made progress bar, a plain item that carries a
// CIIProgressBar from its construction on and offers the module's
// operations as its own; all behaviour and drawing are the module's.
#pragma once

#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "modules/CIIProgressBar.h"

class CItemProgressBar : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemProgressBar, CItem)
public:
    CItemProgressBar();
    ~CItemProgressBar() override;

    // Null once the module was removed through the generic module operations.
    CIIProgressBar* GetpIIProgressBar() const { return CIIProgressBar::GetModule(this); }

    void SetRange(int lower, int upper) { Bar().SetRange(lower, upper); }
    void GetRange(int* lower, int* upper) const { Bar().GetRange(lower, upper); }
    int AddBar() { return Bar().AddBar(); }
    int GetBarNum() const { return Bar().GetBarNum(); }
    void SetPos(int position, bool immediate, int bar) { Bar().SetPos(position, immediate, bar); }
    int GetPos(int bar) const { return Bar().GetPos(bar); }
    bool GetBarRect(CRect* filled, CRect* rest, int bar) const { return Bar().GetBarRect(filled, rest, bar); }
    bool GetProgressTime(int& elapsed, int& remaining, int bar) const {
        return Bar().GetProgressTime(elapsed, remaining, bar);
    }
    void SetBarColor(COLORREF color, bool immediate, int bar) { Bar().SetBarColor(color, immediate, bar); }
    COLORREF GetBarColor(int bar) const { return Bar().GetBarColor(bar); }
    void SetBarColorDepth(int depth, bool immediate, int bar) { Bar().SetBarColorDepth(depth, immediate, bar); }
    int GetBarColorDepth(int bar) const { return Bar().GetBarColorDepth(bar); }
    void SetBarBackColor(COLORREF color, bool immediate) { Bar().SetBarBackColor(color, immediate); }
    COLORREF GetBarBackColor() const { return Bar().GetBarBackColor(); }
    void SetBackVisible(bool visible) { Bar().SetBackVisible(visible); }
    bool IsBackVisible() const { return Bar().IsBackVisible(); }
    void SetRefreshInterval(DWORD interval, int bar) { Bar().SetRefreshInterval(interval, bar); }
    DWORD GetRefreshInterval(int bar) const { return Bar().GetRefreshInterval(bar); }
    void GetAscendBarNo(CUIntArray& order) const { Bar().GetAscendBarNo(order); }

private:
    // The operations rely on the module; one removed behind the control's
    // back is made again rather than followed through a null pointer.
    CIIProgressBar& Bar() const { return *CIIProgressBar::CreateModule(const_cast<CItemProgressBar*>(this)); }
};
