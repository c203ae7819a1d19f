#pragma once

#include "EngineHost.h"
#include "Status.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvar::gui {

// The small window a split or join run shows: a status line, a bar and
// Cancel. It is the run's EngineHost: the engines write to it before every
// block and let it handle input after every block. To keep that cheap it only
// stores what they write, and draws and handles pending input at most every
// PumpIntervalMs, which still answers Cancel at once for a person.
class TFormProgress : public QDialog, public EngineHost {
    Q_OBJECT
public:
    static constexpr int PumpIntervalMs = 20;

    explicit TFormProgress(QWidget* parent = nullptr);

    QPushButton* CancelBtn;
    QLabel* txtProgress;
    QProgressBar* ProgressBar1;
    // Set once the program itself closes the window: no question then.
    bool FFinished = false;

    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    void CancelBtnClick();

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

    // Tests: called on every processEvents of every window, before anything
    // else, so that a test can act at a chosen block.
    using EventsHook = std::function<void(TFormProgress&)>;
    static void setEventsHook(EventsHook hook);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    Progress progress_;
    Status status_;
    bool statusSet_ = false; // until then the design's "Initializing..." stays
    QElapsedTimer pumpClock_;
    static constexpr int BlocksPerClockCheck = 16;
    int blocksSinceClock_ = BlocksPerClockCheck - 1; // the first block looks at once
};

// The one progress window of the current run, or null.
extern TFormProgress* FormProgress;
// Set when the user has asked to stop the current run.
extern bool Cancelled;

// Creates the window if there is none, then shows it and brings it to the front.
void ShowProgress();
// Marks the window finished and destroys it; nothing when there is none.
void CloseProgress();

} // namespace tolvar::gui
