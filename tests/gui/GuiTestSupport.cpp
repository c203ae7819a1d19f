#include "GuiTestSupport.h"

#include "FileDialogs.h"
#include "LocaleText.h"
#include "ModalDialogs.h"
#include "TFormProgress.h"
#include "TolvarApps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTest>

namespace tolvar::gui::test {

BoxAnswers::BoxAnswers(TFormMain* form, std::vector<Rule> rules) : form_(form), rules_(std::move(rules)) {
    MessageBoxes::setHandler([this](const MessageRecord& box) {
        BoxSeen seen{box, FormProgress != nullptr, FormProgress && FormProgress->isVisible(),
                     FormProgress ? FormProgress->windowTitle() : QString(), form_ ? form_->isEnabled() : true};
        seen_.push_back(seen);
        for (const auto& [prefix, answer] : rules_)
            if (box.text.startsWith(prefix))
                return answer;
        return box.defaultAnswer;
    });
}

BoxAnswers::~BoxAnswers() {
    MessageBoxes::setHandler(nullptr);
}

QStringList BoxAnswers::texts() const {
    QStringList texts;
    for (const auto& seen : seen_)
        texts << seen.box.text;
    return texts;
}

void ResetSeams() {
    CloseProgress();
    MessageBoxes::reset();
    FileDialogs::reset();
    ModalDialogs::reset();
    TFormProgress::setEventsHook(nullptr);
    SetUserThousandsSeparator(",");
}

void UseApplicationLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(ApplicationFont());
}

QByteArray Pattern(qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return data;
}

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::unique_ptr<TFormMain> ShowMainWindow(const QTemporaryDir& dir) {
    SettingsFileName = ToCore(dir.filePath(QStringLiteral("TolvarApps.ini")));
    auto form = std::make_unique<TFormMain>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the main window was not shown");
    return form;
}

CurrentDir::CurrentDir(const QString& dir) : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir);
}

CurrentDir::~CurrentDir() {
    QDir::setCurrent(previous_);
}

} // namespace tolvar::gui::test
