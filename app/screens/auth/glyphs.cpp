/*
 * Draws the screens' line icons with QPainter. paint first maps the name through a small alias
 * table and hands it to the shared icon set when that set has it. Otherwise it looks the name up
 * in a local table of drawing lambdas, each written on a 24-unit grid. paint scales that grid to
 * the target rectangle and sets a round-capped 2-unit pen with no brush before running the lambda.
 * pixmap and icon build on paint, rendering into transparent pixmaps at one or two device pixel
 * ratios.
 */
#include "screens/auth/glyphs.h"

#include "components/icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace glyphs {

namespace {

using Draw = std::function<void(QPainter &)>;

// Builds a path instead of drawing, so callers can pass it to drawPath under the pen set by paint;
// both corner radii are the same r.
QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

void polyline(QPainter &p, std::initializer_list<QPointF> points)
{
    // drawPolyline joins consecutive points but does not close the shape, which the open ticks and
    // arrows need.
    p.drawPolyline(points.begin(), int(points.size()));
}

const QHash<QString, Draw> &drawings()
{
    // A function-local static, so the table of lambdas is built on first use and then shared by
    // every later call.
    static const QHash<QString, Draw> table = {
        {QStringLiteral("arrow_forward"),
         [](QPainter &p) {
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
             // The arrow head's two arms meet at the shaft's end point (19, 12).
             polyline(p, {{13, 6}, {19, 12}, {13, 18}});
         }},
        {QStringLiteral("check_circle"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             polyline(p, {{7.8, 12.2}, {10.8, 15.2}, {16.4, 9.2}});
         }},
        {QStringLiteral("verified"),
         [](QPainter &p) {
             // A rosette: a circle with eight soft points, and a tick.
             QPainterPath path;
             // Sixteen angle steps with i running to 16 give 17 points, the last equal to the
             // first, so the outline closes without closeSubpath.
             const int n = 16;
             for (int i = 0; i <= n; ++i) {
                 // Starts at minus a quarter turn, which is the top of the circle, so i = 0 gives
                 // the point (12, 1.8).
                 const qreal a = i * 2 * M_PI / n - M_PI / 2;
                 // Even steps sit on the outer radius and odd ones on the inner radius, so the
                 // outline has eight outer points.
                 const qreal r = (i % 2 == 0) ? 10.2 : 8.4;
                 const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
                 if (i == 0)
                     path.moveTo(pt);
                 else
                     path.lineTo(pt);
             }
             p.drawPath(path);
             polyline(p, {{8.2, 12.2}, {10.9, 14.9}, {15.9, 9.6}});
         }},
        {QStringLiteral("sms"),
         [](QPainter &p) {
             // A speech bubble whose tail drops to (4.5, 20.5) from the lower left. The quadTo
             // calls round its corners.
             QPainterPath path;
             path.moveTo(5, 4);
             path.lineTo(19, 4);
             path.quadTo(21, 4, 21, 6);
             path.lineTo(21, 15);
             path.quadTo(21, 17, 19, 17);
             path.lineTo(9, 17);
             path.lineTo(4.5, 20.5);
             path.lineTo(4.5, 17);
             path.quadTo(3, 16.6, 3, 15);
             path.lineTo(3, 6);
             path.quadTo(3, 4, 5, 4);
             p.drawPath(path);
             QPen pen = p.pen();
             // Widens the pen for the three dots only: 2.0 units become 2.6 grid units. The pen is
             // not reset because the lambda is the last drawing step.
             pen.setWidthF(pen.widthF() * 1.3);
             p.setPen(pen);
             for (qreal x : {8.0, 12.0, 16.0})
                 p.drawPoint(QPointF(x, 10.5));
         }},
        {QStringLiteral("error"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             p.drawLine(QPointF(12, 7.2), QPointF(12, 12.8));
             p.drawPoint(QPointF(12, 16.6));
         }},
        {QStringLiteral("contact"),
         [](QPainter &p) {
             p.drawPath(roundRect(3, 4, 18, 16, 2.5));
             p.drawEllipse(QPointF(9, 10.5), 2.4, 2.4);
             // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the
             // ellipse.
             p.drawArc(QRectF(5.2, 14.2, 7.6, 6), 0, 180 * 16);
             p.drawLine(QPointF(14.5, 9.5), QPointF(18, 9.5));
             p.drawLine(QPointF(14.5, 13), QPointF(18, 13));
         }},
        {QStringLiteral("rocket"),
         [](QPainter &p) {
             QPainterPath body;
             body.moveTo(12, 2.5);
             body.cubicTo(16, 5.5, 16.5, 10, 15, 15.5);
             body.lineTo(9, 15.5);
             body.cubicTo(7.5, 10, 8, 5.5, 12, 2.5);
             p.drawPath(body);
             p.drawEllipse(QPointF(12, 8.8), 1.6, 1.6);
             polyline(p, {{8.6, 11.5}, {5.5, 14}, {5.5, 17.5}, {9.2, 15.5}});
             polyline(p, {{15.4, 11.5}, {18.5, 14}, {18.5, 17.5}, {14.8, 15.5}});
             p.drawLine(QPointF(12, 18), QPointF(12, 21.5));
         }},
        {QStringLiteral("gavel"),
         [](QPainter &p) {
             // The head and handle are drawn tilted a quarter turn back around (11, 9). restore
             // brings back the plain grid for the base line.
             p.save();
             p.translate(11, 9);
             p.rotate(-45);
             p.drawPath(roundRect(-5, -3, 10, 6, 1.2));
             p.drawLine(QPointF(-6.5, -4.5), QPointF(-6.5, 4.5));
             p.drawLine(QPointF(6.5, -4.5), QPointF(6.5, 4.5));
             p.drawLine(QPointF(0, 3), QPointF(0, 13));
             p.restore();
             p.drawLine(QPointF(12, 21), QPointF(21, 21));
         }},
        {QStringLiteral("article"),
         [](QPainter &p) {
             p.drawPath(roundRect(4, 3, 16, 18, 2.2));
             p.drawLine(QPointF(8, 8), QPointF(16, 8));
             p.drawLine(QPointF(8, 12), QPointF(16, 12));
             p.drawLine(QPointF(8, 16), QPointF(13, 16));
         }},
        {QStringLiteral("support"),
         [](QPainter &p) {
             // The upper half-circle forms the band. The two rounded rectangles hang from its ends
             // at x 3 to 7 and 17 to 21.
             p.drawArc(QRectF(4, 3.5, 16, 16), 0, 180 * 16);
             p.drawPath(roundRect(3, 11, 4, 6.5, 1.5));
             p.drawPath(roundRect(17, 11, 4, 6.5, 1.5));
             polyline(p, {{19, 17.5}, {19, 19}, {16.5, 20.5}, {13.5, 20.5}});
         }},
        {QStringLiteral("quiz"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             QPainterPath q;
             q.moveTo(9.2, 9.4);
             // The sweep is negative, so the arc runs clockwise for 230 degrees from the left of
             // the small circle before the curve drops to the stem.
             q.arcTo(QRectF(9.2, 6.4, 5.6, 5.6), 180, -230);
             q.cubicTo(13.2, 12.6, 12, 12.8, 12, 14);
             p.drawPath(q);
             p.drawPoint(QPointF(12, 17.2));
         }},
        {QStringLiteral("open_in_new"),
         [](QPainter &p) {
             polyline(p, {{11, 4.5},
                          {6, 4.5},
                          {4.5, 6},
                          {4.5, 18},
                          {6, 19.5},
                          {18, 19.5},
                          {19.5, 18},
                          {19.5, 13}});
             polyline(p, {{14, 4.5}, {19.5, 4.5}, {19.5, 10}});
             p.drawLine(QPointF(19.5, 4.5), QPointF(11, 13));
         }},
    };
    return table;
}

// Names used on these screens for icons of the shared set.
QString sharedName(const QString &name)
{
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("arrow_back"), QStringLiteral("back")},
        {QStringLiteral("scanner"), QStringLiteral("barcode")},
        {QStringLiteral("store"), QStringLiteral("storefront")},
        {QStringLiteral("location"), QStringLiteral("map")},
    };
    // Names without an alias come back unchanged.
    return aliases.value(name, name);
}

} // namespace

