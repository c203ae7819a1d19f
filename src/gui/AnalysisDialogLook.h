#pragma once

#include "WindowLayouts.h"

#include <QRect>

#include <span>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;

namespace tolvar::gui {

// What the two analysis dialogs share: a small tool window with a framed
// block of "caption: value" rows above a confirm and a Close button.
namespace AnalysisDialogLook {

inline constexpr Qt::WindowFlags Flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QFrame* MakeBevel(QDialog* dialog);
QLabel* MakeLabel(QDialog* dialog, const char* name, const char* text);
QPushButton* MakeButton(QDialog* dialog, const char* name, const char* text);
// Places every control of the dialog's table, keeps the value labels inside
// the frame, fixes the client size and centres the dialog on the screen.
void Arrange(QDialog* dialog, std::span<const app::layout::DesignItem> items, app::layout::DesignSize client);

// Puts a word-wrapped `note` as wide as the frame right below it, moves
// `below` down to make room, and grows the dialog by as much.
void PlaceNote(QDialog* dialog, QLabel* note, QFrame* bevel, std::initializer_list<QPushButton*> below);

} // namespace AnalysisDialogLook

} // namespace tolvar::gui
