// The progress dialog: its life in a run's frame, every way of asking it to
// close, and the bar and status line the engines drive.
#include "ApplicationLook.h"
#include "GuiTestSupport.h"
#include "LocaleText.h"
#include "ProgressDialog.h"
#include "RecordingDialogs.h"
#include "RunFrame.h"
#include "ScreenDialogs.h"
#include "rules/ProgressRange.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

// Checks the progress dialog both as a RunFrame creates, shows and destroys it and as a window of
// its own. The three small functions here reach its label, bar and button by object name, so the
// tests depend on those names and not on private members. Most tests get their dialog from
// progress(), which builds the frame on first use, then act on it and read the widgets.
// RecordingDialogs stands in for the screen: it answers boxes by the rules set beforehand and
// keeps what it was shown. Rules therefore have to be set before the action that asks.
QLabel& StatusLine(const ProgressDialog& progress) {
    return Child<QLabel>(progress, QStringLiteral("txtProgress"));
}

QProgressBar& Bar(const ProgressDialog& progress) {
    return Child<QProgressBar>(progress, QStringLiteral("ProgressBar1"));
}

QPushButton& CancelButton(const ProgressDialog& progress) {
    return Child<QPushButton>(progress, QStringLiteral("CancelBtn"));
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as around each plain test, so every
// row starts with an empty recorder, an enabled main window and no frame.
class ProgressDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingDialogs> dialogs_;
    std::unique_ptr<QWidget> mainWindow_;
    // The frame is built from references to the two objects above. Being declared last, it is also
    // destroyed first if the members go down without cleanup.
    std::unique_ptr<RunFrame> frame_;

    // The dialog of a run in the frame, as the Run command shows it.
    ProgressDialog& progress() {
        // Repeated calls within a test return the dialog of the same frame. A test that builds its
        // own RunFrame does not call this, so two frames are not alive at once.
        if (!frame_)
            frame_ = std::make_unique<RunFrame>(*mainWindow_, *dialogs_, ",", QStringLiteral("Dialog"));
        return frame_->progress();
    }

private slots:
    void initTestCase() { UseApplicationLook(); }
    void init() {
        dialogs_ = std::make_unique<RecordingDialogs>();
        mainWindow_ = std::make_unique<QWidget>();
    }
    void cleanup() {
        // The frame goes first because it refers to the main window and the recorder.
        frame_.reset();
        mainWindow_.reset();
        dialogs_.reset();
    }

    void frameKeepsOneDialogForItsRun() {
        QVERIFY(!FindWindow<ProgressDialog>());
        // A QPointer turns null when its object is destroyed, so the check after the block can ask
        // whether the dialog is gone without touching freed memory.
        QPointer<ProgressDialog> first;
        {
            // The block is the life of one run: the constructor shows the dialog and disables the
            // main window, and leaving the block undoes both.
            RunFrame frame(*mainWindow_, *dialogs_, ",", QStringLiteral("Splitting \"big.bin\""));
            first = &frame.progress();
            QCOMPARE(FindWindow<ProgressDialog>(), first.data());
            QVERIFY(first->isVisible());
            QVERIFY(!mainWindow_->isEnabled());
            QCOMPARE(first->windowTitle(), QStringLiteral("Splitting \"big.bin\""));
            QCOMPARE(StatusLine(*first).text(), QStringLiteral("Initializing..."));
            QCOMPARE(Bar(*first).maximum(), 100);
            QCOMPARE(Bar(*first).value(), 0);
            QVERIFY(!first->cancelRequested());

            // The Yes rule is set just before close(), which raises the question and has its
            // answer by the time it returns.
            dialogs_->setRules({{QStringLiteral("Cancel process?"), MessageAnswer::Yes}});
            first->close();   // hidden, and the run is asked to stop
            first->present(); // shows the same dialog again and keeps the request
            QVERIFY(first->isVisible());
            QVERIFY(first->cancelRequested());
        }
        QVERIFY(!first); // the run's end destroys its dialog
        QVERIFY(mainWindow_->isEnabled());
        QVERIFY(!FindWindow<ProgressDialog>());
        RunFrame next(*mainWindow_, *dialogs_, ",", QStringLiteral("Joining"));
        QVERIFY(!next.progress().cancelRequested());       // a new run starts uncancelled
        QCOMPARE(dialogs_->seen().size(), std::size_t{1}); // ending the first run asked nothing more
    }

    void windowLooksAsDesigned() {
        ProgressDialog& window = progress();
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(CancelButton(window).isDefault());
        QCOMPARE(CancelButton(window).text(), QStringLiteral("Cancel"));
        QList<QWidget*> chain;
        // Starting from the window, the ring of focus widgets is followed until it comes round
        // again. Keeping just these two widgets makes the comparison independent of the others in
        // the dialog.
        for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if (w == &CancelButton(window) || w == &Bar(window))
                chain << w;
        QCOMPARE(chain, (QList<QWidget*>{&CancelButton(window), &Bar(window)}));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.parentWidget() == nullptr);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((window.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
        QVERIFY(StatusLine(window).geometry().right() < CancelButton(window).geometry().left());
        // The caption's width comes from the button's own font, so the check holds for whatever
        // font the application look sets. The 4 extra pixels keep the text off the edges.
        QVERIFY(CancelButton(window).width() >= CancelButton(window).fontMetrics().horizontalAdvance("Cancel") + 4);
    }

    void everyCloseRequestAsks_data() {
        QTest::addColumn<CloseWay>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        // Each way is paired with a printable name for the row, which gives titles such as
        // "Escape, No". Four ways with two answers, and the finished row below, make nine rows.
        const std::pair<const char*, CloseWay> ways[] = {{"Cancel", CloseWay::CancelButton},
                                                         {"Escape", CloseWay::Escape},
                                                         {"Enter", CloseWay::Enter},
                                                         {"close box", CloseWay::CloseBox}};
        for (const auto& [name, way] : ways) {
            QTest::addRow("%s, Yes", name) << way << int(MessageAnswer::Yes) << false << true << true;
            QTest::addRow("%s, No", name) << way << int(MessageAnswer::No) << false << true << false;
        }
        // With No as the prepared answer, a question would leave the dialog open. The expected
        // close therefore proves that none was asked.
        QTest::newRow("finished") << CloseWay::CloseBox << int(MessageAnswer::No) << true << false << true;
    }
    void everyCloseRequestAsks() {
        QFETCH(CloseWay, way);
        QFETCH(int, answer);
        QFETCH(bool, finished);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        dialogs_->setRules({{QStringLiteral("Cancel process?"), MessageAnswer(answer)}});
        QPointer<ProgressDialog> window = &progress();
        // The run has to be marked finished before the close request, since that state decides
        // whether the question appears.
        if (finished)
            window->markFinished();
        RequestClose(*window, way);
        QCOMPARE(dialogs_->texts(), asked ? QStringList{QStringLiteral("Cancel process?")} : QStringList());
        if (asked) {
            const MessageRequest& box = dialogs_->seen()[0].box;
            QCOMPARE(box.caption, QStringLiteral("Confirm"));
            QCOMPARE(box.icon, MessageIcon::Question);
            QCOMPARE(box.buttons, MessageButtons::YesNo);
            QCOMPARE(box.defaultAnswer, MessageAnswer::No);
        }
        QVERIFY(window); // hidden, never destroyed by a close
        QCOMPARE(window->isVisible(), !closed);
        // A request to stop needs a close during a running job: the Yes rows give true, the No
        // rows false, and the finished row false although the dialog is hidden.
        QCOMPARE(window->cancelRequested(), closed && !finished);
    }

    void barKeepsItsRange_data() {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("readBack");
        QTest::addColumn<int>("barPercent");
        QTest::newRow("inside") << qint64(4096) << qint64(2048) << qint64(2048) << 50;
        QTest::newRow("past the end") << qint64(4096) << qint64(6144) << qint64(4096) << 100;
        QTest::newRow("negative") << qint64(4096) << qint64(-5) << qint64(0) << 0;
        // A maximum of zero holds any position at 0. The test also requires a bar with a real
        // range here, because a QProgressBar whose minimum and maximum are both 0 shows the busy
        // look.
        QTest::newRow("zero maximum") << qint64(0) << qint64(1024) << qint64(0) << 0;
        QTest::newRow("3 GiB, full") << (qint64(3) << 30) << (qint64(4) << 30) << (qint64(3) << 30) << 100;
        QTest::newRow("3 GiB, half") << (qint64(3) << 30) << (qint64(3) << 29) << (qint64(3) << 29) << 50;
    }
    void barKeepsItsRange() {
        QFETCH(qint64, maximum);
        QFETCH(qint64, position);
        QFETCH(qint64, readBack);
        QFETCH(int, barPercent);
        ProgressDialog& window = progress();
        ProgressRange range; // the engine keeps the bar's rules
        range.setMaximum(maximum);
        range.setPosition(position);
        QCOMPARE(qint64(range.position()), readBack);
        // The range's checked values are sent, not the raw ones of the row, and each goes in
        // twice. For "past the end" the dialog gets 4096 of 4096.
        window.setProgress({range.position(), range.maximum(), range.position(), range.maximum(), 1});
        window.refresh();
        const QProgressBar& bar = Bar(window);
        QVERIFY(bar.maximum() > bar.minimum()); // never the "busy" look
        // The bar's own scale is left open. For "3 GiB, half" 1,610,612,736 of 3,221,225,472 bytes
        // has to come out as 50 percent, although the total does not fit the bar's int.
        QCOMPARE(qRound(100.0 * bar.value() / bar.maximum()), barPercent);
    }

    // The status is kept as numbers and written out with the user's
    // separator when the window draws it.
    void statusIsShownWhenDrawn_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << ","
                               << "Joining file #2 (40% of 1,413 KB)...";
        QTest::newRow("dot") << "."
                             << "Joining file #2 (40% of 1.413 KB)...";
    }
    void statusIsShownWhenDrawn() {
        QFETCH(QString, separator);
        // This dialog is made without a frame, because progress() fixes the separator to a comma
        // and each row needs its own.
        ProgressDialog window(*dialogs_, ToCore(separator));
        window.present();
        QCOMPARE(window.thousandsSeparator(), ToCore(separator));
        int pumps = 0;
        connect(&window, &ProgressDialog::aboutToProcessEvents, this, [&pumps] { ++pumps; });
        // The share is a little over 40 percent (578,765 of 1,446,912 bytes), so the line must
        // round it to a whole 40. The total of 1413 KB is large enough to need the separator.
        window.setStatus({Status::Kind::JoiningFileBlock, "", 2, 578765, 1413 * 1024}); // 40.00003%
        window.processEvents(); // the first call of a run always draws
        QTEST(StatusLine(window).text(), "shown");
        window.setStatus(Status::plain("Creating batch file..."));
        window.repaintStatus();
        QCOMPARE(StatusLine(window).text(), QStringLiteral("Creating batch file..."));
        // Just the explicit processEvents call pumped events. The second status reached the label
        // through repaintStatus alone.
        QCOMPARE(pumps, 1);
    }

    void engineMessagesGoThroughTheDialogs() {
        // Only texts that match "Insert" are answered with Cancel. The "Done." message has no rule
        // and gets Ok.
        dialogs_->setRules({{QStringLiteral("Insert"), MessageAnswer::Cancel}});
        ProgressDialog& window = progress();
        QCOMPARE(window.showMessage("Insert disk #1 to floppy drive then press OK.", "Information",
                                    MessageIcon::Information, MessageButtons::OkCancel),
                 MessageAnswer::Cancel);
        QCOMPARE(window.showMessage("Done.\rTwo lines.", "Information", MessageIcon::Information, MessageButtons::Ok),
                 MessageAnswer::Ok);
        // The recorder keeps the carriage return as the caller wrote it, and WithLineBreaks turns
        // it into a line feed in a separate step.
        QCOMPARE(dialogs_->seen()[1].box.text, QStringLiteral("Done.\rTwo lines."));
        QCOMPARE(WithLineBreaks(dialogs_->seen()[1].box.text), QStringLiteral("Done.\nTwo lines."));
        QVERIFY(!window.cancelRequested()); // a message never cancels the run
    }
};

QTEST_MAIN(ProgressDialogTest)
#include "tst_ProgressDialog.moc"
