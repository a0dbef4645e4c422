/*
 * Small blocks behind the factory functions at the end: empty space and solid rules, wrappers that
 * change one measure of a child (width, height, its share of spare height, a clip) and pass the
 * rest through, stacks painted on top of each other, and a flow of blocks broken into rows. The
 * classes stay private; callers get each as a shared Ptr.
 */
#include "doc/build.h"

#include <QPainter>
#include <algorithm>

namespace doc {

namespace {

// Takes its room and paints nothing.
class Space final : public Block {
public:
    Space(double w, double h) : m_w(w), m_h(h) {}
    double naturalWidth(const Context &) const override { return m_w; }
    double height(const Context &, double) const override { return m_h; }
    void paint(QPainter &, const Context &, const QRectF &) const override {}

private:
    double m_w, m_h;
};

class Rule final : public Block {
public:
    Rule(double t, QColor c, double len) : m_t(t), m_c(std::move(c)), m_len(len) {}
    // A negative length reports no width of its own, so a rule that spans its rectangle never
    // widens the column it stands in.
    double naturalWidth(const Context &) const override { return std::max(0.0, m_len); }
    double height(const Context &, double) const override { return m_t; }
    void paint(QPainter &p, const Context &, const QRectF &r) const override
    {
        // Negative: the full width of the rectangle; otherwise the length, cut to the width.
        // Length -1 in a 200-wide rectangle paints 200; length 300 paints 200.
        const double len = m_len < 0 ? r.width() : std::min(m_len, r.width());
        // A filled rectangle at the top of r rather than a stroked line, so the thickness is
        // exactly m_t.
        p.fillRect(QRectF(r.left(), r.top(), len, m_t), m_c);
    }

private:
    double m_t;
    QColor m_c;
    double m_len;
};

class Expand final : public Block {
public:
    Expand(Ptr c, double s) : m_c(std::move(c)), m_s(s) {}
    double naturalWidth(const Context &ctx) const override { return m_c->naturalWidth(ctx); }
    double height(const Context &ctx, double w) const override { return m_c->height(ctx, w); }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        m_c->paint(p, ctx, r);
    }
    // Measures and paints as the child does; only the share of spare height changes.
    double grow() const override { return m_s; }

private:
    Ptr m_c;
    double m_s;
};

class Sized final : public Block {
public:
    Sized(Ptr c, double w, double h) : m_c(std::move(c)), m_w(w), m_h(h) {}
    double naturalWidth(const Context &) const override { return m_w; }
    // The same height whatever width it is given; the child is painted at that size and may be
    // null, which leaves an empty area.
    double height(const Context &, double) const override { return m_h; }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        if (m_c)
            m_c->paint(p, ctx, QRectF(r.topLeft(), QSizeF(std::min(m_w, r.width()), m_h)));
    }

private:
    Ptr m_c;
    double m_w, m_h;
};

class FixedWidth final : public Block {
public:
    FixedWidth(Ptr c, double w) : m_c(std::move(c)), m_w(w) {}
    double naturalWidth(const Context &) const override { return m_w; }
    double height(const Context &ctx, double w) const override
    {
        // Asks for m_w but measures the child in whichever is less, so it still fits a narrower
        // column: m_w 100 offered 80 lays the child out at 80.
        return m_c->height(ctx, std::min(w, m_w));
    }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        m_c->paint(p, ctx, QRectF(r.topLeft(), QSizeF(std::min(r.width(), m_w), r.height())));
    }

private:
    Ptr m_c;
    double m_w;
};

class AtLeast final : public Block {
public:
    AtLeast(Ptr c, double w) : m_c(std::move(c)), m_w(w) {}
    double naturalWidth(const Context &ctx) const override
    {
        // Never below the child's own least width: w 40 with a child that needs 55 gives 55.
        // minWidth reports the same, so a column cannot squeeze it below that.
        return std::max(m_w, m_c->minWidth(ctx));
    }
    double minWidth(const Context &ctx) const override { return naturalWidth(ctx); }
    double height(const Context &ctx, double w) const override { return m_c->height(ctx, w); }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        m_c->paint(p, ctx, r);
    }

private:
    Ptr m_c;
    double m_w;
};

class AtMost final : public Block {
public:
    AtMost(Ptr c, double w) : m_c(std::move(c)), m_w(w) {}
    double naturalWidth(const Context &ctx) const override
    {
        // Caps both widths the block reports; the child is still measured and painted at whatever
        // width it is given.
        return std::min(m_c->naturalWidth(ctx), m_w);
    }
    double minWidth(const Context &ctx) const override { return std::min(m_c->minWidth(ctx), m_w); }
    double height(const Context &ctx, double w) const override { return m_c->height(ctx, w); }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        m_c->paint(p, ctx, r);
    }

private:
    Ptr m_c;
    double m_w;
};

class Layers final : public Block {
public:
    explicit Layers(std::vector<Ptr> b) : m_b(std::move(b))
    {
        // Null layers are dropped, so a caller may pass a layer that is absent.
        std::erase_if(m_b, [](const Ptr &p) { return !p; });
    }
    double naturalWidth(const Context &ctx) const override
    {
        double w = 0;
        for (const Ptr &b : m_b)
            w = std::max(w, b->naturalWidth(ctx));
        return w;
    }
    // All layers share one rectangle, so the tallest sets the height; later layers paint over
    // earlier ones.
    double height(const Context &ctx, double width) const override
    {
        double h = 0;
        for (const Ptr &b : m_b)
            h = std::max(h, b->height(ctx, width));
        return h;
    }
    double grow() const override
    {
        double g = 0;
        for (const Ptr &b : m_b)
            g = std::max(g, b->grow());
        return g;
    }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        for (const Ptr &b : m_b)
            b->paint(p, ctx, r);
    }

