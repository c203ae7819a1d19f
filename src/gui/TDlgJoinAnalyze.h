#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace tolvar::gui {

// The result of the join census: how many chunks a join would read and
// their total size, with Join to start the run at once and Close.
class TDlgJoinAnalyze : public QDialog {
    Q_OBJECT
public:
    explicit TDlgJoinAnalyze(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* txtFileSize;
    QLabel* Label5;
    QLabel* txtChunkCount;
    QPushButton* BtnJoin;
    QPushButton* BtnClose;

    // Sizes the dialog for its texts and centres it on the screen.
    void arrange();
};

// Fills the dialog with the census of the series that starts at `path`.
void FillJoinAnalyze(TDlgJoinAnalyze& dialog, const std::string& path);

// Shows the census of the series that starts at `path`; true when the user
// pressed Join. A series that does not exist shows 0 files of 0 KB.
bool ExecuteJoinAnalyze(const std::string& path, bool joinAllowed, QWidget* parent = nullptr);

} // namespace tolvar::gui
