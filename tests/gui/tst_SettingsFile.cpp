// The settings file: the first start, every load case, the round trip, the
// saves on close by any means, and names that are not valid text.
#include "ApplicationLook.h"
#include "GuiTestSupport.h"
#include "LocaleText.h"
#include "MainWindow.h"
#include "NumberSpinner.h"
#include "RecordingDialogs.h"
#include "files/FileIO.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

// Names of the two sections as they stand in the file. The files that the tests write by hand
// spell the same names out, so a change here must be made there too.
const std::string WindowKeys = "Tolvar Split Window";
const std::string LastKeys = "Tolvar Split Last";

// Looks through the radio buttons in a fixed order and gives the object name of the first checked
// one, so a failed comparison shows a readable name. With none checked the result is an empty
// string.
QString CheckedChunkButton(const MainWindow& window) {
    for (const char* name : {"cb1440", "cb1200", "cb720", "cb360", "cbCustom"})
        if (Button(window, name).isChecked())
            return QString::fromLatin1(name);
    return {};
}

} // namespace

// QtTest calls init before and cleanup after each test function and each data row, so no settings
// file or recorded message carries over from one row to the next.
class SettingsFileTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingDialogs> dialogs_;

    QString settingsFile() const { return dir_->filePath(QStringLiteral("TolvarApps.ini")); }
    // Reads the file again on each call, so a test compares what is on disk and not what a window
    // still holds in its controls.
    IniFile stored() const { return ReadSettingsFile(ToCore(settingsFile())); }
    // The window loads its settings as it is made, so a test that needs a prepared file has to
    // write it before this call.
    std::unique_ptr<MainWindow> showWindow() { return ShowMainWindow(settingsFile(), *dialogs_); }

