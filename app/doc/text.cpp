#include "doc/text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>
#include <cmath>

namespace doc {

Text::Text(QString text, Style style, Qt::Alignment align, bool wrap)
    : m_text(std::move(text)), m_style(std::move(style)), m_align(align), m_wrap(wrap)
{
    m_text.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    m_text.replace(u'\n', QChar::LineSeparator);
    m_multiline = m_text.contains(QChar::LineSeparator);
}

std::shared_ptr<Text> Text::fitted(QString text, Style style, Qt::Alignment align)
{
    auto t = std::make_shared<Text>(std::move(text), std::move(style), align, false);
    t->m_fit = true;
    return t;
}

double Text::lineHeight(const Context &ctx) const
{
    if (m_line < 0)
        m_line = QFontMetricsF(ctx.font(m_style), ctx.device()).height() / ctx.scale();
    return m_line;
}

double Text::naturalWidth(const Context &ctx) const
{
    if (m_natural < 0) {
        const QFontMetricsF fm(ctx.font(m_style), ctx.device());
        double widest = 0;
        for (const QString &line : m_text.split(QChar::LineSeparator))
            widest = std::max(widest, fm.horizontalAdvance(line));
        // A little more than measured: the layout engine may round glyph advances up, and a
        // text given its natural width must never wrap.
        m_natural = widest / ctx.scale() * 1.002 + 0.05;
    }
    return m_natural;
}

double Text::minWidth(const Context &ctx) const
{
    if (!m_wrap)
        return m_fit ? 0 : naturalWidth(ctx);
    if (m_min < 0) {
        const QFontMetricsF fm(ctx.font(m_style), ctx.device());
        double widest = 0;
        static const QRegularExpression blanks(QStringLiteral("[\\s\\x{2028}]+"));
        for (const QString &word : m_text.split(blanks, Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        m_min = widest / ctx.scale() * 1.002 + 0.5;
    }
    return m_min;
}

Style Text::fittedStyle(const Context &ctx, double width) const
{
    Style style = m_style;
    if (m_fit) {
        const double natural = naturalWidth(ctx);
        if (natural > width && natural > 0)
            style.size =
                std::max(style.size * 0.5, std::floor(style.size * width / natural * 10) / 10);
    }
    return style;
}

std::unique_ptr<QTextLayout> Text::lay(const Context &ctx, double width, int *lines) const
{
    const double scale = ctx.scale();
    const Style style = fittedStyle(ctx, width);
    auto layout = std::make_unique<QTextLayout>(m_text, ctx.font(style), ctx.device());
    QTextOption option;
    option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const Qt::Alignment h = m_align & Qt::AlignHorizontal_Mask;
    option.setAlignment(h ? h : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    const double step = lineHeight(ctx) * scale;
    double y = 0;
    if (style.size != m_style.size) {
        // A shrunk line sits on the baseline its full size would have, so that it lines up
        // with its neighbours in a row.
        y = QFontMetricsF(ctx.font(m_style), ctx.device()).ascent() -
            QFontMetricsF(ctx.font(style), ctx.device()).ascent();
    }
    int n = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(std::max(0.0, width) * scale);
        line.setPosition(QPointF(0, y + n * step));
        ++n;
    }
    layout->endLayout();
    *lines = std::max(1, n);
    return layout;
}

double Text::height(const Context &ctx, double width) const
{
    if (m_heightWidth == width)
        return m_height;
    int lines = 1;
    // One line of text needs no layout to be measured.
    if (m_wrap && (m_multiline || naturalWidth(ctx) > width))
        lay(ctx, width, &lines);
    m_heightWidth = width;
    m_height = lines * lineHeight(ctx);
    return m_height;
}

void Text::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    int lines = 1;
    const std::unique_ptr<QTextLayout> layout = lay(ctx, rect.width(), &lines);
    const double h = lines * lineHeight(ctx);
    QPointF at = rect.topLeft();
    if (m_align & Qt::AlignVCenter)
        at.ry() += (rect.height() - h) / 2;
    else if (m_align & Qt::AlignBottom)
        at.ry() += rect.height() - h;
    p.setPen(m_style.color);
    ctx.draw(p, *layout, at);
}

Ptr text(const QString &s, const Style &style, Qt::Alignment align)
{
    return std::make_shared<Text>(s, style, align);
}

} // namespace doc
