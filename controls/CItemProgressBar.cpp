#include "controls/CItemProgressBar.h"

CItemProgressBar::CItemProgressBar() {
    // Before the item is created, so the module's defaults hold from the start.
    CIIProgressBar::CreateModule(this);
}

CItemProgressBar::~CItemProgressBar() {
    Destroy();
}
