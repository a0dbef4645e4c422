#include "text.h"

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
}

double Text::naturalWidth(const Context &ctx) const
{
    if (m_natural < 0) {
        // Measured by the same layout engine that paints, so that a text given exactly this
        // width never wraps.
        QTextLayout layout(m_text, ctx.font(m_style), ctx.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        double widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(1e9);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        m_natural = widest / ctx.scale() + 0.01;
    }
    return m_natural;
}

std::shared_ptr<Text> Text::fitted(QString text, Style style, Qt::Alignment align)
{
    auto t = std::make_shared<Text>(std::move(text), std::move(style), align, false);
    t->m_fit = true;
    return t;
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
        m_min = widest / ctx.scale() + 0.5;
    }
    return m_min;
}

const Text::Laid &Text::lay(const Context &ctx, double width) const
{
    if (m_laid.layout && m_laid.width == width)
        return m_laid;
    const double scale = ctx.scale();
    Style style = m_style;
    if (m_fit) {
        const double natural = naturalWidth(ctx);
        if (natural > width && natural > 0)
            style.size =
                std::max(style.size * 0.5, std::floor(style.size * width / natural * 10) / 10);
    }
    auto layout = std::make_unique<QTextLayout>(m_text, ctx.font(style), ctx.device());
    QTextOption option;
    option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const Qt::Alignment h = m_align & Qt::AlignHorizontal_Mask;
    option.setAlignment(h ? h : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const double lineWidth = std::max(0.0, width) * scale;
    double y = 0;
    if (m_fit && style.size != m_style.size) {
        // A shrunk line sits on the baseline its full size would have, so that it lines up
        // with its neighbours in a row.
        y = QFontMetricsF(ctx.font(m_style), ctx.device()).ascent() -
            QFontMetricsF(ctx.font(style), ctx.device()).ascent();
    }
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    if (m_fit) // a shrunk line keeps the height of its style, so rows stay even
        y = QFontMetricsF(ctx.font(m_style), ctx.device()).height();
    if (y == 0) // an empty text still takes one line
        y = QFontMetricsF(ctx.font(m_style), ctx.device()).height();
    m_laid.width = width;
    m_laid.height = y / scale;
    m_laid.layout = std::move(layout);
    return m_laid;
}

double Text::height(const Context &ctx, double width) const
{
    return lay(ctx, width).height;
}

void Text::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    const Laid &laid = lay(ctx, rect.width());
    QPointF at = rect.topLeft();
    if (m_align & Qt::AlignVCenter)
        at.ry() += (rect.height() - laid.height) / 2;
    else if (m_align & Qt::AlignBottom)
        at.ry() += rect.height() - laid.height;
    p.setPen(m_style.color);
    ctx.draw(p, *laid.layout, at);
}

Ptr text(const QString &s, const Style &style, Qt::Alignment align)
{
    return std::make_shared<Text>(s, style, align);
}

} // namespace doc
