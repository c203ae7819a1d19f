// The settings file: the first start, every load case, the round trip, and
// the saves on close by any means.
#include "FileIO.h"
#include "GuiTestSupport.h"
#include "IniFile.h"
#include "LocaleText.h"
#include "Settings.h"
#include "TUpDown.h"
#include "TolvarApps.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

// These must match the section headers that the load tests write out by hand as [Tolvar Split
// Window] and [Tolvar Split Last].
const std::string WindowKeys = "Tolvar Split Window";
const std::string LastKeys = "Tolvar Split Last";

} // namespace

// Qt Test runs each private slot as a test, except the four fixture names such as init() and the
// slots ending in _data, which supply rows to the test of the same name. A typical test prepares
// the ini file, shows the main window on dir_, then checks either the controls or the file read
// back through stored().
class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;

    QString settingsFile() const { return dir_->filePath(QStringLiteral("TolvarApps.ini")); }
    // Parses the file from disk on every call, so a result kept in a variable does not see later
    // saves.
    IniFile stored() const { return ReadSettingsFile(ToCore(settingsFile())); }
    // Gives the object name instead of an index, so a failed comparison prints a readable radio
    // name. If none is checked, the result is an empty string, which matches no expected value.
    QString checkedRadio(TFormMain& form) const {
        for (auto* radio : {form.cb1440, form.cb1200, form.cb720, form.cb360, form.cbCustom})
            if (radio->isChecked())
                return radio->objectName();
        return {};
    }

