/*
 * Draws the tab pictures with GDI and collects them in a masked image list. Outlines are given in
 * grid units, and Drawing::at turns them into pixels as they are drawn. Both torn pieces and the
 * seam use the same zigzag points, so the edges of the pieces match each other and the seam runs
 * where the tear would be. The order of the AddPicture calls in the constructor fixes the image
 * numbers.
 */
#include "TabIcons.h"

#include <array>
#include <cmath>
#include <vector>

namespace tolvar::win32 {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the size asked for;
// the mask colour marks what is transparent.
constexpr double Grid = 16.0;
// Must differ from the colours drawn with, or their pixels would turn transparent too.
constexpr COLORREF MaskColor = RGB(0xff, 0x00, 0xff);
constexpr COLORREF PaperColor = RGB(0xff, 0xff, 0xff);
constexpr COLORREF InkColor = RGB(0x40, 0x40, 0x48);
constexpr COLORREF LineColor = RGB(0x9a, 0xa4, 0xb4);
constexpr COLORREF SeamColor = RGB(0xc0, 0x30, 0x30);

// The x positions of the tear (or seam) at y = 1, 3, 5, ... 15.
constexpr std::array<double, 8> TearX{8.5, 7.0, 8.5, 7.0, 8.5, 7.0, 8.5, 7.0};

// Spreads the eight points evenly over the height of the page: point 0 lies at 1.5, point 1 at
// about 3.36 and point 7 at 1.5 + 14 * 13/14 = 14.5.
double TearY(std::size_t i) {
    return 1.5 + 2.0 * static_cast<double>(i) * (13.0 / 14.0);
}

struct Drawing {
    HDC dc;
    int side;
    // Rounds to the nearest pixel: on a side of 20, x = 8.5 gives 10.625 and so 11.
    POINT at(double x, double y) const {
        return {static_cast<LONG>(std::lround(x * side / Grid)), static_cast<LONG>(std::lround(y * side / Grid))};
    }
};

using Outline = std::vector<std::pair<double, double>>;

// `shift` moves the piece sideways in grid units. Polygon joins the last point to the first, which
// draws the straight left edge.
Outline LeftPiece(double shift) {
    Outline piece{{2.5 + shift, 1.5}};
    for (std::size_t i = 0; i < TearX.size(); ++i)
        piece.emplace_back(TearX[i] + shift, TearY(i));
    piece.emplace_back(2.5 + shift, 14.5);
    return piece;
}

Outline RightPiece(double shift) {
    Outline piece{{TearX.front() + shift, 1.5}, {10.5 + shift, 1.5}, {13.5 + shift, 4.5}, {13.5 + shift, 14.5}};
    // The tear is walked from the bottom up, going on from the lower right corner; from the top
    // down, the outline would cross itself. The test before the decrement lets the unsigned index
    // end after 0.
    for (std::size_t i = TearX.size(); i-- > 0;)
        piece.emplace_back(TearX[i] + shift, TearY(i));
    return piece;
}

Outline WholePage() {
    return {{2.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {2.5, 14.5}};
}

// A piece of paper with a few lines of text, kept inside it.
void DrawPaper(const Drawing& d, const Outline& outline) {
    std::vector<POINT> points;
    for (const auto& [x, y] : outline)
        points.push_back(d.at(x, y));
    HPEN ink = CreatePen(PS_SOLID, 1, InkColor);
    HBRUSH paper = CreateSolidBrush(PaperColor);
    HGDIOBJ oldPen = SelectObject(d.dc, ink);
    HGDIOBJ oldBrush = SelectObject(d.dc, paper);
    Polygon(d.dc, points.data(), static_cast<int>(points.size()));
    HRGN inside = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
    // The text lines run from 4 to 12 whatever the outline, so the clipping cuts them at a piece's
    // edge. The device context takes a copy of the region.
    SelectClipRgn(d.dc, inside);
    HPEN line = CreatePen(PS_SOLID, 1, LineColor);
    SelectObject(d.dc, line);
    // Three lines, at 6.5, 9.5 and 12.5.
    for (double y = 6.5; y < 13.0; y += 3.0) {
        const POINT from = d.at(4.0, y);
        const POINT to = d.at(12.0, y);
        MoveToEx(d.dc, from.x, from.y, nullptr);
        LineTo(d.dc, to.x, to.y);
    }
    SelectClipRgn(d.dc, nullptr);
    // The old pen and brush go back first, as GDI objects must not be deleted while selected.
    SelectObject(d.dc, oldPen);
    SelectObject(d.dc, oldBrush);
    DeleteObject(inside);
    DeleteObject(line);
    DeleteObject(ink);
    DeleteObject(paper);
}

void DrawTornPage(const Drawing& d) {
    // The pieces move one unit each way, which opens a gap of two and keeps them within the grid,
    // from 1.5 to 14.5.
    DrawPaper(d, LeftPiece(-1.0));
    DrawPaper(d, RightPiece(1.0));
}

void DrawSeamedPage(const Drawing& d) {
    DrawPaper(d, WholePage());
    HPEN seam = CreatePen(PS_SOLID, 1, SeamColor);
    HGDIOBJ old = SelectObject(d.dc, seam);
    const POINT start = d.at(TearX.front(), TearY(0));
    MoveToEx(d.dc, start.x, start.y, nullptr);
    for (std::size_t i = 1; i < TearX.size(); ++i) {
        const POINT to = d.at(TearX[i], TearY(i));
        LineTo(d.dc, to.x, to.y);
    }
    SelectObject(d.dc, old);
    DeleteObject(seam);
}

void AddPicture(HIMAGELIST list, int side, void (*draw)(const Drawing&)) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen, not `dc`: a new memory context holds a monochrome bitmap, and a
    // match for that would have no colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, side, side);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, picture);
    const RECT all{0, 0, side, side};
    HBRUSH mask = CreateSolidBrush(MaskColor);
    FillRect(dc, &all, mask);
    DeleteObject(mask);
    draw({dc, side});
    // The bitmap must be out of the context before the image list reads it. The list copies the
    // picture, so the bitmap is deleted here.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(list, picture, MaskColor);
    DeleteObject(picture);
}

} // namespace

TabIcons::TabIcons(int side) : list_(ImageList_Create(side, side, ILC_COLOR24 | ILC_MASK, 2, 0)) {
    AddPicture(list_, side, DrawTornPage);
    AddPicture(list_, side, DrawSeamedPage);
}

TabIcons::~TabIcons() {
    if (list_)
        ImageList_Destroy(list_);
}

} // namespace tolvar::win32
