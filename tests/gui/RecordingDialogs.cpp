/*
 * Plays the user for a test: it records what the program asks and answers from rules, queued
 * choices or a handler set up beforehand. Both kinds of chooser share one queue, so choices must
 * be queued in the order the program will ask.
 */
#include "RecordingDialogs.h"

#include "FolderDialog.h"
#include "GuiTestSupport.h"
#include "MainWindow.h"
#include "ProgressDialog.h"

#include <QDialog>

namespace tolvar::gui::test {

QStringList RecordingDialogs::texts() const {
    QStringList texts;
    for (const auto& seen : seen_)
        texts << seen.box.text;
    return texts;
}

MessageAnswer RecordingDialogs::showMessage(QWidget*, const MessageRequest& message) {
    const ProgressDialog* progress = FindWindow<ProgressDialog>();
    const MainWindow* main = FindWindow<MainWindow>();
    // Taken before an answer is given, while the windows are still as the box found them. Without
    // a main window, mainEnabled counts as true.
    seen_.push_back({message, progress != nullptr, progress && progress->isVisible(),
                     progress ? progress->windowTitle() : QString(), main ? main->isEnabled() : true});
    // The first match wins, so a narrow prefix has to stand before a broader one.
    for (const auto& [prefix, answer] : rules_)
        if (message.text.startsWith(prefix))
            return answer;
    return message.defaultAnswer;
}

std::optional<QString> RecordingDialogs::choose(ChooserSeen request) {
    choosers_.push_back(std::move(request));
    if (choices_.empty())
        return std::nullopt;
    const QString choice = choices_.takeFirst();
    // Only a null string cancels; an empty but non-null one is returned as a choice.
    if (choice.isNull())
        return std::nullopt;
    return choice;
}

std::optional<QString> RecordingDialogs::openFile(QWidget*, const QString& title, const QString& fileName,
                                                  const QString& filter) {
    return choose({ChooserSeen::Kind::OpenFile, title, fileName, filter});
}

std::optional<QString> RecordingDialogs::selectFolder(QWidget*, const QString& start) {
    return choose({ChooserSeen::Kind::SelectFolder, FolderDialog::Caption, start, {}});
}

int RecordingDialogs::execDialog(QDialog& dialog) {
    // Set first, so that a handler that presses nothing leaves the dialog rejected.
    dialog.setResult(QDialog::Rejected);
    if (dialogHandler_)
        dialogHandler_(dialog);
    return dialog.result();
}

} // namespace tolvar::gui::test
