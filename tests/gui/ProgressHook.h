#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace tolvar::gui {
class ProgressDialog;
}

namespace tolvar::gui::test {

// Calls `action` with the run's progress dialog every time the engine lets
// input be handled, for every progress dialog shown while the hook lives:
// the way a test acts at a chosen block of a run it starts with a click.
class ProgressHook : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(ProgressDialog&)>;
    explicit ProgressHook(Action action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Action action_;
    QList<QPointer<ProgressDialog>> hooked_;
};

} // namespace tolvar::gui::test
