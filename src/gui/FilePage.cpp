#include "FilePage.h"

#include "DesignLayout.h"
#include "NamedWidget.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tolvar::gui {

FilePage::FilePage(const char* name, const char* bevelName, const Row& file, const Row& folder) {
    setObjectName(QString::fromLatin1(name));
    bevel_ = MakeNamed<QFrame>(this, bevelName);
    bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel_->lower();
    fileLabel_ = MakeNamed<QLabel>(this, file.label, QString::fromLatin1(file.caption));
    fileEdit_ = MakeNamed<QLineEdit>(this, file.edit);
    fileButton_ = MakeNamed<QPushButton>(this, file.button, QStringLiteral("..."));
    folderLabel_ = MakeNamed<QLabel>(this, folder.label, QString::fromLatin1(folder.caption));
    folderEdit_ = MakeNamed<QLineEdit>(this, folder.edit);
    folderButton_ = MakeNamed<QPushButton>(this, folder.button, QStringLiteral("..."));
    fileLabel_->setBuddy(fileEdit_);
    folderLabel_->setBuddy(folderEdit_);

    connect(fileButton_, &QPushButton::clicked, this, &FilePage::browseFileClicked);
    connect(folderButton_, &QPushButton::clicked, this, &FilePage::browseFolderClicked);
    connect(fileEdit_, &QLineEdit::textChanged, this, &FilePage::pathsEdited);
    connect(folderEdit_, &QLineEdit::textChanged, this, &FilePage::pathsEdited);
}

QString FilePage::file() const {
    return fileEdit_->text();
}

void FilePage::setFile(const QString& path) {
    fileEdit_->setText(path);
}

QString FilePage::folder() const {
    return folderEdit_->text();
}

void FilePage::setFolder(const QString& path) {
    folderEdit_->setText(path);
}

// Edits end one pixel before the button beside them, so nothing overlaps.
void FilePage::addTo(DesignLayout& layout) const {
    layout.add(fileLabel_, {12, 12, 0, 13}, DesignLayout::Width::FitText);
    layout.add(fileEdit_, {12, 28, 262, 21});
    layout.add(fileButton_, {274, 28, 21, 21});
    layout.add(folderLabel_, {12, 56, 0, 13}, DesignLayout::Width::FitText);
    layout.add(folderEdit_, {12, 72, 262, 21});
    layout.add(folderButton_, {274, 72, 21, 21});
}

QList<QWidget*> FilePage::focusOrder() const {
    return {fileEdit_, fileButton_, folderEdit_, folderButton_};
}

void FilePage::resizeEvent(QResizeEvent* event) {
    bevel_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace tolvar::gui
