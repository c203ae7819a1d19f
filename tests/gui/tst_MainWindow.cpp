// The main window as the user meets it: its controls, layout, enabling,
// chunk sizes, browse buttons, drops, the command line, accessibility,
// About, snapping and icons.
#include "ApplicationLook.h"
#include "CommandLineFile.h"
#include "GuiTestSupport.h"
#include "LocaleText.h"
#include "MainWindow.h"
#include "NumberSpinner.h"
#include "RecordingDialogs.h"
#include "ScreenDialogs.h"
#include "ScreenSnap.h"
#include "TabIcons.h"
#include "text/AppInfo.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

namespace {

// A group box keeps its caption in "title" and has no "text" property, hence the cast. Other
// widgets are asked through the property system, so one function serves labels, buttons and edits;
// a widget without a "text" property yields an empty string instead of failing. For a line edit
// the result is its content, not a caption.
QString Caption(QWidget* widget) {
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return widget->property("text").toString();
}

// The text is taken by value because remove() edits it in place. "A&nalyze" becomes "Analyze",
// which is what gets painted and so what a width check has to measure.
QString Plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The accelerator letter of a caption, lower-cased; null when it has none.
QChar Accelerator(const QString& caption) {
    // In "E&xit" the ampersand is at 1, so the letter is the x at 2. An ampersand at the very end
    // has nothing after it and counts as no accelerator; the size check also keeps the index in
    // range. Digits pass through toLower() unchanged, so "&720 KB" gives 7.
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

// Asks the accessibility layer instead of reading accessibleName(), so it also sees names Qt
// derives by itself, for example from a button's caption. The interface belongs to Qt's cache and
// must not be deleted here.
QString SpokenName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Drags a file from a file manager onto the window and lets go.
void DropFile(QWidget* window, const QString& path) {
    // Both events keep a plain pointer to this local object. That works because sendEvent()
    // delivers at once and returns after the handler has run; posted events would outlive it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A window that refuses the enter event would never get a drop from a real drag, so the drop
    // is sent only after this check. A failure here leaves only DropFile: it is recorded, but the
    // calling slot runs on.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

} // namespace

// Qt Test calls each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. init() and cleanup() run around every single row, so each starts with a new
// window, new recorded dialogs and no settings file. Message boxes and file choosers go to
// RecordingDialogs, which answers from a queue and remembers what it was asked, so nothing waits
// for a user. Tests that depend on focus or shortcuts call activate() first.
class MainWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Declared before window_ so that it is destroyed after it: the window is built with a
    // reference to these dialogs.
    std::unique_ptr<RecordingDialogs> dialogs_;
    // Null outside the span from init() to cleanup(); the accessors below dereference it without
    // checking.
    std::unique_ptr<MainWindow> window_;
    // The style in force once the application look is applied. The style belongs to the whole
    // application, so a test that changes it would otherwise affect those that follow.
    QString styleName_;

    MainWindow& window() { return *window_; }
    RecordingDialogs& dialogs() { return *dialogs_; }
    // Looks the control up by object name on each call. A reference obtained this way dies with
    // the window, so fetch it again after showWindow().
    QLineEdit& edit(const char* name) { return Edit(window(), name); }
    QAbstractButton& button(const char* name) { return Button(window(), name); }
    QTabWidget& tabs() { return Tabs(window()); }
    NumberSpinner& spinner() { return Spinner(window()); }
    QAction& action(const char* name) { return Child<QAction>(window(), QString::fromLatin1(name)); }
    // Replaces the current window by one that groups digits with the given separator. The comma
    // default matters: expected texts such as "1,413" rely on it whatever the locale of the
    // machine.
    void showWindow(const std::string& thousandsSeparator = ",") {
        // The old window goes first. Assigning straight over it would keep it alive while its
        // successor is built on the same ini file and the same dialogs.
        window_.reset();
        window_ = ShowMainWindow(dir_.filePath(QStringLiteral("TolvarApps.ini")), dialogs(), thousandsSeparator);
    }
    // Keyboard focus and shortcuts work only in the active window, and QApplication::focusWidget()
    // is null without one. Activation is up to the window system and takes time, hence the wait. A
    // failure is recorded but does not stop the calling test.
    void activate() {
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

private slots:
    // Runs once, before the first init(). The name is read after the look is applied, so cleanup()
    // goes back to that style and not to the platform's default.
    void initTestCase() {
        UseApplicationLook();
        styleName_ = QApplication::style()->name();
    }
    // The order counts: the ini file must be gone before a window is built on it, or settings from
    // an earlier test could leak in, and the dialogs must exist before showWindow() passes them
    // on.
    void init() {
        QFile::remove(dir_.filePath(QStringLiteral("TolvarApps.ini")));
        dialogs_ = std::make_unique<RecordingDialogs>();
        showWindow();
    }
    // Runs after a failed test too, so a failure in the middle of layoutFitsTheFont() still gets
    // the style put back. The window is destroyed before the dialogs it was given.
    void cleanup() {
        window_.reset();
        dialogs_.reset();
        QApplication::setStyle(styleName_);
    }

    void windowIsTheFixedSizeToolWindow() {
        // Checked against both the joined parts and AppCaption, which ties the two together: a
        // version changed in one constant but not in the other fails here.
        QCOMPARE(window().windowTitle(),
                 QString::fromLatin1(AppName) + QLatin1Char(' ') + QString::fromLatin1(AppVersion));
        QCOMPARE(window().windowTitle(), QString::fromLatin1(AppCaption));
        // Equal minimum and maximum sizes are what fix the size; the window flags below merely
        // decide which title bar buttons are offered.
        QCOMPARE(window().minimumSize(), window().maximumSize());
        QVERIFY(!(window().windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window().windowFlags() & Qt::WindowMinimizeButtonHint);
        // With no settings file the Split tab comes up first. The other tests rely on this
        // numbering, 0 for Split and 1 for Join.
        QCOMPARE(tabs().currentIndex(), 0);
        QCOMPARE(tabs().tabText(0), QStringLiteral("Split"));
        QCOMPARE(tabs().tabText(1), QStringLiteral("Join"));
        QVERIFY(!tabs().tabIcon(0).isNull());
        QVERIFY(!tabs().tabIcon(1).isNull());
    }

    void controlsCarryNameAndCaption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Pairs of object name and exact caption, ampersands and outer blanks included. The names
        // are the handles the other tests use to find controls, so renaming one breaks more than
        // its own row.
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
            {"cbCreateChecksum", "Create &checksum file (SHA-256)"},
            {"Label4", "&1st file to join:"},
            {"BtnFileToJoin", "..."},
            {"Label5", "Destination &directory for joined file:"},
            {"BtnDestFolderJoin", "..."},
            {"cbDelete", "D&elete splitted files after joined"},
        };
        // The object name doubles as the row's tag, so a failure names the control. Captions are
        // decoded as UTF-8 because the quarter sign takes two bytes there; read as Latin-1 it
        // would turn into two characters.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
    }
    void controlsCarryNameAndCaption() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto* widget = window().findChild<QWidget*>(name);
        // Has to come before Caption(), which would call into a null pointer for a missing
        // control. The message names the one that was not found.
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(Caption(widget), caption);
    }

