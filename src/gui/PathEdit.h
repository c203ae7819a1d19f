#pragma once

#include <QLineEdit>

#include <string>

namespace tolvar::gui {

// An edit that holds a file or folder name. A name handed to it in the
// core's bytes (from the settings file, a drop, the command line) comes back
// byte for byte as long as its text is left as shown, even where those bytes
// are not valid in the system's encoding and show with replacement
// characters. Once the text is edited, it is the text that counts.
class PathEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PathEdit(QWidget* parent = nullptr);

    void setPath(const std::string& path);
    std::string path() const;

private:
    std::string bytes_;
    QString shownAs_;
};

} // namespace tolvar::gui
