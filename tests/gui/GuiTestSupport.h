#pragma once

#include "MessageBoxes.h"
#include "TFormMain.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace tolvar::gui::test {

// One message box as a test saw it, with the state of the windows at that
// moment.
struct BoxSeen {
    MessageRecord box;
    bool progressExists = false;
    bool progressVisible = false;
    QString progressCaption;
    bool mainEnabled = true;
};

// Answers every message box: the first rule whose text the box's text starts
// with gives the answer, otherwise the box's default button. Every box is
// kept in `seen`.
class BoxAnswers {
public:
    using Rule = std::pair<QString, MessageAnswer>;
    explicit BoxAnswers(TFormMain* form = nullptr, std::vector<Rule> rules = {});
    ~BoxAnswers();
    void setRules(std::vector<Rule> rules) { rules_ = std::move(rules); }
    const std::vector<BoxSeen>& seen() const { return seen_; }
    // The texts of the boxes seen, in order.
    QStringList texts() const;

private:
    TFormMain* form_;
    std::vector<Rule> rules_;
    std::vector<BoxSeen> seen_;
};

// Puts every seam and global back to a known state: no queued answers, no
// hooks, "," as the thousands separator, no progress window.
void ResetSeams();
// Fusion and the application's font, as the program itself starts.
void UseApplicationLook();

// A byte pattern that makes misplaced bytes show: byte i is (i * 7 + i / 251) % 256.
QByteArray Pattern(qint64 size);
void WriteFile(const QString& path, const QByteArray& data);
QByteArray ReadFile(const QString& path);

// A main window shown on screen (FormShow has run) with its settings file
// in `dir`.
std::unique_ptr<TFormMain> ShowMainWindow(const QTemporaryDir& dir);

// Makes `dir` the current folder for the lifetime of the object.
class CurrentDir {
public:
    explicit CurrentDir(const QString& dir);
    ~CurrentDir();

private:
    QString previous_;
};

} // namespace tolvar::gui::test
