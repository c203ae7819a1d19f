// The main window's handlers: browsing, chunk sizes, About and Exit, and the
// Run and Analyze commands with the frame around a run.
#include "TFormMain.h"

#include "AppInfo.h"
#include "Error.h"
#include "FileDialogs.h"
#include "FileIO.h"
#include "LocaleText.h"
#include "MessageBoxes.h"
#include "PathRules.h"
#include "TDlgJoinAnalyze.h"
#include "TDlgSplitAnalyze.h"
#include "TFormProgress.h"
#include "TUpDown.h"
#include "TextRules.h"
#include "TolvarApps.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace tolvar::gui {

namespace {

#ifdef _WIN32
const QString AllFilesFilter = QStringLiteral("All files (*.*)");
#else
const QString AllFilesFilter = QStringLiteral("All files (*)"); // "*.*" would hide names without a dot
#endif
const QString FirstChunkFilter = QStringLiteral("1st files (*.000 *.001 *.1)");

// Disables the main window and shows the progress window for one run; on
// every way out the progress window goes and the main window comes back,
// before an error travels on to be shown.
class RunFrame {
public:
    // If a constructor throws, its destructor never runs, so the catch block must undo both steps
    // itself, or a failure in ShowProgress would leave the main window disabled. Disabling comes
    // first because the run handles pending events while it works: with the main window enabled, a
    // click there could start a second run inside the first.
    RunFrame(QWidget& mainWindow, const QString& caption) : mainWindow_(mainWindow) {
        mainWindow_.setEnabled(false);
        try {
            ShowProgress();
            FormProgress->setWindowTitle(caption);
        } catch (...) {
            CloseProgress();
            mainWindow_.setEnabled(true);
            throw;
        }
    }
    ~RunFrame() {
        CloseProgress();
        mainWindow_.setEnabled(true);
    }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

private:
    QWidget& mainWindow_;
};

QString Quoted(const char* pattern, const std::string& text) {
    return FromCore(FormatWithText(pattern, text));
}

} // namespace

// The handlers for browsing, chunk sizes, About, Exit, Analyze and Run go through guarded, because
// Qt does not support an exception leaving a slot. A new handler that can throw needs the same
// wrapping.
void TFormMain::connectHandlers() {
    connect(BtnFileToSplit, &QPushButton::clicked, this,
            [this] { guarded(BtnFileToSplit, [this] { BtnFileToSplitClick(); }); });
    connect(BtnDestFolderSplit, &QPushButton::clicked, this,
            [this] { guarded(BtnDestFolderSplit, [this] { BtnDestFolderSplitClick(); }); });
    connect(BtnFileToJoin, &QPushButton::clicked, this,
            [this] { guarded(BtnFileToJoin, [this] { BtnFileToJoinClick(); }); });
    connect(BtnDestFolderJoin, &QPushButton::clicked, this,
            [this] { guarded(BtnDestFolderJoin, [this] { BtnDestFolderJoinClick(); }); });
    connect(BtnAbout, &QPushButton::clicked, this, [this] { guarded(BtnAbout, [this] { BtnAboutClick(); }); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { guarded(BtnExit, [this] { BtnExitClick(); }); });

    // A radio button's click fires whenever it becomes checked, by the user
    // or by the program.
    for (QRadioButton* button : {cb1440, cb720, cb1200, cb360, cbCustom})
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            // One change of chunk size emits toggled twice, once for the button that loses the
            // check and once for the one that gains it. Going from cb1440 to cb720 therefore calls
            // this twice but runs cb1440Click once, for cb720.
            if (checked)
                guarded(button, [this, button] { cb1440Click(button); });
        });

    connect(ActAnalyze, &QAction::triggered, this, [this] { guarded(ActAnalyze, [this] { ActAnalyzeExecute(); }); });
    connect(ActRun, &QAction::triggered, this, [this] { guarded(ActRun, [this] { ActRunExecute(); }); });
    // The update rule runs once more right before a command executes.
    connect(BtnAnalyze, &QPushButton::clicked, this, [this] {
        // trigger() does nothing on a disabled action, so this fresh update decides whether
        // ActAnalyzeExecute runs at all.
        ActRunUpdate();
        ActAnalyze->trigger();
    });
    connect(BtnRun, &QPushButton::clicked, this, [this] {
        ActRunUpdate();
        ActRun->trigger();
    });

    // The enabling rule follows every input it depends on.
    for (QLineEdit* edit : {edFileToSplit, edDestFolderSplit, edFileToJoin, edDestFolderJoin})
        connect(edit, &QLineEdit::textChanged, this, [this] { ActRunUpdate(); });
    // There is no test for checked here, because losing the check matters as well: edSize and its
    // arrows must be disabled when a preset replaces the custom size.
    connect(cbCustom, &QRadioButton::toggled, this, [this] { ActRunUpdate(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ActRunUpdate(); });
}

