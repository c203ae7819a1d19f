#include "RunFrame.h"

#include "ProgressDialog.h"

namespace tolvar::gui {

RunFrame::RunFrame(QWidget& mainWindow, UserDialogs& dialogs, const std::string& thousandsSeparator,
                   const QString& caption)
    : mainWindow_(mainWindow) {
    mainWindow_.setEnabled(false);
    try {
        // A window of its own, not the main window's child: disabling the
        // main window must leave Cancel usable.
        progress_ = std::make_unique<ProgressDialog>(dialogs, thousandsSeparator);
        progress_->present();
        progress_->setWindowTitle(caption);
    } catch (...) {
        end();
        throw;
    }
}

RunFrame::~RunFrame() {
    end();
}

void RunFrame::end() {
    if (progress_) {
        progress_->markFinished();
        progress_.reset();
    }
    mainWindow_.setEnabled(true);
}

} // namespace tolvar::gui
