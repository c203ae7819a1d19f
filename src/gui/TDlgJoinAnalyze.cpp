/*
 * Shows what a join would read and reports whether the user chose to start it. ExecuteJoinAnalyze
 * builds the dialog, fills it from the census, lays it out and runs it; the buttons end it through
 * accept or reject.
 */
#include "TDlgJoinAnalyze.h"

#include "Analysis.h"
#include "AnalyzeDialogLook.h"
#include "LocaleText.h"
#include "ModalDialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

using namespace AnalyzeDialogLook;

TDlgJoinAnalyze::TDlgJoinAnalyze(QWidget* parent)
    : QDialog(parent, Flags), Bevel1(MakeBevel(this)), Label1(MakeLabel(this, "Label1", "File size:")),
      txtFileSize(MakeLabel(this, "txtFileSize", "txtFileSize")), Label5(MakeLabel(this, "Label5", "Chunk count:")),
      txtChunkCount(MakeLabel(this, "txtChunkCount", "txtChunkCount")), BtnJoin(MakeButton(this, "BtnJoin", "Join")),
      BtnClose(MakeButton(this, "BtnClose", "Close")) {
    setObjectName(QStringLiteral("DlgJoinAnalyze"));
    setWindowTitle(QStringLiteral("Join Analyze Result"));
    BtnJoin->setDefault(true);
    connect(BtnJoin, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(BtnJoin, BtnClose);
}

void TDlgJoinAnalyze::arrange() {
    Arrange(this, Bevel1, {8, 8, 169, 57}, {{Label5, txtChunkCount, 20}, {Label1, txtFileSize, 40}}, BtnJoin, BtnClose,
            76, {186, 110});
}

void FillJoinAnalyze(TDlgJoinAnalyze& dialog, const std::string& path) {
    // One census supplies both figures, so count and size come from the same look at the files.
    const JoinCensus census = CensusJoin(path);
    dialog.txtChunkCount->setText(FromCore(census.chunkCountText()));
    dialog.txtFileSize->setText(FromCore(census.fileSizeText(UserThousandsSeparator())));
}

bool ExecuteJoinAnalyze(const std::string& path, bool joinAllowed, QWidget* parent) {
    TDlgJoinAnalyze dialog(parent);
    // The value labels start out holding their own names, so filling comes before arrange(), which
    // sizes the dialog for the texts.
    FillJoinAnalyze(dialog, path);
    dialog.BtnJoin->setEnabled(joinAllowed);
    dialog.arrange();
    // Join is wired to accept and Close to reject, so Close, like Escape, gives false.
    return ModalDialogs::exec(dialog) == QDialog::Accepted;
}

} // namespace tolvar::gui
