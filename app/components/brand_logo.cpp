/*
 * Draws the logo mark: paint() scales every part by the square's width, so it can draw the mark at
 * any size, and paintEvent passes it the widget's own rectangle.
 */
#include "components/brand_logo.h"

#include "components/icons.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

BrandLogo::BrandLogo(int size, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brandLogo"));
    setFixedSize(size, size);
}

void BrandLogo::paint(QPainter &p, const QRectF &sq)
{
    const double s = sq.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half a pixel so the 1-pixel border falls wholly inside the square.
    path.addRoundedRect(sq.adjusted(0.5, 0.5, -0.5, -0.5), s * 0.28, s * 0.28);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(QColor(theme::border), 1));
    p.drawPath(path);
    const double phone = s * 0.62;
    icons::paint(p, QStringLiteral("smartphone"),
                 QRectF(sq.center().x() - phone / 2, sq.center().y() - phone / 2, phone, phone),
                 QColor(theme::brand));
    const double pad = s * 0.04;
    const double glyph = s * 0.2;
    const double d = glyph + 2 * pad;
    // For s = 92: pad 3.68, glyph 18.4, so d = 25.76, sitting 12.88 in from the right and bottom
    // edges.
    const QRectF badge(sq.right() - s * 0.14 - d, sq.bottom() - s * 0.14 - d, d, d);
    // The white ring, at least one pixel wide, sets the badge off from the phone beneath it.
    p.setPen(QPen(Qt::white, qMax(1.0, s * 0.015)));
    p.setBrush(QColor(theme::amber));
    p.drawEllipse(badge);
    icons::paint(p, QStringLiteral("rupee"), badge.adjusted(pad, pad, -pad, -pad),
                 QColor(theme::navy));
    p.restore();
}

void BrandLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()));
}
