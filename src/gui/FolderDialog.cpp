/*
 * Lets the user choose a folder from a tree or by typing, with the edit as the one source of the
 * result. A pick in the tree is copied into the edit, confirm reads the edit and leaves either
 * chosen_ or failure_ behind, and run turns these into a return value or an exception once the
 * dialog has closed. The tree fills in the background, so the start folder is scrolled to again as
 * loading goes on.
 */
#include "FolderDialog.h"

#include "Error.h"
#include "LocaleText.h"
#include "MainPresenter.h"
#include "UserDialogs.h"
#include "WindowLayouts.h"
#include "WindowTexts.h"
#include "files/FileIO.h"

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

FolderDialog::FolderDialog(QWidget* parent, const QString& start, UserDialogs& dialogs)
    : QDialog(parent), dialogs_(dialogs), pathEdit_(new QLineEdit(this)), folderTree_(new QTreeView(this)),
      model_(new QFileSystemModel(this)) {
    auto* okButton = new QPushButton(tr(app::texts::OkButton), this);
    auto* cancelButton = new QPushButton(tr(app::texts::CancelButton), this);
    setObjectName(QStringLiteral("SelectDirDlg"));
    setWindowTitle(Caption);
    setWindowModality(Qt::ApplicationModal);
    pathEdit_->setObjectName(QStringLiteral("edDirectory"));
    folderTree_->setObjectName(QStringLiteral("tvFolders"));
    okButton->setObjectName(QStringLiteral("BtnOK"));
    cancelButton->setObjectName(QStringLiteral("BtnCancel"));

    // Files and the "." and ".." entries are left out, so whatever the tree offers is a folder or
    // a drive.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());
    folderTree_->setModel(model_);
    // Column 0 holds the name; size, type and date are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->header()->hide();

    auto* folderLabel = new QLabel(tr(app::texts::FolderLabel), this);
    folderLabel->setBuddy(pathEdit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderTree_, 1);
    layout->addWidget(folderLabel);
    layout->addWidget(pathEdit_);
    layout->addLayout(buttons);
    okButton->setDefault(true);
    resize(app::layout::FolderDialogSize.width, app::layout::FolderDialogSize.height);

    // An empty start, or one that names no existing folder, falls back to the current folder.
    const bool startIsFolder = !start.isEmpty() && DirectoryExists(ToCore(start));
    const QString folder = startIsFolder ? start : QDir::currentPath();
    // The model works with forward slashes, while the edit shows the system's own separators.
    startFolder_ = QDir::fromNativeSeparators(folder);
    folderTree_->setCurrentIndex(model_->index(startFolder_));
    pathEdit_->setText(startIsFolder ? start : QDir::toNativeSeparators(folder));
    // The model reads folders in the background and sorts what it read
    // afterwards, so the start folder's row moves until its parents are
    // loaded: follow it until then.
    connect(model_, &QFileSystemModel::directoryLoaded, this, &FolderDialog::revealStartFolder, Qt::QueuedConnection);
    connect(model_, &QFileSystemModel::layoutChanged, this, &FolderDialog::revealStartFolder, Qt::QueuedConnection);
    revealStartFolder();

    // Connected only after the start folder was made current, so opening the dialog does not run
    // folderPicked and the edit keeps the start text as it was passed.
    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderDialog::folderPicked);
    connect(okButton, &QPushButton::clicked, this, &FolderDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Only while the user has not picked another folder.
void FolderDialog::revealStartFolder() {
    const QModelIndex start = model_->index(startFolder_);
    // The current index still being the start folder is the sign that the user has not moved on;
    // without this test, late loading would scroll the tree away from a new pick.
    if (start.isValid() && folderTree_->currentIndex() == start)
        folderTree_->scrollTo(start, QAbstractItemView::PositionAtCenter);
}

void FolderDialog::folderPicked() {
    const QString path = model_->filePath(folderTree_->currentIndex());
    // With no current folder the path is empty, and what the user typed is kept.
    if (!path.isEmpty())
        pathEdit_->setText(QDir::toNativeSeparators(path));
}

void FolderDialog::confirm() {
    const QString path = pathEdit_->text();
    // ConfirmTypedFolder gets the question as a callback, so the message box has this dialog as
    // its parent and the core needs no knowledge of widgets.
    const app::TypedFolder typed = app::ConfirmTypedFolder(ToCore(path), [this](const app::Message& question) {
        return dialogs_.showMessage(
            this, {FromCore(question.text), FromCore(question.caption), question.icon, question.buttons});
    });
    switch (typed.outcome) {
    case app::TypedFolder::Outcome::StayOpen: return;
    case app::TypedFolder::Outcome::Failed:
        // The failure is kept and not thrown here, because an exception must not leave a slot and
        // pass through Qt's event loop; run throws it after exec has returned.
        failure_ = typed.failure;
        reject();
        return;
    case app::TypedFolder::Outcome::Taken: break;
    }
    chosen_ = path;
    accept();
}

std::optional<QString> FolderDialog::run() {
    // The result of exec is not needed: Cancel leaves both failure_ and chosen_ empty, which comes
    // out as nothing.
    exec();
    if (!failure_.empty())
        throw Error(failure_);
    return chosen_;
}

} // namespace tolvar::gui
