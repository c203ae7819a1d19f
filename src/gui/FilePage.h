#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvar::gui {

class DesignLayout;

// A tab page that names a file and a destination folder, each in an edit
// with a browse button, inside a sunken frame. The Split and Join pages add
// their own options below.
class FilePage : public QWidget {
    Q_OBJECT
public:
    // The object names and caption of one row: a label above an edit and its
    // browse button.
    struct Row {
        const char* label;
        const char* caption;
        const char* edit;
        const char* button;
    };

    FilePage(const char* name, const char* bevelName, const Row& file, const Row& folder);

    QString file() const;
    void setFile(const QString& path);
    QString folder() const;
    void setFolder(const QString& path);

    virtual void addTo(DesignLayout& layout) const;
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
    QLineEdit* fileEdit_;
    QPushButton* fileButton_;
    QLabel* folderLabel_;
    QLineEdit* folderEdit_;
    QPushButton* folderButton_;
};

} // namespace tolvar::gui
