/*
 * Builds the rows for a file and a folder and passes on what happens in them. Browse clicks and
 * text changes leave as the page's own signals, so the page neither opens a dialog nor checks a
 * path. Each edit can be read and set in two forms, as shown text or as the name in bytes.
 */
#include "FilePage.h"

#include "NamedWidget.h"
#include "PathEdit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tolvar::gui {

namespace {

// A caption as a screen reader says it: no accelerator mark, no colon.
QString Spoken(const QString& caption) {
    // "&Folder:" becomes "Folder"; a colon is dropped only at the very end.
    QString text = caption;
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The edit takes its name from the label above it; the "..." button, which
// says nothing by itself, from what it browses for.
void Describe(QLabel* label, PathEdit* edit, QPushButton* button) {
    edit->setAccessibleName(Spoken(label->text()));
    // The description is looked up under the button's object name, so the button must be named
    // before this is called.
    const QString browseFor = DescriptionOf(button->objectName().toLatin1().constData());
    button->setToolTip(browseFor);
    button->setAccessibleName(browseFor);
}

} // namespace

FilePage::FilePage(const char* name, const char* bevelName, const Row& file, const Row& folder) {
    setObjectName(QString::fromLatin1(name));
    bevel_ = MakeNamed<QFrame>(this, bevelName);
    // The frame is a sibling of the controls and covers the whole page, so it is put behind them
    // and lets mouse events through; otherwise it could take their clicks.
    bevel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel_->lower();
    fileLabel_ = MakeCaptioned<QLabel>(this, file.label);
    fileEdit_ = MakeNamed<PathEdit>(this, file.edit);
    fileButton_ = MakeCaptioned<QPushButton>(this, file.button);
    folderLabel_ = MakeCaptioned<QLabel>(this, folder.label);
    folderEdit_ = MakeNamed<PathEdit>(this, folder.edit);
    folderButton_ = MakeCaptioned<QPushButton>(this, folder.button);
    fileLabel_->setBuddy(fileEdit_);
    folderLabel_->setBuddy(folderEdit_);
    // Describe reads the label's text and the button's name, so it comes after the controls have
    // been made.
    Describe(fileLabel_, fileEdit_, fileButton_);
    Describe(folderLabel_, folderEdit_, folderButton_);

    connect(fileButton_, &QPushButton::clicked, this, &FilePage::browseFileClicked);
    connect(folderButton_, &QPushButton::clicked, this, &FilePage::browseFolderClicked);
    // textChanged also fires when the program sets a text, so setFile and setFolder lead to
    // pathsEdited too, provided the text really changes.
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

// Goes through the edit's path and not its text, because a name that is not valid in the system's
// encoding would not survive the way through QString.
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

QList<QWidget*> FilePage::focusOrder() const {
    return {fileEdit_, fileButton_, folderEdit_, folderButton_};
}

void FilePage::resizeEvent(QResizeEvent* event) {
    // No layout manages the bevel, so it has to be fitted to the page at each resize.
    bevel_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace tolvar::gui