// Looks only at the inputs of the current tab, with index 0 being Split. With a file to split but
// no destination, Analyze is enabled and Run is not. On the Join tab edSize and UpDown1 keep the
// state they had, and the currentChanged connection runs this again when the user goes back. Only
// the text is tested here; whether a file exists is checked when the run starts.
void TFormMain::ActRunUpdate() {
    if (PageControl1->currentIndex() == 0) {
        const bool file = !edFileToSplit->text().isEmpty();
        ActAnalyze->setEnabled(file);
        ActRun->setEnabled(file && !edDestFolderSplit->text().isEmpty());
        const bool custom = cbCustom->isChecked();
        edSize->setEnabled(custom);
        UpDown1->setEnabled(custom);
    } else {
        ActAnalyze->setEnabled(JoinAnalyzeAllowed(ToCore(edFileToJoin->text())));
        ActRun->setEnabled(!edFileToJoin->text().isEmpty() && !edDestFolderJoin->text().isEmpty());
    }
}

void TFormMain::ActAnalyzeExecute() {
    SaveSettings();
    bool confirmed = false;
    // The position is in KB and is widened before the multiplication: 3,000,000 KB is
    // 3,072,000,000 bytes, more than a 32-bit int can hold.
    if (PageControl1->currentIndex() == 0)
        confirmed = ExecuteSplitAnalyze(ToCore(edFileToSplit->text()), std::int64_t{UpDown1->position()} * 1024,
                                        ActRun->isEnabled(), this);
    else
        confirmed = ExecuteJoinAnalyze(ToCore(edFileToJoin->text()), ActRun->isEnabled(), this);
    // The run starts inside the Analyze handler, directly and not through the action, so an error
    // from it reaches the same guarded call.
    if (confirmed)
        ActRunExecute();
}

void TFormMain::ActRunExecute() {
    if (PageControl1->currentIndex() == 0)
        runSplit();
    else
        runJoin();
}

// Yes when the folder exists or the user agrees to have it created.
bool TFormMain::confirmFolder(const std::string& folder) {
    // Creates nothing itself: a Yes only lets the caller go on with a folder that does not exist
    // yet.
    if (DirectoryExists(folder))
        return true;
    return MessageBoxes::show(this, Quoted("Folder \"%s\" doesn't exist.\rCreate new folder?", folder),
                              QStringLiteral("Confirm"), MessageIcon::Question,
                              MessageButtons::YesNo) == MessageAnswer::Yes;
}

SplitRequest TFormMain::splitRequest() {
    SplitRequest request;
    request.source = ToCore(edFileToSplit->text());
    request.destFolder = ToCore(edDestFolderSplit->text());
    // Passed on in KB, unlike the byte count given to the split analysis. position() also picks up
    // a valid number still being typed in its associated edit.
    request.chunkKB = UpDown1->position();
    request.padded = cbPaddedZero->isChecked();
    request.createBatch = cbCreateBatch->isChecked();
    request.appTitle = AppTitle;
    return request;
}

JoinRequest TFormMain::joinRequest() const {
    JoinRequest request;
    request.firstChunk = ToCore(edFileToJoin->text());
    request.destFolder = ToCore(edDestFolderJoin->text());
    request.deleteChunks = cbDelete->isChecked();
    return request;
}

// The checks and questions come before the RunFrame, while the main window is still enabled and
// can own the message boxes. A missing source throws and a declined folder returns; in both cases
// the settings are not saved and no progress window appears.
void TFormMain::runSplit() {
    const std::string source = ToCore(edFileToSplit->text());
    if (!FileExists(source))
        throw Error(FormatWithText("File \"%s\" doesn't exist.", source));
    if (!confirmFolder(ToCore(edDestFolderSplit->text())))
        return;
    SaveSettings();
    const SplitRequest request = splitRequest();
    // The frame must exist before the next line, since it creates the window that FormProgress
    // points to. It needs a name too: an unnamed temporary would be destroyed at the end of this
    // statement and leave FormProgress null.
    RunFrame frame(*this, Quoted("Splitting \"%s\"", PathRules::native().fileName(source)));
    SplitFile(request, *FormProgress);
}

