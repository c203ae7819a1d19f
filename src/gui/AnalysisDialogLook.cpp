/*
 * Builds controls as children of a dialog, which then owns them, and sets their geometry. Arrange
 * needs the controls and the window title in place first. PlaceNote comes after it, since it
 * shifts and enlarges the geometry Arrange has set.
 */
#include "AnalysisDialogLook.h"

#include "DesignLayout.h"
#include "ScreenSnap.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tolvar::gui::AnalysisDialogLook {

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
    // Text such as "<b>" in a value is shown literally instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* MakeButton(QDialog* dialog, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void Arrange(QDialog* dialog, std::span<const app::layout::DesignItem> items, app::layout::DesignSize client) {
    DesignLayout layout;
    layout.addAll(*dialog, items);
    layout.measure();
    layout.apply();
    // Wide enough for the caption and the title bar's buttons as well; the
    // rows stay centred.
    const int width = layout.x(client.width);
    QFont titleFont = dialog->font();
    titleFont.setBold(true); // as most window managers draw captions
    const int captionWidth =
        QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle()) + app::layout::TitleBarRoom;
    const int extra = std::max(0, captionWidth - width);
    // Half the extra width goes to the left of the rows: a width of 300 with a caption needing 340
    // moves each child right by 20. Only direct children are moved, because nested widgets travel
    // with their parent.
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->x() + extra / 2, child->y());
    dialog->setFixedSize(width + extra, layout.y(client.height));
    CentreOnScreen(*dialog);
}

void PlaceNote(QDialog* dialog, QLabel* note, QFrame* bevel, std::initializer_list<QPushButton*> below) {
    const int gap = bevel->y();
    const int height = note->heightForWidth(bevel->width());
    // QRect's bottom() is the last row inside the frame, hence the + 1. The space above the frame
    // is repeated below it: a frame at y 8, 100 high, puts the note at 116.
    note->setGeometry(bevel->x(), bevel->geometry().bottom() + 1 + gap, bevel->width(), height);
    const int room = height + gap;
    for (QPushButton* button : below)
        button->move(button->x(), button->y() + room);
    dialog->setFixedSize(dialog->width(), dialog->height() + room);
    dialog->move(dialog->x(), dialog->y() - room / 2); // still centred
}

} // namespace tolvar::gui::AnalysisDialogLook
