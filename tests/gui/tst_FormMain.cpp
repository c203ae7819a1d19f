// The main window as the user meets it: its controls, layout, enabling,
// chunk sizes, browse buttons, drops, About, snapping and icons.
#include "AppInfo.h"
#include "FileDialogs.h"
#include "FileIO.h"
#include "GuiTestSupport.h"
#include "LocaleText.h"
#include "ScreenSnap.h"
#include "TDlgJoinAnalyze.h"
#include "TDlgSplitAnalyze.h"
#include "TSelectDirDlg.h"
#include "TUpDown.h"
#include "TabIcons.h"
#include "TolvarApps.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

// A group box keeps its caption in title, while labels and buttons have a text property. A widget
// with neither gives an empty string.
QString Caption(QWidget* widget) {
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return widget->property("text").toString();
}

// Drops the mnemonic markers, which take no room on screen: "A&nalyze" becomes "Analyze". The
// parameter is a copy, so the caller's text stays as it is.
QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Drags a file from a file manager onto the window and lets go.
void DropFile(QWidget* window, const QString& path) {
    // The events hold only a pointer to this object. It can live on the stack because sendEvent
    // delivers each event before it returns.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A drop reaches a window only after it has accepted the drag, so this comes first. A failing
    // QVERIFY leaves just this helper: the calling test is marked as failed but runs on.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

} // namespace