void TFormMain::runJoin() {
    const std::string firstChunk = ToCore(edFileToJoin->text());
    if (!FileExists(firstChunk))
        throw Error(FormatWithText("File \"%s\" doesn't exist.", firstChunk));
    if (!confirmFolder(ToCore(edDestFolderJoin->text())))
        return;
    // Asked only when deletion is ticked. A No gives up the whole join, not just the deletion.
    if (cbDelete->isChecked() &&
        MessageBoxes::show(this, QStringLiteral("Are you sure to delete splitted files after join completed?"),
                           QStringLiteral("Confirm"), MessageIcon::Question,
                           MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    SaveSettings();
    const JoinRequest request = joinRequest();
    RunFrame frame(*this, Quoted("Joining \"%s\"", StripExtension(firstChunk)));
    JoinFiles(request, *FormProgress);
}

void TFormMain::BtnFileToSplitClick() {
    // An empty result leaves the edit as it was. A new text emits textChanged, which updates the
    // commands, so no call to ActRunUpdate is needed here.
    if (auto file =
            FileDialogs::openFile(this, QStringLiteral("Select File to Split"), edFileToSplit->text(), AllFilesFilter))
        edFileToSplit->setText(*file);
}

void TFormMain::BtnFileToJoinClick() {
    auto file =
        FileDialogs::openFile(this, QStringLiteral("Select 1st File to Join"), edFileToJoin->text(), FirstChunkFilter);
    if (!file)
        return;
    edFileToJoin->setText(*file);
    // Only an empty destination is filled in, so a folder the user has already chosen survives
    // picking another file.
    if (edDestFolderJoin->text().isEmpty())
        edDestFolderJoin->setText(FromCore(PathRules::native().folderPart(ToCore(*file))));
}

void TFormMain::BtnDestFolderSplitClick() {
    if (auto folder = FileDialogs::selectFolder(this, edDestFolderSplit->text()))
        edDestFolderSplit->setText(*folder);
}

void TFormMain::BtnDestFolderJoinClick() {
    if (auto folder = FileDialogs::selectFolder(this, edDestFolderJoin->text()))
        edDestFolderJoin->setText(*folder);
}

// Serves all five radio buttons. The size comes from whichever button is checked, and Sender only
// decides about the focus: FormShow passes the window itself, which applies the preset without
// moving the focus. With cbCustom checked no position is set, so the last size stays as the
// starting value.
void TFormMain::cb1440Click(QObject* Sender) {
    if (cb1440->isChecked())
        UpDown1->setPosition(PresetKB(Chunk1440));
    else if (cb1200->isChecked())
        UpDown1->setPosition(PresetKB(Chunk1200));
    else if (cb720->isChecked())
        UpDown1->setPosition(PresetKB(Chunk720));
    else if (cb360->isChecked())
        UpDown1->setPosition(PresetKB(Chunk360));
    // Slots run in the order they were connected, and the one that enables edSize for cbCustom
    // comes after this handler, so the update has to be made here first.
    if (Sender == cbCustom) {
        ActRunUpdate(); // a disabled edit cannot take the focus
        edSize->setFocus(Qt::OtherFocusReason);
    }
}

// With a comma as separator, "1,440" becomes "1440" and then position 1440, which setPosition
// clamps to the range and writes to its associated edit with separators again. For "12x" the
// message appears, the focus returns and the text goes back to the last good position.
void TFormMain::edSizeExit() {
    const std::string text = RemoveSeparators(ToCore(edSize->text()), UserThousandsSeparator());
    edSize->setText(FromCore(text));
    if (const auto value = ParseWholeNumber(text)) {
        UpDown1->setPosition(*value);
        return;
    }
    MessageBoxes::show(this, Quoted("Invalid chunk size (\"%s\").", text), QStringLiteral("Error"), MessageIcon::Error,
                       MessageButtons::Ok);
    edSize->setFocus(Qt::OtherFocusReason);
    edSize->setText(QString::number(UpDown1->position()));
}

void TFormMain::BtnAboutClick() {
    ShowAbout(this, AboutDescription, AboutFirstYear, AboutSecondYear);
}

void TFormMain::BtnExitClick() {
    // Sends the window a close event, the same way out as the close button of its frame.
    close();
}

void TFormMain::ApplicationEvents1Exception(QObject*, const std::exception& E) {
    MessageBoxes::show(this, FromCore(E.what()), QStringLiteral("Error"), MessageIcon::Error, MessageButtons::Ok);
}

} // namespace tolvar::gui
