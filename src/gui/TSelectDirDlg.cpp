/*
 * Lets the user pick a folder in a tree or type its path, and creates a missing one on request.
 * The edit holds the answer: folderPicked copies each tree selection into it, and confirm reads
 * only the edit. confirm leaves its outcome in chosen_ or failure_, and run, which shows the
 * dialog, turns that into a return value or an exception after the dialog has closed.
 */
#include "TSelectDirDlg.h"

#include "Error.h"
#include "FileIO.h"
#include "LocaleText.h"
#include "MessageBoxes.h"
#include "TextRules.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tolvar::gui {

TSelectDirDlg::TSelectDirDlg(QWidget* parent, const QString& start)
    : QDialog(parent), edDirectory(new QLineEdit(this)), tvFolders(new QTreeView(this)),
      BtnOK(new QPushButton(tr("OK"), this)), BtnCancel(new QPushButton(tr("Cancel"), this)),
      model_(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("SelectDirDlg"));
    setWindowTitle(Caption);
    setWindowModality(Qt::ApplicationModal);
    edDirectory->setObjectName(QStringLiteral("edDirectory"));
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    tvFolders->setModel(model_);
    // Column 0 is the name; the others, such as size and date, are of no use for choosing a
    // folder.
    for (int column = 1; column < model_->columnCount(); ++column)
        tvFolders->hideColumn(column);
    tvFolders->header()->hide();

    auto* folderLabel = new QLabel(tr("&Folder:"), this);
    folderLabel->setBuddy(edDirectory);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvFolders, 1);
    layout->addWidget(folderLabel);
    layout->addWidget(edDirectory);
    layout->addLayout(buttons);
    BtnOK->setDefault(true);
    resize(360, 420);

    // An empty or missing start falls back to the current directory. The edit shows a valid start
    // exactly as it was given, while the model gets the forward slashes Qt uses internally.
    const bool startIsFolder = !start.isEmpty() && DirectoryExists(ToCore(start));
    const QString folder = startIsFolder ? start : QDir::currentPath();
    const QModelIndex index = model_->index(QDir::fromNativeSeparators(folder));
    tvFolders->setCurrentIndex(index);
    tvFolders->scrollTo(index);
    edDirectory->setText(startIsFolder ? start : QDir::toNativeSeparators(folder));

    // Connected only after the first selection is made, so that selection does not replace the
    // start text in the edit.
    connect(tvFolders->selectionModel(), &QItemSelectionModel::currentChanged, this, &TSelectDirDlg::folderPicked);
    connect(BtnOK, &QPushButton::clicked, this, &TSelectDirDlg::confirm);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectDirDlg::folderPicked() {
    // Without a valid current index the path is empty, and what the user typed is kept.
    const QString path = model_->filePath(tvFolders->currentIndex());
    if (!path.isEmpty())
        edDirectory->setText(QDir::toNativeSeparators(path));
}

void TSelectDirDlg::confirm() {
    const QString path = edDirectory->text();
    if (path.isEmpty())
        return;
    const std::string folder = ToCore(path);
    if (!DirectoryExists(folder)) {
        const auto answer = MessageBoxes::show(
            this, FromCore(FormatWithText("Folder \"%s\" doesn't exist.\rCreate new folder?", folder)),
            QStringLiteral("Confirm"), MessageIcon::Question, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return; // the dialog stays open
        if (!ForceDirectories(folder)) {
            // Not thrown here, because this slot runs inside exec() and an exception must not pass
            // through Qt's event loop. The text is kept for run() to throw.
            failure_ = FormatWithText("Unable to create folder \"%s\".", folder);
            reject();
            return;
        }
    }
    // The path is kept as typed, not converted or completed.
    chosen_ = path;
    accept();
}

std::optional<QString> TSelectDirDlg::run() {
    // The result of exec() is not needed, since failure_ and chosen_ already tell how the dialog
    // ended.
    exec();
    if (!failure_.empty())
        throw Error(failure_);
    return chosen_;
}

} // namespace tolvar::gui
