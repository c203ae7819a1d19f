/*
 * Shows the figures of a planned split and lets the user start it or close the dialog.
 * showAnalysis turns an analysis into a sheet, showSheet sets the note and the Split button, and
 * showValues fills in the figures and lays the dialog out, so the note must be set before
 * showValues runs. splitPossible_ carries the sheet's verdict over to later setSplitAllowed calls.
 */
#include "SplitAnalysisDialog.h"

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

SplitAnalysisDialog::SplitAnalysisDialog(QWidget* parent)
    : QDialog(parent, Flags), splitButton_(MakeButton(this, "BtnSplit", texts::SplitButton)),
      closeButton_(MakeButton(this, "BtnClose", texts::CloseButton)), bevel_(MakeBevel(this)),
      fileSizeCaption_(MakeLabel(this, "Label1", texts::FileSizeCaption)),
      fileSize_(MakeLabel(this, "txtFileSize", "txtFileSize")),
      chunkSizeCaption_(MakeLabel(this, "Label3", texts::ChunkSizeCaption)),
      chunkSize_(MakeLabel(this, "txtChunkSize", "txtChunkSize")),
      chunkCountCaption_(MakeLabel(this, "Label5", texts::ChunkCountCaption)),
      chunkCount_(MakeLabel(this, "txtChunkCount", "txtChunkCount")), refusal_(MakeLabel(this, "txtRefusal", "")) {
    setObjectName(QStringLiteral("DlgSplitAnalyze"));
    setWindowTitle(QString::fromUtf8(texts::SplitAnalysisCaption));
    splitButton_->setDefault(true);
    connect(splitButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(splitButton_, closeButton_);
    refusal_->setWordWrap(true);
    refusal_->hide();
}

void SplitAnalysisDialog::showValues(const QString& fileSize, const QString& chunkSize, const QString& chunkCount) {
    fileSize_->setText(fileSize);
    chunkSize_->setText(chunkSize);
    chunkCount_->setText(chunkCount);
    Arrange(this, layout::SplitAnalysisDialog(), layout::SplitAnalysisClient);
    // The note of the last sheet is placed again here, also when showValues is called on its own.
    if (!refusal_->text().isEmpty())
        PlaceNote(this, refusal_, bevel_, {splitButton_, closeButton_});
}

void SplitAnalysisDialog::showAnalysis(const SplitAnalysis& analysis, const std::string& thousandsSeparator) {
    // The button's present state goes into the sheet, so an earlier setSplitAllowed(false) reaches
    // SplitSheet.
    showSheet(SplitSheet(analysis, thousandsSeparator, splitButton_->isEnabled()));
}

void SplitAnalysisDialog::showSheet(const SplitAnalysisSheet& sheet) {
    splitPossible_ = sheet.refusal.empty();
    refusal_->setText(FromCore(sheet.refusal));
    refusal_->setVisible(!splitPossible_);
    splitButton_->setEnabled(sheet.confirmEnabled);
    showValues(FromCore(sheet.fileSize), FromCore(sheet.chunkSize), FromCore(sheet.chunkCount));
}

void SplitAnalysisDialog::setSplitAllowed(bool allowed) {
    // After a sheet with a refusal, setSplitAllowed(true) still leaves Split disabled, until a
    // sheet comes with an empty refusal.
    splitButton_->setEnabled(allowed && splitPossible_);
}

} // namespace tolvar::gui
