#pragma once

#include <QRect>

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
inline constexpr int CaptionX = 20;
inline constexpr int ValueX = 92;
inline constexpr int RowHeight = 13;

QFrame* MakeBevel(QDialog* dialog);
QLabel* MakeLabel(QDialog* dialog, const char* name, const char* text);
QPushButton* MakeButton(QDialog* dialog, const char* name, const char* text);
// Places everything, keeps the value labels inside the frame, fixes the
// client size and centres the dialog on the screen.
struct Row {
    QLabel* caption;
    QLabel* value;
    int y;
};
void Arrange(QDialog* dialog, QFrame* bevel, const QRect& bevelDesign, std::initializer_list<Row> rows,
             QPushButton* confirm, QPushButton* close, int buttonsY, const QSize& clientDesign);

// Puts a word-wrapped `note` as wide as the frame right below it, moves
// `below` down to make room, and grows the dialog by as much.
void PlaceNote(QDialog* dialog, QLabel* note, QFrame* bevel, std::initializer_list<QPushButton*> below);

} // namespace AnalysisDialogLook

} // namespace tolvar::gui
