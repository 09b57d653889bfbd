// One page of the gallery: a title for its tab, the items it shows and the
// steps it adds to the scripted tour. See pages/GalleryPages.h for how to
// add one.
#pragma once

#include "GalleryItems.h"

#include "core/CItem.h"

#include <memory>
#include <utility>
#include <vector>

class CGalleryTour;

class CGalleryPage {
public:
    CGalleryPage() = default;
    CGalleryPage(const CGalleryPage&) = delete;
    CGalleryPage& operator=(const CGalleryPage&) = delete;
    virtual ~CGalleryPage() { DestroyItems(); }

    virtual CString GetTitle() const = 0;
    // Builds the page's items inside `area`, an item that fills the page
    // part of the window (its coordinates start at 0, 0).
    virtual void Build(CItem& area) = 0;
    // Appends the page's steps; the page is shown when they run.
    virtual void AddTourSteps(CGalleryTour& tour) = 0;
    // The page's own top-level windows (a drop-down list, a floating
    // window), bottom first: the tour's shots paste those on screen over the
    // gallery's window.
    virtual std::vector<HWND> GetOwnWindows() const { return {}; }

    // Destroys every item the page made, newest first (before the window goes).
    void DestroyItems() {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) (*it)->Destroy();
        m_items.clear();
    }

protected:
    // Makes an item owned by the page, creates it under `parent` and places it.
    template <class T, class... Args>
    T& Add(CItem& parent, const CRect& rect, Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *item;
        m_items.push_back(std::move(item));
        made.Create(&parent);
        made.SetRect(rect);
        return made;
    }

    // A caption line above a part of the page, in the gallery's caption style.
    CGalleryLabel& AddCaption(CItem& parent, const CRect& rect, const CString& text,
                              UINT format = DT_LEFT | DT_SINGLELINE) {
        return Add<CGalleryLabel>(parent, rect, text, CGalleryLabel::CaptionFont(),
                                  CGalleryLabel::kCaptionColour, format);
    }

private:
    std::vector<std::unique_ptr<CItem>> m_items;
};
