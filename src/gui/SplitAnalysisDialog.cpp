#include "SplitAnalysisDialog.h"

#include "AnalysisDialogLook.h"
#include "LocaleText.h"
#include "engine/Analysis.h"
#include "rules/Limits.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

using namespace AnalysisDialogLook;

SplitAnalysisDialog::SplitAnalysisDialog(QWidget* parent)
    : QDialog(parent, Flags), splitButton_(MakeButton(this, "BtnSplit", "Split")),
      closeButton_(MakeButton(this, "BtnClose", "Close")), bevel_(MakeBevel(this)),
      fileSizeCaption_(MakeLabel(this, "Label1", "File size:")),
      fileSize_(MakeLabel(this, "txtFileSize", "txtFileSize")),
      chunkSizeCaption_(MakeLabel(this, "Label3", "Chunk size:")),
      chunkSize_(MakeLabel(this, "txtChunkSize", "txtChunkSize")),
      chunkCountCaption_(MakeLabel(this, "Label5", "Chunk count:")),
      chunkCount_(MakeLabel(this, "txtChunkCount", "txtChunkCount")), refusal_(MakeLabel(this, "txtRefusal", "")) {
    setObjectName(QStringLiteral("DlgSplitAnalyze"));
    setWindowTitle(QStringLiteral("Split Analyze Result"));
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
    Arrange(
        this, bevel_, {8, 8, 169, 77},
        {{fileSizeCaption_, fileSize_, 20}, {chunkSizeCaption_, chunkSize_, 40}, {chunkCountCaption_, chunkCount_, 60}},
        splitButton_, closeButton_, 96, {184, 128});
    if (!refusal_->text().isEmpty())
        PlaceNote(this, refusal_, bevel_, {splitButton_, closeButton_});
}

void SplitAnalysisDialog::showAnalysis(const SplitAnalysis& analysis, const std::string& thousandsSeparator) {
    splitPossible_ = analysis.chunkCount <= MaxChunkCount;
    refusal_->setText(splitPossible_
                          ? QString()
                          : FromCore(messages::TooManyChunksNote(GroupDigits(analysis.chunkCount, thousandsSeparator),
                                                                 GroupDigits(MaxChunkCount, thousandsSeparator))));
    refusal_->setVisible(!splitPossible_);
    if (!splitPossible_)
        splitButton_->setEnabled(false);
    showValues(FromCore(analysis.fileSizeText(thousandsSeparator)),
               FromCore(analysis.chunkSizeText(thousandsSeparator)),
               FromCore(analysis.chunkCountText(thousandsSeparator)));
}

void SplitAnalysisDialog::setSplitAllowed(bool allowed) {
    splitButton_->setEnabled(allowed && splitPossible_);
}

} // namespace tolvar::gui
