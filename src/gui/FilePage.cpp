#include "FilePage.h"

#include "DesignLayout.h"
#include "NamedWidget.h"
#include "PathEdit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

namespace {

// A caption as a screen reader says it: no accelerator mark, no colon.
QString Spoken(const char* caption) {
    QString text = QString::fromLatin1(caption);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The edit takes its name from the label above it; the "..." button, which
// says nothing by itself, from what it browses for.
void Describe(PathEdit* edit, QPushButton* button, const FilePage::Row& row) {
    edit->setAccessibleName(Spoken(row.caption));
    const QString browseFor = QString::fromLatin1(row.browseFor);
    button->setToolTip(browseFor);
    button->setAccessibleName(browseFor);
}

} // namespace

FilePage::FilePage(const char* name, const char* bevelName, const Row& file, const Row& folder) {
    setObjectName(QString::fromLatin1(name));
    bevel_ = MakeNamed<QFrame>(this, bevelName);
    bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel_->lower();
    fileLabel_ = MakeNamed<QLabel>(this, file.label, QString::fromLatin1(file.caption));
    fileEdit_ = MakeNamed<PathEdit>(this, file.edit);
    fileButton_ = MakeNamed<QPushButton>(this, file.button, QStringLiteral("..."));
    folderLabel_ = MakeNamed<QLabel>(this, folder.label, QString::fromLatin1(folder.caption));
    folderEdit_ = MakeNamed<PathEdit>(this, folder.edit);
    folderButton_ = MakeNamed<QPushButton>(this, folder.button, QStringLiteral("..."));
    fileLabel_->setBuddy(fileEdit_);
    folderLabel_->setBuddy(folderEdit_);
    Describe(fileEdit_, fileButton_, file);
    Describe(folderEdit_, folderButton_, folder);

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

std::string FilePage::filePath() const {
    return fileEdit_->path();
}

void FilePage::setFilePath(const std::string& path) {
    fileEdit_->setPath(path);
}

QString FilePage::folder() const {
    return folderEdit_->text();
}

void FilePage::setFolder(const QString& path) {
    folderEdit_->setText(path);
}

std::string FilePage::folderPath() const {
    return folderEdit_->path();
}

void FilePage::setFolderPath(const std::string& path) {
    folderEdit_->setPath(path);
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
