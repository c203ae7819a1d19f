// Signals from outside: those that ask the program to end close the window
// as Exit does, after cancelling a run in progress as Cancel does; a closed
// pipe and the file size limit fail a write instead of ending the program.
#include "ApplicationLook.h"
#include "GuiTestSupport.h"
#include "LocaleText.h"
#include "MainWindow.h"
#include "ProgressDialog.h"
#include "ProgressHook.h"
#include "RecordingDialogs.h"
#include "TerminationSignals.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

constexpr qint64 SourceSize = 100000;

// The file size limit of this process, put back when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

} // namespace

class SignalsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingDialogs> dialogs_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<TerminationSignals> signals_;

    MainWindow& window() { return *window_; }
    QLineEdit& edit(const char* name) { return Edit(window(), name); }
    QAbstractButton& button(const char* name) { return Button(window(), name); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString settingsFile() const { return path(QStringLiteral("TolvarApps.ini")); }
    std::string stored(const char* key) const {
        return ReadSettingsFile(ToCore(settingsFile())).readString("Tolvar Split Last", key, "");
    }

    void setUpSplit(const QString& dest, int kb = 32) {
        FillSplitTab(window(), path(QStringLiteral("big.bin")), dest, kb);
    }
    // Chunks of 32 KB, 32 KB and the rest of the source.
    void setUpJoin(const QString& chunks, const QString& dest) {
        const QByteArray source = ReadFile(path(QStringLiteral("big.bin")));
        QDir().mkpath(chunks);
        for (int i = 0; i < 3; ++i)
            WriteFile(QStringLiteral("%1/big.bin.00%2").arg(chunks).arg(i + 1), source.mid(i * 32768, 32768));
        FillJoinTab(window(), chunks + QStringLiteral("/big.bin.001"), dest, true);
    }

private slots:
    void initTestCase() { UseApplicationLook(); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        WriteFile(path(QStringLiteral("big.bin")), Pattern(SourceSize));
        dialogs_ = std::make_unique<RecordingDialogs>();
        window_ = ShowMainWindow(settingsFile(), *dialogs_);
        signals_ = std::make_unique<TerminationSignals>();
        connect(signals_.get(), &TerminationSignals::received, window_.get(), &MainWindow::endSession);
    }
    void cleanup() {
        signals_.reset();
        window_.reset();
        dialogs_.reset();
        dir_.reset();
    }

    void signalEndsTheWindowCleanly_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("tab"); // the run in progress: -1 none, 0 split, 1 join
        const std::pair<const char*, int> ending[] = {
            {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}};
        for (const auto& [name, number] : ending) {
            QTest::addRow("%s, idle", name) << number << -1;
            QTest::addRow("%s, split", name) << number << 0;
            QTest::addRow("%s, join", name) << number << 1;
        }
    }
    void signalEndsTheWindowCleanly() {
        QFETCH(int, signal);
        QFETCH(int, tab);
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        if (tab < 0) {
            edit("edFileToJoin").setText(QStringLiteral("x.001"));
            std::raise(signal);
            QTRY_VERIFY(!window().isVisible());
            QVERIFY(dialogs_->seen().empty());
            QCOMPARE(stored("FileToJoin"), std::string("x.001"));
            return;
        }
        const QString chunks = path(QStringLiteral("chunks"));
        if (tab == 0) {
            setUpSplit(out);
        } else {
            setUpJoin(chunks, out);
            WriteFile(out + QStringLiteral("/big.bin"), "older");
        }
        int blocks = 0;
        ProgressHook hook([&](ProgressDialog&) {
            if (++blocks == 20) {
                std::raise(signal);
                QCoreApplication::processEvents(); // as the run's next look at its input does
            }
        });
        button("BtnRun").click();
        QVERIFY(blocks >= 20 && blocks <= 21); // stopped at the block after the signal
        QVERIFY(!window().isVisible());
        // No "Cancel process?", no outcome: only the question asked before the join.
        QCOMPARE(dialogs_->texts(),
                 tab == 0 ? QStringList()
                          : QStringList{QStringLiteral("Are you sure to delete splitted files after join completed?")});
        if (tab == 0) {
            QCOMPARE(FileNames(out), QStringList());
            QCOMPARE(stored("DestFolderSplit"), ToCore(out));
        } else {
            QCOMPARE(FileNames(out), QStringList{"big.bin"});
            QCOMPARE(ReadFile(out + QStringLiteral("/big.bin")), QByteArray("older"));
            QCOMPARE(FileNames(chunks).size(), 3);
            QCOMPARE(stored("DestFolderJoin"), ToCore(out));
        }
    }

    // The file size limit makes the write fail, with the clean-up of a full
    // disk, and the window goes on.
    void fileSizeLimitFailsTheWrite() {
        const QString out = path(QStringLiteral("out"));
        QDir().mkpath(out);
        setUpSplit(out, 64);
        window().saveSettings(); // before the limit
        {
            const FileSizeLimit limit(40000);
            std::raise(SIGXFSZ);
            std::raise(SIGPIPE);
            button("BtnRun").click();
        }
        QCOMPARE(dialogs_->seen().size(), std::size_t{1});
        const BoxSeen& error = dialogs_->seen()[0];
        QCOMPARE(error.box.caption, QStringLiteral("Error"));
        QVERIFY(!error.box.text.isEmpty());
        QVERIFY(!error.progressExists);
        QCOMPARE(FileNames(out), QStringList());
        QVERIFY(window().isVisible());
    }
};

QTEST_MAIN(SignalsTest)
#include "tst_Signals.moc"
