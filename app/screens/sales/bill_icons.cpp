/*
 * Draws named line icons as QPainter paths in 24-unit coordinates and turns them into pixmaps or a
 * QIcon of several sizes. pixmap scales the painter so the grid fills a size-by-size logical
 * square at the given device pixel ratio; icon collects five such pixmaps at ratio 1. A name other
 * than the two drawn gives a fully transparent image.
 */
#include "screens/sales/bill_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace billicons {

namespace {

void draw(QPainter &p, const QString &name, const QColor &color)
{
    QPen pen(color, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("document")) {
        QPainterPath page;
        page.moveTo(6, 3);
        page.lineTo(14, 3);
        page.lineTo(19, 8);
        page.lineTo(19, 21);
        page.lineTo(6, 21);
        page.closeSubpath();
        p.drawPath(page);
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
        p.drawLine(QPointF(9, 12.5), QPointF(16, 12.5));
        p.drawLine(QPointF(9, 16.5), QPointF(16, 16.5));
    } else if (name == QLatin1String("return")) {
        QPainterPath arrow;
        arrow.moveTo(9, 14);
        arrow.lineTo(4, 9);
        arrow.lineTo(9, 4);
        p.drawPath(arrow);
        QPainterPath tail;
        tail.moveTo(4, 9);
        tail.lineTo(14.5, 9);
        tail.cubicTo(18, 9, 20.5, 11.5, 20.5, 15);
        tail.cubicTo(20.5, 18.5, 18, 21, 14.5, 21);
        tail.lineTo(11, 21);
        p.drawPath(tail);
    }
}

} // namespace

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal dpr)
{
    // The backing store is size times dpr physical pixels (24 at dpr 2 gives 48 × 48);
    // setDevicePixelRatio makes it lay out as 24 × 24.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 16 the scale is 16/24 ≈ 0.667, so the grid's 24 units span 16 logical pixels; the
    // device pixel ratio adds the rest.
    p.scale(size / 24.0, size / 24.0);
    draw(p, name, color);
    return pm;
}

QIcon icon(const QString &name, const QColor &color)
{
    QIcon out;
    // At ratio 1 each pixmap's pixel size equals s, so QIcon can pick the closest of the five
    // sizes.
    for (int s : {16, 20, 24, 32, 48})
        out.addPixmap(pixmap(name, s, color, 1.0));
    return out;
}

} // namespace billicons
