#include "EmptyDialog.h"

namespace tolvar::win32 {

EmptyDialog::EmptyDialog(DWORD style, DWORD exStyle) {
    DLGTEMPLATE header{};
    header.style = style;
    header.dwExtendedStyle = exStyle;
    words_.resize(sizeof header / sizeof(WORD));
    CopyMemory(words_.data(), &header, sizeof header);
    words_.push_back(0); // no menu
    words_.push_back(0); // the system's dialog class
    words_.push_back(0); // no caption yet
}

} // namespace tolvar::win32
