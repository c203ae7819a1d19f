#include "ModalDialogs.h"

#include <QDialog>

namespace tolvar::gui {

namespace {

ModalDialogs::Handler& handlerSlot() {
    static ModalDialogs::Handler handler;
    return handler;
}

} // namespace

int ModalDialogs::exec(QDialog& dialog) {
    if (auto& handler = handlerSlot()) {
        dialog.setResult(QDialog::Rejected);
        handler(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

void ModalDialogs::setHandler(Handler handler) {
    handlerSlot() = std::move(handler);
}

void ModalDialogs::reset() {
    handlerSlot() = nullptr;
}

} // namespace tolvar::gui
