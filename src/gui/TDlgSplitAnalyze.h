#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace tolvar::gui {

// The result of the split analysis: file size, chunk size and chunk count,
// with Split to start the run at once and Close.
class TDlgSplitAnalyze : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSplitAnalyze(QWidget* parent = nullptr);

    QPushButton* BtnSplit;
    QPushButton* BtnClose;
    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* txtFileSize;
    QLabel* Label3;
    QLabel* txtChunkSize;
    QLabel* Label5;
    QLabel* txtChunkCount;

    // Sizes the dialog for its texts and centres it on the screen.
    void arrange();
};

// Shows the analysis of splitting `path` into chunks of `chunkBytes`; true
// when the user pressed Split. Throws tolvar::Error ("Unable to open ...")
// without showing anything when the file is empty or cannot be opened.
bool ExecuteSplitAnalyze(const std::string& path, std::int64_t chunkBytes, bool splitAllowed,
                         QWidget* parent = nullptr);

} // namespace tolvar::gui
