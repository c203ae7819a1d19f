#pragma once

#include "JoinEngine.h"
#include "SplitEngine.h"
#include "Settings.h"

#include <QPoint>
#include <QWidget>

#include <exception>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tolvar::gui {

class TUpDown;

// The main window: the Split and Join tabs with their inputs, and Analyze,
// Run, About and Exit below them. Every control carries its name as its
// object name.
class TFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QPushButton* BtnAnalyze;
    QPushButton* BtnRun;
    QPushButton* BtnAbout;
    QPushButton* BtnExit;

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* edFileToSplit;
    QPushButton* BtnFileToSplit;
    QLabel* Label2;
    QLineEdit* edDestFolderSplit;
    QPushButton* BtnDestFolderSplit;
    QGroupBox* gbChunkSize;
    QRadioButton* cb1440;
    QRadioButton* cb720;
    QRadioButton* cb1200;
    QRadioButton* cb360;
    QRadioButton* cbCustom;
    QLineEdit* edSize;
    TUpDown* UpDown1;
    QLabel* Label3;
    QCheckBox* cbCreateBatch;
    QCheckBox* cbPaddedZero;

    QFrame* Bevel2;
    QLabel* Label4;
    QLineEdit* edFileToJoin;
    QPushButton* BtnFileToJoin;
    QLabel* Label5;
    QLineEdit* edDestFolderJoin;
    QPushButton* BtnDestFolderJoin;
    QCheckBox* cbDelete;

    QAction* ActAnalyze;
    QAction* ActRun;

    // Window events.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    // Control events.
    void BtnFileToSplitClick();
    void BtnDestFolderSplitClick();
    void BtnFileToJoinClick();
    void BtnDestFolderJoinClick();
    void cb1440Click(QObject* Sender);
    void edSizeExit();
    void BtnAboutClick();
    void BtnExitClick();
    // The commands.
    void ActRunUpdate();
    void ActAnalyzeExecute();
    void ActRunExecute();
    // The one display for every error that escapes a handler.
    void ApplicationEvents1Exception(QObject* Sender, const std::exception& E);

    // Writes every input and the window position to the settings file.
    void SaveSettings();

    // Runs a handler as every event of the window does: an error that
    // escapes it is shown by ApplicationEvents1Exception once it has unwound.
    template <class Handler> void guarded(QObject* sender, Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            ApplicationEvents1Exception(sender, error);
        }
    }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createSplitTab();
    void createJoinTab();
    void arrangeControls();
    void orderTabs();
    void connectHandlers();

    Settings controlsSettings();
    void applySettings(const Settings& settings);
    int checkedChunkCode() const;
    bool windowPositionKept() const;
    // Moves the window where the program wants it, without snapping.
    void placeAt(const QPoint& position);

    void runSplit();
    void runJoin();
    bool confirmFolder(const std::string& folder);
    SplitRequest splitRequest();
    JoinRequest joinRequest() const;

    bool shownOnce_ = false;
    bool everNormal_ = false;
    QPoint normalPos_;
    QPoint placedPos_;
};

} // namespace tolvar::gui
