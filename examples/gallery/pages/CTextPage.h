// Text: several fonts, sizes and colours, the centred, wrapped and ellipsis
// formats of DrawText, and a line in each of several scripts.
#pragma once

#include "CGalleryPage.h"

class CTextPage : public CGalleryPage {
public:
    CString GetTitle() const override { return L"Text"; }
    void Build(CItem& area) override;
    void AddTourSteps(CGalleryTour& tour) override;

private:
    void BuildFonts(CItem& area);
    void BuildColours(CItem& area);
    void BuildFormats(CItem& area);
    void BuildScripts(CItem& area);
};
