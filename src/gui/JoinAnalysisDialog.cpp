#include "JoinAnalysisDialog.h"

#include "AnalysisDialogLook.h"
#include "LocaleText.h"
#include "engine/Analysis.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

using namespace AnalysisDialogLook;

JoinAnalysisDialog::JoinAnalysisDialog(QWidget* parent)
    : QDialog(parent, Flags), bevel_(MakeBevel(this)), fileSizeCaption_(MakeLabel(this, "Label1", "File size:")),
      fileSize_(MakeLabel(this, "txtFileSize", "txtFileSize")),
      chunkCountCaption_(MakeLabel(this, "Label5", "Chunk count:")),
      chunkCount_(MakeLabel(this, "txtChunkCount", "txtChunkCount")), joinButton_(MakeButton(this, "BtnJoin", "Join")),
      closeButton_(MakeButton(this, "BtnClose", "Close")) {
    setObjectName(QStringLiteral("DlgJoinAnalyze"));
    setWindowTitle(QStringLiteral("Join Analyze Result"));
    joinButton_->setDefault(true);
    connect(joinButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(joinButton_, closeButton_);
}

void JoinAnalysisDialog::showValues(const QString& chunkCount, const QString& fileSize) {
    chunkCount_->setText(chunkCount);
    fileSize_->setText(fileSize);
    Arrange(this, bevel_, {8, 8, 169, 57}, {{chunkCountCaption_, chunkCount_, 20}, {fileSizeCaption_, fileSize_, 40}},
            joinButton_, closeButton_, 76, {186, 110});
}

void JoinAnalysisDialog::showCensus(const JoinCensus& census, const std::string& thousandsSeparator) {
    showValues(FromCore(census.chunkCountText()), FromCore(census.fileSizeText(thousandsSeparator)));
}

void JoinAnalysisDialog::setJoinAllowed(bool allowed) {
    joinButton_->setEnabled(allowed);
}

} // namespace tolvar::gui
