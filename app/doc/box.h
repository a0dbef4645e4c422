#pragma once
// A block inside padding, with a fill, rounded corners and a rule on any of its four sides.

#include "doc/block.h"

namespace doc {

struct Edge {
    double width = 0;
    QColor color = Qt::black;
};

struct BoxStyle {
    Edge left, top, right, bottom;
    QColor fill;       // none when invalid
    double radius = 0; // rounded corners (fill and a rule on all four sides)
    QMarginsF pad;     // inside the rules

    static BoxStyle padded(const QMarginsF &pad)
    {
        BoxStyle s;
        s.pad = pad;
        return s;
    }
    BoxStyle &all(Edge e)
    {
        left = top = right = bottom = e;
        return *this;
    }
};

class Box final : public Block {
public:
    Box(Ptr child, BoxStyle style);

    double naturalWidth(const Context &ctx) const override;
    double minWidth(const Context &ctx) const override;
    double height(const Context &ctx, double width) const override;
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;
    double grow() const override { return m_child ? m_child->grow() : 0; }

private:
    QMarginsF inner() const; // rules and padding together

    Ptr m_child;
    BoxStyle m_style;
};

Ptr box(Ptr child, BoxStyle style);
// The child with padding on each side.
Ptr pad(Ptr child, double left, double top, double right, double bottom);
inline Ptr pad(Ptr child, double all)
{
    return pad(std::move(child), all, all, all, all);
}

} // namespace doc
