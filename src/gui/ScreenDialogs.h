#pragma once

#include "UserDialogs.h"

namespace tolvar::gui {

// The dialogs as the application shows them on screen.
class ScreenDialogs : public UserDialogs {
public:
    MessageAnswer showMessage(QWidget* parent, const MessageRequest& message) override;
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& fileName,
                                    const QString& filter) override;
    std::optional<QString> selectFolder(QWidget* parent, const QString& start) override;
    int execDialog(QDialog& dialog) override;
};

// "\r" (and "\r\n") as the line breaks a Qt label understands.
QString WithLineBreaks(const QString& text);

} // namespace tolvar::gui
