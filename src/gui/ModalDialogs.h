#pragma once

#include <functional>

class QDialog;

namespace tolvar::gui {

// Shows the program's own modal dialogs (the analysis results). Tests take
// the place of the user with a handler that gets the filled dialog, looks at
// it and presses its buttons; the dialog's result is then what they chose.
class ModalDialogs {
public:
    using Handler = std::function<void(QDialog&)>;

    // The dialog's result (QDialog::Accepted or Rejected).
    static int exec(QDialog& dialog);
    static void setHandler(Handler handler);
    static void reset();
};

} // namespace tolvar::gui
