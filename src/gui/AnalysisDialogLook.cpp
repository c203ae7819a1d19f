#include "AnalysisDialogLook.h"

#include "DesignLayout.h"
#include "ScreenSnap.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tolvar::gui::AnalysisDialogLook {

namespace {

constexpr int ValueMargin = 4;   // between a value and the frame's right edge
constexpr int CaptionGap = 8;    // between a row's caption and its value
constexpr int CaptionRoom = 110; // the title bar's icon and buttons

} // namespace

QFrame* MakeBevel(QDialog* dialog) {
    auto* bevel = new QFrame(dialog);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

QLabel* MakeLabel(QDialog* dialog, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeButton(QDialog* dialog, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void Arrange(QDialog* dialog, QFrame* bevel, const QRect& bevelDesign, std::initializer_list<Row> rows,
             QPushButton* confirm, QPushButton* close, int buttonsY, const QSize& clientDesign) {
    DesignLayout layout;
    layout.add(bevel, bevelDesign);
    const int valueWidth = bevelDesign.right() + 1 - ValueMargin - ValueX;
    for (const Row& row : rows) {
        layout.add(row.caption, {CaptionX, row.y, ValueX - CaptionX - CaptionGap, RowHeight});
        layout.add(row.value, {ValueX, row.y, valueWidth, RowHeight});
    }
    layout.add(confirm, {15, buttonsY, 75, 25});
    layout.add(close, {95, buttonsY, 75, 25});
    layout.measure();
    layout.apply();
    // Wide enough for the caption and the title bar's buttons as well; the
    // rows stay centred.
    const int width = layout.x(clientDesign.width());
    QFont titleFont = dialog->font();
    titleFont.setBold(true); // as most window managers draw captions
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle()) + CaptionRoom;
    const int extra = std::max(0, captionWidth - width);
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->x() + extra / 2, child->y());
    dialog->setFixedSize(width + extra, layout.y(clientDesign.height()));
    CentreOnScreen(*dialog);
}

void PlaceNote(QDialog* dialog, QLabel* note, QFrame* bevel, std::initializer_list<QPushButton*> below) {
    const int gap = bevel->y();
    const int height = note->heightForWidth(bevel->width());
    note->setGeometry(bevel->x(), bevel->geometry().bottom() + 1 + gap, bevel->width(), height);
    const int room = height + gap;
    for (QPushButton* button : below)
        button->move(button->x(), button->y() + room);
    dialog->setFixedSize(dialog->width(), dialog->height() + room);
    dialog->move(dialog->x(), dialog->y() - room / 2); // still centred
}

} // namespace tolvar::gui::AnalysisDialogLook
