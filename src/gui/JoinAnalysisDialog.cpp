/*
 * Shows the two figures of a join census and lets the user accept or close. The show methods form
 * a chain: showCensus makes a sheet, showSheet sets the Join button from it, and showValues fills
 * the labels and arranges the dialog. The answer is the dialog's result code, Accepted for Join
 * and Rejected for Close.
 */
#include "JoinAnalysisDialog.h"

#include "AnalysisDialogLook.h"
#include "LocaleText.h"
#include "MainPresenter.h"
#include "WindowTexts.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

using namespace AnalysisDialogLook;
using namespace app;

// The two value labels start with their own names as text, so showValues or one of its callers
// should run before the dialog is shown.
JoinAnalysisDialog::JoinAnalysisDialog(QWidget* parent)
    : QDialog(parent, Flags), bevel_(MakeBevel(this)),
      fileSizeCaption_(MakeLabel(this, "Label1", texts::FileSizeCaption)),
      fileSize_(MakeLabel(this, "txtFileSize", "txtFileSize")),
      chunkCountCaption_(MakeLabel(this, "Label5", texts::ChunkCountCaption)),
      chunkCount_(MakeLabel(this, "txtChunkCount", "txtChunkCount")),
      joinButton_(MakeButton(this, "BtnJoin", texts::JoinButton)),
      closeButton_(MakeButton(this, "BtnClose", texts::CloseButton)) {
    setObjectName(QStringLiteral("DlgJoinAnalyze"));
    setWindowTitle(QString::fromUtf8(texts::JoinAnalysisCaption));
    joinButton_->setDefault(true);
    connect(joinButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(joinButton_, closeButton_);
}

void JoinAnalysisDialog::showValues(const QString& chunkCount, const QString& fileSize) {
    chunkCount_->setText(chunkCount);
    fileSize_->setText(fileSize);
    // Arranging comes last, since the room needed depends on the texts just set.
    Arrange(this, layout::JoinAnalysisDialog(), layout::JoinAnalysisClient);
}

void JoinAnalysisDialog::showCensus(const JoinCensus& census, const std::string& thousandsSeparator) {
    // The button's present state goes into the sheet, so setJoinAllowed must be called before this
    // to have a say in it.
    showSheet(JoinSheet(census, thousandsSeparator, joinButton_->isEnabled()));
}

void JoinAnalysisDialog::showSheet(const JoinAnalysisSheet& sheet) {
    joinButton_->setEnabled(sheet.confirmEnabled);
    showValues(FromCore(sheet.chunkCount), FromCore(sheet.fileSize));
}

// Holds until the next showSheet, which sets the button anew.
void JoinAnalysisDialog::setJoinAllowed(bool allowed) {
    joinButton_->setEnabled(allowed);
}

} // namespace tolvar::gui