private slots:
    void initTestCase() { UseApplicationLook(); }
    // Runs before every test and every data row, so each starts with an empty folder and no
    // settings file from the row before.
    void init() {
        ResetSeams();
        dir_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        ResetSeams();
        dir_.reset();
    }

    void firstStartShowsTheDesign() {
        auto form = ShowMainWindow(*dir_);
        QCOMPARE(form->pos(), QPoint(192, 103));
        for (auto* edit : {form->edFileToSplit, form->edDestFolderSplit, form->edFileToJoin, form->edDestFolderJoin})
            QVERIFY(edit->text().isEmpty());
        QCOMPARE(checkedRadio(*form), QStringLiteral("cb1440"));
        // The position is the plain number, while the edit shows it with a thousands separator, so
        // both forms are checked.
        QCOMPARE(form->UpDown1->position(), 1413);
        QCOMPARE(form->edSize->text(), QStringLiteral("1,413"));
        QVERIFY(!form->cbCreateBatch->isChecked());
        QVERIFY(form->cbPaddedZero->isChecked());
        QVERIFY(!form->cbDelete->isChecked());
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QVERIFY(!QFile::exists(settingsFile())); // loading writes nothing
    }

    // The first two columns are raw ini lines pasted into their sections; the other five are the
    // expected state. Values in a row must follow the order and types of the columns.
    void loadCases_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("kb");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("padded");
        const QPoint design(192, 103);
        QTest::newRow("1.2 MB") << ""
                                << "Chunk=1" << design << "cb1200" << 1178 << false << true;
        QTest::newRow("720 KB") << ""
                                << "Chunk=2" << design << "cb720" << 706 << false << true;
        QTest::newRow("360 KB") << ""
                                << "Chunk=3" << design << "cb360" << 353 << false << true;
        // Code 4 selects the custom size, and with no ChunkSize it falls back to 1440, not to the
        // 1413 of the first start.
        QTest::newRow("custom without size") << ""
                                             << "Chunk=4" << design << "cbCustom" << 1440 << false << true;
        QTest::newRow("custom 2000") << ""
                                     << "Chunk=4\nChunkSize=2000" << design << "cbCustom" << 2000 << false << true;
        // Sizes outside the range are pulled to the nearest limit: 30000 becomes 28800, and 5 in
        // the next row becomes 32.
        QTest::newRow("custom too big") << ""
                                        << "Chunk=4\nChunkSize=30000" << design << "cbCustom" << 28800 << false << true;
        QTest::newRow("custom too small") << ""
                                          << "Chunk=4\nChunkSize=5" << design << "cbCustom" << 32 << false << true;
        // A number that is no known code still counts as custom, here with the fallback size 1440.
        // Text that is not a number, as in "code abc", leaves the design choice cb1440 in place.
        QTest::newRow("code 7") << ""
                                << "Chunk=7" << design << "cbCustom" << 1440 << false << true;
        QTest::newRow("code -1") << ""
                                 << "Chunk=-1" << design << "cbCustom" << 1440 << false << true;
        QTest::newRow("code abc") << ""
                                  << "Chunk=abc" << design << "cb1440" << 1413 << false << true;
        // A number other than 0 or 1 also switches the flag on, but a word such as "yes" is not
        // read as a number, so the default stays.
        QTest::newRow("batch 2") << ""
                                 << "CreateBatch=2" << design << "cb1440" << 1413 << true << true;
        QTest::newRow("batch yes") << ""
                                   << "CreateBatch=yes" << design << "cb1440" << 1413 << false << true;
        // Padding is on by default, so only an explicit 0 shows that the key is read.
        QTest::newRow("padded 0") << ""
                                  << "PaddedZero=0" << design << "cb1440" << 1413 << false << false;
        // Hexadecimal is accepted: 0x20 gives 32.
        QTest::newRow("hex left") << "Left=0x20\nTop=40"
                                  << "" << QPoint(32, 40) << "cb1440" << 1413 << false << true;
        QTest::newRow("near the edge") << "Left=5\nTop=3"
                                       << "" << QPoint(5, 3) << "cb1440" << 1413 << false << true;
        // Each coordinate falls back on its own: the good Left=300 is used while the unreadable
        // Top keeps the design value 103.
        QTest::newRow("bad top") << "Left=300\nTop=x"
                                 << "" << QPoint(300, 103) << "cb1440" << 1413 << false << true;
    }
    void loadCases() {
        QFETCH(QString, window);
        QFETCH(QString, last);
        // The file must exist before the window is shown, because the window takes its values from
        // it at that point. An empty column just leaves a blank line in its section.
        WriteFile(settingsFile(),
                  QStringLiteral("[Tolvar Split Window]\n%1\n[Tolvar Split Last]\n%2\n").arg(window, last).toUtf8());
        auto form = ShowMainWindow(*dir_);
        QTEST(form->pos(), "pos");
        QTEST(checkedRadio(*form), "radio");
        QTEST(form->UpDown1->position(), "kb");
        QTEST(form->cbCreateBatch->isChecked(), "batch");
        QTEST(form->cbPaddedZero->isChecked(), "padded");
        // Holds for every row: the size can be edited only while the custom radio is checked.
        QCOMPARE(form->edSize->isEnabled(), form->cbCustom->isChecked());
    }

    void storedCustomSizeTakesTheFocus() {
        WriteFile(settingsFile(), "[Tolvar Split Last]\nChunk=4\nChunkSize=2500\n");
        auto form = ShowMainWindow(*dir_);
        form->activateWindow();
        // focusWidget() reports a widget only while the application has the focus, so the check
        // has to wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->edSize);
        QCOMPARE(form->edSize->text(), QStringLiteral("2,500"));
    }

    void inputsSurviveARestart() {
        {
            // The inner block destroys the first window before the second is made, which stands in
            // for a restart.
            auto form = ShowMainWindow(*dir_);
            form->edFileToSplit->setText(QStringLiteral("/data/video.avi"));
            form->edDestFolderSplit->setText(QStringLiteral("/backup"));
            form->cbCustom->click();
            form->edSize->setText(QStringLiteral("2,500")); // typed, not yet left
            form->cbCreateBatch->setChecked(true);
            form->cbPaddedZero->setChecked(false);
            form->edFileToJoin->setText(QStringLiteral("/dl/big.zip.001"));
            form->edDestFolderJoin->setText(QStringLiteral("/dl/"));
            form->cbDelete->setChecked(true);
            // Leaves the first tab, so that finding index 0 after the restart proves something.
            form->PageControl1->setCurrentIndex(1);
            form->move(300, 200);
            QVERIFY(form->close());
        }
        const IniFile ini = stored();
        QCOMPARE(ini.readString(WindowKeys, "Left", ""), std::string("300"));
        QCOMPARE(ini.readString(LastKeys, "Chunk", ""), std::string("4"));
        // The typed "2,500" reached the file without its separator, although the edit never lost
        // the focus before closing.
        QCOMPARE(ini.readString(LastKeys, "ChunkSize", ""), std::string("2500"));
        // Compares offsets in the raw text, which pins the order of the keys as well as their
        // values.
        QVERIFY(ini.text().find("FileToSplit=/data/video.avi\n") < ini.text().find("Delete=1"));

        auto form = ShowMainWindow(*dir_);
        QCOMPARE(form->pos(), QPoint(300, 200));
        QCOMPARE(form->edFileToSplit->text(), QStringLiteral("/data/video.avi"));
        QCOMPARE(form->edDestFolderSplit->text(), QStringLiteral("/backup"));
        QVERIFY(form->cbCustom->isChecked());
        QCOMPARE(form->UpDown1->position(), 2500);
        QVERIFY(form->cbCreateBatch->isChecked());
        QVERIFY(!form->cbPaddedZero->isChecked());
        QCOMPARE(form->edFileToJoin->text(), QStringLiteral("/dl/big.zip.001"));
        QCOMPARE(form->edDestFolderJoin->text(), QStringLiteral("/dl/"));
        QVERIFY(form->cbDelete->isChecked());
        QCOMPARE(form->PageControl1->currentIndex(), 0); // the active tab is not stored

        form->cb720->click(); // a preset drops the stored custom size
        form->SaveSettings();
        // readValue() tells a missing key from an empty one, which readString() with an empty
        // default would hide.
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
        auto form = ShowMainWindow(*dir_);
        // No settings file exists at this point, so finding this value afterwards shows that
        // closing wrote it.
        form->edFileToJoin->setText(QStringLiteral("x.001"));
        if (exitButton)
            form->BtnExit->click();
        else
            form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(stored().readString(LastKeys, "FileToJoin", ""), std::string("x.001"));
    }

    void failedSaveOnCloseStillCloses() {
        // A path below a regular file cannot be created, so the save fails whatever rights the
        // user has.
        WriteFile(dir_->filePath(QStringLiteral("file.txt")), "x");
        auto form = ShowMainWindow(*dir_);
        // Redirected only after the window is shown, so loading is not affected and just the save
        // on close meets the bad path.
        SettingsFileName = ToCore(dir_->filePath(QStringLiteral("file.txt/TolvarApps.ini")));
        BoxAnswers boxes(form.get());
        QVERIFY(form->close());
        // Comparing the whole list also proves that the message appears exactly once.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Unable to write to %1").arg(FromCore(SettingsFileName))});
        QCOMPARE(boxes.seen()[0].box.caption, QStringLiteral("Error"));
        QVERIFY(!form->isVisible());
    }

    // Maximized, the stored position stays; minimized from a normal window,
    // the position it had is saved.
    void windowStateDecidesThePosition_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("left");
        // The file starts with Left=50 and the test moves the window to 250, so the expected value
        // tells whether the position was overwritten or kept.
        QTest::newRow("normal") << int(Qt::WindowNoState) << "250";
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << "250";
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << "50";
    }
    void windowStateDecidesThePosition() {
        QFETCH(int, state);
        WriteFile(settingsFile(), "[Tolvar Split Window]\nLeft=50\nTop=60\n");
        auto form = ShowMainWindow(*dir_);
        // The move comes before the state change, so 250 is the normal position the window had
        // when it was minimized or maximized.
        form->move(250, 150);
        form->setWindowState(Qt::WindowStates(state));
        form->SaveSettings();
        QTEST(FromCore(stored().readString(WindowKeys, "Left", "")), "left");
        // The file written above has no Chunk, so this shows that the other settings are saved
        // even when the position is left alone.
        QVERIFY(stored().readValue(LastKeys, "Chunk").has_value());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SettingsTest)
#include "tst_Settings.moc"