private:
    std::vector<Ptr> m_b;
};

class Clip final : public Block {
public:
    explicit Clip(Ptr c) : m_c(std::move(c)) {}
    double naturalWidth(const Context &ctx) const override { return m_c->naturalWidth(ctx); }
    double height(const Context &ctx, double w) const override { return m_c->height(ctx, w); }
    double grow() const override { return m_c->grow(); }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        p.save();
        // IntersectClip keeps any clip already set, such as a cut-off block's, and save/restore
        // ends this clip with the child.
        p.setClipRect(r, Qt::IntersectClip);
        m_c->paint(p, ctx, r);
        p.restore();
    }

private:
    Ptr m_c;
};

class Custom final : public Block {
public:
    Custom(double h, PaintFn f, double w) : m_h(h), m_f(std::move(f)), m_w(w) {}
    double naturalWidth(const Context &) const override { return m_w; }
    double height(const Context &, double) const override { return m_h; }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        // save/restore keeps pen, brush and clip changes made by the callback from reaching the
        // blocks painted after it.
        p.save();
        m_f(p, ctx, r);
        p.restore();
    }

private:
    double m_h;
    PaintFn m_f;
    double m_w;
};

class Wrap final : public Block {
public:
    Wrap(std::vector<Ptr> b, double gx, double gy) : m_b(std::move(b)), m_gx(gx), m_gy(gy)
    {
        std::erase_if(m_b, [](const Ptr &p) { return !p; });
    }
    double naturalWidth(const Context &ctx) const override
    {
        double w = 0;
        for (const Ptr &b : m_b)
            w += b->naturalWidth(ctx);
        // n blocks have n - 1 gaps, none for an empty list: three blocks 50 wide with gapX 4 give
        // 158.
        return w + m_gx * std::max<double>(0, double(m_b.size()) - 1);
    }
    double height(const Context &ctx, double width) const override
    {
        double h = 0;
        // Rows go down the page, so the lowest bottom is the bottom of the last row; an empty list
        // gives 0.
        walk(ctx, width, [&](const Block &, const QRectF &r) { h = std::max(h, r.bottom()); });
        return h;
    }
    void paint(QPainter &p, const Context &ctx, const QRectF &r) const override
    {
        walk(ctx, r.width(), [&](const Block &b, const QRectF &at) {
            // walk places blocks from (0, 0); they are moved to the rectangle's corner here.
            b.paint(p, ctx, at.translated(r.topLeft()));
        });
    }

private:
    template <typename F> void walk(const Context &ctx, double width, F &&visit) const
    {
        double x = 0, y = 0, lineH = 0;
        // Heights of one line are equalised so that cards of one row line up.
        std::vector<std::pair<const Block *, QRectF>> line;
        auto flush = [&] {
            for (auto &[b, r] : line) {
                r.setHeight(lineH);
                visit(*b, r);
            }
            line.clear();
        };
        for (const Ptr &b : m_b) {
            // A block wider than the whole width is cut to it and so takes a row alone.
            const double w = std::min(width, b->naturalWidth(ctx));
            // A block starts a new row only when it is not first on its row and would pass the
            // width; the 0.001 absorbs rounding. Width 100, blocks 50, gapX 4: the second starts
            // at 54, 54 + 50 = 104, so it moves to a new row.
            if (x > 0 && x + w > width + 0.001) {
                flush();
                // The next row starts below the tallest block of this one, plus the row gap.
                y += lineH + m_gy;
                x = 0;
                lineH = 0;
            }
            const double h = b->height(ctx, w);
            line.push_back({b.get(), QRectF(x, y, w, h)});
            lineH = std::max(lineH, h);
            x += w + m_gx;
        }
        // The last row is still pending here and is placed now.
        flush();
    }

    std::vector<Ptr> m_b;
    double m_gx, m_gy;
};

} // namespace

Ptr space(double width, double height)
{
    return std::make_shared<Space>(width, height);
}

Ptr rule(double thickness, const QColor &color, double length)
{
    // A negative length draws the rule across the full width it is given.
    return std::make_shared<Rule>(thickness, color, length);
}

Ptr expand(Ptr child, double share)
{
    return std::make_shared<Expand>(std::move(child), share);
}

Ptr sized(Ptr child, double width, double height)
{
    return std::make_shared<Sized>(std::move(child), width, height);
}

Ptr fixedWidth(Ptr child, double width)
{
    return std::make_shared<FixedWidth>(std::move(child), width);
}

Ptr atLeast(Ptr child, double width)
{
    return std::make_shared<AtLeast>(std::move(child), width);
}

Ptr atMost(Ptr child, double width)
{
    return std::make_shared<AtMost>(std::move(child), width);
}

Ptr layers(std::vector<Ptr> blocks)
{
    return std::make_shared<Layers>(std::move(blocks));
}

Ptr clip(Ptr child)
{
    return std::make_shared<Clip>(std::move(child));
}

Ptr custom(double height, PaintFn paint, double naturalWidth)
{
    // The paint function draws into the rectangle it gets; height and natural width are fixed here
    // and are not measured from the drawing.
    return std::make_shared<Custom>(height, std::move(paint), naturalWidth);
}

Ptr wrap(std::vector<Ptr> blocks, double gapX, double gapY)
{
    return std::make_shared<Wrap>(std::move(blocks), gapX, gapY);
}

} // namespace doc
