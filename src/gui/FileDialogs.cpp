/*
 * Shows the file and folder dialogs, or stands in for them with queued answers. Both requests go
 * through takeAnswer first, which records them in the one shared Seam and may supply the result,
 * so the real dialog is built only when the queue is empty. Answers are used in the order they
 * were queued, and both lists last until reset.
 */
#include "FileDialogs.h"

#include "TSelectDirDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tolvar::gui {

namespace {

struct Seam {
    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRecord> shown;
};

Seam& seam() {
    static Seam instance;
    return instance;
}

// Records the request; true, with the answer, when a test queued one.
bool takeAnswer(FileDialogRecord record, std::optional<QString>& answer) {
    auto& s = seam();
    s.shown.push_back(std::move(record));
    // The return value is needed beside the answer: a queued nullopt means Cancel, while an empty
    // queue means that the real dialog has to be shown.
    if (s.answers.empty())
        return false;
    answer = std::move(s.answers.front());
    s.answers.pop_front();
    return true;
}

} // namespace

std::optional<QString> FileDialogs::openFile(QWidget* parent, const QString& title, const QString& fileName,
                                             const QString& filter) {
    std::optional<QString> answer;
    if (takeAnswer({FileDialogRecord::Kind::OpenFile, title, fileName, filter}, answer))
        return answer;
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!fileName.isEmpty()) {
        // For "/data/a.bin" the dialog opens in /data with a.bin selected.
        const QFileInfo info(fileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> FileDialogs::selectFolder(QWidget* parent, const QString& start) {
    std::optional<QString> answer;
    if (takeAnswer({FileDialogRecord::Kind::SelectFolder, TSelectDirDlg::Caption, start, {}}, answer))
        return answer;
    TSelectDirDlg dialog(parent, start);
    return dialog.run();
}

void FileDialogs::setNextAnswer(std::optional<QString> answer) {
    seam().answers.push_back(std::move(answer));
}

// The reference is to the live list, so later requests add to it and reset empties it.
const std::vector<FileDialogRecord>& FileDialogs::shown() {
    return seam().shown;
}

void FileDialogs::reset() {
    seam().answers.clear();
    seam().shown.clear();
}

} // namespace tolvar::gui
