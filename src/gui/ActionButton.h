#pragma once

class QAction;
class QPushButton;

namespace tolvar::gui {

// Makes `button` show `action`: its caption and enabled state follow the
// action's from now on.
void FollowAction(QPushButton* button, QAction* action);

} // namespace tolvar::gui
