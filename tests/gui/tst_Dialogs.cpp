// The analysis dialogs and the folder dialog on their own: their fit, keys,
// a split they do not offer, the folder shown and the creation of a typed
// folder.
#include "ApplicationLook.h"
#include "FolderDialog.h"
#include "GuiTestSupport.h"
#include "JoinAnalysisDialog.h"
#include "LocaleText.h"
#include "RecordingDialogs.h"
#include "SplitAnalysisDialog.h"
#include "engine/Analysis.h"
#include "files/FileIO.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace tolvar;
using namespace tolvar::gui;
using namespace tolvar::gui::test;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot
// named like it, and QFETCH and QTEST read the columns by name. The dialogs are built and filled
// directly, without a main window, and questions asked by the folder dialog are answered by
// RecordingDialogs.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the dialogs are measured with this look already applied.
    void initTestCase() { UseApplicationLook(); }

    void analysisDialogsFitTheirTexts() {
        SplitAnalysisDialog split;
        split.showValues(QStringLiteral("2,097,151 KB"), QStringLiteral("28,800 KB"), QStringLiteral("65,535 file(s)"));
        JoinAnalysisDialog join;
        join.showValues(QStringLiteral("65535 files"), QStringLiteral("2,097,151 KB"));
        for (QDialog* dialog : std::initializer_list<QDialog*>{&split, &join}) {
            // Equal minimum and maximum sizes mean that the user cannot resize the dialog, so a
            // text that does not fit could not be uncovered.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            const auto* bevel = dialog->findChild<QWidget*>(QStringLiteral("Bevel1"));
            for (auto* label : dialog->findChildren<QLabel*>()) {
                // The dialogs are never shown here, so isVisible would be false throughout;
                // isVisibleTo tells whether the label would appear together with its dialog.
                // Labels hidden on purpose take no part in the checks.
                if (!label->isVisibleTo(dialog))
                    continue;
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
                QVERIFY2(bevel->geometry().contains(label->geometry()), qPrintable(label->objectName()));
                for (auto* other : dialog->findChildren<QLabel*>())
                    QVERIFY(other == label || !other->isVisibleTo(dialog) ||
                            !other->geometry().intersects(label->geometry()));
            }
            for (auto* button : dialog->findChildren<QPushButton*>())
                QVERIFY(dialog->rect().contains(button->geometry()) &&
                        !bevel->geometry().intersects(button->geometry()));
        }
    }

    // More chunks than a series holds: Split is off, whatever the window
    // allows, and a note under the values says why.
    void splitAnalysisRefusesTooManyChunks_data() {
        QTest::addColumn<qint64>("chunks");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("note");
        // The limit itself is still allowed. The second row switches Split off through
        // setSplitAllowed alone and expects no note, so the note belongs to the chunk count and
        // not to the disabled button.
        QTest::newRow("65,535") << qint64{65535} << true << true << "";
        QTest::newRow("65,535, no destination") << qint64{65535} << false << false << "";
        QTest::newRow("65,536") << qint64{65536} << true << false
                                << "65,536 files are more than the 65,535 a series can hold. Choose a larger chunk "
                                   "size.";
        QTest::newRow("1,000,000") << qint64{1000000} << true << false
                                   << "1,000,000 files are more than the 65,535 a series can hold. Choose a larger "
                                      "chunk size.";
    }
    void splitAnalysisRefusesTooManyChunks() {
        QFETCH(qint64, chunks);
        QFETCH(bool, allowed);
        QFETCH(QString, note);
        SplitAnalysis analysis;
        analysis.chunkBytes = 32768;
        // An exact multiple keeps the three figures consistent. 65,536 chunks of 32,768 bytes make
        // 2,147,483,648 bytes, one more than a signed 32-bit number holds, so the product needs
        // the 64-bit count.
        analysis.fileSize = chunks * analysis.chunkBytes;
        analysis.chunkCount = chunks;
        SplitAnalysisDialog dialog;
        dialog.showAnalysis(analysis, ",");
        // Called after showAnalysis on purpose: allowing the split must not switch the button back
        // on when the count is too high.
        dialog.setSplitAllowed(allowed);
        auto& split = Child<QPushButton>(dialog, QStringLiteral("BtnSplit"));
        QTEST(split.isEnabled(), "enabled");
        auto& refusal = Child<QLabel>(dialog, QStringLiteral("txtRefusal"));
        // A hidden label counts as no note, whatever text it may still hold.
        QCOMPARE(refusal.isVisibleTo(&dialog) ? refusal.text() : QString(), note);
        if (note.isEmpty())
            return;
        const QRect bevel = Child(dialog, QStringLiteral("Bevel1")).geometry();
        // The note has to sit in the gap between the frame and the button, without touching
        // either.
        QVERIFY(refusal.geometry().top() > bevel.bottom());
        QVERIFY(refusal.geometry().bottom() < split.geometry().top());
        QVERIFY(dialog.rect().contains(refusal.geometry()) && dialog.rect().contains(split.geometry()));
        // The note may wrap, so its height is checked against what the text needs at the label's
        // actual width.
        QVERIFY(refusal.height() >= refusal.heightForWidth(refusal.width()));
    }

    // The tree shows the folder the dialog opens on, among many siblings,
    // once the model has read them.
    void folderDialogShowsItsFolder() {
        QTemporaryDir root;
        // Padding to three digits gives d000 to d199, so d150 has many siblings before it and the
        // tree has to scroll to show it.
        for (int i = 0; i < 200; ++i)
            QVERIFY(QDir(root.path()).mkdir(QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0'))));
        const QString start = root.filePath(QStringLiteral("d150"));
        RecordingDialogs dialogs;
        FolderDialog dialog(nullptr, start, dialogs);
        dialog.setWindowModality(Qt::NonModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto& tree = Child<QTreeView>(dialog, QStringLiteral("tvFolders"));
        const QModelIndex current = tree.currentIndex();
        QCOMPARE(tree.model()->data(current).toString(), QStringLiteral("d150"));
        // The model reads the folder in the background, so the check is repeated until the 200
        // siblings are there. Rows that arrive late can push the current one out of view, which is
        // why the row count and the visible position must hold at the same time.
        QTRY_VERIFY(tree.model()->rowCount(current.parent()) == 200 &&
                    tree.viewport()->rect().contains(tree.visualRect(tree.currentIndex())));
    }

    // Enter presses the confirm button only while it is enabled; Escape closes.
    void analysisDialogKeys_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << true << int(Qt::Key_Return) << int(QDialog::Accepted);
        // Here Enter must change nothing, so the expected result is the Rejected that the test
        // sets before showing the dialog.
        QTest::newRow("Enter, disabled") << false << int(Qt::Key_Return) << int(QDialog::Rejected);
        QTest::newRow("Escape") << true << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
    void analysisDialogKeys() {
        QFETCH(bool, allowed);
        QFETCH(int, key);
        JoinAnalysisDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Join Analyze Result"));
        dialog.showValues(QStringLiteral("2 files"), QStringLiteral("64 KB"));
        dialog.setJoinAllowed(allowed);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key(key));
        QTEST(dialog.result(), "result");
        // Being the default button is what lets Enter press it; it has to stay the default even
        // while it is disabled.
        QVERIFY(Child<QPushButton>(dialog, QStringLiteral("BtnJoin")).isDefault());
    }

    void folderDialogCreatesATypedFolder_data() {
        QTest::addColumn<QString>("typed"); // relative to the test folder
        QTest::addColumn<int>("answer");    // to "Create new folder?"
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("failure");
        // The folder is there already, so it is accepted although the prepared answer is No.
        QTest::newRow("existing") << "." << int(MessageAnswer::No) << true << "";
        QTest::newRow("new, No") << "new/deep" << int(MessageAnswer::No) << false << "";
        QTest::newRow("new, Yes") << "new/deep" << int(MessageAnswer::Yes) << true << "";
        // The user agrees, but a folder cannot be made below a regular file, so the dialog stays
        // unaccepted and reports the failure.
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
        // Cleaning turns the typed "." into the test folder's own path, and gives the exact
        // spelling that the messages are compared with.
        const QString path = QDir::cleanPath(root.filePath(typed));
        // The rule matches by prefix, and the question begins with "Folder".
        RecordingDialogs dialogs({{QStringLiteral("Folder"), MessageAnswer(answer)}});
        FolderDialog dialog(nullptr, root.path(), dialogs);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Directory"));
        auto& pathEdit = Child<QLineEdit>(dialog, QStringLiteral("edDirectory"));
        QCOMPARE(pathEdit.text(), root.path());
        pathEdit.setText(path);
        dialog.confirm();
        QCOMPARE(dialog.chosen().has_value(), accepted);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // arg is used only when there is a placeholder to fill; on an empty text it would print a
        // warning.
        QCOMPARE(QString::fromStdString(dialog.failure()), failure.isEmpty() ? failure : failure.arg(path));
        QCOMPARE(DirectoryExists(ToCore(path)), accepted);
        // The question is expected in the failing row as well, because it comes before the attempt
        // to create the folder.
        if (typed != QLatin1String("."))
            QCOMPARE(dialogs.texts(),
                     QStringList{QStringLiteral("Folder \"%1\" doesn't exist.\rCreate new folder?").arg(path)});
    }
};

QTEST_MAIN(DialogsTest)
#include "tst_Dialogs.moc"
