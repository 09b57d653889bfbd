#include "controls/CItemTextBox.h"

CItemTextBox::CItemTextBox() {
    CIITextBox::CreateModule(this);
}

// Destroyed here, while the object is still a CItemTextBox, so that the
// destruction's events reach the derived classes.
CItemTextBox::~CItemTextBox() {
    Destroy();
}

void CItemTextBox::SetText(const CString& text) {
    // The module goes only when the application deletes it; then there is
    // nothing to keep the text in.
    if (CIITextBox* textBox = CIITextBox::GetModule(this)) textBox->SetText(text);
}

CString CItemTextBox::GetText() const {
    const CIITextBox* textBox = CIITextBox::GetModule(this);
    return textBox ? textBox->GetText() : CString();
}