void paint(QPainter &p, const QString &name, const QRectF &rect, const QColor &colour)
{
    // The shared set first, so that the same icon looks the same on every screen.
    if (const QString shared = sharedName(name); icons::has(shared)) {
        icons::paint(p, shared, rect, colour);
        return;
    }
    const auto it = drawings().find(name);
    // Unknown names return before save, so the painter's state is not touched.
    if (it == drawings().end())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    // Maps the 24-unit grid onto the rectangle. The pen is set after the scale, so its width
    // scales too: a 48 by 48 rectangle doubles the grid and gives a 4-pixel line.
    p.scale(rect.width() / 24.0, rect.height() / 24.0);
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Runs the name's lambda with the grid transform and pen in force. restore then undoes the
    // transform, pen and brush for the caller.
    it.value()(p);
    p.restore();
}

QPixmap pixmap(const QString &name, const QColor &colour, int size, qreal dpr)
{
    // The buffer holds physical pixels. For example, size 20 at dpr 2.0 is a 40 by 40 pixmap that
    // reports 20 by 20 logical pixels.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The rectangle is in logical units, because the pixmap's device pixel ratio already scales
    // the painter.
    paint(p, name, QRectF(0, 0, size, size), colour);
    return pm;
}

QIcon icon(const QString &name, const QColor &colour, int size)
{
    QIcon out;
    out.addPixmap(pixmap(name, colour, size, 1.0));
    // Both ratios are added, so QIcon can pick the sharper one on high-density screens.
    out.addPixmap(pixmap(name, colour, size, 2.0));
    return out;
}

} // namespace glyphs
