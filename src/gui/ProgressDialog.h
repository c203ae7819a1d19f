#pragma once

#include "MainView.h"
#include "RunProgress.h"

#include <QDialog>

#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvar::gui {

class UserDialogs;

// The small window a split or join run shows: a status line, a bar and
// Cancel. It is the run's EngineHost: what it shows and when, and the
// question before a cancel, are its RunProgress's; the window only draws and
// passes every request to close it (Cancel, Enter, Escape, the close box) on.
class ProgressDialog : public QDialog, private app::ProgressView, public app::RunProgress {
    Q_OBJECT
public:
    // The questions and the engines' messages go through `dialogs`.
    ProgressDialog(UserDialogs& dialogs, std::string thousandsSeparator, QWidget* parent = nullptr);

    // Shows the window modeless and brings it to the front.
    void present();

signals:
    // Every time the engine lets input be handled, before anything else.
    void aboutToProcessEvents();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void beforeEvents() override;

private:
    // app::ProgressView
    void showStatus(const std::string& text) override;
    void showBar(int position, int maximum) override;
    void drawStatusNow() override;
    void handleInput() override;
    void hideWindow() override;
    MessageAnswer ask(const app::Message& message) override;

    UserDialogs& dialogs_;
    QPushButton* cancelButton_;
    QLabel* statusLabel_;
    QProgressBar* bar_;
};

} // namespace tolvar::gui
