// Items: coloured items in a layout, children clipped by their parents and
// items drawn at several colour depths.
#pragma once

#include "CGalleryPage.h"

class CItemsPage : public CGalleryPage {
public:
    CString GetTitle() const override { return L"Items"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildColourRow(CItem& area);
    void BuildNested(CItem& area);
    void BuildDepths(CItem& area);
};
