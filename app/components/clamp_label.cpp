/*
 * Wraps text at word boundaries with QTextLayout, keeping at most m_maxLines lines and eliding the
 * last one. linesAt is the single source of those lines: heightForWidth counts them and paintEvent
 * draws them, each in one line-spacing band, so the height asked for and the drawing agree. The
 * widget is polished before every measurement so that the style sheet's font is used.
 */
#include "components/clamp_label.h"

#include "ui/theme.h"

#include <QPainter>
#include <QTextLayout>

ClampLabel::ClampLabel(const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent), m_text(text), m_maxLines(std::max(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height-for-width set, layouts ask heightForWidth for the height at each width they try.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ClampLabel::setLook(theme::Text style, const QColor &color)
{
    theme::text(this, style, color);
    updateGeometry();
}

QStringList ClampLabel::linesAt(int width) const
{
    QStringList out;
    // Empty text or a width of zero or less gives no lines; heightForWidth still reserves one
    // line.
    if (m_text.isEmpty() || width <= 0)
        return out;
    // The font comes from the style sheet, which applies once the widget is polished.
    const_cast<ClampLabel *>(this)->ensurePolished();
    const QFontMetrics fm(font());
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Once maxLines − 1 lines are out, the current line takes all the remaining text, with
        // whitespace simplified, elided to the width. With two lines allowed, only the first line
        // wraps normally.
        if (out.size() == m_maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            out << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int ClampLabel::heightForWidth(int width) const
{
    const_cast<ClampLabel *>(this)->ensurePolished();
    const int lines = std::max<int>(1, int(linesAt(width).size()));
    // Height is the number of lines times the line spacing, the same bands paintEvent uses.
    return lines * QFontMetrics(font()).lineSpacing();
}

QSize ClampLabel::sizeHint() const
{
    const_cast<ClampLabel *>(this)->ensurePolished();
    const QFontMetrics fm(font());
    // The preferred width holds the whole text on one line, with 2 px spare.
    const int w = fm.horizontalAdvance(m_text) + 2;
    return {w, heightForWidth(w)};
}

QSize ClampLabel::minimumSizeHint() const
{
    // The minimum size is 40 px wide and one line high.
    return {40, QFontMetrics(font()).lineSpacing()};
}

void ClampLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    int y = 0;
    for (const QString &line : shownLines()) {
        p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.lineSpacing();
    }
}
