#include "LocaleText.h"

#include <QByteArray>
#include <QFile>

namespace tolvar::gui {

// Qt's file-name codec: UTF-8 on POSIX, the ANSI code page on Windows, the
// encoding the core opens files with.
std::string ToCore(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString FromCore(const std::string& text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace tolvar::gui
