#pragma once
// A run of text in one style, wrapped at word boundaries to the width it is given.
//
// The text is shaped once, when it is first measured, and what was shaped is what gets painted:
// the lines are kept as glyph runs in points, so painting neither lays the text out again nor
// changes the painter's transform. A text narrower than its width keeps the one layout it was
// measured with whatever its alignment; only a text that must wrap (or shrink) is laid out
// again, once per width.

#include "doc/block.h"

#include <memory>
#include <vector>

namespace doc {

class Text final : public Block {
public:
    Text(QString text, Style style, Qt::Alignment align = Qt::AlignLeft, bool wrap = true);

    // A text that never wraps but is set smaller when its line does not fit (codes and
    // numbers in narrow columns), down to half its size, or to `least` points where one is
    // given: it then asks for the width of its line at that size (minWidth).
    static std::shared_ptr<Text> fitted(QString text, Style style, Qt::Alignment align,
                                        double least = 0);
    // A fitted text set at the size at which a line of this width fits, rather than its own:
    // given its column's widest line, every cell of the column is set at one size, and a
    // short figure is not larger than a long one above or below it. 0: its own line.
    void fitAs(double widest) { m_fitAs = widest; }

    // The same text set at another size (a table whose body is set smaller to fit).
    std::shared_ptr<Text> atSize(double size) const;
    double size() const { return m_style.size; }
    const Style &style() const { return m_style; }

    double naturalWidth(const Context &ctx) const override;
    double minWidth(const Context &ctx) const override;
    // The least width at which the text takes at most two lines without breaking inside a
    // word: its one line when it has no blank to break at.
    double twoLineWidth(const Context &ctx) const;
    double height(const Context &ctx, double width) const override;
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;

    const QString &text() const { return m_text; }
    bool wraps() const { return m_wrap; }

private:
    Shaped shape(const Context &ctx, double width, const Style &style) const;
    // The lines for a width: the unlimited layout when the text fits, else one made for it.
    const Shaped &shapedFor(const Context &ctx, double width) const;
    double lineHeight(const Context &ctx) const;
    Style fittedStyle(const Context &ctx, double width) const;
    double longestWord(const Context &ctx) const; // the widest part between blanks

    QString m_text;
    Style m_style;
    Qt::Alignment m_align;
    bool m_wrap;
    bool m_fit = false;
    double m_fitAs = 0;
    double m_least = 0; // a fitted text's least size; 0: half its own
    mutable double m_min = -1;
    mutable double m_line = -1;
    mutable std::shared_ptr<const Shaped> m_natural; // laid out with no width limit
    mutable std::unique_ptr<Shaped> m_narrow;        // wrapped or shrunk, for the last narrow width
};

// Shorthand for the most common block.
Ptr text(const QString &text, const Style &style, Qt::Alignment align = Qt::AlignLeft);

} // namespace doc
