#pragma once
// Line icons drawn with QPainter on a 24-unit grid, so that the sign-in and information screens
// need no image files and stay sharp at any size and scale.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace glyphs {

// Draws the named icon into the rectangle. Unknown names draw nothing.
void paint(QPainter &p, const QString &name, const QRectF &rect, const QColor &colour);
// The icon as a pixmap of size x size logical pixels at the given device pixel ratio.
QPixmap pixmap(const QString &name, const QColor &colour, int size, qreal dpr = 2.0);
QIcon icon(const QString &name, const QColor &colour, int size = 20);

} // namespace glyphs
