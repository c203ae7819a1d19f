#pragma once

#include "engine/EngineHost.h"
#include "text/Status.h"

#include <QDialog>
#include <QElapsedTimer>

#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvar::gui {

class UserDialogs;

// The small window a split or join run shows: a status line, a bar and
// Cancel. It is the run's EngineHost: the engines write to it before every
// block and let it handle input after every block. To keep that cheap it only
// stores what they write, and draws and handles pending input at most every
// PumpIntervalMs, which still answers Cancel at once for a person.
//
// Any request to close it (Cancel, Enter, Escape, the close box) asks
// "Cancel process?"; Yes asks the run to stop (cancelRequested) and hides the
// window, which the engine keeps writing to until it next polls.
class ProgressDialog : public QDialog, public EngineHost {
    Q_OBJECT
public:
    static constexpr int PumpIntervalMs = 20;

    // The questions and the engines' messages go through `dialogs`.
    ProgressDialog(UserDialogs& dialogs, std::string thousandsSeparator, QWidget* parent = nullptr);

    // Shows the window modeless and brings it to the front.
    void present();
    // The program itself is closing the window: no question any more.
    void markFinished() { finished_ = true; }
    // The program is being ended: the run stops at its next poll as after a
    // confirmed Cancel, without the question, and shows no more boxes (each
    // takes the answer that does not go on).
    void cancelQuietly();

    // EngineHost
    void setStatus(const Status& status) override;
    void repaintStatus() override;
    void setProgress(const Progress& progress) override;
    void processEvents() override;
    bool cancelRequested() const override;
    MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::string thousandsSeparator() const override;

    // Brings the status line and the bar up to date with what was stored.
    void refresh();

signals:
    // Every time the engine lets input be handled, before anything else.
    void aboutToProcessEvents();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Asks whether to cancel the run; true when the window may close.
    bool closeConfirmed();

    UserDialogs& dialogs_;
    const std::string thousandsSeparator_;
    QPushButton* cancelButton_;
    QLabel* statusLabel_;
    QProgressBar* bar_;
    bool finished_ = false;
    bool cancelRequested_ = false;
    bool quiet_ = false;
    Progress progress_;
    Status status_;
    bool statusSet_ = false; // until then the design's "Initializing..." stays
    QElapsedTimer pumpClock_;
    static constexpr int BlocksPerClockCheck = 16;
    int blocksSinceClock_ = BlocksPerClockCheck - 1; // the first block looks at once
};

} // namespace tolvar::gui
