#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace tolvar::gui {

// One file or folder dialog as the program asked for it.
struct FileDialogRecord {
    enum class Kind { OpenFile, SelectFolder };
    Kind kind = Kind::OpenFile;
    QString title;
    QString initial; // the file name or folder the dialog starts at
    QString filter;
};

// The file-open and folder-selection dialogs of the main window. Tests queue
// the user's choice (a path, or nothing for Cancel); every request is recorded.
class FileDialogs {
public:
    // The chosen file's full path; nothing when the user cancelled.
    static std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& fileName,
                                           const QString& filter);
    // The chosen (or typed and created) folder; nothing when cancelled. Throws
    // tolvar::Error when a folder the user asked for cannot be created.
    static std::optional<QString> selectFolder(QWidget* parent, const QString& start);

    static void setNextAnswer(std::optional<QString> answer);
    static const std::vector<FileDialogRecord>& shown();
    static void reset();
};

} // namespace tolvar::gui
