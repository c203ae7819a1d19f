// The progress window: its life from ShowProgress to CloseProgress, every
// way of asking it to close, and the bar and status line the engines drive.
#include "Error.h"
#include "GuiTestSupport.h"
#include "LocaleText.h"
#include "ProgressRange.h"
#include "TFormProgress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

// Drives the progress window through the global FormProgress pointer and the global Cancelled
// flag, which ShowProgress, CloseProgress and the window itself share with the tests. Each test
// opens the window with ShowProgress, acts on it as a user or an engine would, then reads its
// widgets and the flag. Boxes are answered by a BoxAnswers object, which has to exist before the
// action that raises a box. A function ending in _data supplies the rows for the test of the same
// name. Because the state is global, ResetSeams runs before and after every row.
class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationLook(); }
    void init() { ResetSeams(); }
    void cleanup() { ResetSeams(); }

    void showAndCloseKeepOneWindow() {
        QVERIFY(!FormProgress);
        ShowProgress();
        TFormProgress* window = FormProgress;
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(window->txtProgress->text(), QStringLiteral("Initializing..."));
        QCOMPARE(window->ProgressBar1->maximum(), 100);
        QCOMPARE(window->ProgressBar1->value(), 0);
        QVERIFY(!Cancelled);
        QVERIFY(!window->FFinished);

        // The flag is set by hand and the window hidden, so the second ShowProgress meets both a
        // hidden window and a flag that a reset would visibly change.
        Cancelled = true;
        window->hide();
        ShowProgress(); // shows the same window again and keeps the flag
        QCOMPARE(FormProgress, window);
        QVERIFY(window->isVisible());
        QVERIFY(Cancelled);

        // Cancelled is still true here, so the last check of this test passes only if closing or
        // reopening clears it.
        CloseProgress();
        QVERIFY(!FormProgress);
        CloseProgress(); // nothing left to close
        ShowProgress();  // a new window starts uncancelled
        QVERIFY(!Cancelled);
    }

    void windowLooksAsDesigned() {
        ShowProgress();
        TFormProgress& window = *FormProgress;
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.CancelBtn->isDefault());
        QCOMPARE(window.CancelBtn->text(), QStringLiteral("Cancel"));
        QList<QWidget*> chain;
        // The focus chain is a ring, so the walk ends when it is back at the window. Other widgets
        // are skipped, which leaves just the relative order of the button and the bar to compare.
        for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if (w == window.CancelBtn || w == window.ProgressBar1)
                chain << w;
        QCOMPARE(chain, (QList<QWidget*>{window.CancelBtn, window.ProgressBar1}));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.parentWidget() == nullptr);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // The Manhattan length adds the horizontal and vertical offsets, so a centre that is one
        // pixel off in both directions gives 2 and still passes. That leaves room for integer
        // halving of odd sizes.
        QVERIFY((window.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
        QVERIFY(window.txtProgress->geometry().right() < window.CancelBtn->geometry().left());
        QVERIFY(window.CancelBtn->width() >= window.CancelBtn->fontMetrics().horizontalAdvance("Cancel") + 4);
    }

    void everyCloseRequestAsks_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        for (const char* way : {"Cancel", "Escape", "Enter", "close box"}) {
            QTest::addRow("%s, Yes", way) << way << int(MessageAnswer::Yes) << false << true << true;
            QTest::addRow("%s, No", way) << way << int(MessageAnswer::No) << false << true << false;
        }
        // The prepared answer is No, which would keep the window open if the question were asked.
        // That the window closes all the same shows that a finished run skips the question.
        QTest::newRow("finished") << "close box" << int(MessageAnswer::No) << true << false << true;
    }
    void everyCloseRequestAsks() {
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(bool, finished);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        BoxAnswers boxes(nullptr, {{QStringLiteral("Cancel process?"), MessageAnswer(answer)}});
        ShowProgress();
        TFormProgress* window = FormProgress;
        window->FFinished = finished;
        // The keys are sent to the window and not to the button, so Escape and Enter test how the
        // window itself turns them into a close request.
        if (way == QLatin1String("Cancel"))
            window->CancelBtn->click();
        else if (way == QLatin1String("Escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else if (way == QLatin1String("Enter"))
            QTest::keyClick(window, Qt::Key_Return);
        else
            window->close();
        // The whole list is compared, so a question asked twice fails just as one that was not
        // asked.
        QCOMPARE(boxes.texts(), asked ? QStringList{QStringLiteral("Cancel process?")} : QStringList());
        if (asked) {
            const MessageRecord& box = boxes.seen()[0].box;
            QCOMPARE(box.caption, QStringLiteral("Confirm"));
            QCOMPARE(box.icon, MessageIcon::Question);
            QCOMPARE(box.buttons, MessageButtons::YesNo);
            QCOMPARE(box.defaultAnswer, MessageAnswer::No);
        }
        QCOMPARE(FormProgress, window); // hidden, never destroyed by a close
        QCOMPARE(window->isVisible(), !closed);
        // Yes on a running job hides the window and sets the flag. No does neither, and closing a
        // finished window hides it without marking the run as cancelled.
        QCOMPARE(Cancelled, closed && !finished);
    }

    void barKeepsItsRange_data() {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("readBack");
        QTest::addColumn<int>("barPercent");
        QTest::newRow("inside") << qint64(4096) << qint64(2048) << qint64(2048) << 50;
        QTest::newRow("past the end") << qint64(4096) << qint64(6144) << qint64(4096) << 100;
        QTest::newRow("negative") << qint64(4096) << qint64(-5) << qint64(0) << 0;
        QTest::newRow("zero maximum") << qint64(0) << qint64(1024) << qint64(0) << 0;
        // 3 << 30 is 3,221,225,472, more than a 32-bit int holds. These two rows fail if a byte
        // count is narrowed to the bar's int range before it is scaled.
        QTest::newRow("3 GiB, full") << (qint64(3) << 30) << (qint64(4) << 30) << (qint64(3) << 30) << 100;
        QTest::newRow("3 GiB, half") << (qint64(3) << 30) << (qint64(3) << 29) << (qint64(3) << 29) << 50;
    }
    void barKeepsItsRange() {
        QFETCH(qint64, maximum);
        QFETCH(qint64, position);
        QFETCH(qint64, readBack);
        QFETCH(int, barPercent);
        ShowProgress();
        TFormProgress& window = *FormProgress;
        ProgressRange range; // the engine keeps the bar's rules
        // The maximum goes in before the position, so that the position is held to this row's
        // limit: with 4096 set, 6144 reads back as 4096 and -5 as 0.
        range.setMaximum(maximum);
        range.setPosition(position);
        QCOMPARE(qint64(range.position()), readBack);
        // Position and maximum are passed twice with equal values, so the expected percentage is
        // the same whichever pair the bar draws.
        window.setProgress({range.position(), range.maximum(), range.position(), range.maximum(), 1});
        window.refresh();
        const QProgressBar& bar = *window.ProgressBar1;
        QVERIFY(bar.maximum() > bar.minimum()); // never the "busy" look
        // Comparing percentages leaves the bar free to use its own scale, since its int value
        // could not hold the 3 GiB positions.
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
        // The separator is set before the window is created, because the window is then expected
        // to hold it.
        SetUserThousandsSeparator(ToCore(separator));
        ShowProgress();
        TFormProgress& window = *FormProgress;
        QCOMPARE(window.thousandsSeparator(), ToCore(separator));
        int hookCalls = 0;
        TFormProgress::setEventsHook([&](TFormProgress&) { ++hookCalls; });
        // 1413 * 1024 is 1,446,912 bytes, and 40% of that is 578,764.8, so 578,765 lies just above
        // 40 and has to be shown as a plain 40%.
        window.setStatus({Status::Kind::JoiningFileBlock, "", 2, 578765, 1413 * 1024}); // 40.00003%
        window.processEvents(); // the first call of a run always draws
        QTEST(window.txtProgress->text(), "shown");
        window.setStatus(Status::plain("Creating batch file..."));
        window.repaintStatus();
        QCOMPARE(window.txtProgress->text(), QStringLiteral("Creating batch file..."));
        // The count stays at the one processEvents call above: repaintStatus put the new text in
        // the label without running the hook.
        QCOMPARE(hookCalls, 1);
    }

    void engineMessagesGoThroughTheBoxes() {
        // The rule matches on part of the text and covers the first message only. The second one
        // finds no rule and comes back as Ok.
        BoxAnswers boxes(nullptr, {{QStringLiteral("Insert"), MessageAnswer::Cancel}});
        ShowProgress();
        TFormProgress& window = *FormProgress;
        QCOMPARE(window.showMessage("Insert disk #1 to floppy drive then press OK.", "Information",
                                    MessageIcon::Information, MessageButtons::OkCancel),
                 MessageAnswer::Cancel);
        QCOMPARE(window.showMessage("Done.\rTwo lines.", "Information", MessageIcon::Information, MessageButtons::Ok),
                 MessageAnswer::Ok);
        QCOMPARE(boxes.seen()[1].box.text, QStringLiteral("Done.\rTwo lines."));
        QCOMPARE(WithLineBreaks(boxes.seen()[1].box.text), QStringLiteral("Done.\nTwo lines."));
        // The Cancel answer above went back to the caller alone. The window reports a cancel
        // request once the global flag is set, as the next lines show.
        QVERIFY(!window.cancelRequested());
        Cancelled = true;
        QVERIFY(window.cancelRequested());
    }
};

QTEST_MAIN(ProgressTest)
#include "tst_Progress.moc"
