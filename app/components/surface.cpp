/*
 * Paints a widget's own box: a fill, an optional border on chosen sides and a radius on chosen
 * corners. All of these are held in members that the setters change before asking for a repaint.
 * Each setter returns the surface so that calls can be chained, and setLook sets fill, border and
 * radius from a named look of the theme. shape builds the rounded outline that paintEvent fills
 * and strokes, and enter and leave events switch to the hover fill when one is set.
 */
#include "components/surface.h"

#include <QPainter>
#include <QPainterPath>

Surface::Surface(QWidget *parent) : QWidget(parent)
{
    // Without WA_Hover, Qt adds no repaint on every enter and leave. enterEvent and leaveEvent
    // still arrive, and they repaint only when a hover fill is set.
    setAttribute(Qt::WA_Hover, false);
}

Surface *Surface::setFill(const QColor &c)
{
    m_fill = c;
    update();
    return this;
}

Surface *Surface::setBorder(const QColor &c, double width, int sides)
{
    m_border = c;
    m_borderWidth = width;
    m_sides = sides;
    update();
    return this;
}

Surface *Surface::setRadius(double r, int corners)
{
    m_radius = r;
    m_corners = corners;
    update();
    return this;
}

Surface *Surface::setLook(theme::Surface look)
{
    const theme::SurfaceLook l = theme::look(look);
    setFill(theme::color(l.fill));
    // A look with no border gives an invalid colour, which paintEvent treats as no border. A look
    // marked top-line-only borders just the top side.
    setBorder(l.border ? theme::color(l.border) : QColor(), 1.0, l.topLineOnly ? Top : AllSides);
    return setRadius(l.radius);
}

Surface *Surface::setHoverFill(const QColor &c)
{
    m_hoverFill = c;
    setMouseTracking(c.isValid());
    update();
    return this;
}

QPainterPath Surface::shape(const QRectF &r) const
{
    QPainterPath path;
    // The radius is capped at half of each side, so a 100 × 20 box with radius 12 gets 10 and
    // fully round ends. Corners not chosen get radius 0 and stay square, and the path runs
    // clockwise from the top-left.
    const double rad = std::min({m_radius, r.width() / 2, r.height() / 2});
    auto radiusOf = [&](int corner) { return (m_corners & corner) ? rad : 0.0; };
    const double tl = radiusOf(TopLeft), tr = radiusOf(TopRight), br = radiusOf(BottomRight),
                 bl = radiusOf(BottomLeft);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void Surface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = (m_hover && m_hoverFill.isValid()) ? m_hoverFill : m_fill;
    const bool bordered = m_border.isValid() && m_border.alpha() > 0 && m_borderWidth > 0;
    // The stroke is centred on the path, so the outline is inset by half the border width to keep
    // the stroke inside the widget; a 2 px border insets it by 1.
    const double inset = bordered ? m_borderWidth / 2 : 0;
    const QRectF outer = QRectF(rect());
    if (!bordered || m_sides == AllSides) {
        const QRectF r = outer.adjusted(inset, inset, -inset, -inset);
        const QPainterPath path = shape(r);
        if (fill.isValid() && fill.alpha() > 0)
            p.fillPath(path, fill);
        if (bordered) {
            p.setPen(QPen(m_border, m_borderWidth));
            p.drawPath(path);
        }
        return;
    }
    // Some sides only: fill the shape, then draw the chosen edges as straight lines.
    const QPainterPath path = shape(outer);
    if (fill.isValid() && fill.alpha() > 0)
        p.fillPath(path, fill);
    // The side lines are drawn without antialiasing, as whole-pixel rectangles at least 1 px wide,
    // so a width of 0.4 rounds up to 1.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const int w = qMax(1, qRound(m_borderWidth));
    if (m_sides & Left)
        p.fillRect(QRect(0, 0, w, height()), m_border);
    if (m_sides & Right)
        p.fillRect(QRect(width() - w, 0, w, height()), m_border);
    if (m_sides & Top)
        p.fillRect(QRect(0, 0, width(), w), m_border);
    if (m_sides & Bottom)
        p.fillRect(QRect(0, height() - w, width(), w), m_border);
}

void Surface::enterEvent(QEnterEvent *)
{
    // The hover state is always tracked, but it only causes a repaint when a hover fill would
    // change the look.
    m_hover = true;
    if (m_hoverFill.isValid())
        update();
}

void Surface::leaveEvent(QEvent *)
{
    m_hover = false;
    if (m_hoverFill.isValid())
        update();
}