private slots:
    // Runs once, after QTEST_MAIN has made the QApplication and before the first init.
    void initTestCase() { UseApplicationLook(); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<RecordingDialogs>();
    }
    void cleanup() {
        dialogs_.reset();
        // Destroying the QTemporaryDir deletes the folder with everything in it. The windows are
        // locals of the test functions, so they are already gone by then.
        dir_.reset();
    }

    void firstStartShowsTheDesign() {
        auto window = showWindow();
        QCOMPARE(window->pos(), QPoint(192, 103));
        for (const char* name : {"edFileToSplit", "edDestFolderSplit", "edFileToJoin", "edDestFolderJoin"})
            QVERIFY2(Edit(*window, name).text().isEmpty(), name);
        QCOMPARE(CheckedChunkButton(*window), QStringLiteral("cb1440"));
        // The spinner gives the bare number, while the edit shows the same number with a thousands
        // separator.
        QCOMPARE(Spinner(*window).value(), 1413);
        QCOMPARE(Edit(*window, "edSize").text(), QStringLiteral("1,413"));
        QVERIFY(!Button(*window, "cbCreateBatch").isChecked());
        QVERIFY(Button(*window, "cbPaddedZero").isChecked());
        QVERIFY(!Button(*window, "cbDelete").isChecked());
        QVERIFY(!Button(*window, "cbCreateChecksum").isChecked());
        QCOMPARE(Tabs(*window).currentIndex(), 0);
        QVERIFY(!QFile::exists(settingsFile())); // loading writes nothing
    }

    // Each row holds the lines of the two sections, then what the window must show. A key that a
    // row leaves out must give the state of the first start: cb1440 with 1413 KB, padded zero on,
    // batch and checksum off.
    void loadCases_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("kb");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("padded");
        QTest::addColumn<bool>("checksum");
        const QPoint design(192, 103);
        QTest::newRow("1.2 MB") << ""
                                << "Chunk=1" << design << "cb1200" << 1178 << false << true << false;
        QTest::newRow("720 KB") << ""
                                << "Chunk=2" << design << "cb720" << 706 << false << true << false;
        QTest::newRow("360 KB") << ""
                                << "Chunk=3" << design << "cb360" << 353 << false << true << false;
        // Chunk=4 without a ChunkSize gives 1440, which is not the 1413 that the cb1440 preset
        // gives.
        QTest::newRow("custom without size") << ""
                                             << "Chunk=4" << design << "cbCustom" << 1440 << false << true << false;
        QTest::newRow("custom 2000") << ""
                                     << "Chunk=4\nChunkSize=2000" << design << "cbCustom" << 2000 << false << true
                                     << false;
        // A stored size out of range is moved to the nearest limit, not refused: 30000 becomes
        // 28800 here, and 5 becomes 32 in the next row.
        QTest::newRow("custom too big") << ""
                                        << "Chunk=4\nChunkSize=30000" << design << "cbCustom" << 28800 << false << true
                                        << false;
        QTest::newRow("custom too small")
            << ""
            << "Chunk=4\nChunkSize=5" << design << "cbCustom" << 32 << false << true << false;
        // A number that is no known code, such as 7 or -1, counts as custom. Text that is no
        // number, such as abc, falls back to the default preset.
        QTest::newRow("code 7") << ""
                                << "Chunk=7" << design << "cbCustom" << 1440 << false << true << false;
        QTest::newRow("code -1") << ""
                                 << "Chunk=-1" << design << "cbCustom" << 1440 << false << true << false;
        QTest::newRow("code abc") << ""
                                  << "Chunk=abc" << design << "cb1440" << 1413 << false << true << false;
        // A number other than zero switches a box on, so 2 works like 1. The text "yes" is no
        // number and leaves the default, which is off.
        QTest::newRow("batch 2") << ""
                                 << "CreateBatch=2" << design << "cb1440" << 1413 << true << true << false;
        QTest::newRow("batch yes") << ""
                                   << "CreateBatch=yes" << design << "cb1440" << 1413 << false << true << false;
        // Padded zero is on by default, so only a stored 0 can show that the key is read at all.
        QTest::newRow("padded 0") << ""
                                  << "PaddedZero=0" << design << "cb1440" << 1413 << false << false << false;
        QTest::newRow("checksum 1") << ""
                                    << "CreateChecksum=1" << design << "cb1440" << 1413 << false << true << true;
        QTest::newRow("checksum 2") << ""
                                    << "CreateChecksum=2" << design << "cb1440" << 1413 << false << true << true;
        QTest::newRow("checksum yes") << ""
                                      << "CreateChecksum=yes" << design << "cb1440" << 1413 << false << true << false;
        // Numbers may be hexadecimal with a 0x prefix: 0x20 is 2 * 16 = 32.
        QTest::newRow("hex left") << "Left=0x20\nTop=40"
                                  << "" << QPoint(32, 40) << "cb1440" << 1413 << false << true << false;
        QTest::newRow("near the edge") << "Left=5\nTop=3"
                                       << "" << QPoint(5, 3) << "cb1440" << 1413 << false << true << false;
        // Each coordinate falls back by itself: the good Left=300 is kept while the unreadable Top
        // becomes the design's 103.
        QTest::newRow("bad top") << "Left=300\nTop=x"
                                 << "" << QPoint(300, 103) << "cb1440" << 1413 << false << true << false;
    }
    void loadCases() {
        QFETCH(QString, window);
        QFETCH(QString, last);
        // Both section headers are written in every row. An empty column just leaves its section
        // without keys.
        WriteFile(settingsFile(),
                  QStringLiteral("[Tolvar Split Window]\n%1\n[Tolvar Split Last]\n%2\n").arg(window, last).toUtf8());
        auto shown = showWindow();
        QTEST(shown->pos(), "pos");
        QTEST(CheckedChunkButton(*shown), "radio");
        QTEST(Spinner(*shown).value(), "kb");
        QTEST(Button(*shown, "cbCreateBatch").isChecked(), "batch");
        QTEST(Button(*shown, "cbPaddedZero").isChecked(), "padded");
        QTEST(Button(*shown, "cbCreateChecksum").isChecked(), "checksum");
        // Holds for every row without a column of its own: the size can be edited exactly when the
        // custom button is checked.
        QCOMPARE(Edit(*shown, "edSize").isEnabled(), Button(*shown, "cbCustom").isChecked());
    }

    void storedCustomSizeTakesTheFocus() {
        WriteFile(settingsFile(), "[Tolvar Split Last]\nChunk=4\nChunkSize=2500\n");
        auto window = showWindow();
        // QApplication::focusWidget gives null while no window of the program is active. The
        // window system activates a window in its own time, hence the wait before the focus is
        // compared.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), &Edit(*window, "edSize"));
        QCOMPARE(Edit(*window, "edSize").text(), QStringLiteral("2,500"));
    }

    void inputsSurviveARestart() {
        // These tables serve both to fill the first window and to check the second one. The
        // trailing slash of "/dl/" must come back as it was typed.
        const std::pair<const char*, QString> edits[] = {{"edFileToSplit", QStringLiteral("/data/video.avi")},
                                                         {"edDestFolderSplit", QStringLiteral("/backup")},
                                                         {"edFileToJoin", QStringLiteral("/dl/big.zip.001")},
                                                         {"edDestFolderJoin", QStringLiteral("/dl/")}};
        // Each value is the opposite of the first start's, so a box that was not stored or not
        // loaded shows up as a difference.
        const std::pair<const char*, bool> boxes[] = {
            {"cbCreateBatch", true}, {"cbPaddedZero", false}, {"cbDelete", true}, {"cbCreateChecksum", true}};
        {
            // The inner block ends the first window before the second one is made, so the values
            // can only travel through the file.
            auto window = showWindow();
            for (const auto& [name, text] : edits)
                Edit(*window, name).setText(text);
            Button(*window, "cbCustom").click();
            Edit(*window, "edSize").setText(QStringLiteral("2,500")); // typed, not yet left
            for (const auto& [name, checked] : boxes)
                Button(*window, name).setChecked(checked);
            Tabs(*window).setCurrentIndex(1);
            window->move(300, 200);
            QVERIFY(window->close());
        }
        const IniFile ini = stored();
        QCOMPARE(ini.readString(WindowKeys, "Left", ""), std::string("300"));
        QCOMPARE(ini.readString(LastKeys, "Chunk", ""), std::string("4"));
        // The typed "2,500" is stored without its separator, and closing took it although the
        // focus never left the edit.
        QCOMPARE(ini.readString(LastKeys, "ChunkSize", ""), std::string("2500"));
        // For a missing text find gives npos, the largest value. A missing FileToSplit therefore
        // fails here, while a missing Delete would pass and is caught by the next line.
        QVERIFY(ini.text().find("FileToSplit=/data/video.avi\n") < ini.text().find("Delete=1"));
        QVERIFY(ini.text().find("Delete=1\nCreateChecksum=1\n") != std::string::npos); // after the older keys

        auto window = showWindow();
        QCOMPARE(window->pos(), QPoint(300, 200));
        for (const auto& [name, text] : edits)
            QCOMPARE(Edit(*window, name).text(), text);
        QCOMPARE(CheckedChunkButton(*window), QStringLiteral("cbCustom"));
        QCOMPARE(Spinner(*window).value(), 2500);
        for (const auto& [name, checked] : boxes)
            QVERIFY2(Button(*window, name).isChecked() == checked, name);
        QCOMPARE(Tabs(*window).currentIndex(), 0); // the active tab is not stored

        Button(*window, "cb720").click(); // a preset drops the stored custom size
        window->saveSettings();
        // readValue tells a missing key from an empty one, which readString with "" as its default
        // could not.
        QCOMPARE(stored().readValue(LastKeys, "ChunkSize"), std::nullopt);
        QCOMPARE(stored().readString(LastKeys, "Chunk", ""), std::string("2"));
    }

    void everyWayOfClosingSaves_data() {
        QTest::addColumn<bool>("exitButton");
        QTest::newRow("Exit") << true;
        QTest::newRow("close box") << false;
    }
    void everyWayOfClosingSaves() {
        QFETCH(bool, exitButton);
        auto window = showWindow();
        // The name is in no file yet, so finding it afterwards proves that this close wrote it.
        Edit(*window, "edFileToJoin").setText(QStringLiteral("x.001"));
        if (exitButton)
            Button(*window, "BtnExit").click();
        else
            window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(stored().readString(LastKeys, "FileToJoin", ""), std::string("x.001"));
    }

    void failedSaveOnCloseStillCloses() {
        // A plain file stands where the path needs a folder, so the write fails even for a user
        // whom no permission would stop.
        WriteFile(dir_->filePath(QStringLiteral("file.txt")), "x");
        const QString unwritable = dir_->filePath(QStringLiteral("file.txt/TolvarApps.ini"));
        auto window = ShowMainWindow(unwritable, *dialogs_);
        // close gives true although the save fails: the user gets one error message and the window
        // still goes. Loading from the same path adds no message, as the exact list below shows.
        QVERIFY(window->close());
        QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("Unable to write to %1").arg(unwritable)});
        QCOMPARE(dialogs_->seen()[0].box.caption, QStringLiteral("Error"));
        QVERIFY(!window->isVisible());
    }

    // A real file whose name is not valid UTF-8 splits, and every name the
    // user did not edit is written back byte for byte.
    void namesThatAreNotTextSurvive_data() {
        QTest::addColumn<bool>("dropped"); // else stored in the settings file
        QTest::newRow("stored") << false;
        QTest::newRow("dropped") << true;
    }
    void namesThatAreNotTextSurvive() {
        QFETCH(bool, dropped);
        const std::string folder = ToCore(dir_->path());
        // A hex escape takes in every hex digit that follows it. The "." here and the "s" in the
        // folder's name end it, so each escape is the single byte 0xE9. In UTF-8 that byte must be
        // followed by continuation bytes, and neither character is one.
        const std::string file = folder + "/caf\xe9.bin";
        const std::string out = folder + "/d\xe9st";
        // No such file is made: only its name has to survive the load and the save. The byte 0xFF
        // occurs nowhere in UTF-8.
        const std::string chunk = folder + "/\xff.001";
        std::filesystem::create_directory(out);
        // Qt's own clean-up cannot name these files.
        const auto removeThem = qScopeGuard([&] {
            std::filesystem::remove_all(out);
            std::filesystem::remove(file);
        });
        // With chunks of 32 KB, 40000 bytes make two files: 32768 and the remaining 7232. The
        // temporary stream closes at the end of this statement, so the data is on disk before the
        // window reads it.
        std::ofstream(file, std::ios::binary) << std::string(40000, 'x');
        // In the dropped row FileToSplit stays empty, so the file's name can only reach the window
        // through the drop.
        const std::string last = "FileToSplit=" + (dropped ? std::string() : file) + "\nDestFolderSplit=" + out +
                                 "\nChunk=4\nChunkSize=32\nFileToJoin=" + chunk + "\n";
        WriteFile(settingsFile(), QByteArray::fromStdString("[Tolvar Split Last]\n" + last));
        auto window = showWindow();
        if (dropped) {
            QMimeData data;
            // Each byte outside plain ASCII is percent-encoded by itself, 0xE9 as %E9, so the URL
            // carries the name without decoding it as text. The slashes are left as they are.
            data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(file).toPercentEncoding("/"))});
            // Both events are sent straight to the window, in the order of a real drag: first the
            // enter, then the drop.
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &enter);
            QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &drop);
        }
        Button(*window, "BtnRun").click();
        QCOMPARE(dialogs_->texts().size(), 1);
        QVERIFY2(dialogs_->texts()[0].startsWith(QStringLiteral("Splitting process is completed.")),
                 qPrintable(dialogs_->texts()[0]));
        QVERIFY(std::filesystem::exists(out + "/caf\xe9.bin.001"));
        QVERIFY(std::filesystem::exists(out + "/caf\xe9.bin.002"));
        QVERIFY(window->close());
        const IniFile ini = stored();
        QCOMPARE(ini.readString(LastKeys, "FileToSplit", ""), file);
        QCOMPARE(ini.readString(LastKeys, "DestFolderSplit", ""), out);
        QCOMPARE(ini.readString(LastKeys, "FileToJoin", ""), chunk);
    }

    // Where the shared file cannot be written, the personal copy takes the
    // save, and the next start reads it.
    void aSharedFileThatRefusesTheSaveLeavesItToThePersonalCopy() {
        // The shared path runs through a plain file and cannot be written. The folder of the
        // personal path does not exist yet, so the save has to create it.
        WriteFile(dir_->filePath(QStringLiteral("file.txt")), "x");
        const SettingsLocation location{ToCore(dir_->filePath(QStringLiteral("file.txt/TolvarApps.ini"))),
                                        ToCore(dir_->filePath(QStringLiteral("AppData/TolvarApps.ini")))};
        {
            MainWindow window(location, *dialogs_, ",");
            window.show();
            Edit(window, "edFileToJoin").setText(QStringLiteral("x.001"));
            QVERIFY(window.close());
        }
        // The failed write to the shared file is not reported as long as the personal copy took
        // the save.
        QCOMPARE(dialogs_->texts(), QStringList());
        QCOMPARE(ReadSettingsFile(location.personal).readString(LastKeys, "FileToJoin", ""), std::string("x.001"));
        MainWindow window(location, *dialogs_, ",");
        window.show();
        QCOMPARE(Edit(window, "edFileToJoin").text(), QStringLiteral("x.001"));
    }

    // Maximized, the stored position stays; minimized from a normal window,
    // the position it had is saved.
    void windowStateDecidesThePosition_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("left");
        // The stored 50 and the 250 the window is moved to differ, so the saved value tells which
        // of them was used.
        QTest::newRow("normal") << int(Qt::WindowNoState) << "250";
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << "250";
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << "50";
    }
    void windowStateDecidesThePosition() {
        QFETCH(int, state);
        WriteFile(settingsFile(), "[Tolvar Split Window]\nLeft=50\nTop=60\n");
        auto window = showWindow();
        // The move comes before the change of state, so 250 is the position the window had while
        // it was normal.
        window->move(250, 150);
        window->setWindowState(Qt::WindowStates(state));
        window->saveSettings();
        QTEST(FromCore(stored().readString(WindowKeys, "Left", "")), "left");
        // The other settings are written in every state, also when the maximized window leaves the
        // stored position alone.
        QVERIFY(stored().readValue(LastKeys, "Chunk").has_value());
    }
};

// Makes the main function with a QApplication. The .moc file has to be included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SettingsFileTest)
#include "tst_SettingsFile.moc"
