#pragma once

#include <QList>
#include <QWidget>

#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace tolvar::gui {

class PathEdit;

// A tab page that names a file and a destination folder, each in an edit
// with a browse button, inside a sunken frame. The Split and Join pages add
// their own options below.
class FilePage : public QWidget {
    Q_OBJECT
public:
    // The object names of one row: a label above an edit and its browse
    // button; their texts are those of WindowTexts.h.
    struct Row {
        const char* label;
        const char* edit;
        const char* button;
    };

    FilePage(const char* name, const char* bevelName, const Row& file, const Row& folder);

    // The texts as shown, and as the names the core opens (see PathEdit).
    QString file() const;
    void setFile(const QString& path);
    std::string filePath() const;
    void setFilePath(const std::string& path);
    QString folder() const;
    void setFolder(const QString& path);
    std::string folderPath() const;
    void setFolderPath(const std::string& path);

    // The controls that take the focus, in the order Tab visits them.
    virtual QList<QWidget*> focusOrder() const;

signals:
    void browseFileClicked();
    void browseFolderClicked();
    // The file or the folder text changed.
    void pathsEdited();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* bevel_;
    QLabel* fileLabel_;
    PathEdit* fileEdit_;
    QPushButton* fileButton_;
    QLabel* folderLabel_;
    PathEdit* folderEdit_;
    QPushButton* folderButton_;
};

} // namespace tolvar::gui
