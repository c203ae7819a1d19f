#pragma once

#include "MainView.h"
#include "ProgressDialog.h"

#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace tolvar::gui {

class UserDialogs;

// The frame around one split or join run: the main window is disabled and a
// progress dialog of its own is shown for as long as the frame lives. On
// every way out the dialog goes and the main window comes back, before an
// error travels on to be shown.
class RunFrame : public app::RunWindow {
public:
    RunFrame(QWidget& mainWindow, UserDialogs& dialogs, const std::string& thousandsSeparator, const QString& caption);
    ~RunFrame() override;
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    // The run's host.
    ProgressDialog& progress() override { return *progress_; }

private:
    void end();

    QWidget& mainWindow_;
    std::unique_ptr<ProgressDialog> progress_;
};

} // namespace tolvar::gui