// Works the main window through its own controls and actions and checks what they show. Each test,
// and each row of a data table, starts with a new window and no settings file, so no test depends
// on the order of the others. Message boxes are answered and recorded by BoxAnswers and file
// choosers by FileDialogs; both have to be prepared before the click that opens a dialog, since
// the click returns only after its handler has run.
class FormMainTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<TFormMain> form_;

    TFormMain& form() { return *form_; }
    // Tests that look at the keyboard focus call this first: QApplication::focusWidget reports a
    // widget only when one of the application's windows is active.
    void activate() {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

private slots:
    void initTestCase() { UseApplicationLook(); }
    void init() {
        // The order matters: the seams are reset and the old settings file is removed before the
        // window is made, so that it finds nothing an earlier test left behind.
        ResetSeams();
        QFile::remove(dir_.filePath(QStringLiteral("TolvarApps.ini")));
        form_ = ShowMainWindow(dir_);
    }
    void cleanup() {
        // The window goes first, so that it is destroyed while the seams are still as the test set
        // them.
        form_.reset();
        ResetSeams();
    }

    void windowIsTheFixedSizeToolWindow() {
        QCOMPARE(form().windowTitle(), QStringLiteral("Tolvar Split 1.4"));
        // The constant and the window title are each compared with the literal, so a change to
        // either one shows.
        QCOMPARE(AppTitle, std::string("Tolvar Split 1.4"));
        // Equal minimum and maximum sizes fix the window's size, which is also why it must not
        // offer a maximize button.
        QCOMPARE(form().minimumSize(), form().maximumSize());
        QVERIFY(!(form().windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form().windowFlags() & Qt::WindowMinimizeButtonHint);
        // The tab numbers count beyond this test: others choose Split as 0 and Join as 1, and some
        // rely on Split being active at the start.
        QCOMPARE(form().PageControl1->currentIndex(), 0);
        QCOMPARE(form().PageControl1->tabText(0), QStringLiteral("Split"));
        QCOMPARE(form().PageControl1->tabText(1), QStringLiteral("Join"));
        QVERIFY(!form().PageControl1->tabIcon(0).isNull());
        QVERIFY(!form().PageControl1->tabIcon(1).isNull());
    }

    void controlsCarryNameAndCaption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The left column holds object names, by which other tests and helpers find the controls,
        // so renaming one affects more than this table. In the captions, & marks the mnemonic
        // letter. The spaces around "Chunk Size" belong to the expected text.
        const char* rows[][2] = {
            {"BtnAnalyze", "A&nalyze"},
            {"BtnRun", "&Run"},
            {"BtnAbout", "&About"},
            {"BtnExit", "E&xit"},
            {"Label1", "&File to split:"},
            {"BtnFileToSplit", "..."},
            {"Label2", "Destination &directory for splitted files:"},
            {"BtnDestFolderSplit", "..."},
            {"gbChunkSize", " Chunk Size "},
            {"cb1440", "1.&44 MB (3.5\" FD-HD)"},
            {"cb720", "&720 KB (3.5\" FD-DD)"},
            {"cb1200", "1.&2 MB (5\u00bc\" FD-HD)"},
            {"cb360", "&360 KB (5\u00bc\" FD-DD)"},
            {"cbCustom", "C&ustom:"},
            {"Label3", "KB"},
            {"cbCreateBatch", "Create &batch file for joining from command prompt"},
            {"cbPaddedZero", "Use padded &zero in file extension (ex: bigfile.zip.001)"},
            {"Label4", "&1st file to join:"},
            {"BtnFileToJoin", "..."},
            {"Label5", "Destination &directory for joined file:"},
            {"BtnDestFolderJoin", "..."},
            {"cbDelete", "D&elete splitted files after joined"},
        };
        // Captions are read as UTF-8 because two of them contain the one-quarter sign, which takes
        // more than one byte; the names are plain ASCII.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
    }
    void controlsCarryNameAndCaption() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto* widget = form().findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(Caption(widget), caption);
    }

    // A label passes its mnemonic on to its buddy: Alt+F for "&File to split:" puts the focus into
    // edFileToSplit. Without the buddy, the underlined letter would lead nowhere.
    void labelsLeadToTheirEdits() {
        QCOMPARE(form().Label1->buddy(), form().edFileToSplit);
        QCOMPARE(form().Label2->buddy(), form().edDestFolderSplit);
        QCOMPARE(form().Label4->buddy(), form().edFileToJoin);
        QCOMPARE(form().Label5->buddy(), form().edDestFolderJoin);
    }

    void enterAndEscapeTriggerNothing() {
        // Both properties matter, because in a dialog an auto-default button can become the one
        // that Enter presses even when no button was made the default.
        for (auto* button : form().findChildren<QPushButton*>())
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        BoxAnswers boxes(form_.get());
        // Filling both fields enables Analyze and Run. With the two disabled, Enter could not
        // trigger them anyway and the key presses below would prove nothing.
        form().edFileToSplit->setText(QStringLiteral("x"));
        form().edDestFolderSplit->setText(QStringLiteral("y"));
        activate();
        form().edFileToSplit->setFocus();
        QTest::keyClick(form().edFileToSplit, Qt::Key_Return);
        QTest::keyClick(form().edFileToSplit, Qt::Key_Escape);
        QVERIFY(boxes.seen().empty());
        // A plain dialog closes on Escape; this window has to stay open.
        QVERIFY(form().isVisible());
    }

    void tabOrderFollowsTheDesign() {
        // Both tab pages are listed although only one shows at a time, because hidden widgets stay
        // in the focus chain.
        const QList<QWidget*> expected = {form().PageControl1->tabBar(),
                                          form().edFileToSplit,
                                          form().BtnFileToSplit,
                                          form().edDestFolderSplit,
                                          form().BtnDestFolderSplit,
                                          form().cb1440,
                                          form().cb720,
                                          form().cb1200,
                                          form().cb360,
                                          form().cbCustom,
                                          form().edSize,
                                          form().cbCreateBatch,
                                          form().cbPaddedZero,
                                          form().edFileToJoin,
                                          form().BtnFileToJoin,
                                          form().edDestFolderJoin,
                                          form().BtnDestFolderJoin,
                                          form().cbDelete,
                                          form().BtnAnalyze,
                                          form().BtnRun,
                                          form().BtnAbout,
                                          form().BtnExit};
        QList<QWidget*> chain;
        QWidget* w = expected.front();
        // The focus chain is a ring, so the walk ends when it is back at the tab bar; testing at
        // the end lets the first step leave the start. Widgets that are not in the list, such as
        // containers, are passed over, so only the relative order of the listed ones is compared.
        do {
            if (expected.contains(w) && !chain.contains(w))
                chain << w;
            w = w->nextInFocusChain();
        } while (w != expected.front());
        QCOMPARE(chain, expected);
    }

    // Nothing clipped, nothing overlapping, with the fonts of this machine.
    void layoutFitsTheFont_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("Split") << 0;
        QTest::newRow("Join") << 1;
    }
    void layoutFitsTheFont() {
        QFETCH(int, tab);
        form().PageControl1->setCurrentIndex(tab);
        // Lets pending layout work finish after the tab change, so that the sizes read below are
        // the final ones.
        QCoreApplication::processEvents();
        const QList<QWidget*> containers = {&form(), form().PageControl1->widget(tab), form().gbChunkSize};
        for (QWidget* container : containers) {
            // A child's geometry is given in its parent's coordinates, as is this rectangle, so
            // the two can be compared without mapping. That is also why only direct children are
            // collected.
            const QRect inside = container->contentsRect();
            QList<QWidget*> children;
            for (auto* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!child->isWindow() && !child->objectName().startsWith(QLatin1String("Bevel")) &&
                    !child->objectName().startsWith(QLatin1String("qt_")))
                    children << child;
            for (QWidget* child : children) {
                const QString name = child->objectName();
                // On the window itself only the tab control and the buttons named Btn... must lie
                // inside; in the tab page and the group box this applies to each collected child.
                if (container != &form() || child == form().PageControl1 || name.startsWith(QLatin1String("Btn")))
                    QVERIFY2(inside.contains(child->geometry()), qPrintable(name + " sticks out"));
                if (qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child) ||
                    qobject_cast<QLabel*>(child))
                    QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(name + " is clipped"));
                // Buttons are measured against their visible text plus 4 pixels. A button's size
                // hint adds the style's padding, which would be too strict for the small "..."
                // buttons.
                if (auto* button = qobject_cast<QPushButton*>(child))
                    QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(Plain(button->text())) + 4,
                             qPrintable(name + " is clipped"));
                if (qobject_cast<QLineEdit*>(child))
                    QVERIFY2(child->height() >= child->sizeHint().height(), qPrintable(name + " is too low"));
                // Visibility is asked relative to the container, so the group box on the Split
                // page is still checked while the Join tab is active. Two controls that never show
                // together may share a place.
                for (QWidget* other : children)
                    if (other != child && child->isVisibleTo(container) && other->isVisibleTo(container))
                        QVERIFY2(!child->geometry().intersects(other->geometry()),
                                 qPrintable(name + " overlaps " + other->objectName()));
            }
        }
    }

    void enablingFollowsTheInputs_data() {
        // The first four columns are inputs and the last three the expected states. On the Split
        // tab Analyze needs the file, and Run needs the file and the folder.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("analyze");
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("sizeEdit");
        QTest::newRow("split empty") << 0 << ""
                                     << "" << false << false << false << false;
        QTest::newRow("split file only") << 0 << "big.zip"
                                         << "" << false << true << false << false;
        QTest::newRow("split folder only") << 0 << ""
                                           << "out" << false << false << false << false;
        QTest::newRow("split both") << 0 << "big.zip"
                                    << "out" << false << true << true << false;
        // A single blank counts as input; the fields are not trimmed for this decision.
        QTest::newRow("split blanks count") << 0 << " "
                                            << " " << false << true << true << false;
        QTest::newRow("split custom") << 0 << ""
                                      << "" << true << false << false << true;
        QTest::newRow("join empty") << 1 << ""
                                    << "" << false << false << false << false;
        QTest::newRow("join chunk only") << 1 << "c.zip.001"
                                         << "" << false << true << false << false;
        QTest::newRow("join both") << 1 << "c.zip.001"
                                   << "out" << false << true << true << false;
        // On the Join tab a first chunk on drive A or B turns Analyze off, in either letter case,
        // while Run stays available as soon as both fields are filled.
        QTest::newRow("join a: drive") << 1 << "a:\\backup.zip.000"
                                       << "out" << false << false << true << false;
        QTest::newRow("join B: drive") << 1 << "B:\\backup.zip.001"
                                       << "out" << false << false << true << false;
        // This name has no drive at all, yet Analyze is expected to be off: the leading b is
        // enough. A check that asks for the colon as well would fail this row.
        QTest::newRow("join relative b") << 1 << "backup.zip.000"
                                         << "" << false << false << false << false;
        // The size field depends on the Custom button alone, so it stays enabled while the Join
        // tab is active.
        QTest::newRow("join keeps edit") << 1 << "c.zip.001"
                                         << "out" << true << true << true << true;
    }
    void enablingFollowsTheInputs() {
        QFETCH(int, tab);
        QFETCH(QString, file);
        QFETCH(QString, dest);
        // One of the two size buttons is clicked in either case, so the size field's state comes
        // from the row and not from the window's starting choice.
        QFETCH(bool, custom);
        (custom ? form().cbCustom : form().cb720)->click();
        form().PageControl1->setCurrentIndex(tab);
        (tab == 0 ? form().edFileToSplit : form().edFileToJoin)->setText(file);
        (tab == 0 ? form().edDestFolderSplit : form().edDestFolderJoin)->setText(dest);
        QTEST(form().ActAnalyze->isEnabled(), "analyze");
        QTEST(form().ActRun->isEnabled(), "run");
        QTEST(form().edSize->isEnabled(), "sizeEdit");
        // The spinner must follow its edit, and the buttons must follow their actions; checking
        // the actions alone would miss a button that is not connected.
        QCOMPARE(form().UpDown1->isEnabled(), form().edSize->isEnabled());
        QCOMPARE(form().BtnAnalyze->isEnabled(), form().ActAnalyze->isEnabled());
        QCOMPARE(form().BtnRun->isEnabled(), form().ActRun->isEnabled());
    }

    void presetsSetTheSpinner_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kb");
        QTest::addColumn<QString>("shown");
        // A preset puts its size into the spinner as a plain number, and the edit shows it
        // grouped: 1413 becomes "1,413", while 706 is too short for a separator.
        QTest::newRow("1.44 MB") << "cb1440" << 1413 << "1,413";
        QTest::newRow("1.2 MB") << "cb1200" << 1178 << "1,178";
        QTest::newRow("720 KB") << "cb720" << 706 << "706";
        QTest::newRow("360 KB") << "cb360" << 353 << "353";
    }
    void presetsSetTheSpinner() {
        // Another preset is clicked first, so the one under test always causes a change, even if
        // it was already selected when the window opened. For cb360 that is cb720, for the others
        // cb360.
        QFETCH(QString, button);
        (button == QLatin1String("cb360") ? form().cb720 : form().cb360)->click();
        form().findChild<QRadioButton*>(button)->click();
        QTEST(form().UpDown1->position(), "kb");
        QTEST(form().edSize->text(), "shown");
        QVERIFY(!form().edSize->isEnabled());
    }

    void customKeepsTheValueAndTakesTheFocus() {
        activate();
        form().cb1200->click();
        form().cbCustom->click();
        // 1178 is the value of the 1.2 MB preset clicked just before: Custom takes over the last
        // size as its starting point instead of resetting it.
        QCOMPARE(form().UpDown1->position(), 1178);
        QVERIFY(form().edSize->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form().edSize);
    }

    void typedSizeIsCheckedOnLeaving_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kb");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("box");
        // There are three outcomes. A number within 32 to 28800 is taken and shown grouped; a
        // number outside is moved to the nearer limit without a message; text that is no number
        // brings an error box and puts back the previous 1413, shown without a separator.
        QTest::newRow("grouped") << ","
                                 << "2,000" << 2000 << "2,000"
                                 << "";
        QTest::newRow("dot grouped") << "."
                                     << "2.000" << 2000 << "2.000"
                                     << "";
        QTest::newRow("below range") << ","
                                     << "10" << 32 << "32"
                                     << "";
        QTest::newRow("negative") << ","
                                  << "-5" << 32 << "32"
                                  << "";
        QTest::newRow("above range") << ","
                                     << "30000" << 28800 << "28,800"
                                     << "";
        QTest::newRow("far above") << ","
                                   << "70000" << 28800 << "28,800"
                                   << "";
        // 0x400 is 4 * 256 = 1024, so the hex text is replaced by the grouped decimal "1,024" when
        // the edit is left.
        QTest::newRow("hex 0x") << ","
                                << "0x400" << 1024 << "1,024"
                                << "";
        QTest::newRow("hex $") << ","
                               << "$20" << 32 << "32"
                               << "";
        QTest::newRow("letters") << ","
                                 << "12a" << 1413 << "1413"
                                 << "Invalid chunk size (\"12a\").";
        QTest::newRow("empty") << ","
                               << "" << 1413 << "1413"
                               << "Invalid chunk size (\"\").";
        // Separators are removed before the text is judged, so the message quotes "12a" and not
        // the "1,2a" that was typed.
        QTest::newRow("separators go first") << ","
                                             << "1,2a" << 1413 << "1413"
                                             << "Invalid chunk size (\"12a\").";
        // Too large for a 32-bit number, so it is refused like letters, whereas 70000 can be read
        // and is only limited to 28800.
        QTest::newRow("beyond 32 bits") << ","
                                        << "99999999999" << 1413 << "1413"
                                        << "Invalid chunk size (\"99999999999\").";
    }
    void typedSizeIsCheckedOnLeaving() {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        // Set before the preset and the typed text, because the separator affects both how sizes
        // are shown and how they are read.
        SetUserThousandsSeparator(ToCore(separator));
        BoxAnswers boxes(form_.get());
        // The preset sets the size to 1413, the value that the error rows fall back to; Custom
        // then enables the edit and keeps that value.
        form().cb1440->click();
        form().cbCustom->click();
        form().edSize->setText(typed);
        // Calls the leave handler directly, so the table needs no active window. The next test
        // covers the way there by a change of focus.
        form().edSizeExit();
        QTEST(form().UpDown1->position(), "kb");
        QTEST(form().edSize->text(), "shown");
        if (box.isEmpty()) {
            QVERIFY(boxes.seen().empty());
        } else {
            QCOMPARE(boxes.texts(), QStringList{box});
            QCOMPARE(boxes.seen()[0].box.caption, QStringLiteral("Error"));
            QCOMPARE(boxes.seen()[0].box.icon, MessageIcon::Error);
            QCOMPARE(boxes.seen()[0].box.buttons, MessageButtons::Ok);
        }
    }

    void leavingTheSizeEditChecksIt() {
        BoxAnswers boxes(form_.get());
        activate();
        form().cbCustom->click();
        QCOMPARE(QApplication::focusWidget(), form().edSize);
        // Selecting first makes the typed keys replace the old size instead of being added to it.
        form().edSize->selectAll();
        QTest::keyClicks(form().edSize, QStringLiteral("12a"));
        form().edFileToSplit->setFocus(Qt::TabFocusReason);
        // Retried rather than checked once, because the message and the return of the focus may
        // need further turns of the event loop.
        QTRY_COMPARE(boxes.texts(), QStringList{QStringLiteral("Invalid chunk size (\"12a\").")});
        QTRY_COMPARE(QApplication::focusWidget(), form().edSize);
        QCOMPARE(form().edSize->text(), QStringLiteral("1413"));

        form().edSize->selectAll();
        QTest::keyClicks(form().edSize, QStringLiteral("2,000"));
        // A valid size is accepted by the same route, this time with the reason a mouse click
        // would give. The count of one box below shows that this second leave brought no message.
        form().cbCreateBatch->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(form().edSize->text(), QStringLiteral("2,000"));
        QCOMPARE(form().UpDown1->position(), 2000);
        QCOMPARE(boxes.seen().size(), std::size_t{1});
    }

    void spinnerReadsTypedTextAndSteps() {
        activate();
        form().cbCustom->click();
        TUpDown& spin = *form().UpDown1;
        form().edSize->setText(QStringLiteral("2,500"));
        QCOMPARE(spin.position(), 2500); // taken over without leaving the edit
        form().edSize->setText(QStringLiteral("10"));
        QCOMPARE(spin.position(), 2500); // out of range: kept
        form().edSize->setText(QStringLiteral("0x20"));
        QCOMPARE(spin.position(), 2500); // only plain digits are read back
        // The step starts from the last size taken over, 2500, and not from the text in the edit:
        // "0x20" was ignored, so Up gives 2501 and rewrites the text.
        QTest::keyClick(form().edSize, Qt::Key_Up);
        QCOMPARE(spin.position(), 2501);
        QCOMPARE(form().edSize->text(), QStringLiteral("2,501"));
        QTest::keyClick(form().edSize, Qt::Key_Down);
        QTest::keyClick(form().edSize, Qt::Key_Down);
        QCOMPARE(spin.position(), 2499);
        // The y position picks the arrow: 2 pixels from the top is the upper one, 2 pixels from
        // the bottom the lower one.
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, 2));
        QCOMPARE(spin.position(), 2500);
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, spin.height() - 2));
        QCOMPARE(spin.position(), 2499);
        // 28800 and 32 are the ends of the range; a step beyond either one must leave the value
        // alone.
        spin.setPosition(28800);
        QTest::keyClick(form().edSize, Qt::Key_Up);
        QCOMPARE(spin.position(), 28800); // no wrap-around
        spin.setPosition(32);
        QTest::keyClick(form().edSize, Qt::Key_Down);
        QCOMPARE(spin.position(), 32);
        form().cb1440->click(); // disabled arrows do nothing
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, 2));
        QCOMPARE(spin.position(), 1413);
    }

    void browseButtonsUseTheDialogs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("chosen"); // empty: the user cancels
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        // The texts are compared literally with what the chooser receives. The pattern for first
        // chunks covers the endings .000, .001 and .1; the folder rows expect an empty filter.
        const QString all = QStringLiteral("All files (*)");
        const QString first = QStringLiteral("1st files (*.000 *.001 *.1)");
        QTest::newRow("file to split") << "BtnFileToSplit"
                                       << "edFileToSplit"
                                       << "/old/a.bin"
                                       << "/new/b.bin"
                                       << "Select File to Split" << all;
        QTest::newRow("file to split cancelled") << "BtnFileToSplit"
                                                 << "edFileToSplit"
                                                 << "/old/a.bin"
                                                 << ""
                                                 << "Select File to Split" << all;
        QTest::newRow("first chunk") << "BtnFileToJoin"
                                     << "edFileToJoin"
                                     << ""
                                     << "/dl/big.zip.001"
                                     << "Select 1st File to Join" << first;
        QTest::newRow("split folder") << "BtnDestFolderSplit"
                                      << "edDestFolderSplit"
                                      << "/out"
                                      << "/other"
                                      << "Select Directory"
                                      << "";
        QTest::newRow("join folder cancelled") << "BtnDestFolderJoin"
                                               << "edDestFolderJoin"
                                               << "/out"
                                               << ""
                                               << "Select Directory"
                                               << "";
    }
    void browseButtonsUseTheDialogs() {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, before);
        QFETCH(QString, chosen);
        auto* line = form().findChild<QLineEdit*>(edit);
        // The edit's name tells its tab: edFileToJoin and edDestFolderJoin end in "Join", the
        // other two belong to the Split tab.
        form().PageControl1->setCurrentIndex(edit.endsWith(QLatin1String("Join")) ? 1 : 0);
        line->setText(before);
        // The answer has to be set before the click, because the click runs the chooser and
        // returns only after it was answered. No value stands for Cancel, which must leave the
        // edit as it was.
        FileDialogs::setNextAnswer(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
        form().findChild<QPushButton*>(button)->click();
        QCOMPARE(line->text(), chosen.isEmpty() ? before : chosen);
        QCOMPARE(FileDialogs::shown().size(), std::size_t{1});
        QTEST(FileDialogs::shown()[0].title, "title");
        QTEST(FileDialogs::shown()[0].filter, "filter");
        // The chooser starts from what the edit held, not from the new choice, so this compares
        // with the old text.
        QCOMPARE(FileDialogs::shown()[0].initial, before);
    }

    // The first chunk's folder becomes the destination only when none is set.
    void firstChunkFillsAnEmptyDestination_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("destBefore");
        QTest::addColumn<QString>("destAfter");
        // The folder is taken up to and including its last slash: "/dl/big.zip.001" gives "/dl/".
        // Browsing and dropping must end in the same result, so both appear with an empty and with
        // a filled destination.
        QTest::newRow("browse, empty") << false << ""
                                       << "/dl/";
        QTest::newRow("browse, filled") << false << "/keep"
                                        << "/keep";
        QTest::newRow("drop, empty") << true << ""
                                     << "/dl/";
        QTest::newRow("drop, filled") << true << "/keep"
                                      << "/keep";
    }
    void firstChunkFillsAnEmptyDestination() {
        QFETCH(bool, drop);
        QFETCH(QString, destBefore);
        // A dropped file goes to the active tab, so Join must be selected before the drop. The
        // last check makes sure that the Split field was not filled instead.
        form().PageControl1->setCurrentIndex(1);
        form().edDestFolderJoin->setText(destBefore);
        const QString chunk = QStringLiteral("/dl/big.zip.001");
        if (drop) {
            DropFile(form_.get(), chunk);
        } else {
            FileDialogs::setNextAnswer(chunk);
            form().BtnFileToJoin->click();
        }
        QCOMPARE(form().edFileToJoin->text(), chunk);
        QTEST(form().edDestFolderJoin->text(), "destAfter");
        QVERIFY(form().edFileToSplit->text().isEmpty());
    }

    // The mirror case: the window opens on the Split tab, so no tab is chosen and the file must
    // land in edFileToSplit alone.
    void droppedFileGoesToTheSplitTab() {
        DropFile(form_.get(), QStringLiteral("/data/video.avi"));
        QCOMPARE(form().edFileToSplit->text(), QStringLiteral("/data/video.avi"));
        QVERIFY(form().edFileToJoin->text().isEmpty());
    }

    void aboutShowsTheAboutText() {
        BoxAnswers boxes(form_.get());
        form().BtnAbout->click();
        QCOMPARE(boxes.seen().size(), std::size_t{1});
        const MessageRecord& box = boxes.seen()[0].box;
        QCOMPARE(box.caption, QStringLiteral("About"));
        QCOMPARE(box.icon, MessageIcon::Information);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        // Title and years are written out here instead of taken from the constants, so a handler
        // that passes wrong values, or a changed constant, is noticed.
        QCOMPARE(box.text, FromCore(AboutText("Tolvar Split 1.4", AboutDescription, 2001, 2003)));
        QVERIFY(box.text.startsWith(QStringLiteral("Tolvar Split 1.4\r\rSplit and join large file")));
        QVERIFY(box.text.contains(QStringLiteral("2001-2003")));
        // The core text separates its lines with '\r'; once converted for display, none of these
        // may be left.
        QCOMPARE(WithLineBreaks(box.text).count(QLatin1Char('\r')), 0);
    }

    void windowSnapsToTheWorkArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("snapped");
        const QSize size(400, 300);
        // The frames are 400 x 300 in a work area of 1024 x 740. An edge snaps when it is up to 10
        // pixels away, and 11 is too far; an edge slightly outside is pulled back in. In the last
        // row the right edge is at 1015, 9 short of 1024, so x becomes 624; the bottom is at 743,
        // 3 too low, so y becomes 440.
        QTest::newRow("free") << QRect(QPoint(100, 100), size) << QPoint(100, 100);
        QTest::newRow("near left top") << QRect(QPoint(7, 4), size) << QPoint(0, 0);
        QTest::newRow("10 px away") << QRect(QPoint(10, 110), size) << QPoint(0, 110);
        QTest::newRow("11 px away") << QRect(QPoint(11, 110), size) << QPoint(11, 110);
        QTest::newRow("outside left") << QRect(QPoint(-6, 110), size) << QPoint(0, 110);
        QTest::newRow("near right bottom") << QRect(QPoint(1024 - 400 - 9, 740 - 300 + 3), size) << QPoint(624, 440);
    }
    void windowSnapsToTheWorkArea() {
        QFETCH(QRect, frame);
        QTEST(SnapToWorkArea(frame, QRect(0, 0, 1024, 740), SnapDistance), "snapped");
    }

    void iconsAreDrawn() {
        const QImage split = SplitTabPixmap(16).toImage();
        const QImage join = JoinTabPixmap(16).toImage();
        QCOMPARE(split.size(), QSize(16, 16));
        QVERIFY(split != join);
        // Counts the pixels that are not fully transparent. Demanding more than 60 of the 256
        // shows that something was painted, without tying the test to the exact drawing.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(split.pixel(x, y)) > 0;
        QVERIFY(opaque > 60);
        QVERIFY(ApplicationIcon().availableSizes().contains(QSize(48, 48)));
    }

    void analysisDialogsFitTheirTexts() {
        TDlgSplitAnalyze split;
        split.txtFileSize->setText(QStringLiteral("2,097,151 KB"));
        split.txtChunkSize->setText(QStringLiteral("28,800 KB"));
        split.txtChunkCount->setText(QStringLiteral("65,535 file(s)"));
        // Called after the texts are set, so that the layout measured below was made for these
        // long values and not for the initial ones.
        split.arrange();
        TDlgJoinAnalyze join;
        join.txtChunkCount->setText(QStringLiteral("65535 files"));
        join.txtFileSize->setText(QStringLiteral("2,097,151 KB"));
        join.arrange();
        for (QDialog* dialog : std::initializer_list<QDialog*>{&split, &join}) {
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            const auto* bevel = dialog->findChild<QWidget*>(QStringLiteral("Bevel1"));
            // No label is skipped here, so the size and overlap rules apply to hidden ones too.
            // The bevel comparison works only while the labels and the bevel have the same parent.
            for (auto* label : dialog->findChildren<QLabel*>()) {
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
                QVERIFY2(bevel->geometry().contains(label->geometry()), qPrintable(label->objectName()));
                for (auto* other : dialog->findChildren<QLabel*>())
                    QVERIFY(other == label || !other->geometry().intersects(label->geometry()));
            }
            for (auto* button : dialog->findChildren<QPushButton*>())
                QVERIFY(dialog->rect().contains(button->geometry()) &&
                        !bevel->geometry().intersects(button->geometry()));
        }
    }

    // Enter presses the confirm button only while it is enabled; Escape closes.
    void analysisDialogKeys_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << true << int(Qt::Key_Return) << int(QDialog::Accepted);
        // A disabled default button must swallow Enter: the dialog keeps the Rejected that is set
        // before it is shown.
        QTest::newRow("Enter, disabled") << false << int(Qt::Key_Return) << int(QDialog::Rejected);
        QTest::newRow("Escape") << true << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
    void analysisDialogKeys() {
        QFETCH(bool, allowed);
        QFETCH(int, key);
        TDlgJoinAnalyze dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Join Analyze Result"));
        dialog.BtnJoin->setEnabled(allowed);
        dialog.arrange();
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The key goes to the dialog itself, so the result does not depend on which control has
        // the focus.
        QTest::keyClick(&dialog, Qt::Key(key));
        QTEST(dialog.result(), "result");
        QVERIFY(dialog.BtnJoin->isDefault());
    }

    void folderDialogCreatesATypedFolder_data() {
        QTest::addColumn<QString>("typed"); // relative to the test folder
        QTest::addColumn<int>("answer");    // to "Create new folder?"
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("failure");
        // An existing folder is accepted without needing the answer, which is why No still leads
        // to success.
        QTest::newRow("existing") << "." << int(MessageAnswer::No) << true << "";
        QTest::newRow("new, No") << "new/deep" << int(MessageAnswer::No) << false << "";
        QTest::newRow("new, Yes") << "new/deep" << int(MessageAnswer::Yes) << true << "";
        // Yes is not enough here: file.txt is a regular file, so no folder can be made below it
        // and the failure text must name the whole path.
        QTest::newRow("under a file") << "file.txt/sub" << int(MessageAnswer::Yes) << false
                                      << "Unable to create folder \"%1\".";
    }
    void folderDialogCreatesATypedFolder() {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, failure);
        QTemporaryDir root;
        WriteFile(root.filePath(QStringLiteral("file.txt")), "x");
        // Resolves the "." row to the test folder itself, so the path in the edit and the path in
        // the expected messages are spelled alike.
        const QString path = QDir::cleanPath(root.filePath(typed));
        BoxAnswers boxes(nullptr, {{QStringLiteral("Folder"), MessageAnswer(answer)}});
        TSelectDirDlg dialog(nullptr, root.path());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Directory"));
        QCOMPARE(dialog.edDirectory->text(), root.path());
        dialog.edDirectory->setText(path);
        dialog.confirm();
        // Three signs must agree: a chosen folder, an accepted dialog and, further down, a folder
        // that exists on disk. After No or a failure, none of them may hold.
        QCOMPARE(dialog.chosen().has_value(), accepted);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(QString::fromStdString(dialog.failure()), failure.isEmpty() ? failure : failure.arg(path));
        QCOMPARE(DirectoryExists(ToCore(path)), accepted);
        if (typed != QLatin1String("."))
            QCOMPARE(boxes.texts(),
                     QStringList{QStringLiteral("Folder \"%1\" doesn't exist.\rCreate new folder?").arg(path)});
    }
};

QTEST_MAIN(FormMainTest)
#include "tst_FormMain.moc"
