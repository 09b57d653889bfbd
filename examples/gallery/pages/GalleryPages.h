// The registry of the gallery's pages, in the order of their tabs.
//
// To add a page:
//   1. write pages/C<Name>Page.h/.cpp with a class derived from CGalleryPage:
//      GetTitle() names its tab, Build() makes its items with Add<T>(parent,
//      rect, args...) inside the page area (design size CGallery::kPageSize),
//      AddTourSteps() appends its tour steps (input and a screenshot name);
//   2. add one line to CreateGalleryPages() in pages/GalleryPages.cpp.
// The CMake glob picks the new files up; nothing else changes.
#pragma once

#include "CGalleryPage.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<CGalleryPage>> CreateGalleryPages();
