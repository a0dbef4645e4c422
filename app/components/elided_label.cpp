/*
 * Paints one line of text itself and cuts it at the current width at paint time. Measuring and
 * drawing both use drawFont, so letter spacing is counted the same way in each. The size hint asks
 * for the whole text, while the minimum hint allows zero width.
 */
#include "components/elided_label.h"

#include "ui/theme.h"

#include <QPainter>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    // Text that has not changed causes no relayout and no repaint.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QFont ElidedLabel::drawFont() const
{
    QFont f = font();
    // The font is left untouched unless spacing is nonzero.
    if (m_spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, m_spacing);
    return f;
}

void ElidedLabel::setLetterSpacing(double px)
{
    m_spacing = px;
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return QFontMetrics(drawFont()).elidedText(m_text, Qt::ElideRight, width());
}

void ElidedLabel::setAlignment(Qt::Alignment a)
{
    m_align = a;
    update();
}

void ElidedLabel::setLook(theme::Text style, const QColor &color)
{
    theme::text(this, style, color);
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm(drawFont());
    // The width is the whole text's advance plus 2 px.
    return {fm.horizontalAdvance(m_text) + 2, fm.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(drawFont()).height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(drawFont());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), int(m_align), shownText());
}
