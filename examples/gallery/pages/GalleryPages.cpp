/*
 * Creates one object of each page class and returns them in a vector whose unique_ptrs pass
 * ownership to the caller. The push_back calls alone fix each page's position, so inserting a line
 * shifts the pages after it. If a constructor throws, the pages already made are freed with the
 * vector.
 */
#include "pages/GalleryPages.h"

#include "pages/CControlsPage.h"
#include "pages/CFormsPage.h"
#include "pages/CHeaderPage.h"
#include "pages/CInputPage.h"
#include "pages/CItemsPage.h"
#include "pages/CLayersPage.h"
#include "pages/CListsPage.h"
#include "pages/CMotionPage.h"
#include "pages/CScrollingPage.h"
#include "pages/CTextPage.h"

std::vector<std::unique_ptr<CGalleryPage>> CreateGalleryPages() {
    std::vector<std::unique_ptr<CGalleryPage>> pages;
    pages.push_back(std::make_unique<CItemsPage>());
    pages.push_back(std::make_unique<CTextPage>());
    pages.push_back(std::make_unique<CInputPage>());
    pages.push_back(std::make_unique<CControlsPage>());
    pages.push_back(std::make_unique<CLayersPage>());
    pages.push_back(std::make_unique<CMotionPage>());
    pages.push_back(std::make_unique<CScrollingPage>());
    pages.push_back(std::make_unique<CHeaderPage>());
    pages.push_back(std::make_unique<CListsPage>());
    pages.push_back(std::make_unique<CFormsPage>());
    return pages;
}
