/*
 * Lets GUI tests work a window as a user would: it finds controls by object name, fills the tabs,
 * closes a progress dialog, shows a main window and handles test files. The control helpers go
 * through Child, which ends the program when a name is missing, so they can return references.
 * Values are entered through the widgets themselves, so the window's own signal handlers run.
 */
#include "GuiTestSupport.h"

#include "LocaleText.h"
#include "MainWindow.h"
#include "NumberSpinner.h"
#include "ProgressDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tolvar::gui::test {

QLineEdit& Edit(const QWidget& window, const char* name) {
    return Child<QLineEdit>(window, QString::fromLatin1(name));
}

QAbstractButton& Button(const QWidget& window, const char* name) {
    return Child<QAbstractButton>(window, QString::fromLatin1(name));
}

QTabWidget& Tabs(const QWidget& window) {
    return Child<QTabWidget>(window, QStringLiteral("PageControl1"));
}

NumberSpinner& Spinner(const QWidget& window) {
    return Child<NumberSpinner>(window, QStringLiteral("UpDown1"));
}

void FillSplitTab(const QWidget& window, const QString& file, const QString& dest, int kb) {
    Tabs(window).setCurrentIndex(0);
    Edit(window, "edFileToSplit").setText(file);
    Edit(window, "edDestFolderSplit").setText(dest);
    Button(window, "cbCustom").click();
    Spinner(window).setValue(kb);
}

void FillJoinTab(const QWidget& window, const QString& firstChunk, const QString& dest, bool deleteChunks) {
    Tabs(window).setCurrentIndex(1);
    Edit(window, "edFileToJoin").setText(firstChunk);
    Edit(window, "edDestFolderJoin").setText(dest);
    // Sets the state outright; a click would toggle the box and depend on its earlier state.
    Button(window, "cbDelete").setChecked(deleteChunks);
}

void RequestClose(ProgressDialog& progress, CloseWay way) {
    switch (way) {
    case CloseWay::CancelButton: Child<QPushButton>(progress, QStringLiteral("CancelBtn")).click(); break;
    case CloseWay::Escape: QTest::keyClick(&progress, Qt::Key_Escape); break;
    case CloseWay::Enter: QTest::keyClick(&progress, Qt::Key_Return); break;
    case CloseWay::CloseBox: progress.close(); break;
    }
}

// The caller owns the window. Showing is asynchronous, so the wait makes sure the window is
// exposed before a test sends it input.
std::unique_ptr<MainWindow> ShowMainWindow(const QString& settingsFile, UserDialogs& dialogs,
                                           const std::string& thousandsSeparator) {
    auto window = std::make_unique<MainWindow>(SettingsLocation{ToCore(settingsFile), {}}, dialogs, thousandsSeparator);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the main window was not shown");
    return window;
}

QStringList FileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, but byte 256 is (1792 +
// 1) % 256 = 1. The loop writes each byte, so the array needs no initial fill.
QByteArray Pattern(qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return data;
}

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The current folder belongs to the whole process, so nested objects must end in reverse order, as
// block scope ensures.
CurrentDir::CurrentDir(const QString& dir) : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir);
}

CurrentDir::~CurrentDir() {
    QDir::setCurrent(previous_);
}

} // namespace tolvar::gui::test
