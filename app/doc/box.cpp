/*
 * Wraps one block in rules and padding. inner() adds each side's rule width to its padding:
 * naturalWidth and minWidth add the left and right margins to the child's widths, and height
 * measures the child in the width left inside and adds the top and bottom. paint fills the whole
 * rectangle, paints the child inside the margins, then draws the rules over it. The child may be
 * null, which gives an empty framed area.
 */
#include "doc/box.h"

#include <QPainter>
#include <QPainterPath>

namespace doc {

Box::Box(Ptr child, BoxStyle style) : m_child(std::move(child)), m_style(std::move(style))
{
}

QMarginsF Box::inner() const
{
    return QMarginsF(m_style.left.width, m_style.top.width, m_style.right.width,
                     m_style.bottom.width) +
           m_style.pad;
}

double Box::naturalWidth(const Context &ctx) const
{
    const QMarginsF m = inner();
    return (m_child ? m_child->naturalWidth(ctx) : 0) + m.left() + m.right();
}

double Box::minWidth(const Context &ctx) const
{
    const QMarginsF m = inner();
    return (m_child ? m_child->minWidth(ctx) : 0) + m.left() + m.right();
}

double Box::height(const Context &ctx, double width) const
{
    const QMarginsF m = inner();
    // Clamped so that a width narrower than the margins measures the child at 0 rather than at a
    // negative width.
    const double w = std::max(0.0, width - m.left() - m.right());
    return (m_child ? m_child->height(ctx, w) : 0) + m.top() + m.bottom();
}

void Box::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    const BoxStyle &s = m_style;
    // Only four rules alike in width and colour can be drawn as one rounded outline; with any
    // difference the sides are drawn as straight lines and the radius rounds the fill alone.
    const bool ruledAround = s.left.width > 0 && s.left.width == s.top.width &&
                             s.left.width == s.right.width && s.left.width == s.bottom.width &&
                             s.left.color == s.top.color && s.left.color == s.right.color &&
                             s.left.color == s.bottom.color;
    if (s.fill.isValid()) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(s.fill);
        if (s.radius > 0) {
            p.setRenderHint(QPainter::Antialiasing);
            p.drawRoundedRect(rect, s.radius, s.radius);
        } else {
            p.drawRect(rect);
        }
        p.restore();
    }
    // Painted before the rules so that the rules lie over anything of the child that reaches the
    // edge.
    if (m_child)
        m_child->paint(p, ctx, inset(rect, inner()));

    p.save();
    p.setBrush(Qt::NoBrush);
    if (ruledAround && s.radius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        const double w = s.left.width;
        p.setPen(QPen(s.left.color, w));
        // A pen is centred on its path, so the outline is inset by half its width to stay inside
        // rect: with w = 1 each side moves in 0.5.
        p.drawRoundedRect(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), s.radius, s.radius);
    } else {
        // Each rule lies inside the rectangle, so that neighbours sharing an edge overlap
        // exactly instead of doubling the line.
        auto rule = [&](const Edge &e, QPointF a, QPointF b) {
            if (e.width <= 0)
                return;
            QPen pen(e.color, e.width);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.drawLine(a, b);
        };
        // Half widths: a top rule 2 wide is drawn 1 below the top, from left + 1 to right - 1; its
        // square caps reach 1 further at each end, so it spans the full width.
        const double l = s.left.width / 2, t = s.top.width / 2, r = s.right.width / 2,
                     b = s.bottom.width / 2;
        rule(s.top, QPointF(rect.left() + t, rect.top() + t),
             QPointF(rect.right() - t, rect.top() + t));
        rule(s.bottom, QPointF(rect.left() + b, rect.bottom() - b),
             QPointF(rect.right() - b, rect.bottom() - b));
        rule(s.left, QPointF(rect.left() + l, rect.top() + l),
             QPointF(rect.left() + l, rect.bottom() - l));
        rule(s.right, QPointF(rect.right() - r, rect.top() + r),
             QPointF(rect.right() - r, rect.bottom() - r));
    }
    p.restore();
}

Ptr box(Ptr child, BoxStyle style)
{
    return std::make_shared<Box>(std::move(child), std::move(style));
}

Ptr pad(Ptr child, double left, double top, double right, double bottom)
{
    // Padding only: no rules and no fill.
    return box(std::move(child), BoxStyle::padded(QMarginsF(left, top, right, bottom)));
}

} // namespace doc
