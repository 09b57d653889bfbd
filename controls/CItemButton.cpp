#include "controls/CItemButton.h"

CItemButton::CItemButton() {
    CIIButton::CreateModule(this);
}

// Destroyed here, while the object is still a CItemButton, so that the
// destruction's events reach the derived classes.
CItemButton::~CItemButton() {
    Destroy();
}
