#include "PathEdit.h"

#include "LocaleText.h"

namespace tolvar::gui {

PathEdit::PathEdit(QWidget* parent) : QLineEdit(parent) {}

void PathEdit::setPath(const std::string& path) {
    bytes_ = path;
    shownAs_ = FromCore(path);
    setText(shownAs_);
}

std::string PathEdit::path() const {
    const QString shown = text();
    return shown == shownAs_ ? bytes_ : ToCore(shown);
}

} // namespace tolvar::gui
