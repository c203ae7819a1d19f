/*
 * Shows the figures of a planned split and reports whether the user chose to start it.
 * ExecuteSplitAnalyze computes the analysis, writes its figures into the labels, lays the dialog
 * out and runs it.
 */
#include "TDlgSplitAnalyze.h"

#include "Analysis.h"
#include "AnalyzeDialogLook.h"
#include "LocaleText.h"
#include "ModalDialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

using namespace AnalyzeDialogLook;

TDlgSplitAnalyze::TDlgSplitAnalyze(QWidget* parent)
    : QDialog(parent, Flags), BtnSplit(MakeButton(this, "BtnSplit", "Split")),
      BtnClose(MakeButton(this, "BtnClose", "Close")), Bevel1(MakeBevel(this)),
      Label1(MakeLabel(this, "Label1", "File size:")), txtFileSize(MakeLabel(this, "txtFileSize", "txtFileSize")),
      Label3(MakeLabel(this, "Label3", "Chunk size:")), txtChunkSize(MakeLabel(this, "txtChunkSize", "txtChunkSize")),
      Label5(MakeLabel(this, "Label5", "Chunk count:")),
      txtChunkCount(MakeLabel(this, "txtChunkCount", "txtChunkCount")) {
    setObjectName(QStringLiteral("DlgSplitAnalyze"));
    setWindowTitle(QStringLiteral("Split Analyze Result"));
    BtnSplit->setDefault(true);
    connect(BtnSplit, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(BtnSplit, BtnClose);
}

void TDlgSplitAnalyze::arrange() {
    Arrange(this, Bevel1, {8, 8, 169, 77},
            {{Label1, txtFileSize, 20}, {Label3, txtChunkSize, 40}, {Label5, txtChunkCount, 60}}, BtnSplit, BtnClose,
            96, {184, 128});
}

bool ExecuteSplitAnalyze(const std::string& path, std::int64_t chunkBytes, bool splitAllowed, QWidget* parent) {
    TDlgSplitAnalyze dialog(parent);
    // An error thrown here leaves before exec, and the dialog on the stack is destroyed without
    // having been shown.
    const SplitAnalysis analysis = AnalyzeSplit(path, chunkBytes);
    const std::string& separator = UserThousandsSeparator();
    dialog.txtFileSize->setText(FromCore(analysis.fileSizeText(separator)));
    dialog.txtChunkSize->setText(FromCore(analysis.chunkSizeText(separator)));
    dialog.txtChunkCount->setText(FromCore(analysis.chunkCountText(separator)));
    // A disabled Split button cannot be pressed, so with splitAllowed false the user can only
    // close the dialog and the result is false.
    dialog.BtnSplit->setEnabled(splitAllowed);
    // Comes after the texts are set: arranged earlier, the dialog would be sized for the
    // placeholder names instead of the figures.
    dialog.arrange();
    return ModalDialogs::exec(dialog) == QDialog::Accepted;
}

} // namespace tolvar::gui
