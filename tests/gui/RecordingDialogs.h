#pragma once

#include "UserDialogs.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tolvar::gui::test {

// One message box as a test saw it, with the state of the windows at that
// moment.
struct BoxSeen {
    MessageRequest box;
    bool progressExists = false;
    bool progressVisible = false;
    QString progressCaption;
    bool mainEnabled = true;
};

// One file or folder chooser as the program asked for it.
struct ChooserSeen {
    enum class Kind { OpenFile, SelectFolder };
    Kind kind = Kind::OpenFile;
    QString title;
    QString initial; // the file name or folder the chooser starts at
    QString filter;
};

// The user, played by a test: every dialog is answered without a screen and
// recorded.
//   - Message boxes: the first rule whose text the box's text starts with
//     gives the answer, otherwise the box's default button.
//   - File and folder choosers: queued choices in order (nothing is Cancel);
//     with none queued the user cancels.
//   - The program's own dialogs: the handler gets the filled dialog, looks at
//     it and presses its buttons; without one the dialog is closed unanswered.
class RecordingDialogs : public UserDialogs {
public:
    using Rule = std::pair<QString, MessageAnswer>;
    using DialogHandler = std::function<void(QDialog&)>;

    explicit RecordingDialogs(std::vector<Rule> rules = {}) : rules_(std::move(rules)) {}

    void setRules(std::vector<Rule> rules) { rules_ = std::move(rules); }
    const std::vector<BoxSeen>& seen() const { return seen_; }
    // The texts of the boxes seen, in order.
    QStringList texts() const;

    void queueChoice(const std::optional<QString>& choice) { choices_ << choice.value_or(QString()); }
    const std::vector<ChooserSeen>& choosers() const { return choosers_; }

    void setDialogHandler(DialogHandler handler) { dialogHandler_ = std::move(handler); }

    MessageAnswer showMessage(QWidget* parent, const MessageRequest& message) override;
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& fileName,
                                    const QString& filter) override;
    std::optional<QString> selectFolder(QWidget* parent, const QString& start) override;
    int execDialog(QDialog& dialog) override;

private:
    std::optional<QString> choose(ChooserSeen request);

    std::vector<Rule> rules_;
    std::vector<BoxSeen> seen_;
    QStringList choices_; // a null string is Cancel
    std::vector<ChooserSeen> choosers_;
    DialogHandler dialogHandler_;
};

} // namespace tolvar::gui::test
