// CIIProgressBar: the hook module that makes its item a horizontal progress
// bar over a range of integers (both ends included). It holds one or more
// bars, each with its position, colour and opacity, all drawn from the
// item's left edge, later bars over earlier ones. A change of position glides
// to its place over the bar's refresh interval (1000 ms; 0: at once); a move
// that interrupts a glide starts from where the bar is seen. A run to the
// maximum with an immediate repaint is played synchronously in at most 100
// steps of interval / 100 ms. Each bar measures the time since it last stood
// at the minimum, for an estimate of the time remaining.
//
// Bar numbers are indices from 0; a number outside the bars names no bar:
// operations do nothing and answer with the defaults.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRPassCounter.h"
#include "platform/CRProgressTime.h"
#include "platform/CRRange.h"
#include "platform/CRTimer.h"

#include <memory>
#include <vector>

class CIIProgressBar : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIProgressBar)
public:
    static constexpr COLORREF kDefaultBarColor = 0xFF0000;
    static constexpr int kDefaultBarColorDepth = 89;
    static constexpr DWORD kDefaultRefreshInterval = 1000;

    // One bar; its timer repaints the item while the bar glides.
    class CBarInfo : public CRTimer {
    public:
        CBarInfo(CIIProgressBar* owner, int lower);

        void OnTimer() override;
        // Gliding: an interval, a glide begun and not yet over.
        bool IsAnimating() const;

        CIIProgressBar* m_owner;
        int m_position;
        COLORREF m_color = kDefaultBarColor;
        int m_colorDepth = kDefaultBarColorDepth;
        int m_beginPosition;
        DWORD m_refreshInterval = kDefaultRefreshInterval;
        CRProgressTime m_progressTime;
        CRPassCounter m_stopwatch;
        bool m_everAnimated = false;
    };

    explicit CIIProgressBar(CItem* item);
    ~CIIProgressBar() override;

    void GetRange(int* lower, int* upper) const;
    // A reversed range is taken the right way round. Bar 0 is clamped into
    // the new range; the other bars keep their positions.
    void SetRange(int lower, int upper);
    int AddBar();
    int GetBarNum() const { return int(m_bars.size()); }
    void SetPos(int position, bool immediate, int bar);
    int GetPos(int bar) const;
    // Item coordinates: the filled part and the rest.
    bool GetBarRect(CRect* filled, CRect* rest, int bar) const;
    // Milliseconds since the bar last stood at the minimum, and the estimate
    // of those still to come (2147483647 while nothing is done).
    bool GetProgressTime(int& elapsed, int& remaining, int bar) const;
    void SetBarColor(COLORREF color, bool immediate, int bar);
    COLORREF GetBarColor(int bar) const;
    void SetBarColorDepth(int depth, bool immediate, int bar);
    int GetBarColorDepth(int bar) const;
    void SetBarBackColor(COLORREF color, bool immediate);
    COLORREF GetBarBackColor() const { return m_backColor; }
    void SetBackVisible(bool visible) { m_backVisible = visible; }
    bool IsBackVisible() const { return m_backVisible; }
    void SetRefreshInterval(DWORD interval, int bar);
    DWORD GetRefreshInterval(int bar) const;
    // The bar numbers by ascending position; equal positions keep their order.
    void GetAscendBarNo(CUIntArray& order) const;

    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;

private:
    CBarInfo* Bar(int bar) const;
    long long GetSpan() const { return (long long)m_range.GetUpperBound() - m_range.GetLowerBound(); }
    int GetDrawPixelCoordinateX(const CBarInfo& bar) const;
    void SetBarBeginPosition(CBarInfo& bar, int position);
    // Plays a run to the maximum, repainting at once at every step.
    void RunToMaximum(CBarInfo& bar);
    void UpdateWholeItem(bool immediate) const;

    CRRange<int> m_range{0, 100};
    COLORREF m_backColor = 0;
    bool m_backVisible = true;
    std::vector<std::unique_ptr<CBarInfo>> m_bars;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
