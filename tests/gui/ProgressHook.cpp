#include "ProgressHook.h"

#include "ProgressDialog.h"

#include <QCoreApplication>

namespace tolvar::gui::test {

ProgressHook::ProgressHook(Action action) : action_(std::move(action)) {
    QCoreApplication::instance()->installEventFilter(this);
}

// A run shows its dialog before the engine starts: hook it then.
bool ProgressHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* progress = qobject_cast<ProgressDialog*>(watched);
        if (progress && !hooked_.contains(progress)) {
            hooked_ << progress;
            connect(progress, &ProgressDialog::aboutToProcessEvents, this, [this, progress] { action_(*progress); });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tolvar::gui::test
