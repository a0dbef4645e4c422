#include "doc/text.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace doc {

namespace {

// Widths closer than this count as equal (points): a text given its natural width fits.
constexpr double kSlack = 1e-3;
// A text fits a width up to this much wider: a table sets a text at a smaller size in the room
// its width at its own size takes in proportion, and the smaller font's rounding may make it
// wider by a hair; that goes into the cell's padding rather than onto a line of its own.
constexpr double kRounding = 1.005;

bool fitsIn(double natural, double width)
{
    return natural <= width * kRounding + kSlack;
}
// No line is longer than this (device units).
constexpr double kUnlimited = 1e7;

bool breaksAt(QChar c)
{
    return c.isSpace() || c == QChar::LineSeparator;
}

} // namespace

Text::Text(QString text, Style style, Qt::Alignment align, bool wrap)
    : m_text(std::move(text)), m_style(std::move(style)), m_align(align), m_wrap(wrap)
{
    if (m_text.contains(u'\n')) {
        m_text.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
        m_text.replace(u'\n', QChar::LineSeparator);
    }
}

std::shared_ptr<Text> Text::fitted(QString text, Style style, Qt::Alignment align, double least)
{
    auto t = std::make_shared<Text>(std::move(text), std::move(style), align, false);
    t->m_fit = true;
    t->m_least = least;
    return t;
}

std::shared_ptr<Text> Text::atSize(double size) const
{
    auto t = std::make_shared<Text>(m_text, m_style.withSize(size), m_align, m_wrap);
    t->m_fit = m_fit;
    t->m_least = m_least;
    return t;
}

double Text::lineHeight(const Context &ctx) const
{
    if (m_line < 0)
        m_line = ctx.lineHeight(m_style);
    return m_line;
}

Shaped Text::shape(const Context &ctx, double width, const Style &style) const
{
    const double scale = ctx.scale();
    QTextLayout layout(m_text, ctx.font(style), ctx.device());
    QTextOption option;
    option.setWrapMode(width < 0 || !m_wrap ? QTextOption::NoWrap
                                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft); // aligned when painted, for any width
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double step = lineHeight(ctx) * scale;
    Shaped out;
    out.width = width;
    out.size = style.size;
    // A shrunk line sits on the baseline its full size would have, so that it lines up with
    // its neighbours in a row.
    if (style.size != m_style.size)
        out.shift = ctx.ascent(m_style) - ctx.ascent(style);
    int n = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width < 0 ? kUnlimited : std::max(0.0, width) * scale);
        line.setPosition(QPointF(0, n * step));
        ++n;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        Shaped::Line l;
        l.width = line.naturalTextWidth() / scale;
        l.runs = line.glyphRuns();
        for (QGlyphRun &run : l.runs) {
            QList<QPointF> at = run.positions();
            for (QPointF &pt : at)
                pt /= scale;
            run.setPositions(at);
            run.setRawFont(ctx.inPoints(run.rawFont()));
        }
        out.lines.push_back(std::move(l));
    }
    if (out.lines.empty())
        out.lines.emplace_back();
    return out;
}

double Text::naturalWidth(const Context &ctx) const
{
    if (!m_natural) {
        std::shared_ptr<const Shaped> &kept = ctx.oneLine(m_style, m_text);
        if (!kept)
            kept = std::make_shared<const Shaped>(shape(ctx, -1, m_style));
        m_natural = kept;
    }
    double widest = 0;
    for (const Shaped::Line &l : m_natural->lines)
        widest = std::max(widest, l.width);
    return widest;
}

double Text::minWidth(const Context &ctx) const
{
    if (m_fit) {
        // The line set at the least size, which it is never set below.
        if (m_least <= 0 || m_least >= m_style.size)
            return 0;
        return std::ceil(std::max(naturalWidth(ctx), m_fitAs) * m_least / m_style.size * 10) / 10;
    }
    return m_wrap ? longestWord(ctx) : naturalWidth(ctx);
}

double Text::longestWord(const Context &ctx) const
{
    if (m_min < 0) {
        // Only a text with a place to break can be narrower than its lines; measure its words
        // only then.
        const auto at = std::find_if(m_text.cbegin(), m_text.cend(), breaksAt);
        if (at == m_text.cend()) {
            m_min = naturalWidth(ctx);
        } else {
            double widest = 0;
            qsizetype start = 0;
            for (qsizetype i = 0; i <= m_text.size(); ++i) {
                if (i < m_text.size() && !breaksAt(m_text.at(i)))
                    continue;
                if (i > start)
                    widest = std::max(widest, ctx.advance(m_style, m_text.mid(start, i - start)));
                start = i + 1;
            }
            m_min = std::min(naturalWidth(ctx), widest + 0.5);
        }
    }
    return m_min;
}

