// Run and Analyze end to end on real files: every question answered both
// ways, floppy prompts, Cancel in mid-run, and errors shown after clean-up.
#include "ApplicationLook.h"
#include "GuiTestSupport.h"
#include "JoinAnalysisDialog.h"
#include "LocaleText.h"
#include "MainWindow.h"
#include "ProgressDialog.h"
#include "ProgressHook.h"
#include "RecordingDialogs.h"
#include "SplitAnalysisDialog.h"
#include "files/FileIO.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

// Presses Run and Analyze in a real main window and compares the boxes shown and the files left
// behind with what each test expects. Every row works in its own temporary folder, which holds the
// source file, the chunks and the settings file. Boxes and analysis dialogs go to a
// RecordingDialogs, which answers by rules or a handler set beforehand and notes the state of the
// windows as each box appears. A ProgressHook lets a test step in while a run is under way. The
// usual path is to fill a tab, set the answers, call run(), then check the texts and the folders.
constexpr qint64 SourceSize = 100000; // four chunks of 32 KB, the last 1,696 bytes
// The count of 4 belongs to SourceSize split at 32 KB. A change of either needs a new text here
// and new chunk lists in the tests.
const QString Completed = QStringLiteral("Splitting process is completed.\rFile is splitted into 4 files.");
const QString SplitCancelled = QStringLiteral("Splitting process was cancelled.");
const QString JoinCancelled = QStringLiteral("Joining process was cancelled.");
const QString CancelQuestion = QStringLiteral("Cancel process?");

QString Label(const QDialog& dialog, const char* name) {
    return Child<QLabel>(dialog, QString::fromLatin1(name)).text();
}

// The digest comes back as lower-case hex digits, the form that the checksum file is compared
// with.
QByteArray Sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace

class RunCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    // The window is given a reference to the recorder, so it is declared after it and goes first
    // when the members are destroyed.
    std::unique_ptr<MainWindow> window_;
    QByteArray source_;

    MainWindow& window() { return *window_; }
    RecordingDialogs& dialogs() { return *dialogs_; }
    QLineEdit& edit(const char* name) { return Edit(window(), name); }
    // The return type is the common base class because push buttons such as BtnRun and check boxes
    // such as cbPaddedZero are both fetched this way.
    QAbstractButton& button(const char* name) { return Button(window(), name); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    // The file does not exist when a test starts. Its presence afterwards shows that a command got
    // as far as saving the settings, and its absence that it stopped earlier.
    QString settingsFile() const { return path(QStringLiteral("TolvarApps.ini")); }

    // The last argument is the chunk size in KB as typed into the edit. With it the source gives
    // three chunks of 32,768 bytes and one of 1,696.
    void setUpSplit(const QString& dest) { FillSplitTab(window(), path(QStringLiteral("big.bin")), dest, 32); }
    // Chunks 1..3 of the source: 32 KB, 32 KB and 1,000 bytes.
    QByteArray makeChunks(const QString& folder, int count = 3) {
        QDir().mkpath(folder);
        const qint64 sizes[] = {32768, 32768, 1000};
        QByteArray all;
        for (int i = 0; i < count; ++i) {
            // The bytes collected so far are the offset of the next chunk, so the third starts at
            // 65,536. Together the three hold the first 66,536 bytes of the source. The count must
            // not exceed 3, the number of sizes listed.
            const QByteArray part = source_.mid(all.size(), sizes[i]);
            // The number starts at 1 and is padded to three digits, so index 0 writes big.bin.001.
            WriteFile(QStringLiteral("%1/big.bin.%2").arg(folder).arg(i + 1, 3, 10, QLatin1Char('0')), part);
            all += part;
        }
        return all;
    }
    void setUpJoin(const QString& firstChunk, const QString& dest, bool deleteChunks = false) {
        FillJoinTab(window(), firstChunk, dest, deleteChunks);
    }
    // The parts are appended in the order of the names given, so the caller has to pass them in
    // series order for the result to match the source.
    QByteArray joined(const QString& folder, const QStringList& names) {
        QByteArray all;
        for (const QString& name : names)
            all += ReadFile(folder + QLatin1Char('/') + name);
        return all;
    }
    // The checks follow the click directly, so click() is expected to return when the whole
    // command is over. By then the progress dialog must be gone and the main window usable again,
    // whether the run completed, was cancelled or failed.
    void run() {
        button("BtnRun").click();
        QVERIFY(!FindWindow<ProgressDialog>());
        QVERIFY(window().isEnabled());
    }

private slots:
    void initTestCase() {
        UseApplicationLook();
        // The source bytes are made once and shared by all tests. They are only read, and each row
        // writes its own copy to disk.
        source_ = Pattern(SourceSize);
    }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        WriteFile(path(QStringLiteral("big.bin")), source_);
        dialogs_ = std::make_unique<RecordingDialogs>();
        // The recorder has to exist before the window, which receives it by reference. The
        // settings path points into this row's folder, so nothing carries over from another row.
        window_ = ShowMainWindow(settingsFile(), dialogs());
    }
    void cleanup() {
        // The window goes before the recorder it refers to, and the folder last, after whatever
        // might still use files in it.
        window_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    void missingSourceIsAnError_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("split") << 0 << "nope.bin";
        QTest::newRow("split blank") << 0 << " ";
        QTest::newRow("join") << 1 << "nope.bin.001";
    }
    void missingSourceIsAnError() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        // The blank name is used as it stands. Joined to the folder it would become a path, and
        // the error is expected to quote just the single space.
        const QString file = name.trimmed().isEmpty() ? name : path(name);
        if (tab == 0)
            setUpSplit(path(QStringLiteral("out")));
        else
            setUpJoin(file, path(QStringLiteral("out")));
        // setUpSplit has filled in the existing big.bin, so the missing name has to be put in
        // afterwards.
        edit(tab == 0 ? "edFileToSplit" : "edFileToJoin").setText(file);
        run();
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("File \"%1\" doesn't exist.").arg(file)});
        QCOMPARE(dialogs().seen()[0].box.caption, QStringLiteral("Error"));
        QCOMPARE(dialogs().seen()[0].box.icon, MessageIcon::Error);
        // The source is checked before anything else happens: no settings are saved, and there is
        // neither a folder nor a question about creating one.
        QVERIFY(!QFile::exists(settingsFile()));
        QVERIFY(!QDir(path(QStringLiteral("out"))).exists());
    }

    void splitAsksForAMissingFolder_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(MessageAnswer::Yes);
        QTest::newRow("No") << int(MessageAnswer::No);
    }
    void splitAsksForAMissingFolder() {
        QFETCH(int, answer);
        const bool yes = MessageAnswer(answer) == MessageAnswer::Yes;
        // Neither "new" nor "out" exists, so a Yes has to create two levels of folders.
        const QString out = path(QStringLiteral("new/out"));
        dialogs().setRules({{QStringLiteral("Folder"), MessageAnswer(answer)}});
        setUpSplit(out);
        run();
        const QString question = QStringLiteral("Folder \"%1\" doesn't exist.\rCreate new folder?").arg(out);
        // After a No the question is the only box: the command stops without reporting an error.
        QCOMPARE(dialogs().texts(), yes ? QStringList({question, Completed}) : QStringList{question});
        const MessageRequest& asked = dialogs().seen()[0].box;
        QCOMPARE(asked.caption, QStringLiteral("Confirm"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.defaultAnswer, MessageAnswer::Yes);
        QCOMPARE(QFile::exists(settingsFile()), yes);
        if (!yes) {
            QVERIFY(!QDir(out).exists());
            return;
        }
        const BoxSeen& done = dialogs().seen()[1];
        QCOMPARE(done.box.caption, QStringLiteral("Information"));
        // The completion box appears while the run's frame is still there, with the progress
        // window visible and the main window disabled. Errors from the engine are expected the
        // other way round, after both are restored.
        QVERIFY(done.progressVisible);
        QVERIFY(!done.mainEnabled);
        QCOMPARE(done.progressCaption, QStringLiteral("Splitting \"big.bin\""));
        const QStringList chunks = {"big.bin.001", "big.bin.002", "big.bin.003", "big.bin.004"};
        QCOMPARE(FileNames(out), chunks);
        // Names alone would not show a wrong split, so the chunks are put together again and
        // compared with the source byte by byte.
        QCOMPARE(joined(out, chunks), source_);
    }

    void splitStyleAndBatchScript_data() {
        QTest::addColumn<bool>("padded");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("checksum");
        QTest::addColumn<QStringList>("files");
        // The lists hold everything the output folder may contain, in the order FileNames returns
        // it, so a stray extra file fails the row too.
        QTest::newRow("padded, batch") << true << true << false
                                       << QStringList{"big.bin.001", "big.bin.002", "big.bin.003", "big.bin.004",
                                                      "big.bin.bat"};
        QTest::newRow("plain, no batch") << false << false << false
                                         << QStringList{"big.bin.1", "big.bin.2", "big.bin.3", "big.bin.4"};
        QTest::newRow("padded, checksum")
            << true << false << true
            << QStringList{"big.bin.001", "big.bin.002", "big.bin.003", "big.bin.004", "big.bin.sha256"};
    }
    void splitStyleAndBatchScript() {
        QFETCH(bool, padded);
        QFETCH(bool, batch);
        QFETCH(bool, checksum);
        QFETCH(QStringList, files);
        const QString out = path(QStringLiteral("out"));
        // The folder is created first, which keeps the question about a missing folder out of the
        // list of boxes.
        QDir().mkpath(out);
        setUpSplit(out);
        button("cbPaddedZero").setChecked(padded);
        button("cbCreateBatch").setChecked(batch);
        button("cbCreateChecksum").setChecked(checksum);
        run();
        QCOMPARE(dialogs().texts(), QStringList{Completed});
        QCOMPARE(FileNames(out), files);
        // The line looked for is the last step of the script: it appends chunk 4 to the big.bin
        // built so far. Each line ends with a carriage return and a line feed, as batch files do.
        if (batch)
            QVERIFY(ReadFile(out + QStringLiteral("/big.bin.bat"))
                        .contains("COPY/B \"big.bin\"+\"big.bin.004\" \"big.bin\" /Y\r\n"));
        if (checksum) { // in sha256sum's format: every chunk, then the whole file
            QByteArray expected;
            // The first four names are the chunks. The fifth is the checksum file itself, which
            // cannot list its own digest.
            for (const QString& name : files.mid(0, 4))
                expected += Sha256(ReadFile(out + QLatin1Char('/') + name)) + "  " + name.toUtf8() + "\n";
            expected += Sha256(source_) + "  big.bin\n";
            QCOMPARE(ReadFile(out + QStringLiteral("/big.bin.sha256")), expected);
        }
    }

    // A series with its checksum file, split by the window, joined back:
    // intact, it says it was checked; damaged, the error names the chunk and
    // nothing is deleted or put at the output path.
    void joinChecksTheChecksumFile_data() {
        // The damage is written as a verb and a file name with one space between them, which the
        // test takes apart again.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named"); // the chunk the error names; empty: joined
        QTest::newRow("intact") << ""
                                << "";
        QTest::newRow("byte changed") << "change big.bin.002"
                                      << "big.bin.002";
        QTest::newRow("chunk cut short") << "cut big.bin.001"
                                         << "big.bin.001";
        QTest::newRow("chunk missing") << "remove big.bin.003"
                                       << "big.bin.003";
    }
    void joinChecksTheChecksumFile() {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        const QString chunks = path(QStringLiteral("chunks"));
        const QString out = path(QStringLiteral("joined"));
        QDir().mkpath(chunks);
        QDir().mkpath(out);
        setUpSplit(chunks);
        button("cbCreateChecksum").setChecked(true);
        run();
        // Everything after the first space is the file name, so "change big.bin.002" gives
        // big.bin.002. The intact row has no name, and none of the branches below runs for it.
        const QString damaged = chunks + QLatin1Char('/') + damage.section(QLatin1Char(' '), 1);
        QByteArray data = ReadFile(damaged);
        if (damage.startsWith(QLatin1String("change"))) {
            // XOR with a nonzero value is sure to change the byte while the chunk keeps its
            // length, so the size cannot give this damage away, only the digest can.
            data[1000] = static_cast<char>(data[1000] ^ 0x5a);
            WriteFile(damaged, data);
        } else if (damage.startsWith(QLatin1String("cut"))) {
            WriteFile(damaged, data.left(data.size() - 1));
        } else if (damage.startsWith(QLatin1String("remove"))) {
            QVERIFY(QFile::remove(damaged));
        }
        // The listing is taken after the damage and before the join. Compared at the end, it shows
        // that a failed check deleted no chunk, although deleting was requested.
        const QStringList before = FileNames(chunks);
        setUpJoin(chunks + QStringLiteral("/big.bin.001"), out, true);
        run();
        QStringList texts = dialogs().texts();
        QCOMPARE(texts.size(), 3); // completed split, the question to delete, and the outcome
        const BoxSeen& outcome = dialogs().seen().back();
        if (named.isEmpty()) {
            // The source of 100,000 bytes is about 97.7 KB and is reported as 98 KB.
            QCOMPARE(outcome.box.text, QStringLiteral("Joining files is IsCompletedd.\rFile \"big.bin\" is rejoined "
                                                      "from 4 files in size 98 KB.\rChecksums verified (SHA-256)."));
            QCOMPARE(outcome.box.caption, QStringLiteral("Information"));
            QCOMPARE(ReadFile(out + QStringLiteral("/big.bin")), source_);
            // The chunks were deleted as asked after the join, while the checksum file stays in
            // the folder.
            QCOMPARE(FileNames(chunks), QStringList{"big.bin.sha256"});
            return;
        }
        QCOMPARE(outcome.box.caption, QStringLiteral("Error"));
        QCOMPARE(outcome.box.icon, MessageIcon::Error);
        QVERIFY2(outcome.box.text.contains(chunks + QLatin1Char('/') + named), qPrintable(outcome.box.text));
        QVERIFY(!outcome.progressExists);
        QVERIFY(outcome.mainEnabled);
        QCOMPARE(FileNames(out), QStringList());
        QCOMPARE(FileNames(chunks), before);
    }

    // Run and Analyze from their accelerators, or a click, check a size
    // still being typed first, as leaving the edit would.
    void commandsCheckTheTypedSizeFirst_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // in the edit afterwards
        QTest::addColumn<int>("chunks");    // 0: nothing started
        const QString refused = QStringLiteral("32");
        QTest::newRow("Alt+R, letters") << "Alt+R"
                                        << "12a" << refused << 0;
        QTest::newRow("Alt+N, letters") << "Alt+N"
                                        << "50000x" << refused << 0;
        QTest::newRow("click, letters") << "click"
                                        << "12a" << refused << 0;
        // 50,000 is brought down to 28,800, the largest size the edit takes. A chunk of 28,800 KB
        // is far larger than the source, so a single file results.
        QTest::newRow("Alt+R, too large") << "Alt+R"
                                          << "50000"
                                          << "28,800" << 1;
        QTest::newRow("Alt+N, too small") << "Alt+N"
                                          << "10"
                                          << "32" << 4;
        // A typed thousands separator is accepted as part of the number: 64,000 is read as a size
        // above the limit and not refused as letters would be.
        QTest::newRow("Alt+R, grouped") << "Alt+R"
                                        << "64,000"
                                        << "28,800" << 1;
        // 50 KB is 51,200 bytes, so the 100,000 bytes of the source need two chunks.
        QTest::newRow("click, in range") << "click"
                                         << "50"
                                         << "50" << 2;
    }
    void commandsCheckTheTypedSizeFirst() {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, chunks);
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        setUpSplit(out);
        bool progressShown = false;
        ProgressHook hook([&](ProgressDialog&) { progressShown = true; });
        // The Alt+N rows open the analysis dialog, and the split starts from there. The handler
        // presses its button so that those rows end with files on disk like the others.
        dialogs().setDialogHandler(
            [](QDialog& dialog) { Child<QPushButton>(dialog, QStringLiteral("BtnSplit")).click(); });
        window().activateWindow();
        // Without an active window the edit would not get the keyboard focus, and the accelerators
        // would not reach their buttons.
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QLineEdit& size = edit("edSize");
        size.setFocus(Qt::TabFocusReason);
        size.selectAll();
        // The text is typed key by key and not set in one go, so that the size is still being
        // edited when the command comes.
        QTest::keyClicks(&size, typed);
        // "Alt+N" is the one way that ends in N. "Alt+R" and "click" both lead to the Run button.
        QAbstractButton& command = button(way.endsWith(QLatin1Char('N')) ? "BtnAnalyze" : "BtnRun");
        QSignalSpy clicked(&command, &QAbstractButton::clicked);
        if (way == QLatin1String("click"))
            QTest::mouseClick(&command, Qt::LeftButton);
        else
            QTest::keyClick(&window(), way.endsWith(QLatin1Char('R')) ? Qt::Key_R : Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(clicked.count(), 1); // an accelerator clicks a little later
        QCOMPARE(size.text(), shown);
        if (chunks == 0) {
            // The message quotes the text as it was typed, although the edit already shows 32
            // again.
            QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("Invalid chunk size (\"%1\").").arg(typed)});
            QCOMPARE(QApplication::focusWidget(), &size);
            QVERIFY(!progressShown);
            QCOMPARE(FileNames(out), QStringList());
            QVERIFY(!QFile::exists(settingsFile()));
            return;
        }
        QCOMPARE(dialogs().seen().size(), std::size_t{1});
        // Just the start of the text is compared, because the number of files in it differs from
        // row to row.
        QVERIFY(dialogs().texts()[0].startsWith(QStringLiteral("Splitting process is completed.")));
        QCOMPARE(FileNames(out).size(), chunks);
    }

    // Disabling the window for a run takes the focus from the size edit; the
    // check that would follow has nothing to do while the run goes on.
    void sizeIsNotCheckedDuringARun() {
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        setUpSplit(out);
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        edit("edSize").setFocus(Qt::TabFocusReason);
        int blocks = 0;
        // At the tenth call the run is well under way. The text is made invalid and the check
        // called directly, then events are processed so that a check waiting in the queue would
        // run as well.
        ProgressHook hook([&](ProgressDialog&) {
            if (++blocks == 10) {
                edit("edSize").setText(QStringLiteral("12a"));
                window().checkTypedChunkSize();
                QCoreApplication::processEvents();
            }
        });
        run();
        // More than ten calls show that the run went on after the invalid text was put in.
        QVERIFY(blocks > 10);
        QCOMPARE(dialogs().texts(), QStringList{Completed});
        // Four files mean that the run kept the size of 32 it started with and did not read the
        // edit again.
        QCOMPARE(FileNames(out).size(), 4);
    }

    // A destination whose text starts with a or b counts as a floppy drive,
    // even a relative folder named "a:".
    void splitPromptsForEveryDisk_data() {
        QTest::addColumn<int>("cancelAtDisk"); // 0: OK to every prompt
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("chunksLeft");
        const QString disk = QStringLiteral("Insert disk #%1 to floppy drive then press OK.");
        QTest::newRow("all OK") << 0 << QStringList{disk.arg(1), disk.arg(2), disk.arg(3), disk.arg(4), Completed} << 4;
        // No chunks are left although two disks were already done: a cancelled split removes what
        // it has written.
        QTest::newRow("Cancel at disk 3")
            << 3 << QStringList{disk.arg(1), disk.arg(2), disk.arg(3), SplitCancelled} << 0;
        QTest::newRow("Cancel at disk 1") << 1 << QStringList{disk.arg(1), SplitCancelled} << 0;
    }
    void splitPromptsForEveryDisk() {
        QFETCH(int, cancelAtDisk);
        QFETCH(int, chunksLeft);
        // The temporary folder becomes the current one, so the relative path "a:" ends up inside
        // it.
        CurrentDir here(dir_->path());
        // The blank after the number closes it off, so a rule for disk 1 could not also match a
        // disk 10. In the "all OK" row the rule names disk 0, which no prompt does, since the
        // disks count from 1.
        dialogs().setRules({{QStringLiteral("Insert disk #%1 ").arg(cancelAtDisk), MessageAnswer::Cancel},
                            {QStringLiteral("Folder"), MessageAnswer::Yes}});
        setUpSplit(QStringLiteral("a:"));
        run();
        QStringList texts = dialogs().texts();
        texts.removeFirst(); // the question for the new folder
        QTEST(texts, "boxes");
        // Entry 0 is the folder question, removed from the texts above but still in the record, so
        // the first disk prompt is entry 1.
        QCOMPARE(dialogs().seen()[1].box.caption, QStringLiteral("Information"));
        QCOMPARE(dialogs().seen()[1].box.buttons, MessageButtons::OkCancel);
        QCOMPARE(FileNames(path(QStringLiteral("a:"))).size(), chunksLeft);
        QCOMPARE(dialogs().seen().back().box.caption,
                 cancelAtDisk ? QStringLiteral("Error") : QStringLiteral("Information"));
    }

    void cancelInMidRun_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<CloseWay>("way");
        QTest::addColumn<int>("answer");
        // Five combinations of way and answer for each tab make ten rows.
        for (int tab : {0, 1}) {
            const char* what = tab == 0 ? "split" : "join";
            QTest::addRow("%s, Cancel, Yes", what) << tab << CloseWay::CancelButton << int(MessageAnswer::Yes);
            QTest::addRow("%s, Cancel, No", what) << tab << CloseWay::CancelButton << int(MessageAnswer::No);
            QTest::addRow("%s, close box, Yes", what) << tab << CloseWay::CloseBox << int(MessageAnswer::Yes);
            QTest::addRow("%s, Escape, Yes", what) << tab << CloseWay::Escape << int(MessageAnswer::Yes);
            QTest::addRow("%s, Enter, No", what) << tab << CloseWay::Enter << int(MessageAnswer::No);
        }
    }
    void cancelInMidRun() {
        QFETCH(int, tab);
        QFETCH(CloseWay, way);
        QFETCH(int, answer);
        const bool yes = MessageAnswer(answer) == MessageAnswer::Yes;
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        dialogs().setRules({{CancelQuestion, MessageAnswer(answer)}});
        int blocks = 0;
        bool stillRunAfterQuestion = false;
        // The request comes at the twentieth call, when part of the output has been written. The
        // next call, if there is one, notes whether the dialog is still visible: after a No it is,
        // after a Yes the flag stays false.
        ProgressHook hook([&](ProgressDialog& progress) {
            ++blocks;
            if (blocks == 20)
                RequestClose(progress, way);
            if (blocks == 21)
                stillRunAfterQuestion = progress.isVisible();
        });
        QByteArray expected = source_;
        if (tab == 0) {
            setUpSplit(out);
        } else {
            // The join works on the chunks made here, so the expected bytes are the 66,536 that
            // makeChunks returns and not the whole source.
            expected = makeChunks(path(QStringLiteral("chunks")));
            setUpJoin(path(QStringLiteral("chunks/big.bin.001")), out, true);
        }
        run();
        QStringList texts = dialogs().texts();
        if (tab == 1)
            texts.removeFirst(); // "Are you sure to delete ..."
        QCOMPARE(texts.value(0), CancelQuestion);
        // A join with deletion asks about deleting before it starts, so its cancel question is the
        // second box recorded. For a split it is the first.
        const BoxSeen& question = dialogs().seen()[tab == 0 ? 0 : 1];
        QCOMPARE(question.box.caption, QStringLiteral("Confirm"));
        QCOMPARE(question.box.icon, MessageIcon::Question);
        QCOMPARE(question.box.buttons, MessageButtons::YesNo);
        QCOMPARE(question.box.defaultAnswer, MessageAnswer::No);
        QCOMPARE(stillRunAfterQuestion, !yes);
        if (yes) {
            QCOMPARE(texts.value(1), tab == 0 ? SplitCancelled : JoinCancelled);
            QVERIFY(!dialogs().seen().back().progressVisible); // the window was hidden by the Yes
            // The cancelled message appears inside the run's frame: the dialog is hidden by then
            // but still exists.
            QVERIFY(dialogs().seen().back().progressExists);
            QCOMPARE(FileNames(out), QStringList());
            if (tab == 1) // nothing was deleted
                QCOMPARE(FileNames(path(QStringLiteral("chunks"))).size(), 3);
        } else {
            // After a No there are just two boxes left, the question and the completion message,
            // so the user is not asked again during the same run.
            QCOMPARE(texts.size(), 2);
            QVERIFY(dialogs().seen().back().progressVisible);
            const QStringList names = FileNames(out);
            QCOMPARE(joined(out, names), expected);
        }
    }

    void secondRunStartsUncancelled() {
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        dialogs().setRules({{CancelQuestion, MessageAnswer::Yes}});
        int blocks = 0;
        // The counter is not reset between the runs. It passes 5 during the first one, so the
        // second run gets no close request and has to complete by itself.
        ProgressHook hook([&](ProgressDialog& progress) {
            if (++blocks == 5)
                progress.close();
        });
        setUpSplit(out);
        run();
        run();
        QCOMPARE(dialogs().texts(), QStringList({CancelQuestion, SplitCancelled, Completed}));
        QCOMPARE(FileNames(out).size(), 4);
    }

    void joinQuestionsInTheirOrder_data() {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("folderAnswer");
        QTest::addColumn<bool>("deleteChunks");
        QTest::addColumn<int>("deleteAnswer");
        // The letters stand for the boxes in the order they appear. A row that ends in F or D
        // stopped at that question, and one that ends in J went through to the join.
        QTest::addColumn<QStringList>("asked"); // F: folder question, D: delete question, J: joined
        const int yes = int(MessageAnswer::Yes);
        const int no = int(MessageAnswer::No);
        QTest::newRow("no questions") << true << yes << false << yes << QStringList{"J"};
        QTest::newRow("folder Yes") << false << yes << false << yes << QStringList{"F", "J"};
        QTest::newRow("folder No") << false << no << false << yes << QStringList{"F"};
        QTest::newRow("delete Yes") << true << yes << true << yes << QStringList{"D", "J"};
        QTest::newRow("delete No") << true << yes << true << no << QStringList{"D"};
        QTest::newRow("folder, then delete") << false << yes << true << yes << QStringList{"F", "D", "J"};
        // Both questions would be due here, but the No to the first ends the command before the
        // second is asked.
        QTest::newRow("folder No asks no more") << false << no << true << yes << QStringList{"F"};
    }
    void joinQuestionsInTheirOrder() {
        QFETCH(bool, folderExists);
        QFETCH(int, folderAnswer);
        QFETCH(bool, deleteChunks);
        QFETCH(int, deleteAnswer);
        QFETCH(QStringList, asked);
        const QString chunks = path(QStringLiteral("chunks"));
        const QString out = path(QStringLiteral("joined/here"));
        const QByteArray expected = makeChunks(chunks);
        if (folderExists)
            QDir().mkpath(out);
        const QString folderQuestion = QStringLiteral("Folder \"%1\" doesn't exist.\rCreate new folder?").arg(out);
        const QString deleteQuestion = QStringLiteral("Are you sure to delete splitted files after join completed?");
        // The three chunks hold 66,536 bytes, just under 65 KB, which the message gives as 65.
        const QString done = QStringLiteral("Joining files is IsCompletedd.\rFile \"big.bin\" is rejoined from 3 "
                                            "files in size 65 KB.");
        dialogs().setRules({{QStringLiteral("Folder"), MessageAnswer(folderAnswer)},
                            {QStringLiteral("Are you sure"), MessageAnswer(deleteAnswer)}});
        setUpJoin(chunks + QStringLiteral("/big.bin.001"), out, deleteChunks);
        run();
        // The letters of the row are turned into full texts, so one comparison checks the wording,
        // the number and the order of the boxes together.
        QStringList expectedTexts;
        for (const QString& step : asked)
            expectedTexts << (step == QLatin1String("F")   ? folderQuestion
                              : step == QLatin1String("D") ? deleteQuestion
                                                           : done);
        QCOMPARE(dialogs().texts(), expectedTexts);
        const bool ran = asked.last() == QLatin1String("J");
        // The settings are saved only once all questions are answered with Yes, so a refused
        // command leaves no file.
        QCOMPARE(QFile::exists(settingsFile()), ran);
        // Where nothing was joined, the read of the missing file is expected to give no bytes.
        QCOMPARE(ReadFile(out + QStringLiteral("/big.bin")), ran ? expected : QByteArray());
        // The chunks disappear only if the join was carried out and deletion was requested. In
        // every other row all three remain.
        QCOMPARE(FileNames(chunks).size(), ran && deleteChunks ? 0 : 3);
        if (ran)
            QCOMPARE(dialogs().seen().back().progressCaption, QStringLiteral("Joining \"%1/big.bin\"").arg(chunks));
    }

    void joinPromptsForEveryDisk_data() {
        QTest::addColumn<QString>("cancelAt"); // the chunk whose prompt is cancelled
        QTest::addColumn<bool>("joined");
        QTest::newRow("all OK") << "" << true;
        QTest::newRow("Cancel at the second") << "big.bin.002" << false;
        // There are three chunks but four prompts: after the last one the join also asks for
        // big.bin.004, since it cannot know yet that the series is over. Cancel at that point
        // discards the whole join, even though all the data was read.
        QTest::newRow("Cancel after the last") << "big.bin.004" << false;
    }
    void joinPromptsForEveryDisk() {
        QFETCH(QString, cancelAt);
        QFETCH(bool, joined);
        CurrentDir here(dir_->path());
        const QByteArray expected = makeChunks(QStringLiteral("a:"));
        const QString prompt = QStringLiteral("Insert next floppy disk containing \"%1\" into drive A.");
        // In the "all OK" row the rule holds an empty name between the quotes, which none of the
        // prompts contains, so it has no effect.
        dialogs().setRules({{prompt.arg(cancelAt), MessageAnswer::Cancel}});
        setUpJoin(QStringLiteral("a:/big.bin.001"), path(QStringLiteral("out")));
        QDir().mkpath(path(QStringLiteral("out")));
        run();
        QStringList expectedTexts;
        // The expected list grows one prompt per chunk and ends with the one that is cancelled. If
        // none is, it runs on to the prompt for the file that does not exist.
        for (int i = 1; i <= 4; ++i) {
            const QString name = QStringLiteral("big.bin.%1").arg(i, 3, 10, QLatin1Char('0'));
            expectedTexts << prompt.arg(name);
            if (name == cancelAt)
                break;
        }
        expectedTexts << (joined ? QStringLiteral("Joining files is IsCompletedd.\rFile \"big.bin\" is rejoined "
                                                  "from 3 files in size 65 KB.")
                                 : JoinCancelled);
        QCOMPARE(dialogs().texts(), expectedTexts);
        QCOMPARE(dialogs().seen()[0].box.caption, QStringLiteral("Next File"));
        QCOMPARE(dialogs().seen()[0].box.buttons, MessageButtons::OkCancel);
        QCOMPARE(ReadFile(path(QStringLiteral("out/big.bin"))), joined ? expected : QByteArray());
    }

    void joinOfOneChunkIsAborted() {
        const QString chunks = path(QStringLiteral("chunks"));
        makeChunks(chunks, 1);
        setUpJoin(chunks + QStringLiteral("/big.bin.001"), chunks, true);
        run();
        // The question about deleting comes before the chunks are counted, so it is asked even
        // though the join is then given up.
        QCOMPARE(dialogs().texts(),
                 QStringList({QStringLiteral("Are you sure to delete splitted files after join completed?"),
                              QStringLiteral("Only found 1 chunk file. Joining process is aborted.")}));
        QCOMPARE(dialogs().seen().back().box.caption, QStringLiteral("Error"));
        // The single chunk survives, although deletion was requested and the destination is the
        // chunk's own folder.
        QCOMPARE(FileNames(chunks), QStringList{"big.bin.001"});
    }

    void analyzeSplitThenRun_data() {
        QTest::addColumn<bool>("destination");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("ran");
        QTest::newRow("Split") << true << "BtnSplit" << true;
        QTest::newRow("Close") << true << "BtnClose" << false;
        QTest::newRow("no destination") << false << "BtnSplit" << false;
    }
    void analyzeSplitThenRun() {
        QFETCH(bool, destination);
        QFETCH(QString, press);
        QFETCH(bool, ran);
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        setUpSplit(destination ? out : QString());
        QStringList shown;
        bool confirmEnabled = false;
        dialogs().setDialogHandler([&](QDialog& dialog) {
            QVERIFY(qobject_cast<SplitAnalysisDialog*>(&dialog));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Split Analyze Result"));
            shown << Label(dialog, "txtFileSize") << Label(dialog, "txtChunkSize") << Label(dialog, "txtChunkCount");
            // The state of the button is read before the press, because the dialog may be closing
            // afterwards.
            confirmEnabled = Child<QPushButton>(dialog, QStringLiteral("BtnSplit")).isEnabled();
            // In the "no destination" row this button is disabled. Qt ignores click() on a
            // disabled button, so no split starts.
            Child<QPushButton>(dialog, press).click();
        });
        button("BtnAnalyze").click();
        QCOMPARE(shown, QStringList({"98 KB", "32 KB", "4 file(s)"}));
        QCOMPARE(confirmEnabled, destination);
        QVERIFY(QFile::exists(settingsFile())); // saved before the dialog, whatever follows
        QCOMPARE(dialogs().texts(), ran ? QStringList{Completed} : QStringList());
        QCOMPARE(FileNames(out).size(), ran ? 4 : 0);
    }

    // A split of more chunks than a series holds is refused by Run, so the
    // analysis does not offer it and says why.
    void analyzeRefusesWhatRunWouldRefuse_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("offered");
        // 65,535 * 32,768 bytes fill the largest allowed series exactly. One byte more needs chunk
        // 65,536, so the two rows lie on either side of the limit.
        QTest::newRow("65,535 chunks") << qint64{65535} * 32768 << "65,535 file(s)" << true;
        QTest::newRow("65,536 chunks") << qint64{65535} * 32768 + 1 << "65,536 file(s)" << false;
    }
    void analyzeRefusesWhatRunWouldRefuse() {
        QFETCH(qint64, size);
        QFETCH(bool, offered);
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        setUpSplit(out);
        QFile huge(path(QStringLiteral("big.bin")));
        QVERIFY(huge.resize(size)); // sparse: nothing is written
        QString count;
        QString note;
        bool splitEnabled = true;
        dialogs().setDialogHandler([&](QDialog& dialog) {
            count = Label(dialog, "txtChunkCount");
            auto& refusal = Child<QLabel>(dialog, QStringLiteral("txtRefusal"));
            // isVisibleTo asks whether the label would show with its dialog, so the answer does
            // not depend on the dialog being on the screen. A hidden note counts as empty.
            note = refusal.isVisibleTo(&dialog) ? refusal.text() : QString();
            splitEnabled = Child<QPushButton>(dialog, QStringLiteral("BtnSplit")).isEnabled();
        });
        button("BtnAnalyze").click();
        QTEST(count, "count");
        QCOMPARE(splitEnabled, offered);
        QCOMPARE(note, offered ? QString()
                               : QStringLiteral("65,536 files are more than the 65,535 a series can hold. "
                                                "Choose a larger chunk size."));
        // The permitted size ends here. A real run would write 65,535 files of 32 KB, about 2 GB.
        if (offered)
            return;
        // Run gets the same file and size, to show that it refuses what the analysis did not
        // offer, and that it does so before writing a chunk.
        run();
        QCOMPARE(dialogs().seen().back().box.caption, QStringLiteral("Error"));
        QVERIFY(dialogs().texts().back().contains(QStringLiteral("65,536 files, more than the 65,535")));
        QCOMPARE(FileNames(out), QStringList());
    }

    void analyzeSplitOfAMissingFile() {
        setUpSplit(path(QStringLiteral("out")));
        // The source is replaced after the tab was filled with the existing file. Analyze reports
        // that it cannot open the file and does not show its dialog.
        edit("edFileToSplit").setText(path(QStringLiteral("missing.bin")));
        bool dialogShown = false;
        dialogs().setDialogHandler([&](QDialog&) { dialogShown = true; });
        button("BtnAnalyze").click();
        QVERIFY(!dialogShown);
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("Unable to open \"%1\".").arg(path("missing.bin"))});
        QCOMPARE(dialogs().seen()[0].box.caption, QStringLiteral("Error"));
    }

    void analyzeJoinThenRun_data() {
        QTest::addColumn<bool>("destination");
        QTest::addColumn<bool>("ran");
        QTest::newRow("Join") << true << true;
        QTest::newRow("no destination") << false << false;
    }
    void analyzeJoinThenRun() {
        QFETCH(bool, destination);
        QFETCH(bool, ran);
        const QString chunks = path(QStringLiteral("chunks"));
        makeChunks(chunks);
        // Chunk 3 becomes chunk 4. With the copy made further down, the folder holds 1, 2, 4 and
        // 5, and number 3 is missing.
        QFile::rename(chunks + QStringLiteral("/big.bin.003"), chunks + QStringLiteral("/big.bin.004")); // a gap
        // The edit names the fifth chunk, not the first. The count of 2 expected below shows that
        // the analysis still begins at chunk 1.
        setUpJoin(chunks + QStringLiteral("/big.bin.005"), destination ? chunks : QString());
        QStringList shown;
        dialogs().setDialogHandler([&](QDialog& dialog) {
            QVERIFY(qobject_cast<JoinAnalysisDialog*>(&dialog));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Join Analyze Result"));
            shown << Label(dialog, "txtChunkCount") << Label(dialog, "txtFileSize");
            auto& join = Child<QPushButton>(dialog, QStringLiteral("BtnJoin"));
            QCOMPARE(join.isEnabled(), destination);
            // Without a destination the button is disabled and the click does nothing, which is
            // why that row expects no boxes at all.
            join.click();
        });
        QFile::copy(chunks + QStringLiteral("/big.bin.001"), chunks + QStringLiteral("/big.bin.005"));
        button("BtnAnalyze").click();
        // The dialog counts the chunks before the gap; its Join button meets
        // the refusal of a series that goes on after a missing chunk.
        QCOMPARE(shown, QStringList({"2 files", "64 KB"}));
        const QStringList texts = dialogs().texts();
        if (ran) {
            QCOMPARE(texts.size(), 1);
            QVERIFY2(
                texts.front().startsWith(QStringLiteral("Chunk file ")) &&
                    texts.front().contains(QStringLiteral("big.bin.003\" is missing, but the series goes on with ")),
                qPrintable(texts.front()));
        } else {
            QCOMPARE(texts, QStringList());
        }
        // The destination is the chunk folder itself, so a partly joined file would turn up here.
        QVERIFY(!QFile::exists(chunks + QStringLiteral("/big.bin")));
    }

    // An engine error reaches the error display only after the progress
    // window is gone and the main window is enabled again.
    void engineErrorIsShownAfterCleanUp_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("split") << 0;
        QTest::newRow("join") << 1;
    }
    void engineErrorIsShownAfterCleanUp() {
        QFETCH(int, tab);
        WriteFile(path(QStringLiteral("file.txt")), "x");
        // A plain file stands where a folder would have to be, so the path cannot be created. The
        // user's Yes lets the command go on, and the failure comes afterwards.
        const QString blocked = path(QStringLiteral("file.txt/sub"));
        dialogs().setRules({{QStringLiteral("Folder"), MessageAnswer::Yes}});
        if (tab == 0) {
            setUpSplit(blocked);
        } else {
            makeChunks(path(QStringLiteral("chunks")));
            setUpJoin(path(QStringLiteral("chunks/big.bin.001")), blocked);
        }
        run();
        // The first box is the question about the folder, the second the error. The checks below
        // look at the windows as they were when the error appeared.
        QCOMPARE(dialogs().seen().size(), std::size_t{2});
        const BoxSeen& error = dialogs().seen()[1];
        QCOMPARE(error.box.caption, QStringLiteral("Error"));
        QCOMPARE(error.box.icon, MessageIcon::Error);
        QVERIFY(!error.box.text.isEmpty());
        QVERIFY(!error.progressExists);
        QVERIFY(error.mainEnabled);
    }

    void unwritableSettingsStopTheCommand_data() {
        QTest::addColumn<bool>("analyze");
        QTest::newRow("Run") << false;
        QTest::newRow("Analyze") << true;
    }
    void unwritableSettingsStopTheCommand() {
        QFETCH(bool, analyze);
        WriteFile(path(QStringLiteral("file.txt")), "x");
        window_.reset();
        // The window is built again with a settings path that runs through a plain file, so saving
        // must fail. The old window is released first, so that two main windows are not open
        // together.
        window_ = ShowMainWindow(path(QStringLiteral("file.txt/TolvarApps.ini")), dialogs());
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        bool dialogShown = false;
        dialogs().setDialogHandler([&](QDialog&) { dialogShown = true; });
        setUpSplit(out);
        button(analyze ? "BtnAnalyze" : "BtnRun").click();
        // The failed save is the one message shown. The command ends there, with no analysis
        // dialog and no chunks, although the source and the destination are both usable.
        QCOMPARE(
            dialogs().texts(),
            QStringList{QStringLiteral("Unable to write to %1").arg(path(QStringLiteral("file.txt/TolvarApps.ini")))});
        QVERIFY(!dialogShown);
        QCOMPARE(FileNames(out), QStringList());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it.
QTEST_MAIN(RunCommandsTest)
#include "tst_RunCommands.moc"