    void labelsLeadToTheirEdits_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("edit");
        QTest::newRow("file to split") << "Label1"
                                       << "edFileToSplit";
        QTest::newRow("split folder") << "Label2"
                                      << "edDestFolderSplit";
        QTest::newRow("first chunk") << "Label4"
                                     << "edFileToJoin";
        QTest::newRow("join folder") << "Label5"
                                     << "edDestFolderJoin";
    }
    void labelsLeadToTheirEdits() {
        QFETCH(QString, label);
        QFETCH(QString, edit);
        // A label's accelerator moves the focus to its buddy; without one, the ampersand in "&File
        // to split:" would lead nowhere. Comparing addresses proves it is that very edit and not
        // merely some edit.
        QCOMPARE(Child<QLabel>(window(), label).buddy(), &Child<QLineEdit>(window(), edit));
    }

    void enterAndEscapeTriggerNothing() {
        // In a dialog, Enter presses the default button, and a button with autoDefault becomes the
        // default when it gets the focus. Both properties must therefore be off on every push
        // button.
        for (auto* pushButton : window().findChildren<QPushButton*>())
            QVERIFY2(!pushButton->isDefault() && !pushButton->autoDefault(), qPrintable(pushButton->objectName()));
        // Both fields are filled so that Analyze and Run are enabled, as in the "split both" row
        // of enablingFollowsTheInputs(). With empty fields a stray Enter would hit disabled
        // buttons and the test would prove nothing.
        edit("edFileToSplit").setText(QStringLiteral("x"));
        edit("edDestFolderSplit").setText(QStringLiteral("y"));
        activate();
        edit("edFileToSplit").setFocus();
        QTest::keyClick(&edit("edFileToSplit"), Qt::Key_Return);
        QTest::keyClick(&edit("edFileToSplit"), Qt::Key_Escape);
        // Enter must have opened no box, and Escape, which closes an ordinary dialog, must have
        // left the window open.
        QVERIFY(dialogs().seen().empty());
        QVERIFY(window().isVisible());
    }

    // Walks the real focus chain once round and compares the order of the listed controls with the
    // design. The controls of both pages are in the one chain, whichever tab is showing, so a
    // single pass covers Split and Join.
    void tabOrderFollowsTheDesign() {
        QList<QWidget*> expected = {tabs().tabBar()};
        for (const char* name : {"edFileToSplit",
                                 "BtnFileToSplit",
                                 "edDestFolderSplit",
                                 "BtnDestFolderSplit",
                                 "cb1440",
                                 "cb720",
                                 "cb1200",
                                 "cb360",
                                 "cbCustom",
                                 "edSize",
                                 "cbCreateBatch",
                                 "cbPaddedZero",
                                 "cbCreateChecksum",
                                 "edFileToJoin",
                                 "BtnFileToJoin",
                                 "edDestFolderJoin",
                                 "BtnDestFolderJoin",
                                 "cbDelete",
                                 "BtnAnalyze",
                                 "BtnRun",
                                 "BtnAbout",
                                 "BtnExit"})
            expected << &Child(window(), QString::fromLatin1(name));
        QList<QWidget*> chain;
        QWidget* w = expected.front();
        // The focus chain is a ring that holds every widget of the window, labels and containers
        // included, so those not listed are skipped. The condition stands at the end because the
        // walk starts on the widget that also ends it; tested first, it would stop at once. A
        // control missing from the ring leaves the result shorter and fails the comparison.
        do {
            if (expected.contains(w) && !chain.contains(w))
                chain << w;
            w = w->nextInFocusChain();
        } while (w != expected.front());
        QCOMPARE(chain, expected);
    }

    // Each tab's accelerators, and those of the buttons below the tabs, lead
    // to one control each.
    void acceleratorsClashWithNone_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("Split") << 0;
        QTest::newRow("Join") << 1;
    }
    void acceleratorsClashWithNone() {
        QFETCH(int, tab);
        // The two pages are checked apart because only one shows at a time: D serves "Destination
        // &directory" on both. The four buttons below the tabs are added to each round, since they
        // are reachable from either page.
        QList<QWidget*> owners = tabs().widget(tab)->findChildren<QWidget*>();
        for (const char* name : {"BtnAnalyze", "BtnRun", "BtnAbout", "BtnExit"})
            owners << &Child(window(), QString::fromLatin1(name));
        QMap<QChar, QString> taken;
        for (QWidget* owner : owners) {
            const QChar letter = Accelerator(Caption(owner));
            // Widgets without an accelerator must be skipped, or the second of them would seem to
            // clash with the first over the null character.
            if (letter.isNull())
                continue;
            QVERIFY2(!taken.contains(letter), qPrintable(owner->objectName() + " clashes with " + taken[letter]));
            taken[letter] = owner->objectName();
        }
        // The exact count catches a lost accelerator, which the clash check alone would miss.
        // Split has F, D, 4, 7, 2, 3, U, B, Z and C, which with N, R, A and X of the buttons makes
        // 14. Join has 1, D and E plus the same four, which makes 7. A new accelerator means
        // changing these numbers.
        QCOMPARE(taken.size(), tab == 0 ? 14 : 7);
    }

    void checksumBoxTakesItsAccelerator() {
        activate();
        auto& checksum = button("cbCreateChecksum");
        QVERIFY(!checksum.isChecked());
        // The key goes to the window and not to the box, so the box can get it only through its
        // shortcut, the C in "Create &checksum file". The click that a button's shortcut sets off
        // is animated and comes a moment later, hence the retrying check that follows.
        QTest::keyClick(&window(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(checksum.isChecked());
        QCOMPARE(QApplication::focusWidget(), &checksum);
    }

    // The checksum box is one more row below the options, with the same step
    // and left edge; the buttons stay as far below the tabs as before.
    void checksumBoxIsARowBelowTheOptions() {
        // Geometry is in the coordinates of the parent, so these comparisons mean something only
        // while the three boxes share one parent. The same holds for the tabs and the four buttons
        // further down.
        const QRect batch = button("cbCreateBatch").geometry();
        const QRect padded = button("cbPaddedZero").geometry();
        const QRect checksum = button("cbCreateChecksum").geometry();
        QCOMPARE(checksum.left(), padded.left());
        // With tops at 100, 123 and 145 the steps are 23 and 22, and the difference of 1 is let
        // through.
        QVERIFY(qAbs((checksum.top() - padded.top()) - (padded.top() - batch.top())) <= 1); // stretched, rounded
        QCOMPARE(checksum.height(), padded.height());
        const QRect tabsRect = tabs().geometry();
        for (const char* name : {"BtnAnalyze", "BtnRun", "BtnAbout", "BtnExit"})
            QVERIFY2(button(name).y() > tabsRect.bottom(), name);
    }

    // Nothing clipped, nothing overlapping, with the fonts of this machine,
    // in the styles a desktop may ask for.
    void layoutFitsTheFont_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("style");
        for (const QString& style : {QStringLiteral("Fusion"), QStringLiteral("Windows")}) {
            // Both pages in both styles give four rows; the style is part of the tag, so a failure
            // says where the layout broke.
            QTest::addRow("Split, %s", qPrintable(style)) << 0 << style;
            QTest::addRow("Join, %s", qPrintable(style)) << 1 << style;
        }
    }
    void layoutFitsTheFont() {
        QFETCH(int, tab);
        QFETCH(QString, style);
        // Qt keeps the current style when asked for one it does not know. Without this check the
        // test would then measure the wrong style and still pass.
        QVERIFY(QStyleFactory::keys().contains(style, Qt::CaseInsensitive));
        QApplication::setStyle(style);
        // The window from init() was laid out in the earlier style, so a new one is built after
        // the switch. processEvents() then lets pending layout and resize events run before any
        // geometry is read.
        showWindow();
        tabs().setCurrentIndex(tab);
        QCoreApplication::processEvents();
        // The chunk size box is listed by itself because the search below looks at direct children
        // only and would not reach inside it. It is measured in the Join rows as well, where its
        // page is hidden.
        const QList<QWidget*> containers = {&window(), tabs().widget(tab),
                                            &Child(window(), QStringLiteral("gbChunkSize"))};
        for (QWidget* container : containers) {
            const QRect inside = container->contentsRect();
            QList<QWidget*> children;
            // Direct children only, since a child's geometry is relative to its own parent and
            // could not be compared with this container's rectangle otherwise. Separate windows,
            // children named Bevel and Qt's internal qt_ widgets are left out of all the checks.
            for (auto* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!child->isWindow() && !child->objectName().startsWith(QLatin1String("Bevel")) &&
                    !child->objectName().startsWith(QLatin1String("qt_")))
                    children << child;
            for (QWidget* child : children) {
                const QString name = child->objectName();
                // On the window itself only the tabs and the buttons have to lie inside; on the
                // pages and in the group box every collected child has to.
                if (container != &window() || child == &tabs() || name.startsWith(QLatin1String("Btn")))
                    QVERIFY2(inside.contains(child->geometry()), qPrintable(name + " sticks out"));
                // These have no frame that could hide a shortage: narrower than the size hint,
                // their text is cut off.
                if (qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child) ||
                    qobject_cast<QLabel*>(child))
                    QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(name + " is clipped"));
                // Push buttons are measured by their bare text plus 4 pixels and not by the size
                // hint, which adds the style's margins. A button whose text is 30 pixels wide
                // passes from 34 on.
                if (auto* pushButton = qobject_cast<QPushButton*>(child))
                    QVERIFY2(pushButton->width() >=
                                 pushButton->fontMetrics().horizontalAdvance(Plain(pushButton->text())) + 4,
                             qPrintable(name + " is clipped"));
                // Only the height counts for an edit, as a long path scrolls sideways inside it.
                if (qobject_cast<QLineEdit*>(child))
                    QVERIFY2(child->height() >= child->sizeHint().height(), qPrintable(name + " is too low"));
                for (QWidget* other : children)
                    if (other != child && child->isVisibleTo(container) && other->isVisibleTo(container))
                        QVERIFY2(!child->geometry().intersects(other->geometry()),
                                 qPrintable(name + " overlaps " + other->objectName()));
            }
        }
    }

    // Each row gives the two path fields and the Custom choice, then the expected state of
    // Analyze, Run and the size edit. Analyze needs the file, Run needs file and folder, and the
    // size edit depends on Custom alone.
    void enablingFollowsTheInputs_data() {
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
        // The fields are not trimmed before they are judged: a single blank already counts as
        // filled in.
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
        // In this and the next two rows the path begins with a or b, in either case, and Analyze
        // is expected to be off. Run does not share that rule and still goes by the two fields: on
        // in the two drive rows, off in the third, where the folder is empty.
        QTest::newRow("join a: drive") << 1 << "a:\\backup.zip.000"
                                       << "out" << false << false << true << false;
        QTest::newRow("join B: drive") << 1 << "B:\\backup.zip.001"
                                       << "out" << false << false << true << false;
        QTest::newRow("join relative b") << 1 << "backup.zip.000"
                                         << "" << false << false << false << false;
        // The size edit sits on the Split page, yet its state must keep following Custom while the
        // Join page is in front.
        QTest::newRow("join keeps edit") << 1 << "c.zip.001"
                                         << "out" << true << true << true << true;
    }
    void enablingFollowsTheInputs() {
        QFETCH(int, tab);
        QFETCH(QString, file);
        QFETCH(QString, dest);
        QFETCH(bool, custom);
        // Clicking one of the two in every row makes the radio choice explicit, so no row depends
        // on what a new window starts with.
        button(custom ? "cbCustom" : "cb720").click();
        tabs().setCurrentIndex(tab);
        edit(tab == 0 ? "edFileToSplit" : "edFileToJoin").setText(file);
        edit(tab == 0 ? "edDestFolderSplit" : "edDestFolderJoin").setText(dest);
        QTEST(action("ActAnalyze").isEnabled(), "analyze");
        QTEST(action("ActRun").isEnabled(), "run");
        QTEST(edit("edSize").isEnabled(), "sizeEdit");
        // The spinner has to go along with its edit, and each button with its action; otherwise a
        // control could look usable while the command behind it is off.
        QCOMPARE(spinner().isEnabled(), edit("edSize").isEnabled());
        QCOMPARE(button("BtnAnalyze").isEnabled(), action("ActAnalyze").isEnabled());
        QCOMPARE(button("BtnRun").isEnabled(), action("ActRun").isEnabled());
    }

    void presetsSetTheSpinner_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kb");
        QTest::addColumn<QString>("shown");
        // The number and its display are checked apart because the spinner and the edit are
        // separate widgets. 1413 appears grouped as "1,413", while 706 and 353 are too short for a
        // separator.
        QTest::newRow("1.44 MB") << "cb1440" << 1413 << "1,413";
        QTest::newRow("1.2 MB") << "cb1200" << 1178 << "1,178";
        QTest::newRow("720 KB") << "cb720" << 706 << "706";
        QTest::newRow("360 KB") << "cb360" << 353 << "353";
    }
    void presetsSetTheSpinner() {
        QFETCH(QString, button);
        // Another preset is chosen first, so that the click under test is a real change and the
        // value cannot be left over from the start. For cb360 itself that other preset is cb720.
        // The fetched name hides the accessor, hence this-> here and Child below.
        this->button(button == QLatin1String("cb360") ? "cb720" : "cb360").click();
        Child<QRadioButton>(window(), button).click();
        QTEST(spinner().value(), "kb");
        QTEST(edit("edSize").text(), "shown");
        QVERIFY(!edit("edSize").isEnabled());
    }

    // However Custom is chosen, typed digits go into the size edit.
    void choosingCustomMovesIntoTheEdit_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("Alt+U") << "Alt+U";
        QTest::newRow("Down from 1.2 MB") << "Down";
    }
    void choosingCustomMovesIntoTheEdit() {
        QFETCH(QString, way);
        activate();
        auto& custom = button("cbCustom");
        button("cb1200").click();
        // Down acts on the radio button that has the focus, so 1.2 MB must be focused as well as
        // checked. The other two ways start from the same state.
        button("cb1200").setFocus(Qt::TabFocusReason);
        if (way == QLatin1String("mouse"))
            QTest::mouseClick(&custom, Qt::LeftButton);
        else if (way == QLatin1String("Alt+U"))
            QTest::keyClick(&window(), Qt::Key_U, Qt::AltModifier);
        else
            QTest::keyClick(&button("cb1200"), Qt::Key_Down);
        // The click set off by Alt+U is animated and comes late, and the move into the edit
        // follows it, so both are waited for.
        QTRY_VERIFY(custom.isChecked());
        QTRY_COMPARE(QApplication::focusWidget(), &edit("edSize"));
        // Moving into the edit must not be relied on to select the text; selecting it makes the
        // digits replace "1,178" and not join it. The keys go to whatever holds the focus, which
        // is the point of the test. The text stays "2000", ungrouped, as the edit has not been
        // left yet.
        edit("edSize").selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2000"));
        QCOMPARE(edit("edSize").text(), QStringLiteral("2000"));
    }

    void customKeepsTheValueAndTakesTheFocus() {
        activate();
        button("cb1200").click();
        button("cbCustom").click();
        // Choosing Custom starts from the preset chosen last, here 1178 from 1.2 MB, and does not
        // reset the number. click() acts at once, so unlike the shortcut case nothing has to be
        // waited for.
        QCOMPARE(spinner().value(), 1178);
        QVERIFY(edit("edSize").isEnabled());
        QCOMPARE(QApplication::focusWidget(), &edit("edSize"));
    }

    // Each row names the separator, the typed text, the resulting number, the text shown
    // afterwards and the expected error; an empty error means no box at all. Numbers outside 32 to
    // 28800 are moved to the nearer limit without a word, while text that is no number brings the
    // box and puts back the earlier 1413.
    void typedSizeIsCheckedOnLeaving_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kb");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("box");
        QTest::newRow("grouped") << ","
                                 << "2,000" << 2000 << "2,000"
                                 << "";
        // The separator is the window's own, so with a dot "2.000" means two thousand and not two.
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
        // 70000 does not fit into 16 bits. Cut down to them it would become 4464, a size within
        // the range, so this row shows that the limit is applied to the whole number.
        QTest::newRow("far above") << ","
                                   << "70000" << 28800 << "28,800"
                                   << "";
        // Hexadecimal is accepted with either prefix: 0x400 is 4 times 256, so 1024, and $20 in
        // the next row is 2 times 16, so 32.
        QTest::newRow("hex 0x") << ","
                                << "0x400" << 1024 << "1,024"
                                << "";
        QTest::newRow("hex $") << ","
                               << "$20" << 32 << "32"
                               << "";
        // After a rejected entry the old number comes back without a separator, "1413", unlike the
        // "1,413" a preset shows.
        QTest::newRow("letters") << ","
                                 << "12a" << 1413 << "1413"
                                 << "Invalid chunk size (\"12a\").";
        QTest::newRow("empty") << ","
                               << "" << 1413 << "1413"
                               << "Invalid chunk size (\"\").";
        // Separators are removed before the text is read, so the message quotes "12a" although
        // "1,2a" was typed.
        QTest::newRow("separators go first") << ","
                                             << "1,2a" << 1413 << "1413"
                                             << "Invalid chunk size (\"12a\").";
        // Too large for a 32-bit number, this one cannot be read at all. It is reported as
        // invalid, unlike 70000, which is read and then limited to 28800.
        QTest::newRow("beyond 32 bits") << ","
                                        << "99999999999" << 1413 << "1413"
                                        << "Invalid chunk size (\"99999999999\").";
    }
    void typedSizeIsCheckedOnLeaving() {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        // The separator is given when a window is built, so the one from init() has to be
        // replaced.
        showWindow(ToCore(separator));
        // Sets the number to 1413 first, which is the value the rows with an error expect to get
        // back. Custom then opens the edit without changing it.
        button("cb1440").click();
        button("cbCustom").click();
        edit("edSize").setText(typed);
        // Called directly, so these rows need neither the focus nor an active window;
        // leavingTheSizeEditChecksIt() covers the way there through the focus.
        window().checkTypedChunkSize();
        QTEST(spinner().value(), "kb");
        QTEST(edit("edSize").text(), "shown");
        if (box.isEmpty()) {
            QVERIFY(dialogs().seen().empty());
        } else {
            // Comparing the whole list proves there was exactly one box. It also guards the lines
            // below, which read the first entry: a mismatch ends the test before they run.
            QCOMPARE(dialogs().texts(), QStringList{box});
            QCOMPARE(dialogs().seen()[0].box.caption, QStringLiteral("Error"));
            QCOMPARE(dialogs().seen()[0].box.icon, MessageIcon::Error);
            QCOMPARE(dialogs().seen()[0].box.buttons, MessageButtons::Ok);
        }
    }

    void leavingTheSizeEditChecksIt() {
        activate();
        button("cbCustom").click();
        QLineEdit& size = edit("edSize");
        QCOMPARE(QApplication::focusWidget(), &size);
        size.selectAll();
        QTest::keyClicks(&size, QStringLiteral("12a"));
        // The check belongs to leaving the edit, whatever takes the focus next: here another edit
        // by Tab, further down a check box by mouse. The box and the return of the focus are
        // waited for, as they need not come within this call.
        edit("edFileToSplit").setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(dialogs().texts(), QStringList{QStringLiteral("Invalid chunk size (\"12a\").")});
        QTRY_COMPARE(QApplication::focusWidget(), &size);
        QCOMPARE(size.text(), QStringLiteral("1413"));

        size.selectAll();
        QTest::keyClicks(&size, QStringLiteral("2,000"));
        button("cbCreateBatch").setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(spinner().value(), 2000); // leaving the edit takes the number over
        QCOMPARE(size.text(), QStringLiteral("2,000"));
        // Still the one box from "12a": the valid "2,000" added none.
        QCOMPARE(dialogs().seen().size(), std::size_t{1});
    }

    // One long run in which each step starts from the value the step before left, so the order of
    // the lines matters. It tells value(), which only reports, from takeTypedValue(), which reads
    // the edit.
    void spinnerReadsTypedTextAndSteps() {
        activate();
        button("cbCustom").click();
        NumberSpinner& spin = spinner();
        QLineEdit& size = edit("edSize");
        size.setText(QStringLiteral("2,500"));
        QCOMPARE(spin.value(), 1413); // reading the value changes nothing
        spin.takeTypedValue();
        QCOMPARE(spin.value(), 2500); // taken over without leaving the edit
        // takeTypedValue() is stricter than checkTypedChunkSize(): it ignores 10 where the other
        // would set 32, and below it ignores 0x20 where the other accepts hexadecimal.
        size.setText(QStringLiteral("10"));
        spin.takeTypedValue();
        QCOMPARE(spin.value(), 2500); // out of range: kept
        size.setText(QStringLiteral("0x20"));
        spin.takeTypedValue();
        QCOMPARE(spin.value(), 2500); // only plain digits are read back
        // The edit still holds "0x20", which cannot be taken over, so the step starts from the
        // kept 2500. It also rewrites the edit, which gives "2,501" with its separator.
        QTest::keyClick(&size, Qt::Key_Up);
        QCOMPARE(spin.value(), 2501);
        QCOMPARE(size.text(), QStringLiteral("2,501"));
        QTest::keyClick(&size, Qt::Key_Down);
        QTest::keyClick(&size, Qt::Key_Down);
        QCOMPARE(spin.value(), 2499);
        // A click near the top edge steps up and one near the bottom edge steps down. The points
        // are taken from the real size, so they hold in any style or font.
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, 2));
        QCOMPARE(spin.value(), 2500);
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, spin.height() - 2));
        QCOMPARE(spin.value(), 2499);
        size.setText(QStringLiteral("3,000"));
        QTest::keyClick(&size, Qt::Key_Up);
        QCOMPARE(spin.value(), 3001); // a step starts from the typed number
        spin.setValue(28800);
        QTest::keyClick(&size, Qt::Key_Up);
        QCOMPARE(spin.value(), 28800); // no wrap-around
        spin.setValue(32);
        QTest::keyClick(&size, Qt::Key_Down);
        QCOMPARE(spin.value(), 32);
        // Choosing a preset disables the spinner and sets 1413, so the click on the upper half
        // that follows must not make it 1414.
        button("cb1440").click(); // disabled arrows do nothing
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, 2));
        QCOMPARE(spin.value(), 1413);
    }

    void browseButtonsUseTheDialogs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("chosen"); // empty: the user cancels
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        // The second filter lists the endings a first chunk may have. The folder rows expect an
        // empty filter, as there is no file type to choose.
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
        auto& line = Child<QLineEdit>(window(), edit);
        // The edits of the Join page end in "Join", which is enough to bring the page with the
        // button to the front.
        tabs().setCurrentIndex(edit.endsWith(QLatin1String("Join")) ? 1 : 0);
        line.setText(before);
        // The answer must be queued before the click, because the chooser is asked during it. No
        // value stands for a cancelled dialog. The second branch is spelled out as an optional
        // because nullopt and a plain QString have no common type.
        dialogs().queueChoice(chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
        Child<QPushButton>(window(), button).click();
        // Cancelling leaves the field as it was, and the chooser has been asked exactly once in
        // either case. It also gets the field's text to start from.
        QCOMPARE(line.text(), chosen.isEmpty() ? before : chosen);
        QCOMPARE(dialogs().choosers().size(), std::size_t{1});
        QTEST(dialogs().choosers()[0].title, "title");
        QTEST(dialogs().choosers()[0].filter, "filter");
        QCOMPARE(dialogs().choosers()[0].initial, before);
    }

    // The first chunk's folder becomes the destination only when none is set.
    void firstChunkFillsAnEmptyDestination_data() {
        // Browsing and dropping must follow the same rule. For /dl/big.zip.001 an empty
        // destination becomes "/dl/", with the slash at the end, while "/keep" stays.
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("destBefore");
        QTest::addColumn<QString>("destAfter");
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
        tabs().setCurrentIndex(1);
        edit("edDestFolderJoin").setText(destBefore);
        const QString chunk = QStringLiteral("/dl/big.zip.001");
        if (drop) {
            DropFile(window_.get(), chunk);
        } else {
            dialogs().queueChoice(chunk);
            button("BtnFileToJoin").click();
        }
        QCOMPARE(edit("edFileToJoin").text(), chunk);
        QTEST(edit("edDestFolderJoin").text(), "destAfter");
        QVERIFY(edit("edFileToSplit").text().isEmpty());
    }

    // What a desktop entry's %f passes (or a drop) fills the tab that fits
    // the file, whichever tab is active, and makes it the active one.
    void fileOnTheCommandLineFillsTheTabThatFitsIt_data() {
        QTest::addColumn<int>("tab");
        // Kept as bytes and not as a QString, because that is how a program receives its
        // arguments.
        QTest::addColumn<QByteArray>("argument"); // empty: none given
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("activeAfter");
        const QString here = QDir::currentPath();
        QTest::newRow("none") << 0 << QByteArray() << "edFileToSplit"
                              << ""
                              << "" << 0;
        QTest::newRow("split") << 0 << QByteArray("/data/video.avi") << "edFileToSplit"
                               << "/data/video.avi"
                               << "" << 0;
        QTest::newRow("split, join tab active") << 1 << QByteArray("/data/video.avi") << "edFileToSplit"
                                                << "/data/video.avi"
                                                << "" << 0;
        // A relative name is completed with the current directory, so the field holds a full path.
        QTest::newRow("relative") << 0 << QByteArray("video.avi") << "edFileToSplit" << here + "/video.avi"
                                  << "" << 0;
        QTest::newRow("join") << 1 << QByteArray("/dl/big.zip.001") << "edFileToJoin"
                              << "/dl/big.zip.001"
                              << "/dl/" << 1;
        QTest::newRow(".001, split tab active") << 0 << QByteArray("/dl/big.zip.001") << "edFileToJoin"
                                                << "/dl/big.zip.001"
                                                << "/dl/" << 1;
        QTest::newRow(".000") << 0 << QByteArray("/dl/big.zip.000") << "edFileToJoin"
                              << "/dl/big.zip.000"
                              << "/dl/" << 1;
        QTest::newRow(".1") << 0 << QByteArray("/dl/big.zip.1") << "edFileToJoin"
                            << "/dl/big.zip.1"
                            << "/dl/" << 1;
        // Only the endings .000, .001 and .1 mark a first chunk. A later chunk such as .002 is
        // treated like any other file, even with the Join tab in front.
        QTest::newRow(".002 is split") << 1 << QByteArray("/dl/big.zip.002") << "edFileToSplit"
                                       << "/dl/big.zip.002"
                                       << "" << 0;
    }
    void fileOnTheCommandLineFillsTheTabThatFitsIt() {
        QFETCH(int, tab);
        QFETCH(QByteArray, argument);
        QFETCH(QString, edit);
        tabs().setCurrentIndex(tab);
        // Laid out like the arguments of main(): the program name, the file and a closing null.
        // Without an argument the count passed below is 1, so the empty second entry is not to be
        // read as a file. The pointer into the byte array stays valid because the array outlives
        // the call.
        const char* argv[] = {"TolvarSplit", argument.constData(), nullptr};
        if (const auto file = CommandLineFile(argument.isEmpty() ? 1 : 2, argv))
            window().openFile(*file);
        QTEST(Child<QLineEdit>(window(), edit).text(), "file");
        QTEST(this->edit("edDestFolderJoin").text(), "folder");
        // The file must land in one tab only, so the file edit of the other one has to be empty
        // still. The fetched name hides the accessor here, hence this->.
        QCOMPARE(this->edit(edit == "edFileToSplit" ? "edFileToJoin" : "edFileToSplit").text(), QString());
        QTEST(tabs().currentIndex(), "activeAfter");
    }

    void droppedFileGoesToTheSplitTab() {
        // Starts on the Join tab, so that index 0 at the end proves the drop switched tabs.
        tabs().setCurrentIndex(1);
        DropFile(window_.get(), QStringLiteral("/data/video.avi"));
        QCOMPARE(edit("edFileToSplit").text(), QStringLiteral("/data/video.avi"));
        QVERIFY(edit("edFileToJoin").text().isEmpty());
        QCOMPARE(tabs().currentIndex(), 0);
    }

    void browseButtonsSayWhatTheyBrowseFor_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("says");
        QTest::newRow("file to split") << "BtnFileToSplit"
                                       << "Browse for the file to split";
        QTest::newRow("split folder") << "BtnDestFolderSplit"
                                      << "Browse for the destination folder of the chunks";
        QTest::newRow("first chunk") << "BtnFileToJoin"
                                     << "Browse for the first chunk to join";
        QTest::newRow("join folder") << "BtnDestFolderJoin"
                                     << "Browse for the destination folder of the joined file";
    }
    void browseButtonsSayWhatTheyBrowseFor() {
        QFETCH(QString, button);
        QFETCH(QString, says);
        auto& browse = Child<QPushButton>(window(), button);
        // The caption is just "...", which tells a listener nothing. The same sentence is
        // therefore expected as tool tip, as accessible name and in what the accessibility layer
        // really reports.
        QCOMPARE(browse.toolTip(), says);
        QCOMPARE(browse.accessibleName(), says);
        QCOMPARE(SpokenName(&browse), says);
    }

    // What a screen reader says for every control that takes input.
    void everyInputHasAnAccessibleName() {
        QList<QWidget*> inputs;
        for (auto* edit : window().findChildren<QLineEdit*>())
            inputs << edit;
        for (auto* control : window().findChildren<QAbstractButton*>())
            inputs << control;
        inputs << &spinner();
        // A lower limit, so that the loop below cannot pass by having found next to nothing.
        QVERIFY(inputs.size() >= 21);
        for (QWidget* input : inputs)
            QVERIFY2(!SpokenName(input).trimmed().isEmpty(), qPrintable(input->objectName()));
        // The edits have no caption of their own and are named after their labels, but without the
        // ampersand and the colon: "&File to split:" is spoken as "File to split".
        QCOMPARE(SpokenName(&edit("edFileToSplit")), QStringLiteral("File to split"));
        QCOMPARE(SpokenName(&edit("edDestFolderJoin")), QStringLiteral("Destination directory for joined file"));
        QCOMPARE(SpokenName(&edit("edSize")), QStringLiteral("Custom chunk size in KB"));
    }

    void aboutShowsTheAboutText() {
        button("BtnAbout").click();
        QCOMPARE(dialogs().seen().size(), std::size_t{1});
        const MessageRequest& box = dialogs().seen()[0].box;
        QCOMPARE(box.caption, QStringLiteral("About"));
        QCOMPARE(box.icon, MessageIcon::Information);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QCOMPARE(box.text, FromCore(AboutText(AppCaption, AboutDescription, 2001, 2003)));
        // The text separates its lines with bare carriage returns; two in a row make the blank
        // line below the caption. WithLineBreaks() has to replace them all before display, which
        // the last check confirms.
        QVERIFY(box.text.startsWith(QString::fromLatin1(AppCaption) + QStringLiteral("\r\rSplit and join large file")));
        QVERIFY(box.text.contains(QStringLiteral("2001-2003")));
        QCOMPARE(WithLineBreaks(box.text).count(QLatin1Char('\r')), 0);
    }

    void windowSnapsToTheWorkArea_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("snapped");
        const QSize size(400, 300);
        QTest::newRow("free") << QRect(QPoint(100, 100), size) << QPoint(100, 100);
        QTest::newRow("near left top") << QRect(QPoint(7, 4), size) << QPoint(0, 0);
        // The limit is inclusive: at 10 pixels from the edge the window still snaps, at 11 it
        // stays. The vertical 110 is too far from either edge to move, so these rows test one
        // direction alone.
        QTest::newRow("10 px away") << QRect(QPoint(10, 110), size) << QPoint(0, 110);
        QTest::newRow("11 px away") << QRect(QPoint(11, 110), size) << QPoint(11, 110);
        QTest::newRow("outside left") << QRect(QPoint(-6, 110), size) << QPoint(0, 110);
        // The right edge is 9 pixels short of 1024 and the bottom 3 pixels past 740, so both snap:
        // 1024 - 400 = 624 and 740 - 300 = 440. A frame that sticks out is pulled back just as one
        // inside is pushed out.
        QTest::newRow("near right bottom") << QRect(QPoint(1024 - 400 - 9, 740 - 300 + 3), size) << QPoint(624, 440);
    }
    void windowSnapsToTheWorkArea() {
        QFETCH(QRect, frame);
        // The work area is passed in as a plain rectangle, so the result does not depend on the
        // screen of the machine.
        QTEST(SnapToWorkArea(frame, QRect(0, 0, 1024, 740), SnapDistance), "snapped");
    }

    void iconsAreDrawn() {
        const QImage split = SplitTabPixmap(16).toImage();
        const QImage join = JoinTabPixmap(16).toImage();
        QCOMPARE(split.size(), QSize(16, 16));
        QVERIFY(split != join);
        // Counts the pixels that are not fully transparent; more than 60 of the 256 must be drawn.
        // An empty pixmap would have the right size and still fail here.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(split.pixel(x, y)) > 0;
        QVERIFY(opaque > 60);
        // The application icon is the built-in artwork, whole at every size.
        const QIcon application = ApplicationIcon();
        // QIcon may return a smaller pixmap than asked for, but not a larger one, so the size
        // check shows that each size is really available up to 256. The opaque pixel in the middle
        // rules out a blank image.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage image = application.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included last because
// the class with Q_OBJECT is defined in this source and must be known before its generated code.
QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