double Text::twoLineWidth(const Context &ctx) const
{
    if (m_fit || !m_wrap || m_text.contains(QChar::LineSeparator))
        return naturalWidth(ctx);
    std::vector<qsizetype> blanks;
    for (qsizetype i = 0; i < m_text.size(); ++i)
        if (breaksAt(m_text.at(i)))
            blanks.push_back(i);
    // The longer of the two lines when the text breaks at a blank (a line is laid out without
    // the blanks at its ends, as a wrapped line is). The first line grows and the second
    // shrinks as the break moves on, so the best break is where the first overtakes the second.
    auto lines = [&](size_t k) {
        const qsizetype at = blanks[k];
        return std::pair{ctx.advance(m_style, m_text.left(at).trimmed()),
                         ctx.advance(m_style, m_text.mid(at + 1).trimmed())};
    };
    size_t lo = 0, hi = blanks.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const auto [first, second] = lines(mid);
        if (first < second)
            lo = mid + 1;
        else
            hi = mid;
    }
    double best = naturalWidth(ctx);
    for (size_t k : {lo - 1, lo}) {
        if (k >= blanks.size())
            continue; // also lo - 1 when lo is 0
        const auto [first, second] = lines(k);
        best = std::min(best, std::max(first, second) + 0.5);
    }
    return std::min(best, naturalWidth(ctx));
}

Style Text::fittedStyle(const Context &ctx, double width) const
{
    Style style = m_style;
    if (m_fit) {
        // What must fit: the one line, or the line it is set as.
        const double natural = std::max(naturalWidth(ctx), m_fitAs);
        if (!fitsIn(natural, width) && natural > 0)
            style.size = std::max(m_least > 0 ? std::min(m_least, style.size) : style.size * 0.5,
                                  std::floor(style.size * width / natural * 10) / 10);
    }
    return style;
}

const Shaped &Text::shapedFor(const Context &ctx, double width) const
{
    const double natural = naturalWidth(ctx);
    if (m_fit) {
        const Style style = fittedStyle(ctx, width);
        if (style.size == m_style.size)
            return *m_natural;
        if (!m_narrow || m_narrow->size != style.size)
            m_narrow = std::make_unique<Shaped>(shape(ctx, -1, style));
        return *m_narrow;
    }
    if (!m_wrap || fitsIn(natural, width))
        return *m_natural;
    if (!m_narrow || m_narrow->width != width)
        m_narrow = std::make_unique<Shaped>(shape(ctx, width, m_style));
    return *m_narrow;
}

double Text::height(const Context &ctx, double width) const
{
    return double(shapedFor(ctx, width).lines.size()) * lineHeight(ctx);
}

void Text::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    const Shaped &s = shapedFor(ctx, rect.width());
    const double h = double(s.lines.size()) * lineHeight(ctx);
    double top = rect.top() + s.shift;
    if (m_align & Qt::AlignVCenter)
        top += (rect.height() - h) / 2;
    else if (m_align & Qt::AlignBottom)
        top += rect.height() - h;
    p.setPen(m_style.color);
    const double line = lineHeight(ctx);
    const std::optional<QRectF> &visible = ctx.visible();
    for (size_t i = 0; i < s.lines.size(); ++i) {
        const Shaped::Line &l = s.lines[i];
        // A line outside the part that shows (a text cut off at a page's end) is not written.
        if (visible) {
            const double y = top + double(i) * line;
            if (y + line <= visible->top() + 1e-6 || y >= visible->bottom() - 1e-6)
                continue;
        }
        double x = rect.left();
        if (m_align & Qt::AlignRight)
            x += rect.width() - l.width;
        else if (m_align & Qt::AlignHCenter)
            x += (rect.width() - l.width) / 2;
        for (const QGlyphRun &run : l.runs)
            p.drawGlyphRun(QPointF(x, top), run);
    }
}

Ptr text(const QString &s, const Style &style, Qt::Alignment align)
{
    return std::make_shared<Text>(s, style, align);
}

} // namespace doc
