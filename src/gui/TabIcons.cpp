/*
 * Paints the split and join pictures as vector paths on a small fixed grid and loads the
 * application's icon from resource files. Each tab pixmap function hands a paint routine to Draw,
 * which prepares a transparent pixmap and a scaled painter; the tab icon functions call those
 * pixmap functions once per size. The torn halves and the seam take their points from the same
 * zigzag, so both pictures show one line.
 */
#include "TabIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>

namespace tolvar::gui {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the size asked for.
constexpr qreal Grid = 16.0;
const QColor PaperColor(0xff, 0xff, 0xff);
const QColor InkColor(0x40, 0x40, 0x48);
const QColor LineColor(0x9a, 0xa4, 0xb4);
const QColor SeamColor(0xc0, 0x30, 0x30);

// The x positions of the tear (or seam) at y = 1, 3, 5, ... 15.
constexpr std::array<qreal, 8> TearX{8.5, 7.0, 8.5, 7.0, 8.5, 7.0, 8.5, 7.0};

// Spreads the eight points evenly from the page's top edge to its bottom: i = 0 gives 1.5, and i =
// 7 gives 1.5 + 14 * 13/14 = 14.5.
qreal TearY(std::size_t i) {
    return 1.5 + 2.0 * static_cast<qreal>(i) * (13.0 / 14.0);
}

QPainterPath LeftPiece(qreal shift) {
    QPainterPath path(QPointF(2.5 + shift, 1.5));
    for (std::size_t i = 0; i < TearX.size(); ++i)
        path.lineTo(TearX[i] + shift, TearY(i));
    path.lineTo(2.5 + shift, 14.5);
    path.closeSubpath();
    return path;
}

QPainterPath RightPiece(qreal shift) {
    QPainterPath path(QPointF(TearX.front() + shift, 1.5));
    path.lineTo(10.5 + shift, 1.5);
    path.lineTo(13.5 + shift, 4.5); // the folded corner
    path.lineTo(13.5 + shift, 14.5);
    // The outline has come down the right side, so the tear is followed upwards; testing before
    // the decrement still draws index 0 and ends the loop there.
    for (std::size_t i = TearX.size(); i-- > 0;)
        path.lineTo(TearX[i] + shift, TearY(i));
    path.closeSubpath();
    return path;
}

QPainterPath WholePage() {
    QPainterPath path(QPointF(2.5, 1.5));
    path.lineTo(10.5, 1.5);
    path.lineTo(13.5, 4.5);
    path.lineTo(13.5, 14.5);
    path.lineTo(2.5, 14.5);
    path.closeSubpath();
    return path;
}

void DrawPaper(QPainter& p, const QPainterPath& piece) {
    p.setPen(QPen(InkColor, 1.0));
    p.setBrush(PaperColor);
    p.drawPath(piece);
    // A few lines of text, kept inside the piece.
    p.save();
    // The lines run from x = 4 to 12 for every piece, so the clip is what cuts them at the tear.
    p.setClipPath(piece);
    p.setPen(QPen(LineColor, 1.0));
    for (qreal y = 6.5; y < 13.0; y += 3.0)
        p.drawLine(QPointF(4.0, y), QPointF(12.0, y));
    p.restore();
}

QPixmap Draw(int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // At 16 pixels one grid unit is one pixel and smoothing stays off; at 32 the scale is 2 and it
    // is on.
    p.setRenderHint(QPainter::Antialiasing, size > 16);
    p.scale(size / Grid, size / Grid);
    paint(p);
    return pixmap;
}

void PaintTornPage(QPainter& p) {
    // Moving the halves one unit each way opens a gap two units wide along the tear.
    DrawPaper(p, LeftPiece(-1.0));
    DrawPaper(p, RightPiece(1.0));
}

void PaintSeamedPage(QPainter& p) {
    DrawPaper(p, WholePage());
    QPainterPath seam(QPointF(TearX.front(), TearY(0)));
    for (std::size_t i = 1; i < TearX.size(); ++i)
        seam.lineTo(TearX[i], TearY(i));
    p.setPen(QPen(SeamColor, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(seam);
}

QIcon IconOf(const std::function<QPixmap(int)>& draw, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(draw(size));
    return icon;
}

} // namespace

QPixmap SplitTabPixmap(int size) {
    return Draw(size, PaintTornPage);
}

QPixmap JoinTabPixmap(int size) {
    return Draw(size, PaintSeamedPage);
}

QIcon SplitTabIcon() {
    return IconOf(SplitTabPixmap, {16, 32});
}

QIcon JoinTabIcon() {
    return IconOf(JoinTabPixmap, {16, 32});
}

QIcon ApplicationIcon() {
    // The artwork the desktop shows for the program, so that the window and
    // its menu entry look alike.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app-icon/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace tolvar::gui
