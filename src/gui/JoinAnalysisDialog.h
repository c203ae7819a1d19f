#pragma once

#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace tolvar {
struct JoinCensus;
}

namespace tolvar::app {
struct JoinAnalysisSheet;
}

namespace tolvar::gui {

// The result of the join census: how many chunks a join would read and
// their total size, with Join to start the run at once and Close.
class JoinAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    explicit JoinAnalysisDialog(QWidget* parent = nullptr);

    // Shows the two values and sizes the dialog for them.
    void showValues(const QString& chunkCount, const QString& fileSize);
    void showCensus(const JoinCensus& census, const std::string& thousandsSeparator);
    // Shows the sheet's values and enables Join as it says.
    void showSheet(const app::JoinAnalysisSheet& sheet);
    void setJoinAllowed(bool allowed);

private:
    QFrame* bevel_;
    QLabel* fileSizeCaption_;
    QLabel* fileSize_;
    QLabel* chunkCountCaption_;
    QLabel* chunkCount_;
    QPushButton* joinButton_;
    QPushButton* closeButton_;
};

} // namespace tolvar::gui
