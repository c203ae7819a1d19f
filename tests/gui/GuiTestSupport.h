#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QLineEdit;
class QTabWidget;

namespace tolvar::gui {
class MainWindow;
class ProgressDialog;
class NumberSpinner;
class UserDialogs;
} // namespace tolvar::gui

namespace tolvar::gui::test {

// The control of `parent` that carries `name` as its object name; the test
// program stops when there is none, since every later step would be wrong.
template <class T = QWidget> T& Child(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (!child)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return *child;
}

// The main window's controls by the design's names.
QLineEdit& Edit(const QWidget& window, const char* name);
QAbstractButton& Button(const QWidget& window, const char* name);
QTabWidget& Tabs(const QWidget& window);
NumberSpinner& Spinner(const QWidget& window);

// Fills the Split tab and makes it the active one: `file` into `dest` in
// custom chunks of `kb` KB.
void FillSplitTab(const QWidget& window, const QString& file, const QString& dest, int kb);
// Fills the Join tab and makes it the active one.
void FillJoinTab(const QWidget& window, const QString& firstChunk, const QString& dest, bool deleteChunks);

// The first top-level window of type W, or null.
template <class W> W* FindWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(widget))
            return window;
    return nullptr;
}

// The ways a user asks a progress dialog to close.
enum class CloseWay { CancelButton, Escape, Enter, CloseBox };
void RequestClose(ProgressDialog& progress, CloseWay way);

// A main window shown on screen (the settings are loaded) that keeps its
// settings in `settingsFile` and shows every dialog through `dialogs`.
std::unique_ptr<MainWindow> ShowMainWindow(const QString& settingsFile, UserDialogs& dialogs,
                                           const std::string& thousandsSeparator = ",");

// The names of the files in `folder`, hidden ones too, sorted.
QStringList FileNames(const QString& folder);

// A byte pattern that makes misplaced bytes show: byte i is (i * 7 + i / 251) % 256.
QByteArray Pattern(qint64 size);
void WriteFile(const QString& path, const QByteArray& data);
QByteArray ReadFile(const QString& path);

// Makes `dir` the current folder for the lifetime of the object.
class CurrentDir {
public:
    explicit CurrentDir(const QString& dir);
    ~CurrentDir();

private:
    QString previous_;
};

} // namespace tolvar::gui::test

Q_DECLARE_METATYPE(tolvar::gui::test::CloseWay)
