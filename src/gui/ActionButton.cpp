/*
 * Copies the action's text and enabled state to the button once, then on each changed signal while
 * both exist.
 */
#include "ActionButton.h"

#include <QAction>
#include <QPushButton>

namespace tolvar::gui {

void FollowAction(QPushButton* button, QAction* action) {
    auto sync = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
}

} // namespace tolvar::gui
