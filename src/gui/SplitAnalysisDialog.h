#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace tolvar {
struct SplitAnalysis;
}

namespace tolvar::app {
struct SplitAnalysisSheet;
}

namespace tolvar::gui {

// The result of the split analysis: file size, chunk size and chunk count,
// with Split to start the run at once and Close. A split that Run would
// refuse (more chunks than a series can hold) is not offered, and a note
// below the values says why.
class SplitAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    explicit SplitAnalysisDialog(QWidget* parent = nullptr);

    // Shows the three values and sizes the dialog for them.
    void showValues(const QString& fileSize, const QString& chunkSize, const QString& chunkCount);
    void showAnalysis(const SplitAnalysis& analysis, const std::string& thousandsSeparator);
    // Shows the sheet's values and note, and enables Split as it says.
    void showSheet(const app::SplitAnalysisSheet& sheet);
    // Split is enabled when `allowed` and the split is possible.
    void setSplitAllowed(bool allowed);

private:
    QPushButton* splitButton_;
    QPushButton* closeButton_;
    QFrame* bevel_;
    QLabel* fileSizeCaption_;
    QLabel* fileSize_;
    QLabel* chunkSizeCaption_;
    QLabel* chunkSize_;
    QLabel* chunkCountCaption_;
    QLabel* chunkCount_;
    QLabel* refusal_;
    bool splitPossible_ = true;
};

} // namespace tolvar::gui
