#pragma once

#include "WindowTexts.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace tolvar::gui {

class UserDialogs;

// The folder-selection dialog: pick a folder from the tree, or type the path
// of one; a typed folder that does not exist is created, with its missing
// parents, once the user agrees.
class FolderDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QString::fromUtf8(app::texts::SelectDirectoryCaption);

    // Opens on `start` when that names a folder, else on the current folder.
    // The question before creating a folder goes through `dialogs`.
    FolderDialog(QWidget* parent, const QString& start, UserDialogs& dialogs);

    // Shows the dialog modally: the chosen folder, or nothing when cancelled.
    // Throws tolvar::Error when the folder could not be created.
    std::optional<QString> run();

    // The folder the dialog was closed with (after confirm()).
    const std::optional<QString>& chosen() const { return chosen_; }
    // The creation failure that closed the dialog, if any.
    const std::string& failure() const { return failure_; }

public slots:
    // The OK button: takes the folder in the edit, creating it if need be.
    void confirm();

private slots:
    void folderPicked();
    // Scrolls the tree to the folder the dialog opened on.
    void revealStartFolder();

private:
    UserDialogs& dialogs_;
    QLineEdit* pathEdit_;
    QTreeView* folderTree_;
    QFileSystemModel* model_;
    QString startFolder_;
    std::optional<QString> chosen_;
    std::string failure_;
};

} // namespace tolvar::gui
